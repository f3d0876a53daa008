// The pre-check of a 32-bit DLL's bytes: everything the system loader reads
// while mapping and binding the image (headers, section table, the import,
// export and relocation directories) must lie where the headers say and agree
// with the image's size, so that a damaged file is refused here rather than
// faulting inside the loader.
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "bench/host/loader.h"

namespace panelbench {

namespace {

constexpr WORD kMostSections = 96;
constexpr DWORD kLargestImage = 512u << 20;
constexpr DWORD kMostListEntries = 65536;  // imports, thunks, exports, relocation blocks
constexpr DWORD kPage = 4096;

template <typename T>
bool header_at(const std::vector<unsigned char>& file, uint64_t offset, T& header) {
  if (offset > file.size() || sizeof(T) > file.size() - offset) return false;
  std::memcpy(&header, file.data() + offset, sizeof(T));
  return true;
}

bool power_of_two(DWORD value) { return value != 0 && (value & (value - 1)) == 0; }

// The image as the loader maps it, read from the file: bytes at an address
// relative to the image's base, found through the section table.
class Image {
 public:
  Image(const std::vector<unsigned char>& file, const IMAGE_OPTIONAL_HEADER32& optional,
        std::vector<IMAGE_SECTION_HEADER> sections)
      : file_(file), optional_(optional), sections_(std::move(sections)) {}

  // Whether [rva, rva + length) lies inside the image.
  bool holds(uint64_t rva, uint64_t length) const {
    return rva <= optional_.SizeOfImage && length <= optional_.SizeOfImage - rva;
  }

  // The file's bytes behind [rva, rva + length), when one section's raw data
  // (or the headers) holds them all; null otherwise.
  const unsigned char* bytes(uint64_t rva, uint64_t length) const {
    if (rva + length <= optional_.SizeOfHeaders) return file_.data() + rva;
    for (const IMAGE_SECTION_HEADER& s : sections_)
      if (rva >= s.VirtualAddress && rva + length <= uint64_t(s.VirtualAddress) + s.SizeOfRawData)
        return file_.data() + s.PointerToRawData + (rva - s.VirtualAddress);
    return nullptr;
  }

  template <typename T>
  bool read(uint64_t rva, T& value) const {
    const unsigned char* at = bytes(rva, sizeof(T));
    if (at) std::memcpy(&value, at, sizeof(T));
    return at != nullptr;
  }

  // Whether a text at rva ends inside one section's raw data.
  bool holds_text(uint64_t rva) const {
    for (uint64_t end = rva; end < rva + 4096; ++end) {
      const unsigned char* c = bytes(end, 1);
      if (!c) return false;
      if (*c == 0) return true;
    }
    return false;
  }

  const IMAGE_DATA_DIRECTORY& directory(int index) const { return optional_.DataDirectory[index]; }

