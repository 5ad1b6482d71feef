/*
 * Prepares a session for the choosers and carries out the actions of a test script. The
 * constructor sets the display profile before it loads the library frame again, and onDialog
 * registers a script that starts once the dialog is shown and its messages are handled. The
 * helpers turn control ids into windows, and those that act pump until idle, so a reading made
 * next sees their result.
 */
#include "chooser_fixture.h"

#include "core/library.h"
#include "plat/gdi.h"

namespace chooser_test {

using namespace plat;

ChooserTest::ChooserTest() {
  SetScreenProfile(TestDisplayProfile());
  vx::UnloadLibraryFrame();
  vx::LoadLibraryFrame();
}

ChooserTest::~ChooserTest() = default;

void ChooserTest::onDialog(const char* templateName, std::function<void(HWND)> script) {
  session.onDialog(templateName, [this, script = std::move(script)](HWND dialog) {
    ShowWindow(dialog, SW_SHOW);
    session.pumpUntilIdle();
    script(dialog);
  });
}

void ChooserTest::scroll(HWND dialog, int bar, WORD code, int thumb) {
  session.scroll(GetDlgItem(dialog, bar), code, thumb);
  session.pumpUntilIdle();
}

void ChooserTest::click(HWND dialog, int id) {
  session.clickButton(GetDlgItem(dialog, id));
  session.pumpUntilIdle();
}

void ChooserTest::clickAt(HWND dialog, int id, int x, int y) {
  // Press and release are pumped apart, so the control has dealt with the press before the release
  // arrives.
  session.mouse(GetDlgItem(dialog, id), WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  session.pumpUntilIdle();
  session.mouse(GetDlgItem(dialog, id), WM_LBUTTONUP, x, y);
  session.pumpUntilIdle();
}

std::string ChooserTest::text(HWND dialog, int id) {
  char out[256] = "";
  GetDlgItemText(dialog, id, out, sizeof out);
  return out;
}

bool ChooserTest::visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

bool ChooserTest::checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

int ChooserTest::barPosition(HWND dialog, int bar) { return GetScrollPos(GetDlgItem(dialog, bar), SB_CTL); }

uint32_t ChooserTest::pixel(HWND dialog, int id, int x, int y) const {
  return session.pixel(GetDlgItem(dialog, id), x, y);
}

}  // namespace chooser_test
