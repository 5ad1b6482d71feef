/*
 * Carries out the dialog steps that the shell tests script, by way of the headless session.
 * onDialog registers a script by template name before the code under test opens the dialog; the
 * script then clicks, scrolls and reads controls through the other helpers. Each action pumps
 * messages until idle, so the next read sees its effects.
 */
#include "shell_fixture.h"

#include "framework/editor_module.h"
#include "editor/shell/settings.h"
#include "plat/kernel.h"

namespace shell_test {

using namespace plat;

// The body runs after the members are built, so the module is first asked for with the private
// folders and the session already in place.
ShellTest::ShellTest() { editor::EditorModule(); }

void ShellTest::onDialog(const char* templateName, std::function<void(HWND)> script) {
  // The script is moved into the callback because it runs later, when onDialog has long returned.
  // Showing the dialog and pumping first lets its start-up messages finish before the script looks
  // at it.
  session.onDialog(templateName, [this, script = std::move(script)](HWND dialog) {
    ShowWindow(dialog, SW_SHOW);
    session.pumpUntilIdle();
    script(dialog);
  });
}

void ShellTest::click(HWND dialog, int id) {
  session.clickButton(GetDlgItem(dialog, id));
  session.pumpUntilIdle();
}

void ShellTest::scroll(HWND dialog, int bar, WORD code, int thumb) {
  session.scroll(GetDlgItem(dialog, bar), code, thumb);
  session.pumpUntilIdle();
}

void ShellTest::chooseCombo(HWND dialog, int id, int index) {
  session.chooseComboItem(GetDlgItem(dialog, id), index);
  session.pumpUntilIdle();
}

std::string ShellTest::text(HWND dialog, int id) {
  // Text beyond 255 characters is cut off.
  char out[256] = "";
  GetDlgItemText(dialog, id, out, sizeof out);
  return out;
}

std::string ShellTest::caption(HWND dialog) {
  char out[256] = "";
  GetWindowText(dialog, out, sizeof out);
  return out;
}

bool ShellTest::checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

int ShellTest::barPosition(HWND dialog, int bar) { return GetScrollPos(GetDlgItem(dialog, bar), SB_CTL); }

std::string ShellTest::comboText(HWND dialog, int id) {
  // With nothing selected the index is CB_ERR, no text is copied and the result is empty.
  // CB_GETLBTEXT takes no buffer size, so an entry must fit in 256 bytes with its end.
  const LRESULT entry = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
  char out[256] = "";
  SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(out));
  return out;
}

std::string ShellTest::settingsPath() const { return JoinPath(WindowsDirectory(), editor::kSettingsFile); }

std::string ShellTest::settingsText() const { return testing_support::ReadFileBytes(settingsPath()); }

}  // namespace shell_test
