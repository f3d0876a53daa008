// Native loader: modules are ELF shared libraries with an embedded resource
// table. The file is checked before the system's loader sees it, so that a
// damaged or truncated module gets a clear answer instead of a crash.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "bench/bench.h"
#include "bench/host/loader.h"
#include "platform/bench/bench_exports.h"

// Present only in sanitized builds.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace panelbench {

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#else
#error "the bench knows no ELF machine number for this processor"
#endif
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// Whether count entries of entry_size bytes at offset lie within a file of size bytes.
bool table_inside(uint64_t offset, uint64_t count, uint64_t entry_size, uint64_t size) {
  return offset <= size && count * entry_size <= size - offset;
}

// Larger than any module's image: a span past this is garbage.
constexpr uint64_t kLargestImage = 1ull << 30;
constexpr size_t kMostDynamicEntries = 4096;

// The loadable segments as the system loader maps them: some, in address
// order, each aligned to a power of two with its file offset, never holding
// more in the file than in memory.
std::string load_problem(const std::vector<ElfW(Phdr)>& segments) {
  uint64_t next = 0;
  bool any = false;
  for (size_t i = 0; i < segments.size(); ++i) {
    const ElfW(Phdr)& s = segments[i];
    if (s.p_type != PT_LOAD) continue;
    std::string which = "damaged: segment " + std::to_string(i);
    if (s.p_align > 1 &&
        ((s.p_align & (s.p_align - 1)) != 0 || (s.p_vaddr - s.p_offset) % s.p_align != 0))
      return which + " is not aligned as it says";
    if (s.p_filesz > s.p_memsz || s.p_vaddr < next || s.p_memsz > kLargestImage ||
        s.p_vaddr > kLargestImage)
      return which + " overlaps another, comes out of order or is too large";
    next = s.p_vaddr + s.p_memsz;
    any = true;
  }
  return any ? "" : "damaged: no loadable segment";
}

// Whether [address, address + length) lies inside one loadable segment.
bool mapped(const std::vector<ElfW(Phdr)>& segments, uint64_t address, uint64_t length) {
  for (const ElfW(Phdr) & s : segments)
    if (s.p_type == PT_LOAD && address >= s.p_vaddr && length <= s.p_memsz &&
        address - s.p_vaddr <= s.p_memsz - length)
      return true;
  return false;
}

// The dynamic section: one, inside the file and a loadable segment, ended by
// DT_NULL; the tables it names inside the image, with the entry sizes the
// system loader insists on.
std::string dynamic_problem(int fd, const std::vector<ElfW(Phdr)>& segments) {
  const ElfW(Phdr)* dynamic = nullptr;
  for (const ElfW(Phdr) & s : segments)
    if (s.p_type == PT_DYNAMIC) {
      if (dynamic) return "damaged: two dynamic sections";
      dynamic = &s;
    }
  if (!dynamic) return "not a library: no dynamic section";
  size_t count = std::min<uint64_t>(dynamic->p_filesz / sizeof(ElfW(Dyn)), kMostDynamicEntries);
  std::vector<ElfW(Dyn)> entries(count);
  ssize_t bytes = ssize_t(count * sizeof(ElfW(Dyn)));
  if (count == 0 || !mapped(segments, dynamic->p_vaddr, dynamic->p_filesz) ||
      pread(fd, entries.data(), size_t(bytes), off_t(dynamic->p_offset)) != bytes)
    return "damaged: its dynamic section lies outside the image";
  auto value = [&](ElfW(Sxword) tag) -> uint64_t {
    for (const ElfW(Dyn) & d : entries)
      if (d.d_tag == tag) return d.d_un.d_val;
    return 0;
  };
  auto ends = std::find_if(entries.begin(), entries.end(),
                           [](const ElfW(Dyn) & d) { return d.d_tag == DT_NULL; });
  if (ends == entries.end()) return "damaged: its dynamic section has no end";
  entries.erase(ends, entries.end());
  // The tables the loader reads: the tag of each one's address, then the tag
  // of its size (DT_NULL: a size the loader finds otherwise).
  // clang-format off
  constexpr ElfW(Sxword) kTables[][2] = {
      // address       size
      {DT_STRTAB,      DT_STRSZ},
      {DT_SYMTAB,      DT_NULL},
      {DT_HASH,        DT_NULL},
      {DT_GNU_HASH,    DT_NULL},
      {DT_RELA,        DT_RELASZ},
      {DT_REL,         DT_RELSZ},
      {DT_JMPREL,      DT_PLTRELSZ},
      {DT_INIT_ARRAY,  DT_INIT_ARRAYSZ},
      {DT_FINI_ARRAY,  DT_FINI_ARRAYSZ},
      {DT_VERSYM,      DT_NULL},
      {DT_VERDEF,      DT_NULL},
      {DT_VERNEED,     DT_NULL},
  };
  // clang-format on
  for (const auto& [address, length] : kTables) {
    uint64_t at = value(address);
    if (at != 0 && !mapped(segments, at, length == DT_NULL ? 1 : value(length)))
      return "damaged: dynamic entry " + std::to_string(address) + " points outside the image";
  }
  // The loader finds every symbol through these; without them it reads through null.
  if (!value(DT_STRTAB) || !value(DT_SYMTAB) || (!value(DT_HASH) && !value(DT_GNU_HASH)))
    return "damaged: its dynamic section names no symbol tables";
  uint64_t plt_kind = value(DT_PLTREL);
  if ((value(DT_RELA) && value(DT_RELAENT) != sizeof(ElfW(Rela))) ||
      (value(DT_REL) && value(DT_RELENT) != sizeof(ElfW(Rel))) ||
      (value(DT_SYMTAB) && value(DT_SYMENT) != sizeof(ElfW(Sym))) ||
      (value(DT_JMPREL) && plt_kind != DT_RELA && plt_kind != DT_REL))
    return "damaged: its dynamic section gives entry sizes the loader does not take";
  return {};
}

