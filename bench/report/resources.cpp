// A module's bitmap and wave resources with their sizes and formats.
#include <cstddef>
#include <ostream>

#include "bench/report/report.h"
#include "platform/bench/bench_exports.h"
#include "platform/riff_bytes.h"

namespace panelbench {

namespace {

// A four-byte tag followed by a four-byte little-endian length.
constexpr uint32_t kChunkHead = 8;  // tag and length
constexpr uint32_t kFormHead = 12;  // "RIFF", length, "WAVE"
// The bytes of the "fmt " chunk read below: the last field read is bits per sample, two bytes at
// offset 14.
constexpr uint32_t kFormatFields = 16;

// Points into the resource's own bytes and owns nothing.
struct Chunk {
  const unsigned char* body;
  uint32_t size;
};

// The chunk of a tag among the form's chunks (from `at` to `end`), whole
// inside them; chunks lie on even offsets.
std::optional<Chunk> find_chunk(const unsigned char* at, const unsigned char* end,
                                const char* tag) {
  // Stops once fewer bytes remain than a chunk header needs.
  while (end - at >= std::ptrdiff_t{kChunkHead}) {
    uint32_t size = read_u32(at + 4);
    const unsigned char* body = at + kChunkHead;
    // A chunk that claims more bytes than remain ends the search, so a body is never read past
    // `end`.
    if (size > uint32_t(end - body)) return std::nullopt;
    if (is_tag(at, tag)) return Chunk{body, size};
    at = body + size;
    // Odd-sized bodies are followed by one pad byte. For example, a 3-byte chunk at offset 12 has
    // its body at 20, and the next chunk starts at 24, not 23. The pad is skipped only while still
    // inside the form.
    if (size % 2 && at < end) ++at;
  }
  return std::nullopt;
}

// A resource's id and size in bytes, and whether its header reads; `info`
// gets what the reader makes of it.
template <typename Info>
Fields resource_fields(const Module& module, uint32_t type, uint32_t id,
                       std::optional<Info> (*read)(const void*, uint32_t),
                       std::optional<Info>& info) {
  const void* data = nullptr;
  uint32_t size = 0;
  // A resource the module does not find leaves info empty and size 0.
  if (module.resource(id, type, &data, &size)) info = read(data, size);
  return {{"id", id}, {"bytes", size}, {"readable", info.has_value()}};
}

Fields bitmap_fields(const Module& module, uint32_t id) {
  std::optional<BitmapInfo> info;
  Fields fields = resource_fields(module, BENCH_RESOURCE_BITMAP, id, bitmap_info, info);
  if (!info) return fields;
  fields["width"] = info->size.x;
  fields["height"] = info->size.y;
  fields["bits_per_pixel"] = info->bits_per_pixel;
  return fields;
}

Fields wave_fields(const Module& module, uint32_t id) {
  std::optional<WaveInfo> info;
  Fields fields = resource_fields(module, BENCH_RESOURCE_WAVE, id, wave_info, info);
  if (!info) return fields;
  fields["format_tag"] = info->format_tag;
  fields["channels"] = info->channels;
  fields["rate"] = info->samples_per_sec;
  fields["bits"] = info->bits_per_sample;
  fields["data_bytes"] = info->data_bytes;
  // Block align 0 gives 0 frames instead of dividing by zero. For example, 17640 data bytes with
  // block align 4 is 4410 frames.
  fields["frames"] = info->block_align ? info->data_bytes / info->block_align : 0;
  return fields;
}

void print_list(const Fields& list, const char* name, std::ostream& out) {
  for (const Fields& item : list) {
    // Each item's line starts with the given name, as in "bitmap id 3 bytes 1024 ...".
    out << name;
    print_fields(item, out);
    out << "\n";
  }
}

}  // namespace

std::optional<WaveInfo> wave_info(const void* data, uint32_t size) {
  auto* p = static_cast<const unsigned char*>(data);
  // Checking the size first keeps the two tag reads and the length read inside the data.
  if (size < kFormHead || !is_tag(p, "RIFF") || !is_tag(p + 8, "WAVE")) return std::nullopt;
  uint32_t form = read_u32(p + 4);
  // The form ends at whichever is shorter, its declared length or the bytes actually given. With
  // size 100 and a declared length of 200, end is p + 100. Size is at least 12 here, so size - 8
  // cannot wrap.
  const unsigned char* end = p + 8 + (form < size - 8 ? form : size - 8);
  auto format = find_chunk(p + kFormHead, end, "fmt ");
  // Both chunks are searched from the first one, so their order in the form does not matter.
  auto samples = find_chunk(p + kFormHead, end, "data");
  if (!format || !samples || format->size < kFormatFields) return std::nullopt;
  const unsigned char* f = format->body;
  // The reads follow the WAVE format chunk layout: tag at 0, channels at 2, rate at 4, block align
  // at 12 and bits per sample at 14.
  return WaveInfo{read_u16(f),      read_u16(f + 2),  read_u32(f + 4),
                  read_u16(f + 14), read_u16(f + 12), samples->size};
}

Fields module_resources(const Module& module) {
  Fields bitmaps = Fields::array();
  Fields waves = Fields::array();
  // Resources keep the order resource_names gives. Types other than bitmap and wave are left out.
  for (const Module::ResourceName& r : module.resource_names()) {
    if (r.type == BENCH_RESOURCE_BITMAP) bitmaps.push_back(bitmap_fields(module, r.id));
    if (r.type == BENCH_RESOURCE_WAVE) waves.push_back(wave_fields(module, r.id));
  }
  return {{"module", module.path()}, {"bitmaps", bitmaps}, {"waves", waves}};
}

void print_resources(const Fields& resources, std::ostream& out) {
  // A heading such as "path: 12 bitmaps, 3 waves", then one line per bitmap and per wave.
  out << resources["module"].get<std::string>() << ": " << resources["bitmaps"].size()
      << " bitmaps, " << resources["waves"].size() << " waves\n";
  print_list(resources["bitmaps"], "bitmap", out);
  print_list(resources["waves"], "wave", out);
}

}  // namespace panelbench