 private:
  const std::vector<unsigned char>& file_;
  const IMAGE_OPTIONAL_HEADER32& optional_;
  std::vector<IMAGE_SECTION_HEADER> sections_;
};

// Sizes and alignments of the optional header, against each other and the
// file; headers_end is where the section table ends in the file.
std::string layout_problem(const IMAGE_FILE_HEADER& header, const IMAGE_OPTIONAL_HEADER32& o,
                           uint64_t headers_end, size_t file_size) {
  if (header.NumberOfSections == 0 || header.NumberOfSections > kMostSections)
    return "damaged: " + std::to_string(header.NumberOfSections) + " sections";
  if (o.NumberOfRvaAndSizes > IMAGE_NUMBEROF_DIRECTORY_ENTRIES ||
      header.SizeOfOptionalHeader <
          offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory) + o.NumberOfRvaAndSizes * 8)
    return "damaged: its optional header does not hold its data directories";
  bool small_pages = o.SectionAlignment < kPage && o.FileAlignment == o.SectionAlignment;
  if (!power_of_two(o.SectionAlignment) || !power_of_two(o.FileAlignment) ||
      o.FileAlignment > o.SectionAlignment ||
      !(small_pages || (o.FileAlignment >= 512 && o.FileAlignment <= 65536)))
    return "damaged: its section and file alignments are not ones a loader takes";
  if (o.ImageBase % 65536 != 0) return "damaged: its image base is not on a 64 KiB boundary";
  if (o.SizeOfImage == 0 || o.SizeOfImage > kLargestImage || o.SizeOfHeaders > o.SizeOfImage ||
      o.SizeOfHeaders > file_size || headers_end > o.SizeOfHeaders)
    return "damaged or truncated: its headers and image sizes disagree";
  if (o.AddressOfEntryPoint >= o.SizeOfImage)
    return "damaged: its entry point lies outside the image";
  return {};
}

// Each section inside the file and the image, in address order, aligned and
// apart.
std::string sections_problem(const std::vector<IMAGE_SECTION_HEADER>& sections,
                             const IMAGE_OPTIONAL_HEADER32& o, size_t file_size) {
  uint64_t next_free = o.SizeOfHeaders;
  for (size_t i = 0; i < sections.size(); ++i) {
    const IMAGE_SECTION_HEADER& s = sections[i];
    std::string which = "section " + std::to_string(i);
    if (s.SizeOfRawData != 0 && uint64_t(s.PointerToRawData) + s.SizeOfRawData > file_size)
      return "damaged or truncated: " + which + " lies outside the file";
    uint64_t size = s.Misc.VirtualSize ? s.Misc.VirtualSize : s.SizeOfRawData;
    if (s.VirtualAddress % o.SectionAlignment != 0 || s.VirtualAddress < next_free ||
        uint64_t(s.VirtualAddress) + size > o.SizeOfImage)
      return "damaged: " + which + " lies outside the image or over another";
    next_free = uint64_t(s.VirtualAddress) + size;
  }
  return {};
}

// A list of 32-bit entries ending in zero, inside the image; names (when the
// entry is no ordinal) inside it too.
bool thunks_end(const Image& image, DWORD rva) {
  for (DWORD i = 0; i < kMostListEntries; ++i) {
    DWORD thunk = 0;
    if (!image.read(uint64_t(rva) + i * 4, thunk)) return false;
    if (thunk == 0) return true;
    if (!(thunk & IMAGE_ORDINAL_FLAG32) && !image.holds_text(uint64_t(thunk) + 2)) return false;
  }
  return false;
}

std::string imports_problem(const Image& image) {
  const IMAGE_DATA_DIRECTORY& dir = image.directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
  if (dir.VirtualAddress == 0) return {};
  for (DWORD i = 0; i < kMostListEntries; ++i) {
    IMAGE_IMPORT_DESCRIPTOR entry;
    if (!image.read(uint64_t(dir.VirtualAddress) + i * sizeof entry, entry))
      return "damaged: its import table has no end inside the image";
    if (entry.Name == 0 && entry.FirstThunk == 0) return {};
    DWORD names = entry.OriginalFirstThunk ? entry.OriginalFirstThunk : entry.FirstThunk;
    if (!image.holds_text(entry.Name) || !thunks_end(image, names) ||
        !thunks_end(image, entry.FirstThunk))
      return "damaged: import " + std::to_string(i) + " points outside the image";
  }
  return "damaged: its import table has no end inside the image";
}

std::string exports_problem(const Image& image) {
  const IMAGE_DATA_DIRECTORY& dir = image.directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
  if (dir.VirtualAddress == 0) return {};
  IMAGE_EXPORT_DIRECTORY exports;
  if (!image.read(dir.VirtualAddress, exports)) return "damaged: its export table is outside";
  if (exports.NumberOfFunctions > kMostListEntries || exports.NumberOfNames > kMostListEntries ||
      !image.bytes(exports.AddressOfFunctions, uint64_t(exports.NumberOfFunctions) * 4) ||
      !image.bytes(exports.AddressOfNames, uint64_t(exports.NumberOfNames) * 4) ||
      !image.bytes(exports.AddressOfNameOrdinals, uint64_t(exports.NumberOfNames) * 2))
    return "damaged: its export table's lists lie outside the image";
  for (DWORD i = 0; i < exports.NumberOfNames; ++i) {
    DWORD name = 0;
    WORD ordinal = 0;
    image.read(uint64_t(exports.AddressOfNames) + i * 4, name);
    image.read(uint64_t(exports.AddressOfNameOrdinals) + i * 2, ordinal);
    if (!image.holds_text(name) || ordinal >= exports.NumberOfFunctions)
      return "damaged: export " + std::to_string(i) + " points outside the image";
  }
  return {};
}

std::string relocations_problem(const Image& image) {
  const IMAGE_DATA_DIRECTORY& dir = image.directory(IMAGE_DIRECTORY_ENTRY_BASERELOC);
  uint64_t at = dir.VirtualAddress, end = at + dir.Size;
  for (DWORD i = 0; at < end && i < kMostListEntries; ++i) {
    IMAGE_BASE_RELOCATION block;
    if (!image.read(at, block) || block.SizeOfBlock < sizeof block || block.SizeOfBlock % 2 ||
        block.SizeOfBlock > end - at || !image.holds(block.VirtualAddress, kPage))
      return "damaged: relocation block " + std::to_string(i) + " is out of bounds";
    at += block.SizeOfBlock;
  }
  return at < end ? "damaged: its relocations do not end" : "";
}

}  // namespace

