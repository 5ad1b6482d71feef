/*
 * Checks the per-process services: the replaceable tick clock, string tables registered per
 * module, the folder lookups, path joining and the program's own version and file. Modules and the
 * clock source are state of the whole process, so the clock test ends by restoring the real
 * source. The folder tests work through environment variables that scoped objects set for the
 * length of a block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "plat/kernel.h"
#include "support/temp_folder.h"

using namespace plat;

namespace {

DWORD fakeNow = 0;
DWORD FakeClock() { return fakeNow; }

TEST(Clock, TheClockCanBeReplacedAndRestored) {
  SetClockSource(FakeClock);
  fakeNow = 1000;
  EXPECT_EQ(GetTickCount(), 1000u);
  fakeNow += 150;
  EXPECT_EQ(GetTickCount(), 1150u);
  SetClockSource(nullptr);
  const DWORD a = GetTickCount();
  EXPECT_GE(GetTickCount(), a);
}

TEST(Strings, EachModuleHasItsOwnNumberedStrings) {
  const HINSTANCE engine = RegisterModule("TESTENGINE");
  const HINSTANCE editor = RegisterModule("TESTEDITOR");
  ASSERT_TRUE(engine);
  ASSERT_NE(engine, editor);
  // Module names match without regard to case, and registering a known name again returns the same
  // handle.
  EXPECT_EQ(RegisterModule("testengine"), engine);
  EXPECT_EQ(GetModuleHandle("TestEditor"), editor);
  EXPECT_FALSE(GetModuleHandle("NOSUCH"));

  const StringEntry engineStrings[] = {{8, "Red"}, {64, "%!PS-Adobe-3.0 EPSF-3.0"}};
  const StringEntry editorStrings[] = {{8, "Caf\u00e9 \u2122"}};
  RegisterStringTable(engine, engineStrings, 2);
  RegisterStringTable(editor, editorStrings, 1);

  char out[32];
  EXPECT_EQ(LoadString(engine, 8, out, sizeof out), 3);
  EXPECT_STREQ(out, "Red");
  // The text is six characters, and six bytes in Windows-1252, although the accented letter and
  // the trademark sign take two and three bytes in UTF-8.
  EXPECT_EQ(LoadString(editor, 8, out, sizeof out), 6);
  EXPECT_STREQ(out, "Caf\xE9 \x99") << "handed out in Windows-1252";
  // The size counts the terminator: five bytes hold four characters and the null.
  EXPECT_EQ(LoadString(engine, 64, out, 5), 4);
  EXPECT_STREQ(out, "%!PS");
  EXPECT_EQ(LoadString(engine, 9, out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(LoadString(HINSTANCE{}, 8, out, sizeof out), 0);
}

TEST(Folders, FollowTheXdgVariablesAndFallBackBelowHome) {
  testing_support::TempFolder folder;
  {
    testing_support::ScopedEnv config("XDG_CONFIG_HOME", folder.file("cfg"));
    testing_support::ScopedEnv data("XDG_DATA_HOME", folder.file("data"));
    testing_support::ScopedEnv tmp("TMPDIR", folder.file("tmp"));
    EXPECT_EQ(WindowsDirectory(), folder.file("cfg/glyphora"));
    EXPECT_EQ(ProgramDataDirectory(), folder.file("data/glyphora"));
    EXPECT_EQ(TempDirectory(), folder.file("tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("data/glyphora"))) << "created on demand";
  }
  testing_support::ScopedEnv home("HOME", folder.path());
  // A relative value is ignored, so the lookup falls back to .config below HOME.
  testing_support::ScopedEnv relative("XDG_CONFIG_HOME", "not/absolute");
  EXPECT_EQ(WindowsDirectory(), folder.file(".config/glyphora"));
}

TEST(Folders, JoinPathKeepsAbsoluteNames) {
  EXPECT_EQ(JoinPath("/a/b", "c.ini"), "/a/b/c.ini");
  EXPECT_EQ(JoinPath("/a/b/", "c.ini"), "/a/b/c.ini");
  EXPECT_EQ(JoinPath("/a/b", "/etc/x"), "/etc/x");
}

TEST(Program, TheVersionIsThreeTenAndTheProgramKnowsItsOwnFile) {
  const DWORD version = GetVersion();
  // The low byte holds the major version and the next byte the minor one.
  EXPECT_EQ(version & 0xFF, 3u);
  EXPECT_EQ((version >> 8) & 0xFF, 10u);

  const std::string own = ProgramFilePath();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.front(), '/');
  EXPECT_TRUE(std::filesystem::is_regular_file(own));
  EXPECT_EQ(std::filesystem::path(own).filename(), "platform_kernel_tests");
}

}  // namespace
