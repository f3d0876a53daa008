// The line printed when a module's code faults: which module and gauge were
// running. The handler runs in a broken process, so it only copies text into
// a fixed buffer and writes it out.
#include <cstring>
#include <iterator>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "bench/bench.h"
#include "bench/host/loader.h"

namespace panelbench {

namespace {

// "panelbench: MODULE: gauge GAUGE faulted (WHAT)\n", cut to the buffer; 0
// when no module's code was running.
size_t fault_line(char (&line)[1024], const char* what) {
  Host::RunningCode running = Host::running_code();
  if (!running.module) return 0;
  size_t used = 0;
  auto add = [&](const char* text) {
    size_t length = std::strlen(text);
    if (length > sizeof line - 1 - used) length = sizeof line - 1 - used;
    std::memcpy(line + used, text, length);
    used += length;
  };
  add("panelbench: ");
  add(running.module);
  if (running.gauge) {
    add(": gauge ");
    add(running.gauge);
    add(" faulted (");
  } else {
    add(": faulted while starting or stopping (");
  }
  add(what);
  add(")");
  line[used++] = '\n';
  return used;
}

#if defined(_WIN32)

const char* exception_name(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_IN_PAGE_ERROR: return "page error";
    default: return nullptr;
  }
}

// The filter for exceptions nothing handled (a vectored handler would also see
// the faults code expects and handles itself). After the line the process
// ends with the exception's code, as it would have.
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
  DWORD code = exception->ExceptionRecord->ExceptionCode;
  static char line[1024];
  const char* what = exception_name(code);
  size_t length = what ? fault_line(line, what) : 0;
  if (length == 0) return previous_filter ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, DWORD(length), &written, nullptr);
  TerminateProcess(GetCurrentProcess(), code);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void report_module_faults() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  previous_filter = SetUnhandledExceptionFilter(on_exception);
}

#else

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr const char* kSignalNames[] = {"SIGSEGV", "SIGBUS", "SIGILL", "SIGFPE"};
struct sigaction previous_actions[std::size(kSignals)];

// Prints the line, puts back the handler that was there before (the
// sanitizers', or the default) and returns: the faulting instruction runs
// again and that handler takes it.
void on_signal(int signal) {
  static char line[1024];
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (kSignals[i] != signal) continue;
    size_t length = fault_line(line, kSignalNames[i]);
    if (length) (void)!write(STDERR_FILENO, line, length);
    sigaction(signal, &previous_actions[i], nullptr);
  }
}

}  // namespace

void report_module_faults() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // A stack of its own (unless the sanitizers gave one), so that a module that
  // ran out of stack is reported too.
  static char stack[64 * 1024];
  stack_t alternate{};
  if (sigaltstack(nullptr, &alternate) == 0 && (alternate.ss_flags & SS_DISABLE)) {
    alternate = {};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    sigaltstack(&alternate, nullptr);
  }
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i)
    sigaction(kSignals[i], &action, &previous_actions[i]);
}

#endif

}  // namespace panelbench
