// The seam between the USER layer and whatever shows it: a table of routines.
// The layer's records are the truth; a backend mirrors them as views and feeds
// the user's input back through view/view_api.h. The null backend (no display)
// is installed until a program installs another one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plat/user.h"

namespace plat::view {

// What changed about a window, for Backend::changed.
enum Change : unsigned {
  kGeometry = 1u << 0,
  kVisibility = 1u << 1,
  kEnabled = 1u << 2,
  kText = 1u << 3,
  kState = 1u << 4,  // check state, scroll range and position, current item
  kItems = 1u << 5,  // combo list
  kStyle = 1u << 6,
  kMenuBar = 1u << 7,
};

struct FileFilter {
  std::string label;                  // UTF-8
  std::vector<std::string> patterns;  // "*.gyf"
};

// A file dialog's question, texts in UTF-8.
struct FileRequest {
  bool save = false;
  HWND owner;
  std::string title;
  std::string folder;
  std::string name;
  std::vector<FileFilter> filters;
  size_t filterIndex = 0;
  DWORD flags = 0;
};

struct Backend {
  const char* name;
  void (*created)(HWND window);
  void (*destroyed)(HWND window);
  void (*changed)(HWND window, unsigned what);
  // Pixels of the window's backing surface changed inside rect (client coordinates).
  void (*surfaceChanged)(HWND window, const RECT& rect);
  void (*focusChanged)(HWND window);
  void (*menuChanged)(HMENU menu);
  void (*cursorChanged)(HCURSOR cursor);
  void (*cursorMoved)(POINT screen);
  // Blocks until some input was queued; false when none can ever arrive.
  bool (*waitForInput)();
  // Queues the input that has arrived, without blocking.
  void (*processInput)();
  // Ends a waitForInput early (a message was posted).
  void (*wake)();
  // Shows a text pop-up menu and returns the chosen command, 0 for none.
  UINT (*trackPopup)(HMENU menu, POINT screen, HWND owner);
  // The chosen path (UTF-8); false on Cancel.
  bool (*chooseFile)(const FileRequest& request, std::string* path);
  void (*beep)(UINT type);
  // The clipboard's content changed (read it through view_api.h).
  void (*clipboardChanged)();
};

const Backend& Current();
// Null restores the null backend.
void Install(const Backend* backend);
const Backend& NullBackend();

}  // namespace plat::view
