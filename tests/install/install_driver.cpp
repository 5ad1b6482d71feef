// Plays the user of the installer once, headless: install_driver SOURCE_ROOT TARGET
// types TARGET, leaves the readme out, presses Ok and confirms every message; the
// layer's Program Manager stand-in takes the menu item. Exits with the installer's code.
#include <cstdio>
#include <string>

#include "install/install_resources.h"
#include "install/installer.h"
#include "plat/progman.h"
#include "testing/session.h"

int main(int argc, char** argv) {
  using namespace plat;
  using namespace resources::install;
  if (argc != 3) {
    std::fprintf(stderr, "usage: install_driver SOURCE_ROOT TARGET\n");
    return 2;
  }
  const std::string target = argv[2];
  plat::testing::Session session;
  for (int i = 0; i < 8; ++i) session.answerMessageBox(IDOK);
  session.onDialog(kSettingsTemplate, [&target](HWND dialog) {
    SetDlgItemText(dialog, kDirectoryEdit, target.c_str());
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kViewReadmeBox, BN_CLICKED), 0);
    PostMessage(dialog, WM_COMMAND, MAKEWPARAM(kOkButton, BN_CLICKED), 0);
  });
  StartProgramManager();
  const int result = install::InstallMain(argv[1]);
  session.pumpUntilIdle();
  StopProgramManager();
  for (const auto& box : session.messageBoxes()) std::printf("message: %s\n", box.text.c_str());
  return result;
}