// What is wrong with an open file as a shared library of this machine, or "".
std::string elf_problem(int fd, uint64_t size) {
  ElfW(Ehdr) header;
  if (size < sizeof header || pread(fd, &header, sizeof header, 0) != ssize_t(sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return "not a library: no ELF header";
  if (header.e_ident[EI_CLASS] != kClass || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_machine != kMachine)
    return "not a library for this machine (ELF class " + std::to_string(header.e_ident[EI_CLASS]) +
           ", machine " + std::to_string(header.e_machine) + ")";
  if (header.e_type != ET_DYN) return "not a library: ELF type " + std::to_string(header.e_type);
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
      !table_inside(header.e_phoff, header.e_phnum, header.e_phentsize, size))
    return "damaged or truncated: its program header table lies outside the file";
  if (header.e_shnum != 0 &&
      (header.e_shentsize != sizeof(ElfW(Shdr)) ||
       !table_inside(header.e_shoff, header.e_shnum, header.e_shentsize, size)))
    return "damaged or truncated: its section header table lies outside the file";
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  ssize_t bytes = ssize_t(segments.size() * sizeof(ElfW(Phdr)));
  if (pread(fd, segments.data(), bytes, off_t(header.e_phoff)) != bytes)
    return "damaged or truncated: its program headers cannot be read";
  for (size_t i = 0; i < segments.size(); ++i)
    if (segments[i].p_type == PT_LOAD &&
        !table_inside(segments[i].p_offset, 1, segments[i].p_filesz, size))
      return "damaged or truncated: segment " + std::to_string(i) + " lies outside the file";
  std::string problem = load_problem(segments);
  return problem.empty() ? dynamic_problem(fd, segments) : problem;
}

// What keeps a path from being loaded as a module, or "". Nothing but a
// regular file is opened, and that without waiting.
std::string file_problem(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0)
    return errno == ENOENT         ? "no such file"
           : errno == ENAMETOOLONG ? "path too long"
                                   : std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::string problem;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    problem = "not a regular file";
  else
    problem = elf_problem(fd, uint64_t(info.st_size));
  close(fd);
  return problem;
}

// A module's start-up code runs inside dlopen, before the bench can look at
// the module, and its shut-down code inside dlclose; damaged code there would
// take the bench down with it. So each file is first loaded and unloaded once
// in a child process: a child that faults or does
// not finish tells what the library would do. Files that passed are known by
// device, inode, size and change time, so a file is tried once per process.
// A module's start-up takes milliseconds; one still busy after this is stuck.
constexpr int kStartUpSeconds = 5;

// The default action for a signal, set with the system call itself: the
// sanitizers' and the fuzzer's wrappers of sigaction keep their own handlers
// (which would report the child's fault as the parent's, or write a crash
// input), and the child is to die of the fault quietly.
void default_action(int signal_number) {
  struct {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    uint64_t mask;
  } action{SIG_DFL, 0, nullptr, 0};
  syscall(SYS_rt_sigaction, signal_number, &action, nullptr, sizeof action.mask);
}

