// Files private to one process: the font list of each running program is its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "plat/kernel.h"
#include "support/temp_folder.h"

namespace {

using plat::ProcessFilePath;

// The process id in the name keeps processes apart, and mode 0700 keeps other users out of the
// folder.
TEST(ProcessFile, LivesInAPrivateFolderOfTheRuntimeDirectoryNamedForTheProcess) {
  testing_support::TempFolder runtime;
  testing_support::ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
  const std::string path = ProcessFilePath("VXFONTE.LST");
  EXPECT_EQ(path, runtime.path() + "/glyphora/" + std::to_string(::getpid()) + "-VXFONTE.LST");
  struct stat info {};
  ASSERT_EQ(::stat((runtime.path() + "/glyphora").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(ProcessFile, TwoProcessesGetTwoFiles) {
  testing_support::TempFolder runtime;
  testing_support::ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
  // The child cannot hand a string back through its exit status, so it sends its path through this
  // pipe.
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string path = ProcessFilePath("VXFONTE.LST");
    // The child leaves through _exit, so it never returns into the test runner or runs its exit
    // handlers a second time.
    const bool written = ::write(pipe[1], path.data(), path.size()) == static_cast<ssize_t>(path.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(pipe[1]);
  char buffer[512];
  // Blocks until the child has written or closed its end. The parent closed its own write end
  // first; otherwise a child that wrote nothing would leave this read waiting for ever.
  const ssize_t length = ::read(pipe[0], buffer, sizeof buffer);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_GT(length, 0);
  const std::string childPath(buffer, static_cast<size_t>(length));
  EXPECT_NE(childPath, ProcessFilePath("VXFONTE.LST"));
  EXPECT_EQ(childPath, runtime.path() + "/glyphora/" + std::to_string(child) + "-VXFONTE.LST");
}

TEST(ProcessFile, AFolderOthersCanEnterIsNotUsed) {
  testing_support::TempFolder runtime, temp;
  // The folder exists beforehand with mode 0755, which lets group and others in, so the path must
  // come from the temporary folder instead.
  ASSERT_EQ(::mkdir((runtime.path() + "/glyphora").c_str(), 0755), 0);
  testing_support::ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
  testing_support::ScopedEnv tmp("TMPDIR", temp.path());
  const std::string path = ProcessFilePath("VXFONTE.LST");
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(path.rfind(temp.path() + "/glyphora-" + std::to_string(::getuid()) + "/", 0), 0u) << path;
}

TEST(ProcessFile, WithoutARuntimeDirectoryTheTemporaryFolderServes) {
  testing_support::TempFolder temp;
  testing_support::ScopedEnv tmp("TMPDIR", temp.path());
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(ProcessFilePath("VXFONTE.LST"),
            temp.path() + "/glyphora-" + std::to_string(::getuid()) + "/" + std::to_string(::getpid()) +
                "-VXFONTE.LST");
}

TEST(ProcessFile, NamesThatLeaveTheFolderAreRefused) {
  // A refused name gives an empty path, as do an empty and a null name.
  EXPECT_EQ(ProcessFilePath("../VXFONTE.LST"), "");
  EXPECT_EQ(ProcessFilePath(""), "");
  EXPECT_EQ(ProcessFilePath(nullptr), "");
}

}  // namespace
