// A window class that logs the messages its windows get, for the USER tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/kernel.h"
#include "plat/user.h"
#include "testing/session.h"

namespace user_test {

struct Logged {
  plat::HWND window;
  plat::UINT message;
  plat::WPARAM wParam;
  plat::LPARAM lParam;
};

// Every message of a recorder window, with a hook that may answer it first.
struct Recorder {
  std::vector<Logged> log;
  std::function<bool(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM, plat::LRESULT*)> hook;

  // The messages of one kind, in order.
  std::vector<Logged> only(plat::UINT message) const;
  // "name:message" entries for the given messages, in order.
  std::vector<std::string> trace(const std::vector<plat::UINT>& messages) const;
};

Recorder& TheRecorder();
// Registers "Recorder" (white background) and "BareRecorder" (no background).
void RegisterRecorderClasses(plat::HINSTANCE module);
plat::HWND MakeTopLevel(plat::HINSTANCE module, const char* title, bool visible = true);
plat::HWND MakeChild(plat::HINSTANCE module, plat::HWND parent, int id, plat::RECT rect);
plat::LRESULT RecorderProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);

// A test with a fresh session and a module that has the recorder classes.
class RecorderTest : public ::testing::Test {
 protected:
  RecorderTest() : module(plat::RegisterModule("user-test")) { RegisterRecorderClasses(module); }
  // The hook may hold the test's locals: it goes before the session destroys the windows.
  ~RecorderTest() override { TheRecorder().hook = nullptr; }
  plat::testing::Session session;
  plat::HINSTANCE module;
};

}  // namespace user_test