std::string pe_problem(const std::vector<unsigned char>& file) {
  IMAGE_DOS_HEADER dos;
  DWORD signature = 0;
  if (!header_at(file, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 ||
      !header_at(file, uint64_t(dos.e_lfanew), signature) || signature != IMAGE_NT_SIGNATURE)
    return "not a library: no PE header";
  uint64_t at = uint64_t(dos.e_lfanew) + sizeof signature;
  IMAGE_FILE_HEADER header;
  if (!header_at(file, at, header))
    return "damaged or truncated: its file header lies outside the file";
  if (header.Machine != IMAGE_FILE_MACHINE_I386)
    return "not a library for this machine (machine " + std::to_string(header.Machine) + ")";
  if (!(header.Characteristics & IMAGE_FILE_DLL)) return "not a library: a program, not a DLL";
  at += sizeof header;
  IMAGE_OPTIONAL_HEADER32 optional;
  if (header.SizeOfOptionalHeader < sizeof optional || !header_at(file, at, optional))
    return "damaged or truncated: its optional header lies outside the file";
  if (optional.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
    return "not a library for this machine (not a 32-bit image)";
  at += header.SizeOfOptionalHeader;
  std::vector<IMAGE_SECTION_HEADER> sections(header.NumberOfSections);
  for (WORD i = 0; i < header.NumberOfSections; ++i)
    if (!header_at(file, at + uint64_t(i) * sizeof(IMAGE_SECTION_HEADER), sections[i]))
      return "damaged or truncated: its section table lies outside the file";
  uint64_t headers_end = at + uint64_t(header.NumberOfSections) * sizeof(IMAGE_SECTION_HEADER);
  std::string problem = layout_problem(header, optional, headers_end, file.size());
  if (problem.empty()) problem = sections_problem(sections, optional, file.size());
  if (!problem.empty()) return problem;
  // A symbol table is followed by its string table, which starts with its size.
  if (header.PointerToSymbolTable != 0) {
    uint64_t strings =
        uint64_t(header.PointerToSymbolTable) + uint64_t(header.NumberOfSymbols) * 18;
    DWORD strings_size = 0;
    if (!header_at(file, strings, strings_size) || strings + strings_size > file.size())
      return "damaged or truncated: its symbol table lies outside the file";
  }
  Image image(file, optional, std::move(sections));
  for (int d = 0; d < int(optional.NumberOfRvaAndSizes); ++d) {
    const IMAGE_DATA_DIRECTORY& dir = optional.DataDirectory[d];
    // The certificate table alone is placed by file offset, not in the image.
    bool in_image = d == IMAGE_DIRECTORY_ENTRY_SECURITY
                        ? uint64_t(dir.VirtualAddress) + dir.Size <= file.size()
                        : image.holds(dir.VirtualAddress, dir.Size);
    if (!in_image) return "damaged: data directory " + std::to_string(d) + " lies outside";
  }
  problem = imports_problem(image);
  if (problem.empty()) problem = exports_problem(image);
  if (problem.empty()) problem = relocations_problem(image);
  return problem;
}

}  // namespace panelbench
