// The editor's panes rendered headless, for comparison with a screenshot of the real
// window: the editor is started on the null backend with the document, its main window
// sized to the client area given, put in PreView, and the canvas, both rulers and the
// tool bar written as PNGs. Each pane's place in the main window's client area is
// printed as "NAME X Y WIDTH HEIGHT". The display is the screen's: its size in pixels
// and its logical resolution.
//   pane_pictures DOC.gyf CLIENT_WIDTH CLIENT_HEIGHT SCREEN_WIDTH SCREEN_HEIGHT DPI OUTDIR
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/shell/editor_state.h"
#include "editor/shell/main_window.h"
#include "editor/shell/startup.h"
#include "editor/shell/commands.h"
#include "plat/gdi.h"
#include "plat/user.h"
#include "resources/editor/menus.h"
#include "support/pictures.h"
#include "testing/session.h"

namespace {

using namespace plat;

testing_support::Picture PictureOf(plat::testing::Session& session, HWND w) {
  RECT r;
  GetClientRect(w, &r);
  testing_support::Picture p;
  p.width = r.right;
  p.height = r.bottom;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint32_t v = session.pixel(w, x, y);
      p.pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    }
  return p;
}

void SizeClient(plat::testing::Session& session, HWND main, int width, int height) {
  for (int tries = 0; tries < 3; ++tries) {
    RECT window, client;
    GetWindowRect(main, &window);
    GetClientRect(main, &client);
    if (client.right == width && client.bottom == height) return;
    MoveWindow(main, 0, 0, window.right - window.left + width - client.right,
               window.bottom - window.top + height - client.bottom, TRUE);
    session.pumpUntilIdle();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: pane_pictures DOC.gyf CLIENT_WIDTH CLIENT_HEIGHT SCREEN_WIDTH SCREEN_HEIGHT DPI OUTDIR\n");
    return 2;
  }
  plat::testing::Session session;
  SetScreenProfile(MakeDisplayProfile(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), 24));
  if (editor::StartEditor(editor::RealSystem()) != editor::kExitNormal) return 1;
  session.pumpUntilIdle();
  editor::EditorState& s = editor::Editor();
  editor::OpenDocumentAtStart(s, argv[1]);
  session.pumpUntilIdle();
  ShowWindow(s.windows.main, SW_SHOWNORMAL);
  SizeClient(session, s.windows.main, std::atoi(argv[2]), std::atoi(argv[3]));
  PostMessage(s.windows.main, WM_COMMAND, editor::resources::cmd::kPreview, 0);
  session.pumpUntilIdle();
  const struct {
    const char* name;
    HWND window;
  } panes[] = {{"canvas", s.windows.canvas},
               {"horz_ruler", s.windows.horzRuler},
               {"vert_ruler", s.windows.vertRuler},
               {"tool_bar", s.windows.toolBar}};
  for (const auto& pane : panes) {
    POINT origin{0, 0};
    ClientToScreen(pane.window, &origin);
    ScreenToClient(s.windows.main, &origin);
    const testing_support::Picture picture = PictureOf(session, pane.window);
    testing_support::SavePicture(picture, std::string(argv[7]) + "/" + pane.name + ".png");
    std::printf("%s %d %d %d %d\n", pane.name, origin.x, origin.y, picture.width, picture.height);
  }
  editor::ShutDownEditor();
  return 0;
}
