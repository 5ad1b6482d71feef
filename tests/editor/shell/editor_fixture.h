// The editor started headless: the start-up sequence on the null backend with private
// settings and temporary folders, commands sent as the menu sends them, documents
// made through the document functions.
#pragma once

#include <string>

#include "editor/shell/editor_state.h"
#include "editor/shell/startup.h"
#include "shell_fixture.h"

namespace shell_test {

// Starts as after a finished installation (the display noted, the three preview images
// in the data folder), so that the first paint shows no INSTALL; a test of the first
// start removes the settings file.
class EditorTest : public ShellTest {
 protected:
  EditorTest();
  ~EditorTest() override;

  // Runs the start-up; kExitNormal when the editor runs.
  int start(const editor::StartupSystem& system = editor::RealSystem());
  editor::EditorState& state() { return editor::Editor(); }
  plat::HWND mainWindow() { return state().windows.main; }
  // The command as the menu sends it, then everything it set off.
  void command(plat::UINT id);
  // A key pressed and released through the accelerators of the message loop.
  void pressKey(int virtualKey, bool control = false, bool alt = false);
  // Adds a closed triangle as a new object (the document then counts as modified).
  void addTriangle(double x);
  std::string title();
  plat::UINT menuState(plat::UINT id);

  testing_support::ScopedEnv temp{"TMPDIR", folder.path()};
};

}  // namespace shell_test
