// The vxscene program: what it refuses to read or write, and how it says so.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/temp_folder.h"

namespace {

// An exit code of -1 remains when the program could not be started through the pipe.
struct Outcome {
  int exitCode = -1;
  std::string output;  // standard output and error
};

// The command goes through the shell, which is why a test can pass an empty argument as two quotes
// and why names are used here without quoting. The pipe is read to its end before pclose waits for
// the exit status. Death by a signal is told as 128 plus its number, so it cannot be mistaken for
// the exit codes 1 and 2.
Outcome Vxscene(const std::string& arguments) {
  Outcome outcome;
  FILE* pipe = ::popen((std::string(VXSCENE) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return outcome;
  char buffer[512];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, n);
  const int status = ::pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

class VxsceneProgram : public ::testing::Test {
 protected:
  // Each call writes the same file again, so a test has one scene at a time.
  std::string scene(const std::string& text) {
    const std::string path = folder_.file("s.scene");
    testing_support::WriteFileBytes(path, text);
    return path;
  }
  testing_support::TempFolder folder_;
};

TEST_F(VxsceneProgram, ReadsOnlyRegularFilesOfAtMost64Megabytes) {
  EXPECT_EQ(Vxscene(folder_.path()).output, "vxscene: " + folder_.path() + ": not a regular file\n");
  const Outcome zero = Vxscene("/dev/zero");
  EXPECT_EQ(zero.exitCode, 1);
  EXPECT_EQ(zero.output, "vxscene: /dev/zero: not a regular file\n");
  const std::string big = scene("");
  // Stretching the empty file gives the size without writing the data. The limit itself is
  // allowed: 67108864 bytes are read, one more is refused. The stretched file reads as zero bytes,
  // which the parser takes for one long unknown verb; that message proves the file got past the
  // size check.
  ASSERT_EQ(::truncate(big.c_str(), (64 << 20) + 1), 0);
  EXPECT_EQ(Vxscene(big).output, "vxscene: " + big + ": larger than 64 MB\n");
  ASSERT_EQ(::truncate(big.c_str(), 64 << 20), 0);
  EXPECT_NE(Vxscene(big).output.find("line 1: unknown verb '\\x00"), std::string::npos) << "64 MB are read";
}

// The exit code tells the two apart: 2 for a command line that makes no sense, 1 for a write that
// failed.
TEST_F(VxsceneProgram, OutputsNeedANameAndAFailedWriteSaysWhy) {
  const std::string s = scene("10 10 mt 20 20 ln st\n");
  for (const char* option : {"--png", "--eps"}) {
    const Outcome empty = Vxscene(s + " " + option + " ''");
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_EQ(empty.output, std::string("vxscene: ") + option + " needs a file name\n");
    const Outcome missing = Vxscene(s + " " + option + " " + folder_.file("no/such/folder/out"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "vxscene: " + s + ": cannot write " + folder_.file("no/such/folder/out") +
                                  ": No such file or directory\n");
  }
}

TEST_F(VxsceneProgram, AFailingSceneExitsNonZeroAndWritesNoEps) {
  std::string text = "0 0 mt\n";
  for (int i = 0; i < 3000; ++i) text += "5 5 ln\n";
  const std::string eps = folder_.file("out.eps");
  testing_support::WriteFileBytes(eps, "the previous picture");
  const Outcome full = Vxscene(scene(text) + " --eps " + eps);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.output.find(": line 2521: the path is full: 'ln' does not fit"), std::string::npos) << full.output;
  EXPECT_EQ(testing_support::ReadFileBytes(eps), "the previous picture");
}

}  // namespace
