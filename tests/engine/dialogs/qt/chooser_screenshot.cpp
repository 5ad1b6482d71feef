// Runs the engine's colour and font choosers through the Qt backend and saves what the
// X server shows of them: chooser_screenshot COLOR.png. Beside COLOR.png it writes
// COLOR_tints.png (the tint menu of the blue button open) and COLOR_font.png.
#include <QApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <string>

#include "core/library.h"
#include "plat/kernel.h"
#include "platform/fonts/pinned_fonts.h"
#include "qt_backend.h"
#include "platform/qt/settle.h"
#include "vxcore.h"

namespace {

using testing_support::Settle;

using namespace plat;

constexpr UINT kShootColor = WM_USER + 1;
constexpr UINT kShootTints = WM_USER + 2;
constexpr UINT kShootFont = WM_USER + 3;
constexpr int kBlueButton = 54;

std::string gOutput;
bool gSaved = true;

// The suffix goes before the last ".png": "a.png" with "_tints" becomes "a_tints.png". A name
// without ".png" just gets the suffix at its end.
std::string OutputWith(const char* suffix) {
  const size_t dot = gOutput.rfind(".png");
  return dot == std::string::npos ? gOutput + suffix : gOutput.substr(0, dot) + suffix + ".png";
}

// The rectangle includes the window's frame and is empty when the window has no view.
QRect FrameOf(HWND window) {
  const QWidget* view = qt::ViewOf(window);
  return view ? view->frameGeometry() : QRect();
}

// The grab reads the screen at global coordinates, so windows lying over the area are in the
// picture. A failure is remembered in gSaved and the run goes on to the next picture.
void Shoot(const QRect& area, const std::string& path) {
  const QPixmap shot =
      QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  const bool saved = !shot.isNull() && shot.save(QString::fromStdString(path), "PNG");
  if (!saved) std::fprintf(stderr, "could not save %s\n", path.c_str());
  gSaved = gSaved && saved;
}

// Posted and not sent, so the dialog handles it in its own loop after the director's handler has
// returned.
void Cancel(HWND dialog) { PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

// Takes the pictures from inside the choosers' modal loops.
LRESULT DirectorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kShootColor: {
      const HWND dialog = FindWindow("VxDialogClass", "Color Specifier");
      Settle(800);
      Shoot(FrameOf(dialog), gOutput);
      // The blue button's tint menu, opened by a click and shot from inside its loop.
      PostMessage(GetDlgItem(dialog, kBlueButton), WM_LBUTTONDOWN, MK_LBUTTON, MAKEPOINTLPARAM(4, 4));
      // Queued behind the click, so the menu is already open when kShootTints arrives, and this
      // handler has to return first to let the click through.
      PostMessage(window, kShootTints, 0, 0);
      return 0;
    }
    case kShootTints: {
      const HWND dialog = FindWindow("VxDialogClass", "Color Specifier");
      const HWND popup = FindWindow("#32768", nullptr);
      Settle(300);
      PostMessage(popup, WM_MOUSEMOVE, 0, MAKEPOINTLPARAM(12, 9 * 26 + 13));  // over "50"
      Settle(500);
      // The menu may reach past the dialog's edge, so the area is the smallest rectangle holding
      // both.
      Shoot(FrameOf(dialog).united(FrameOf(popup)), OutputWith("_tints"));
      // The menu goes first, then the dialog below it; both requests wait in the queue until this
      // handler returns.
      PostMessage(popup, WM_CLOSE, 0, 0);
      Cancel(dialog);
      return 0;
    }
    case kShootFont: {
      const HWND dialog = FindWindow("VxDialogClass", "Font Attributes");
      Settle(800);
      Shoot(FrameOf(dialog), OutputWith("_font"));
      Cancel(dialog);
      return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

HWND MakeDirector() {
  const HINSTANCE module = RegisterModule("chooser-screenshot");
  WNDCLASS c;
  c.lpfnWndProc = DirectorProc;
  c.hInstance = module;
  c.lpszClassName = "ChooserDirector";
  RegisterClass(&c);
  return CreateWindow("ChooserDirector", "", WS_POPUP, 0, 0, 1, 1, HWND{}, HMENU{}, module, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: chooser_screenshot COLOR.png\n");
    return 2;
  }
  gOutput = argv[1];
  testing_support::UsePinnedFonts();
  vx::UnloadLibraryFrame();
  if (!vx::LoadLibraryFrame() || !qt::StartBackend(argc, argv)) return 2;
  const HWND director = MakeDirector();

  ColorStruct color{0.1, 0.6, 0.9, 0.05, 3, 2};
  // The request has to be queued before the chooser opens, because the call below returns only
  // once the dialog is closed, and the dialog's loop is what delivers the message.
  PostMessage(director, kShootColor, 0, 0);
  VX_SELECTCOLORDLG(HWND{}, &color, nullptr, 0);

  int16_t ctx = 0;
  if (VX_START(&ctx) != VX_OK) return 1;
  FontChoice choice{};
  choice.PaintType = 1;
  choice.TextColor = ColorStruct{0, 0, 160, 0, 2, 1};
  choice.MatrixA = choice.MatrixD = 80;
  choice.MatrixTx = -75;
  choice.MatrixTy = -28;
  choice.SpacingX = 3;
  choice.OutlineWidth = 30;
  std::snprintf(choice.ChosenFontName, sizeof choice.ChosenFontName, "DejaVu Serif");
  PostMessage(director, kShootFont, 0, 0);
  VX_SELECTFONTDLG(HWND{}, ctx, &choice, nullptr, 0);
  VX_QUIT(&ctx);

  DestroyWindow(director);
  qt::StopBackend();
  // The status is 1 when a picture could not be saved or the engine did not start a context, and 2
  // for wrong usage or a failed setup.
  return gSaved ? 0 : 1;
}
