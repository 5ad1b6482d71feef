// Programs started by argument vector, the instance lock, and the directory services
// with the drive table.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "plat/directories.h"
#include "plat/kernel.h"
#include "plat/program.h"
#include "support/temp_folder.h"

namespace {

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

// The file a started program writes whole (renamed into place), once it is there.
std::string WaitForFile(const std::string& path) {
  // Polls for up to 300 times 10 ms, about three seconds. ReadFileBytes gives "<missing>" for an
  // absent file, so a program that never delivers makes the caller's comparison fail instead of
  // hanging the test.
  for (int i = 0; i < 300 && ReadFileBytes(path) == "<missing>"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ReadFileBytes(path);
}

TEST(Program, WinExecPassesArgumentsUnchangedWithoutAShell) {
  TempFolder folder;
  const std::string out = folder.file("args");
  // Writing to a .part file and renaming it keeps the waiting test from reading half the output.
  const std::string script =
      "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + out + ".part' && mv '" + out + ".part' '" + out + "'";
  // Blanks, quotes, a semicolon and $: each arrives as it was, one argument each.
  EXPECT_GT(WinExec({"/bin/sh", "-c", script, "sh", "two words", "it's", "a;b", "$HOME"}, 1), 31u);
  // The argument after the script becomes $0, so "$@" starts at "two words". An unexpanded $HOME
  // shows that no second shell saw it.
  EXPECT_EQ(WaitForFile(out), "[two words][it's][a;b][$HOME]");
}

TEST(Program, CommandMapStandsInForProgramNames) {
  TempFolder folder;
  const std::string out = folder.file("mapped");
  MapCommand("VIEWER.EXE", {"/bin/sh", "-c", "printf '%s' \"$0\" > '" + out + ".part' && mv '" + out + ".part' '" + out + "'"});
  // The name is matched without its DOS folder and without regard to case. The remaining arguments
  // follow the mapped command, so the file name arrives as $0. Results above 31 mean success.
  EXPECT_GT(WinExec({"A:\\DISK\\viewer.exe", "/some path/README.TXT"}, 1), 31u);
  EXPECT_EQ(WaitForFile(out), "/some path/README.TXT");
  // An empty command removes the mapping. The map outlives this test, so the entry must not stay;
  // the same call then gives 2, file not found.
  MapCommand("VIEWER.EXE", {});
  EXPECT_EQ(WinExec({"A:\\DISK\\viewer.exe"}, 1), 2u);
  EXPECT_EQ(WinExec({folder.file("no-such-program")}, 1), 2u);
  EXPECT_EQ(WinExec({}, 1), 2u);
}

TEST(Program, RunProgramWaitsAndGivesTheExitStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // A bare name such as sh is looked up on the search path. Death by a signal gives
  // kProgramFailed, a program that cannot be found or an empty vector gives kProgramNotFound.
  const Case cases[] = {
      {{"/bin/sh", "-c", "exit 0"}, 0},
      {{"/bin/sh", "-c", "exit 7"}, 7},
      {{"sh", "-c", "exit 255"}, 255},
      {{"/bin/sh", "-c", "kill -9 $$"}, kProgramFailed},
      {{"/nonexistent/program"}, kProgramNotFound},
      {{"no-such-program-anywhere"}, kProgramNotFound},
      {{}, kProgramNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(RunProgram(c.args), c.status) << (c.args.empty() ? "" : c.args.back());
  TempFolder folder;
  const std::string out = folder.file("done");
  // The delay makes a call that returned early fail the check below, which reads the file without
  // waiting.
  ASSERT_EQ(RunProgram({"/bin/sh", "-c", "sleep 0.2; printf '%s' \"$1\" > '" + out + "'", "sh", "a b;c"}), 0);
  EXPECT_EQ(ReadFileBytes(out), "a b;c") << "the program had ended when the call came back";
}

TEST(Program, InstanceLockIsExclusiveBetweenProcesses) {
  TempFolder folder;
  ScopedEnv runtime("XDG_RUNTIME_DIR", folder.path());
  EXPECT_EQ(InstanceLockPath("tool").rfind(folder.path() + "/", 0), 0u);
  ASSERT_TRUE(AcquireInstanceLock("tool"));
  EXPECT_TRUE(AcquireInstanceLock("tool"));  // held already by this process
  // flock locks belong to an open file description, so a second open of the file competes for the
  // lock like another process would, without a fork.
  const int other = ::open(InstanceLockPath("tool").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  ReleaseInstanceLock("tool");
  // The lock now moves to the second descriptor, until closing it gives it up again.
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(AcquireInstanceLock("tool"));  // now the other holder has it
  ::close(other);
  EXPECT_TRUE(AcquireInstanceLock("tool"));
  ReleaseInstanceLock("tool");
}

TEST(Directories, DriveTableMapsDrivePaths) {
  TempFolder folder;
  ScopedEnv config("XDG_CONFIG_HOME", folder.file("config"));
  ScopedEnv home("HOME", folder.file("home"));
  SetDriveFolder('D', folder.file("d"));
  // Both slashes and either letter case are accepted. An empty result means no such path: a drive
  // without a folder, a relative name, or D:X, which has no slash after the colon.
  const struct {
    std::string path;
    std::string onDisk;
  } cases[] = {
      {"D:\\GYWIN", folder.file("d") + "/GYWIN"},
      {"d:\\A/B\\C", folder.file("d") + "/A/B/C"},
      {"D:\\", folder.file("d") + "/"},
      {"D:", folder.file("d")},
      {"C:\\GYWIN", folder.file("home") + "/GYWIN"},  // C: is the home folder by default
      {"/opt/glyphora", "/opt/glyphora"},
      {"E:\\X", ""},  // no folder for E:
      {"relative", ""},
      {"D:X", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LinuxPath(c.path), c.onDisk) << c.path;
  // The profile's [Drives] section gives the others.
  ASSERT_TRUE(WritePrivateProfileString("Drives", "E", folder.file("e").c_str(), "DRIVES.INI"));
  // The entry counts at once, without any reload, because the profile is consulted at the lookup.
  EXPECT_EQ(LinuxPath("E:\\X"), folder.file("e") + "/X");
  SetDriveFolder('D', "");
  EXPECT_EQ(LinuxPath("D:\\X"), "");
}

TEST(Directories, ChangeAndMakeOneLevel) {
  TempFolder folder;
  SetDriveFolder('D', folder.path());
  // The current directory belongs to the whole process, so it is put back at the end; otherwise
  // later tests would run inside a removed folder.
  const std::string before = DosGetCurrentDirectory();
  EXPECT_FALSE(DosChangeDirectory("D:\\A"));
  EXPECT_FALSE(DosMakeDirectory("D:\\A\\B"));  // the parent must exist
  EXPECT_TRUE(DosMakeDirectory("D:\\A"));
  EXPECT_FALSE(DosMakeDirectory("D:\\A"));     // already there
  EXPECT_TRUE(DosMakeDirectory(folder.path() + "/A/B"));
  EXPECT_TRUE(DosChangeDirectory("D:\\A\\B"));
  // The system reports the directory with symbolic links resolved, so the expected path is made
  // canonical too.
  EXPECT_EQ(DosGetCurrentDirectory(), std::filesystem::canonical(folder.path() + "/A/B").string());
  testing_support::WriteFileBytes(folder.file("file"), "x");
  EXPECT_FALSE(DosChangeDirectory("D:\\file"));
  EXPECT_FALSE(DosMakeDirectory("Q:\\X"));
  EXPECT_TRUE(DosChangeDirectory(before));
  SetDriveFolder('D', "");
}

}  // namespace
