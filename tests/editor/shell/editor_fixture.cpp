/*
 * Runs the whole editor inside a test. Construction writes the preview images and the display note
 * that startup looks for, so it must come before start, and destruction shuts the editor down.
 * Commands and keys travel through the message queue, which is drained before each helper returns,
 * so a test can check results at once.
 */
#include "editor_fixture.h"

#include "apply/installation.h"
#include "apply/samples.h"
#include "document/document.h"
#include "editor/shell/main_window.h"
#include "plat/gdi.h"
#include "vxcore.h"

namespace shell_test {

using namespace plat;

namespace {

// Blank images stand in for the drawn ones: only their presence counts at the start.
void NoteInstalled() {
  const editor::PreviewFolders folders = editor::DefaultPreviewFolders("");
  const HDC screen = GetDC(HWND{});
  const HBITMAP blank = CreateCompatibleBitmap(screen, 1, 1);
  for (editor::Family family : {editor::Family::kEffect, editor::Family::kFill, editor::Family::kStroke})
    VX_WRITEBITMAPFILE(screen, editor::NoneImageToWrite(folders, family).c_str(), blank);
  DeleteObject(blank);
  ReleaseDC(HWND{}, screen);
  editor::WriteDisplayNote(editor::CurrentDisplay());
}

}  // namespace

EditorTest::EditorTest() { NoteInstalled(); }

EditorTest::~EditorTest() { editor::ShutDownEditor(); }

int EditorTest::start(const editor::StartupSystem& system) {
  const int result = editor::StartEditor(system);
  session.pumpUntilIdle();
  return result;
}

void EditorTest::command(UINT id) {
  PostMessage(mainWindow(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  session.pumpUntilIdle();
}

void EditorTest::pressKey(int virtualKey, bool control, bool alt) {
  // Control goes down before the key and up after it, so the key is seen as a Ctrl combination.
  if (control) session.key(WM_KEYDOWN, VK_CONTROL);
  session.key(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey);
  session.key(alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey);
  if (control) session.key(WM_KEYUP, VK_CONTROL);
  MSG m;
  while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
    // Accelerators get the first look at each message; one they consume must not be dispatched
    // again as a plain key.
    if (TranslateAccelerator(mainWindow(), state().accelerators, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

void EditorTest::addTriangle(double x) {
  editor::ObjectRecord object;
  object.strokeType = 1;
  editor::PathBlock& path = object.path;
  path.kind = editor::kPlainPath;
  path.count = 4;
  // Segments count from 1. With x = 100 the corners are (100,100), (200,100) and (150,200), and
  // the fourth segment closes the path.
  path.segment(1).kind = editor::kMoveTo;
  path.segment(1).p1 = {x, 100};
  path.segment(2).kind = editor::kLineTo;
  path.segment(2).p1 = {x + 100, 100};
  path.segment(3).kind = editor::kLineTo;
  path.segment(3).p1 = {x + 50, 200};
  path.segment(4).kind = editor::kClosePath;
  ASSERT_TRUE(editor::AddObject(state().doc, object));
  // Adding the object directly bypasses the editor's commands, so the modified flag and the menus
  // are brought up to date here.
  state().doc.modified = true;
  editor::UpdateMenus(state());
}

std::string EditorTest::title() {
  char text[512] = "";
  GetWindowText(mainWindow(), text, sizeof text);
  return text;
}

UINT EditorTest::menuState(UINT id) { return GetMenuState(GetMenu(mainWindow()), id, MF_BYCOMMAND); }

}  // namespace shell_test
