// A headless session for the editor's shell: the null backend, private settings and
// data folders, and what a script needs to drive the editor's dialogs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plat/user.h"
#include "support/temp_folder.h"
#include "testing/session.h"

namespace shell_test {

class ShellTest : public ::testing::Test {
 protected:
  ShellTest();

  // Runs script once the dialog of the template is up; the script must end it.
  void onDialog(const char* templateName, std::function<void(plat::HWND)> script);
  void click(plat::HWND dialog, int id);
  void scroll(plat::HWND dialog, int bar, plat::WORD code, int thumb = 0);
  void chooseCombo(plat::HWND dialog, int id, int index);

  static std::string text(plat::HWND dialog, int id);
  static std::string caption(plat::HWND dialog);
  static bool checked(plat::HWND dialog, int id);
  static int barPosition(plat::HWND dialog, int bar);
  static std::string comboText(plat::HWND dialog, int id);

  // The settings file's path and its text.
  std::string settingsPath() const;
  std::string settingsText() const;

  testing_support::TempFolder folder;
  testing_support::ScopedEnv config{"XDG_CONFIG_HOME", folder.path()};
  testing_support::ScopedEnv data{"XDG_DATA_HOME", folder.file("data")};
  plat::testing::Session session;
};

}  // namespace shell_test
