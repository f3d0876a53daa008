// The simulator's windows for hosts that run real Windows modules: they find
// the main window by class and open their sound device on it. Each is a real
// hidden top-level window, closed with the last hold on it.
#include <windows.h>

#include "bench/host/bench_platform.h"

namespace panelbench {

std::shared_ptr<void> open_window(const std::string& class_name) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.hInstance = instance;
  window_class.lpszClassName = class_name.c_str();
  if (!RegisterClassA(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return {};
  HWND window = CreateWindowExA(0, class_name.c_str(), "", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return {};
  return std::shared_ptr<void>(window, [](void* w) { DestroyWindow(static_cast<HWND>(w)); });
}

}  // namespace panelbench
