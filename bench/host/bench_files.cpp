// The bench platform's files: the simulator's folder (the current directory
// unless a test sets one) and the files modules read from it, straight from
// the real file system with '\\' taken as '/'.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "bench/host/bench_platform.h"

namespace panelbench {

namespace {

// The simulator's folder as set, else the process's own; empty when unknown.
std::string folder_or_own(const std::string& folder) {
  if (!folder.empty()) return folder;
  char own[4096];
  return getcwd(own, sizeof own) ? own : "";
}

}  // namespace

bool BenchPlatform::current_directory(char* path, size_t capacity) {
  std::string folder =
      fails_now(PlatformOp::current_directory) ? "" : folder_or_own(current_directory_);
  bool ok = path && !folder.empty() && folder.size() < capacity;
  if (ok) std::memcpy(path, folder.c_str(), folder.size() + 1);
  record_name({PlatformOp::current_directory, ok ? folder : "", ok});
  return ok;
}

namespace {

// Opening a FIFO for reading waits for a writer, and reading a device may
// never end: the file is opened without waiting and kept only when it is a
// regular file.
std::FILE* open_regular_file(const std::string& name) {
#if defined(_WIN32)
  std::FILE* file = name.empty() ? nullptr : std::fopen(name.c_str(), "rb");
  struct stat about {};
  if (file && (fstat(fileno(file), &about) != 0 || !S_ISREG(about.st_mode))) {
    std::fclose(file);
    file = nullptr;
  }
  return file;
#else
  int fd = name.empty() ? -1 : open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat about {};
  int flags = fcntl(fd, F_GETFL);
  std::FILE* file = nullptr;
  if (fstat(fd, &about) == 0 && S_ISREG(about.st_mode) && flags >= 0 &&
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
    file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
#endif
}

}  // namespace

uint32_t BenchPlatform::file_number(const void* handle) const {
  auto found = files_.find(handle);
  return found == files_.end() ? 0 : found->second.number;
}

void BenchPlatform::add_open_file(const void* handle, std::FILE* file, uint32_t number) {
  last_file_ = number;
  files_[handle] = {file, number};
}

void BenchPlatform::forget_open_file(const void* handle) {
  if (files_.erase(handle) == 0) ++stray_releases_;
}

PlatformFile* BenchPlatform::file_open(const char* path) {
  std::string name = path ? path : "";
  std::replace(name.begin(), name.end(), '\\', '/');
  bool refused = fails_now(PlatformOp::file_open) || name.empty();
  std::FILE* file = refused ? nullptr : open_regular_file(name);
  uint32_t number = record_file_open(path ? path : "", file != nullptr);
  if (!file) return nullptr;
  auto* handle = reinterpret_cast<PlatformFile*>(file);
  add_open_file(handle, file, number);
  return handle;
}

size_t BenchPlatform::file_read(PlatformFile* handle, void* data, size_t bytes) {
  uint32_t number = file_number(handle);
  bool ok = !fails_now(PlatformOp::file_read) && number != 0 && data;
  size_t read = ok ? std::fread(data, 1, bytes, stream(handle)) : 0;
  record_file_call({PlatformOp::file_read, number, bytes, read, ok});
  return read;
}

bool BenchPlatform::file_seek(PlatformFile* handle, uint32_t offset) {
  uint32_t number = file_number(handle);
  bool ok = !fails_now(PlatformOp::file_seek) && number != 0 &&
            std::fseek(stream(handle), long(offset), SEEK_SET) == 0;
  record_file_call({PlatformOp::file_seek, number, offset, 0, ok});
  return ok;
}

uint64_t BenchPlatform::file_size(PlatformFile* handle) {
  uint32_t number = file_number(handle);
  struct stat about {};
  bool ok = number != 0 && fstat(fileno(stream(handle)), &about) == 0;
  uint64_t size = ok ? uint64_t(about.st_size) : 0;
  record_file_call({PlatformOp::file_size, number, 0, size, ok});
  return size;
}

void BenchPlatform::file_close(PlatformFile* handle) {
  uint32_t number = file_number(handle);
  record_file_call({PlatformOp::file_close, number, 0, 0, number != 0});
  if (number != 0) std::fclose(stream(handle));
  forget_open_file(handle);
}

}  // namespace panelbench
