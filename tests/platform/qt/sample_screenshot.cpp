// Shows the sample dialog through the Qt backend and saves what the X server shows
// of it as a PNG: sample_screenshot OUTPUT.png
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdio>

#include "plat/kernel.h"
#include "qt_backend.h"
#include "settle.h"
#include "samples/sample_dialogs.h"

namespace {

using testing_support::Settle;

using namespace plat;
using namespace resources::samples;

// Fills the controls once, at WM_INITDIALOG, and handles nothing else, so clicks and scrolling
// have no effect here.
BOOL SampleProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  for (const char* font : {"Liberation Sans", "DejaVu Serif", "DejaVu Sans"})
    SendDlgItemMessage(dialog, kFont, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font));
  // The index counts items after the list has sorted them, so 0 is DejaVu Sans and not the first
  // font added.
  SendDlgItemMessage(dialog, kFont, CB_SETCURSEL, 0, 0);
  CheckRadioButton(dialog, kPortrait, kLandscape, kLandscape);
  CheckDlgButton(dialog, kRedraw, BST_CHECKED);
  SetDlgItemText(dialog, kName, "Headline");
  // The range goes first because a position is clamped to the range in force when it is set.
  SetScrollRange(GetDlgItem(dialog, kSize), SB_CTL, 0, 100, FALSE);
  SetScrollPos(GetDlgItem(dialog, kSize), SB_CTL, 36, TRUE);
  SetDlgItemText(dialog, kSizeValue, "36");
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_screenshot OUTPUT.png\n");
    return 2;
  }
  if (!qt::StartBackend(argc, argv)) return 2;
  const HINSTANCE module = RegisterModule("sample");
  RegisterSampleDialogs(module);
  const HWND dialog = CreateDialog(module, "SAMPLE", HWND{}, SampleProc);
  if (!dialog) return 1;
  ShowWindow(dialog, SW_SHOW);
  // Qt events and the layer's messages both run for 800 ms, so the window can appear and paint
  // before the screen is read.
  Settle(800);
  QWidget* view = qt::ViewOf(dialog);
  const QRect area = view->frameGeometry();
  // Window 0 means the screen itself, so the grab takes whatever lies in that rectangle, the
  // window's frame included.
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  if (shot.isNull() || !shot.save(argv[1], "PNG")) return 1;
  DestroyWindow(dialog);
  qt::StopBackend();
  return 0;
}
