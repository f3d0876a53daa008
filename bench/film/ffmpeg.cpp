// The ffmpeg child: posix_spawnp with a pipe on its standard input. A write
// to an ffmpeg that has ended gives EPIPE instead of the signal, which the
// process ignores while a child is fed.
#include "bench/film/ffmpeg.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bench/bench.h"

// The bench's environment, which posix_spawnp passes on to ffmpeg unchanged.
extern char** environ;

namespace panelbench {

namespace {

// Turns a waitpid status into words for the error message: the exit code for a normal exit, the
// signal's name for a killed child, else the raw number.
std::string exit_description(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// Waits for the child; a BenchError unless it exited with 0.
void wait_for(pid_t pid) {
  int status = 0;
  // A wait interrupted by a signal is retried; any other failure ends it with the system's
  // message.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw BenchError(std::string("ffmpeg: ") + std::strerror(errno));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw BenchError("ffmpeg failed (" + exit_description(status) + ")");
}

// Puts fixed quiet flags in front of the caller's arguments; when input_from is 0 or more, that
// descriptor becomes the child's standard input. Returns the child's pid or throws.
pid_t spawn(const std::vector<std::string>& arguments, int input_from, int input_to_close) {
  std::vector<std::string> words{"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostats"};
  // Fed frames, its standard input is the frames; else it must not read it.
  if (input_from < 0) words.push_back("-nostdin");
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must stay alive until posix_spawnp returns.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input_from >= 0) {
    posix_spawn_file_actions_adddup2(&actions, input_from, STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, input_from);
    // The child keeps neither pipe end under its own number, only the copy on descriptor 0, so
    // ffmpeg sees end of input as soon as the parent closes its write end.
    posix_spawn_file_actions_addclose(&actions, input_to_close);
  }
  pid_t pid = -1;
  int error = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == ENOENT)
    throw BenchError("no ffmpeg command on the PATH (Debian's ffmpeg package brings it)");
  if (error != 0) throw BenchError(std::string("cannot start ffmpeg: ") + std::strerror(error));
  return pid;
}

}  // namespace

FfmpegProcess::FfmpegProcess(const std::vector<std::string>& arguments, bool feed) {
  int pipe_ends[2] = {-1, -1};
  if (feed && pipe2(pipe_ends, O_CLOEXEC) != 0)
    throw BenchError(std::string("cannot make a pipe for ffmpeg: ") + std::strerror(errno));
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // The previous action is kept in old_pipe_action_ and put back both when starting fails and in
  // the destructor.
  sigaction(SIGPIPE, &ignore, &old_pipe_action_);
  try {
    pid_ = spawn(arguments, pipe_ends[0], pipe_ends[1]);
  } catch (...) {
    for (int end : pipe_ends)
      if (end >= 0) close(end);
    sigaction(SIGPIPE, &old_pipe_action_, nullptr);
    throw;
  }
  if (feed) {
    close(pipe_ends[0]);
    input_ = pipe_ends[1];
  }
}

FfmpegProcess::~FfmpegProcess() {
  if (input_ >= 0) close(input_);
  if (pid_ > 0) {
    // Reached only for a process not finished, since finish() clears pid_ before waiting; the
    // child is told to stop, then reaped, retrying on EINTR.
    kill(pid_, SIGTERM);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGPIPE, &old_pipe_action_, nullptr);
}

void FfmpegProcess::write(const void* data, size_t bytes) {
  const auto* at = static_cast<const char*>(data);
  while (bytes > 0) {
    // A pipe may take fewer bytes than asked, so the loop moves on by what was written; a failed
    // or zero write throws.
    ssize_t written = ::write(input_, at, bytes);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw BenchError("ffmpeg stopped taking the frames");
    at += written;
    bytes -= size_t(written);
  }
}

void FfmpegProcess::finish() {
  // Closing the input ends ffmpeg's stream; pid_ is cleared before the wait, so a throwing
  // wait_for leaves the destructor nothing to kill.
  if (input_ >= 0) close(input_);
  input_ = -1;
  pid_t pid = pid_;
  pid_ = -1;
  wait_for(pid);
}

void run_ffmpeg(const std::vector<std::string>& arguments) {
  FfmpegProcess process(arguments, false);
  process.finish();
}

}  // namespace panelbench