std::string start_up_problem(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};  // dlopen gives the reason
  using FileIdentity = std::tuple<dev_t, ino_t, off_t, time_t, long>;
  static std::set<FileIdentity> passed;
  FileIdentity identity{info.st_dev, info.st_ino, info.st_size, info.st_ctim.tv_sec,
                        info.st_ctim.tv_nsec};
  if (passed.count(identity)) return {};

  pid_t child = fork();
  if (child < 0) return {};  // no child to spare: load without the trial
  if (child == 0) {
    // The fault is the parent's to report: the child dies of it quietly
    // (without the sanitizers' or the fault report's handlers), and what
    // dlopen or the module prints is printed again by the real load.
    for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) default_action(fault);
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    // A fuzzing run's death callback would write the child's fault down as
    // a crash input of the parent's.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    // Unloaded again, so that its shut-down code is tried too.
    if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) dlclose(library);
    _exit(0);
  }
  int status = 0;
  for (int waited_ms = 0;; waited_ms += 10) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return {};
    if (waited_ms >= kStartUpSeconds * 1000) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return "its start-up or shut-down code did not finish within " +
             std::to_string(kStartUpSeconds) + " s; the library is damaged";
    }
    timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  if (WIFSIGNALED(status)) {
    const char* name = sigdescr_np(WTERMSIG(status));
    return std::string("its start-up or shut-down code faulted (") +
           (name ? name : "signal " + std::to_string(WTERMSIG(status))) +
           "); the library is damaged";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "its start-up or shut-down code ended the process (exit status " +
           std::to_string(WEXITSTATUS(status)) + "); the library is damaged";
  passed.insert(identity);
  return {};
}

}  // namespace

void* open_library(const std::string& path, std::string& error) {
  error = file_problem(path);
  if (!error.empty()) return nullptr;
  // A name without a slash would send dlopen through the system's library
  // search path; the module is the file the path names.
  std::string explicit_path = path.find('/') == std::string::npos ? "./" + path : path;
  error = start_up_problem(explicit_path);
  if (!error.empty()) return nullptr;
  void* library = dlopen(explicit_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = why ? why : "not a loadable library";
  }
  return library;
}

std::optional<LibrarySymbol> library_symbol(void* library, const char* name) {
  dlerror();
  void* address = dlsym(library, name);
  if (!address) return std::nullopt;
  LibrarySymbol symbol{address, 0};
  Dl_info info;
  void* entry = nullptr;
  if (dladdr1(address, &info, &entry, RTLD_DL_SYMENT) && entry)
    symbol.size = static_cast<const ElfW(Sym)*>(entry)->st_size;
  return symbol;
}

std::vector<MappedRange> library_ranges(void* library) {
  struct Search {
    const link_map* map;
    std::vector<MappedRange> ranges;
  } search{nullptr, {}};
  link_map* map = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map) return {};
  search.map = map;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto& s = *static_cast<Search*>(data);
        if (info->dlpi_addr != s.map->l_addr || !info->dlpi_name ||
            std::strcmp(info->dlpi_name, s.map->l_name) != 0)
          return 0;
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_R)) continue;
          uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
          s.ranges.push_back({begin, begin + segment.p_memsz, (segment.p_flags & PF_X) != 0,
                              (segment.p_flags & PF_W) != 0});
        }
        return 1;
      },
      &search);
  return search.ranges;
}

void close_library(void* library) { dlclose(library); }
void* library_resource_handle(void* library) { return library; }

bool library_resource(const Module& module, uint32_t id, uint32_t type, const void** data,
                      uint32_t* size) {
  for (auto* r = static_cast<const BenchResource*>(module.embedded_resources()); r && r->id; ++r)
    if (r->id == id && r->type == type) {
      *data = r->data;
      *size = static_cast<uint32_t>(r->size);
      return true;
    }
  return false;
}

std::vector<Module::ResourceName> library_resource_names(const Module& module) {
  std::vector<Module::ResourceName> names;
  for (auto* r = static_cast<const BenchResource*>(module.embedded_resources()); r && r->id; ++r)
    if (r->type == BENCH_RESOURCE_BITMAP || r->type == BENCH_RESOURCE_WAVE)
      names.push_back({r->type, r->id});
  return names;
}

}  // namespace panelbench
