// A session in which the engine's choosers can run: the null backend, the engine
// loaded again so that its classes and templates are in the fresh layer, and what a
// script needs to drive a dialog and read it back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plat/user.h"
#include "testing/session.h"

namespace chooser_test {

class ChooserTest : public ::testing::Test {
 protected:
  ChooserTest();
  ~ChooserTest() override;

  // Runs script after the dialog of the template has opened.
  void onDialog(const char* templateName, std::function<void(plat::HWND)> script);

  // What a user does in the dialog, each action carried out before it returns.
  void scroll(plat::HWND dialog, int bar, plat::WORD code, int thumb = 0);
  void click(plat::HWND dialog, int id);
  void clickAt(plat::HWND dialog, int id, int x, int y);

  static std::string text(plat::HWND dialog, int id);
  static bool visible(plat::HWND dialog, int id);
  static bool checked(plat::HWND dialog, int id);
  static int barPosition(plat::HWND dialog, int bar);
  // The colour of a control's client pixel, 0x00RRGGBB.
  uint32_t pixel(plat::HWND dialog, int id, int x, int y) const;

  plat::testing::Session session;
};

}  // namespace chooser_test
