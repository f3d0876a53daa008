# add_gauge_module(NAME <module>
#                  SOURCES <files...>
#                  ASSETS <folders...>
#                  [WITHOUT_ASSETS <ids or id ranges...>]
#                  [DEFINES <definitions...>])
#
# Builds one gauge module: an ELF shared library named <module>.gau in native
# builds, a 32-bit PE <module>.gau in the Windows build, from the sources named
# (no globbing: a variant built from the same folder names its own list).
#
# Every bitmap (<id>.bmp) and wave (<id>.wav) of the asset folders becomes a
# resource of the module: through windres on Windows, through an embedded
# table natively. A later folder's file replaces an earlier folder's of the
# same id and kind; WITHOUT_ASSETS leaves ids out, each a number or a range
# "first-last" (both included). So a variant module is the same sources with a
# definition, its own picture folder laid over the common one, and the pictures
# it does not have left out.
function(add_gauge_module)
  cmake_parse_arguments(GM "" "NAME" "SOURCES;ASSETS;WITHOUT_ASSETS;DEFINES" ${ARGN})
  if(NOT GM_NAME OR NOT GM_SOURCES OR NOT GM_ASSETS)
    message(FATAL_ERROR "add_gauge_module needs NAME, SOURCES and ASSETS")
  endif()

  # The ids left out, each range spelled out.
  set(left_out)
  foreach(entry IN LISTS GM_WITHOUT_ASSETS)
    if(entry MATCHES "^([0-9]+)-([0-9]+)$")
      if(CMAKE_MATCH_1 GREATER CMAKE_MATCH_2)
        message(FATAL_ERROR "${GM_NAME}: empty asset range ${entry}")
      endif()
      foreach(id RANGE ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
        list(APPEND left_out ${id})
      endforeach()
    elseif(entry MATCHES "^[0-9]+$")
      list(APPEND left_out ${entry})
    else()
      message(FATAL_ERROR "${GM_NAME}: not an asset id or range: '${entry}'")
    endif()
  endforeach()

  # Resources by kind and id, later folders replacing earlier ones.
  foreach(kind IN ITEMS bmp wav)
    set(${kind}_ids)
    foreach(folder IN LISTS GM_ASSETS)
      if(NOT IS_DIRECTORY ${folder})
        message(FATAL_ERROR "${GM_NAME}: no asset folder ${folder}")
      endif()
      file(GLOB files CONFIGURE_DEPENDS ${folder}/*.${kind})
      foreach(f IN LISTS files)
        get_filename_component(id ${f} NAME_WE)
        if(NOT id MATCHES "^[0-9]+$")
          message(FATAL_ERROR "${GM_NAME}: asset ${f} is not named by a number")
        endif()
        if(id IN_LIST left_out)
          continue()
        endif()
        list(APPEND ${kind}_ids ${id})
        set(${kind}_${id} ${f})
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES ${kind}_ids)
    list(SORT ${kind}_ids COMPARE NATURAL)
  endforeach()

  set(kinds bmp wav)
  set(rc_types BITMAP WAVE)
  set(bench_types 1 2)
  set(asset_files)
  set(resource_file)
  if(PANEL_WIN32)
    set(resource_file ${CMAKE_CURRENT_BINARY_DIR}/${GM_NAME}_resources.rc)
    set(text "")
    foreach(kind type IN ZIP_LISTS kinds rc_types)
      foreach(id IN LISTS ${kind}_ids)
        string(APPEND text "${id} ${type} \"${${kind}_${id}}\"\n")
        list(APPEND asset_files ${${kind}_${id}})
      endforeach()
    endforeach()
  else()
    set(resource_file ${CMAKE_CURRENT_BINARY_DIR}/${GM_NAME}_resources.S)
    set(data "\t.section .rodata\n")
    set(table "\t.section .data.rel.ro\n\t.balign 8\n\t.globl BenchResources\n\t.type BenchResources, @object\nBenchResources:\n")
    set(n 0)
    foreach(kind type IN ZIP_LISTS kinds bench_types)
      foreach(id IN LISTS ${kind}_ids)
        set(f ${${kind}_${id}})
        list(APPEND asset_files ${f})
        string(APPEND data "\t.balign 8\nresource_${n}:\n\t.incbin \"${f}\"\nresource_${n}_end:\n")
        string(APPEND table "\t.long ${id}, ${type}\n\t.quad resource_${n}, resource_${n}_end - resource_${n}\n")
        math(EXPR n "${n} + 1")
      endforeach()
    endforeach()
    string(APPEND table "\t.long 0, 0\n\t.quad 0, 0\n")
    set(text "${data}${table}\t.section .note.GNU-stack,\"\",@progbits\n")
  endif()
  if(PANEL_WIN32 AND text STREQUAL "")
    set(resource_file)  # windres refuses a script without resources
  else()
    file(CONFIGURE OUTPUT ${resource_file} CONTENT "${text}" @ONLY)
    set_source_files_properties(${resource_file} PROPERTIES OBJECT_DEPENDS "${asset_files}")
  endif()

  add_library(${GM_NAME} SHARED ${GM_SOURCES} ${resource_file})
  target_include_directories(${GM_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${GM_NAME} PRIVATE ${GM_DEFINES})
  target_compile_options(${GM_NAME} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
  set_target_properties(${GM_NAME} PROPERTIES
    PREFIX "" SUFFIX ".gau" OUTPUT_NAME ${GM_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${PANEL_MODULE_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${PANEL_MODULE_DIR}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
  if(PANEL_WIN32)
    target_link_libraries(${GM_NAME} PRIVATE panel_platform_win32)
    target_link_options(${GM_NAME} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--exclude-all-symbols)
  else()
    target_link_libraries(${GM_NAME} PRIVATE panel_platform_bench)
    # Under the fuzzer a module takes the sanitizers' hooks from the program
    # that loads it.
    if(NOT PANEL_FUZZ)
      target_link_options(${GM_NAME} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY PANEL_MODULES ${GM_NAME})
endfunction()
