// The `ffmpeg` command as a child process: the film hands it raw frames on
// its standard input, or only waits for it. Its own messages go to the
// bench's standard error (it is started with "-loglevel error").
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

namespace panelbench {

class FfmpegProcess {
 public:
  // Starts `ffmpeg` (found on the PATH) with the arguments; with `feed` its
  // standard input is a pipe that write() fills. A missing command is a
  // BenchError that says which package brings it.
  FfmpegProcess(const std::vector<std::string>& arguments, bool feed);
  // A process not finished is stopped and waited for.
  ~FfmpegProcess();
  FfmpegProcess(const FfmpegProcess&) = delete;
  FfmpegProcess& operator=(const FfmpegProcess&) = delete;

  // All the bytes, or a BenchError when ffmpeg stopped taking them.
  void write(const void* data, size_t bytes);
  // Ends the input and waits; anything but a clean exit is a BenchError.
  void finish();

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  struct sigaction old_pipe_action_ {};
};

// Runs ffmpeg with the arguments to its end; a BenchError unless it succeeds.
void run_ffmpeg(const std::vector<std::string>& arguments);

}  // namespace panelbench
