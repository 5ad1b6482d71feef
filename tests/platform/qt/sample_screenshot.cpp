// Shows the sample dialog through the Qt backend and saves what the X server shows
// of it as a PNG: sample_screenshot OUTPUT.png
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdio>

#include "plat/kernel.h"
#include "qt_backend.h"
#include "samples/sample_dialogs.h"

namespace {

using namespace plat;
using namespace resources::samples;

BOOL SampleProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  for (const char* font : {"Liberation Sans", "DejaVu Serif", "DejaVu Sans"})
    SendDlgItemMessage(dialog, kFont, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font));
  SendDlgItemMessage(dialog, kFont, CB_SETCURSEL, 0, 0);
  CheckRadioButton(dialog, kPortrait, kLandscape, kLandscape);
  CheckDlgButton(dialog, kRedraw, BST_CHECKED);
  SetDlgItemText(dialog, kName, "Headline");
  SetScrollRange(GetDlgItem(dialog, kSize), SB_CTL, 0, 100, FALSE);
  SetScrollPos(GetDlgItem(dialog, kSize), SB_CTL, 36, TRUE);
  SetDlgItemText(dialog, kSizeValue, "36");
  return TRUE;
}

void Settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  MSG m;
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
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
  Settle(800);
  QWidget* view = qt::ViewOf(dialog);
  const QRect area = view->frameGeometry();
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  if (shot.isNull() || !shot.save(argv[1], "PNG")) return 1;
  DestroyWindow(dialog);
  qt::StopBackend();
  return 0;
}
