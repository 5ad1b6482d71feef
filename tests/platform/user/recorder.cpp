/*
 * Keeps one process-wide log of the messages that recorder windows receive, so tests can check
 * what arrived and in which order. RecorderProc appends to the log, lets the hook answer, and
 * otherwise falls back to DefWindowProc. RegisterRecorderClasses has to run before the two window
 * makers, as they name its class.
 */
#include "recorder.h"

#include "plat/gdi.h"

namespace user_test {

using namespace plat;

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

std::vector<Logged> Recorder::only(UINT message) const {
  std::vector<Logged> out;
  for (const Logged& l : log)
    if (l.message == message) out.push_back(l);
  return out;
}

std::vector<std::string> Recorder::trace(const std::vector<UINT>& messages) const {
  std::vector<std::string> out;
  for (const Logged& l : log)
    for (UINT m : messages)
      if (l.message == m) {
        char title[32];
        // The title is read now, not when the message was logged, and is cut to 31 characters.
        GetWindowText(l.window, title, sizeof title);
        out.push_back(std::string(title) + ":" + std::to_string(m));
      }
  return out;
}

LRESULT RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Recorder& r = TheRecorder();
  // Text queries stay out of the log: trace reads titles while it iterates over log, and an entry
  // pushed meanwhile would invalidate its iterators.
  if (message != WM_GETTEXT && message != WM_GETTEXTLENGTH) r.log.push_back({window, message, wParam, lParam});
  LRESULT result = 0;
  // A hook that returns true without setting result answers 0.
  if (r.hook && r.hook(window, message, wParam, lParam, &result)) return result;
  return DefWindowProc(window, message, wParam, lParam);
}

void RegisterRecorderClasses(HINSTANCE module) {
  // The recorder is static and outlives a test, so the last test's log and hook are dropped here.
  TheRecorder() = Recorder{};
  WNDCLASS c;
  c.lpfnWndProc = RecorderProc;
  c.hInstance = module;
  c.hbrBackground = HBRUSH{GetStockObject(WHITE_BRUSH)};
  c.lpszClassName = "Recorder";
  RegisterClass(&c);
  c.hbrBackground = HBRUSH{};
  c.lpszClassName = "BareRecorder";
  RegisterClass(&c);
}

HWND MakeTopLevel(HINSTANCE module, const char* title, bool visible) {
  return CreateWindow("Recorder", title, WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 10, 10, 300, 200, HWND{},
                      HMENU{}, module, nullptr);
}

HWND MakeChild(HINSTANCE module, HWND parent, int id, RECT rect) {
  const std::string title = "child" + std::to_string(id);
  return CreateWindow("Recorder", title.c_str(), WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                      rect.bottom - rect.top, parent, HMENU{static_cast<uint16_t>(id)}, module, nullptr);
}

}  // namespace user_test
