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

bool BenchPlatform::current_directory(char* path, size_t capacity) {
  if (fails_now(PlatformOp::current_directory) || !path || capacity == 0) return false;
  std::string folder = current_directory_;
  if (folder.empty()) {
    char own[4096];
    if (!getcwd(own, sizeof own)) return false;
    folder = own;
  }
  if (folder.size() + 1 > capacity) return false;
  std::memcpy(path, folder.c_str(), folder.size() + 1);
  return true;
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

PlatformFile* BenchPlatform::file_open(const char* path) {
  std::string name = path ? path : "";
  std::replace(name.begin(), name.end(), '\\', '/');
  bool refused = fails_now(PlatformOp::file_open) || name.empty();
  std::FILE* file = refused ? nullptr : open_regular_file(name);
  file_opened(path, file);
  return reinterpret_cast<PlatformFile*>(file);
}

void BenchPlatform::file_opened(const char* path, const void* handle) {
  file_opens_.push_back({path ? path : "", handle != nullptr});
  if (!handle) return;
  last_file_ = static_cast<uint32_t>(file_opens_.size());
  open_files_[handle] = last_file_;
}

void BenchPlatform::file_closed(const void* handle) {
  if (open_files_.erase(handle) == 0) ++stray_releases_;
}

namespace {
// The native platform's file handles are the C library's own.
std::FILE* as_file(PlatformFile* handle) { return reinterpret_cast<std::FILE*>(handle); }
}  // namespace

size_t BenchPlatform::file_read(PlatformFile* handle, void* data, size_t bytes) {
  if (fails_now(PlatformOp::file_read) || !is_open_file(handle) || !data) return 0;
  return std::fread(data, 1, bytes, as_file(handle));
}

bool BenchPlatform::file_seek(PlatformFile* handle, uint32_t offset) {
  return !fails_now(PlatformOp::file_seek) && is_open_file(handle) &&
         std::fseek(as_file(handle), long(offset), SEEK_SET) == 0;
}

uint64_t BenchPlatform::file_size(PlatformFile* handle) {
  struct stat about {};
  if (!is_open_file(handle) || fstat(fileno(as_file(handle)), &about) != 0) return 0;
  return uint64_t(about.st_size);
}

void BenchPlatform::file_close(PlatformFile* handle) {
  if (is_open_file(handle)) std::fclose(as_file(handle));
  file_closed(handle);
}

}  // namespace panelbench
