// Runs the colour lists' dialogs through the Qt backend and saves what the X server shows
// of them: color_list_screenshot OUT.png writes OUT.png (the Custom Color Selector
// opened by the engine's chooser through "Load Color..."), and beside it
// color_chooser_loaded.png (the chooser with the colour picked) and
// color_list_creator.png (the Custom Color Creator) and color_list_title.png (its title
// edited after a double-click on it).
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/interchange/color_list.h"
#include "editor/interchange/color_list_dialogs.h"
#include "framework/colors.h"
#include "framework/editor_module.h"
#include "qt_backend.h"
#include "resources/editor/dialogs.h"
#include "settle.h"

namespace {

using namespace plat;
using testing_support::Settle;
namespace ids = editor::resources::color_list;

// These messages drive the run in two chains. kShootChooser leads to kShootSelector and
// kShootLoaded; kShootCreator leads to kShootTitle and kCheckTitle. A step posts its successor, so
// the next one is dispatched by whichever modal loop is running by then. A step that does not post
// breaks its chain, and the dialog then stays open.
constexpr UINT kShootChooser = WM_USER + 1;
constexpr UINT kShootSelector = WM_USER + 2;
constexpr UINT kShootLoaded = WM_USER + 3;
constexpr UINT kShootCreator = WM_USER + 4;
constexpr UINT kShootTitle = WM_USER + 5;
constexpr UINT kCheckTitle = WM_USER + 6;
constexpr int kLoadColorButton = 108;
constexpr const char* kTitle = "Autumn Inks";
constexpr const char* kNewTitle = "Winter Inks";

std::string gOutput;
// Starts true and is only ever and-ed, so one missed picture or window keeps it false to the end,
// where main turns it into exit code 1.
bool gSaved = true;

// Keeps the slash with the folder: "shots/a.png" gives "shots/" + name, and a plain "a.png" gives
// the name alone, in the working directory.
std::string OutputBeside(const char* name) {
  const size_t slash = gOutput.rfind('/');
  return (slash == std::string::npos ? "" : gOutput.substr(0, slash + 1)) + name;
}

void Shoot(HWND window, const std::string& path) {
  const QWidget* view = qt::ViewOf(window);
  const QRect area = view ? view->frameGeometry() : QRect();
  // Window 0 is the whole screen, cut to the dialog's frame. The picture therefore holds the title
  // bar too, but also whatever covers the dialog at that moment.
  const QPixmap shot =
      QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  // A missing dialog has an empty area, and the test of window keeps such a grab from counting as
  // a picture.
  const bool saved = window && !shot.isNull() && shot.save(QString::fromStdString(path), "PNG");
  if (!saved) std::fprintf(stderr, "could not save %s\n", path.c_str());
  gSaved = gSaved && saved;
}

// Posted, not sent: a button may open another modal dialog, and a sent message would hold the
// calling step until that dialog closed.
void Press(HWND dialog, WORD id) { PostMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// A double-click of the X server's on a control, which the control passes on to its dialog.
void DoubleClick(HWND control) {
  QWidget* view = qt::ViewOf(control);
  if (!view) return;
  const QPointF at(4, 4);
  QMouseEvent click(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers before it returns and leaves ownership here, so the event can live on the
  // stack.
  QCoreApplication::sendEvent(view, &click);
}

// Selector and creator both carry the list's title as caption, so one search serves both. It stops
// finding the creator once the title has been edited.
HWND ListDialog() { return FindWindow(editor::resources::kGyDialogClass, kTitle); }

// Takes the pictures from inside the dialogs' modal loops.
LRESULT DirectorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kShootChooser:
      Settle(500);
      Press(FindWindow("VxDialogClass", "Color Specifier"), kLoadColorButton);
      // Queued behind the button press, so the selector is opened first and its own loop then
      // dispatches this message.
      PostMessage(window, kShootSelector, 0, 0);
      return 0;
    case kShootSelector: {
      const HWND selector = ListDialog();
      // Sent, so the selector has handled the scroll step before the wait and the picture.
      SendMessage(selector, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), GetDlgItem(selector, ids::kBar).id);
      Settle(800);
      Shoot(selector, gOutput);
      Press(selector, IDOK);
      PostMessage(window, kShootLoaded, 0, 0);
      return 0;
    }
    case kShootLoaded: {
      const HWND chooser = FindWindow("VxDialogClass", "Color Specifier");
      Settle(800);
      Shoot(chooser, OutputBeside("color_chooser_loaded.png"));
      // Closing the chooser ends the first chain and lets VX_SELECTCOLORDLG return to main.
      Press(chooser, IDCANCEL);
      return 0;
    }
    case kShootCreator: {
      const HWND creator = ListDialog();
      // Position 3 is the place of "Plum Ink" in the list from WriteList: record 0 is the header,
      // so colors[2] is record 3.
      SendMessage(creator, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), GetDlgItem(creator, ids::kBar).id);
      Settle(800);
      Shoot(creator, OutputBeside("color_list_creator.png"));
      DoubleClick(GetDlgItem(creator, ids::kTitle));
      // Reached only after the double-click has been delivered. The title's editor must not run
      // its modal loop inside that delivery, or this message would wait until the editor closed.
      PostMessage(window, kShootTitle, 0, 0);
      return 0;
    }
    case kShootTitle: {
      const HWND title = FindWindow(editor::resources::kGyDialogClass, "Edit Color Title");
      if (!title) std::fprintf(stderr, "the double-click on the title did not open its editor\n");
      gSaved = gSaved && title;
      Settle(500);
      Shoot(title, OutputBeside("color_list_title.png"));
      SetDlgItemText(title, editor::resources::kStringEdit, kNewTitle);
      Press(title, IDOK);
      PostMessage(window, kCheckTitle, 0, 0);
      return 0;
    }
    case kCheckTitle: {
      // The search goes by the new caption, so a hit is itself the proof that the edited title
      // reached the creator.
      const HWND creator = FindWindow(editor::resources::kGyDialogClass, kNewTitle);
      if (!creator) std::fprintf(stderr, "the creator's caption is not the new title\n");
      gSaved = gSaved && creator;
      // Falls back to the old title, so the creator is closed even when the edit failed; otherwise
      // EditColorListFile would not return.
      Press(creator ? creator : ListDialog(), IDCANCEL);
      return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

HWND MakeDirector() {
  const HINSTANCE module = RegisterModule("color-list-screenshot");
  WNDCLASS c;
  c.lpfnWndProc = DirectorProc;
  c.hInstance = module;
  c.lpszClassName = "ColorListDirector";
  RegisterClass(&c);
  return CreateWindow("ColorListDirector", "", WS_POPUP, 0, 0, 1, 1, HWND{}, HMENU{}, module, nullptr);
}

// Writes the header as record 0 and the four colours as records 1 to 4, mixing models and both
// ranges. The first failed write ends the loop.
bool WriteList(const std::string& path) {
  using editor::ColorListRecord;
  const ColorListRecord colors[] = {
      {"Rust", ColorStruct{183, 65, 14, 0, editor::kModelRgb, editor::kRange255}},
      {"Ochre", ColorStruct{204, 119, 34, 0, editor::kModelRgb, editor::kRange255}},
      {"Plum Ink", ColorStruct{0.35, 0.8, 0.1, 0.25, editor::kModelCmyk, editor::kRangeUnit}},
      {"Slate", ColorStruct{0.45, 0, 0, 0, editor::kModelGray, editor::kRangeUnit}},
  };
  const HFILE file = _lcreat(path.c_str(), 0);
  bool written = file != HFILE_ERROR && editor::WriteListRecord(file, 0, editor::ColorListHeader(kTitle));
  for (int i = 0; written && i < 4; ++i) written = editor::WriteListRecord(file, i + 1, colors[i]);
  // _lclose stands before written, so an opened file is closed even after a failed write, and a
  // failing close counts as a failure too.
  return file != HFILE_ERROR && _lclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: color_list_screenshot OUT.png\n");
    return 2;
  }
  gOutput = argv[1];
  // An array and not a pointer to a literal, because mkdtemp writes the folder's name over the
  // X's.
  char work[] = "/tmp/color-lists-XXXXXX";
  if (!mkdtemp(work)) return 2;
  // Both variables are set before the backend starts and before the settings are written, so
  // whoever asks for them gets the throwaway folder.
  setenv("XDG_CONFIG_HOME", work, 1);
  setenv("TMPDIR", work, 1);
  const std::string list = std::string(work) + "/autumn.clr";
  if (!WriteList(list) || !qt::StartBackend(argc, argv)) return 2;
  WritePrivateProfileString("ColorFile", "DefaultColorFile", list.c_str(), editor::kSettingsFile);
  const HWND director = MakeDirector();

  ColorStruct color{0, 0, 255, 0, editor::kModelRgb, editor::kRange255};
  // Must be posted before the dialog call, which does not return until the chooser closes: the
  // message waits in the queue for the chooser's modal loop. The creator below is started the same
  // way.
  PostMessage(director, kShootChooser, 0, 0);
  VX_SELECTCOLORDLG(HWND{}, &color, editor::PickListColor, 0);

  PostMessage(director, kShootCreator, 0, 0);
  editor::EditColorListFile(HWND{}, 0, list);

  DestroyWindow(director);
  qt::StopBackend();
  std::system(("rm -rf '" + std::string(work) + "'").c_str());
  return gSaved ? 0 : 1;
}
