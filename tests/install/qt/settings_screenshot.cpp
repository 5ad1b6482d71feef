// Runs the installer's SETTINGS dialog through the Qt backend and saves what the X
// server shows of it: settings_screenshot OUTPUT.png
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <string>

#include "install/install_resources.h"
#include "install/installer.h"
#include "platform/qt/settle.h"
#include "qt_backend.h"

namespace {

using namespace plat;

constexpr UINT kShoot = WM_USER + 1;
std::string gOutput;
bool gSaved = false;

// Takes the picture from inside the dialog's modal loop, then presses Exit.
LRESULT DirectorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kShoot) return DefWindowProc(window, message, wParam, lParam);
  const HWND dialog = FindWindow(resources::install::kDialogClass, nullptr);
  testing_support::Settle(800);
  const QWidget* view = qt::ViewOf(dialog);
  if (view) {
    // The frame is included, and its screen coordinates fit grabWindow(0, ...), which copies from
    // the whole screen.
    const QRect area = view->frameGeometry();
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    // Stays false when there is no view, the grab is empty or the file cannot be written; main
    // turns that into exit code 1.
    gSaved = !shot.isNull() && shot.save(QString::fromStdString(gOutput), "PNG");
  }
  // Pressed even when no picture was taken, since the modal loop would otherwise go on waiting.
  PostMessage(dialog, WM_COMMAND, MAKEWPARAM(resources::install::kExitButton, BN_CLICKED), 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: settings_screenshot OUTPUT.png\n");
    return 2;
  }
  gOutput = argv[1];
  if (!qt::StartBackend(argc, argv)) return 2;
  WNDCLASS wc;
  wc.lpfnWndProc = DirectorProc;
  wc.lpszClassName = "GyScreenshotDirector";
  RegisterClass(&wc);
  const HWND director =
      CreateWindow("GyScreenshotDirector", "", WS_OVERLAPPED, 0, 0, 0, 0, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  // Posted before the dialog exists: the message waits in the queue until the dialog's loop
  // fetches it. Sending it would run DirectorProc at once, with no dialog to find.
  PostMessage(director, kShoot, 0, 0);
  const int result = install::InstallMain(install::OwnSourceRoot());
  DestroyWindow(director);
  qt::StopBackend();
  if (!gSaved) std::fprintf(stderr, "could not save %s\n", gOutput.c_str());
  // 0 needs both a saved picture and a normal end of the installer; 2 is kept for bad arguments
  // and a backend that does not start.
  return gSaved && result == install::kExitSuccess ? 0 : 1;
}
