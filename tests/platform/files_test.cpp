/*
 * Exercises the Windows-style file calls against real files in a temporary folder that each test
 * makes for itself. Handles come from _lcreat, _lopen or OpenFile and go through reads, writes and
 * seeks to _lclose, and the results are often compared with the bytes on disk. Most checks concern
 * the edges: short reads and writes, offsets beyond 32 bits, refused handles, and paths that name
 * something other than a regular file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "plat/kernel.h"
#include "support/temp_folder.h"

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

namespace {

TEST(Files, ReadsAndWritesExactByteCountsWithShortReadsAtTheEnd) {
  TempFolder folder;
  const std::string path = folder.file("data.bin");
  const HFILE out = _lcreat(path.c_str(), 0);
  ASSERT_NE(out, HFILE_ERROR);
  std::string bytes(70000, '\0');  // beyond 16 bits
  // The values repeat only after 256 bytes, so data that is shifted or lost shows up in the
  // comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  EXPECT_EQ(_lwrite(out, bytes.data(), 70000), 70000);
  EXPECT_EQ(_lclose(out), 0);

  const HFILE in = _lopen(path.c_str(), OF_READ);
  ASSERT_NE(in, HFILE_ERROR);
  std::string back(80000, 'x');
  // Asking for more than is left gives the count that was there; at the end of the file the result
  // is 0, not an error.
  EXPECT_EQ(_lread(in, back.data(), 80000), 70000);
  EXPECT_EQ(back.substr(0, 70000), bytes);
  EXPECT_EQ(_lread(in, back.data(), 10), 0);
  // 70000 - 16 = 69984, and 6 further is 69990, which leaves 10 bytes for the next read although
  // 100 are asked for.
  EXPECT_EQ(_llseek(in, -16, FILE_END), 69984);
  EXPECT_EQ(_llseek(in, 6, FILE_CURRENT), 69990);
  EXPECT_EQ(_lread(in, back.data(), 100), 10);
  EXPECT_EQ(_llseek(in, -1, FILE_BEGIN), -1);
  EXPECT_EQ(_lwrite(in, "x", 1), -1) << "opened for reading only";
  EXPECT_EQ(_lclose(in), 0);
}

TEST(Files, SixtyFourBitSeeksReachBeyondTwoGibibytes) {
  TempFolder folder;
  const HFILE file = _lcreat(folder.file("sparse.bin").c_str(), 0);
  ASSERT_NE(file, HFILE_ERROR);
  // 3 GiB plus 11747 is 3221237219, above the 2147483647 that a signed 32-bit result can hold.
  const int64_t far = (int64_t{3} << 30) + 11747;
  // Seeking past the end is allowed; the write that follows makes the file far + 3 bytes long, so
  // 3 back from the end is far again.
  ASSERT_EQ(_llseek64(file, far, FILE_BEGIN), far);
  ASSERT_EQ(_lwrite(file, "abc", 3), 3);
  EXPECT_EQ(_llseek(file, 0, FILE_CURRENT), -1) << "the 32-bit form cannot name the offset";
  EXPECT_EQ(_llseek64(file, -3, FILE_END), far);
  char back[3] = {};
  EXPECT_EQ(_lread(file, back, 3), 3);
  EXPECT_EQ(std::string(back, 3), "abc");
  EXPECT_EQ(_llseek64(file, -1, FILE_BEGIN), -1);
  EXPECT_EQ(_lclose(file), 0);
}

TEST(Files, CreateTruncatesAndAZeroLengthWriteCutsTheFile) {
  TempFolder folder;
  const std::string path = folder.file("cut.bin");
  WriteFileBytes(path, "0123456789");
  const HFILE file = _lopen(path.c_str(), OF_READWRITE);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_llseek(file, 4, FILE_BEGIN), 4);
  // Writing zero bytes is not a no-op: it ends the file at the current position, here 4, and the
  // bytes from "4" on are gone.
  EXPECT_EQ(_lwrite(file, "", 0), 0);
  _lclose(file);
  EXPECT_EQ(ReadFileBytes(path), "0123");

  const HFILE again = _lcreat(path.c_str(), 0);
  _lclose(again);
  EXPECT_EQ(ReadFileBytes(path), "");
}

TEST(Files, UnknownAndClosedHandlesAreRefused) {
  TempFolder folder;
  char byte = 0;
  EXPECT_EQ(_lread(HFILE_ERROR, &byte, 1), -1);
  EXPECT_EQ(_lread(12345, &byte, 1), -1);
  EXPECT_EQ(_lopen(folder.file("absent").c_str(), OF_READ), HFILE_ERROR);
  const HFILE file = _lcreat(folder.file("f").c_str(), 0);
  EXPECT_EQ(_lclose(file), 0);
  // The first close gave the handle up, so a second close and a later write must both fail.
  EXPECT_EQ(_lclose(file), HFILE_ERROR);
  EXPECT_EQ(_lwrite(file, "x", 1), -1);
}

TEST(Files, AWriteErrorBeforeAnyByteIsMinusOne) {
  // On Linux this device opens normally but fails a write as if the disk were full, so no byte
  // gets through.
  const HFILE full = _lopen("/dev/full", OF_WRITE);
  ASSERT_NE(full, HFILE_ERROR);
  EXPECT_EQ(_lwrite(full, "abc", 3), -1);
  _lclose(full);
}

TEST(Files, AShortWriteIsReportedAsTheBytesWritten) {
  TempFolder folder;
  const std::string path = folder.file("limited.bin");
  // Files may not grow beyond 1000 bytes: the write stops there.
  EXPECT_TRUE(testing_support::UnderFileSizeLimit(1000, [&] {
    const HFILE file = _lcreat(path.c_str(), 0);
    const std::string bytes(5000, 'a');
    // 1000 of the 5000 bytes fit, and the result is that count, not -1. A caller notices a full
    // disk by comparing it with what was asked for.
    return _lwrite(file, bytes.data(), 5000) == 1000;
  }));
  EXPECT_EQ(ReadFileBytes(path).size(), 1000u);
}

TEST(Files, OpenFileTestsExistenceAndDeletesByName) {
  TempFolder folder;
  const std::string path = folder.file("doomed.tmp");
  OFSTRUCT info;
  EXPECT_EQ(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);
  // A failed call also leaves a code in the structure.
  EXPECT_NE(info.nErrCode, 0);
  WriteFileBytes(path, "x");
  EXPECT_GT(OpenFile(path.c_str(), &info, OF_EXIST), 0);
  EXPECT_EQ(std::string(info.szPathName), path);
  EXPECT_EQ(OpenFile(folder.path().c_str(), &info, OF_EXIST), HFILE_ERROR) << "a folder is no file";
  EXPECT_GT(OpenFile(path.c_str(), &info, OF_DELETE), 0);
  // ReadFileBytes returns this text for a file that is not there, which sets it apart from an
  // empty one.
  EXPECT_EQ(ReadFileBytes(path), "<missing>");
  EXPECT_EQ(OpenFile(path.c_str(), &info, OF_DELETE), HFILE_ERROR);
}

// A FIFO with no writer would block an open for reading for good; a device or a folder
// named where a file is expected must not be read as one.
TEST(Files, OnlyRegularFilesOpenForReadingAndNoOpenWaitsOnAFifo) {
  TempFolder folder;
  const std::string fifo = folder.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The same refusal is expected from both ways of opening, for a FIFO, a folder and a character
  // device.
  for (const std::string& path : {fifo, folder.path(), std::string("/dev/zero")}) {
    EXPECT_EQ(_lopen(path.c_str(), OF_READ), HFILE_ERROR) << path;
    OFSTRUCT info;
    EXPECT_EQ(OpenFile(path.c_str(), &info, OF_READ), HFILE_ERROR) << path;
  }
  // Opening for writing would wait too, as the FIFO has no reader; both calls must come back with
  // an error.
  EXPECT_EQ(_lopen(fifo.c_str(), OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(_lcreat(fifo.c_str(), 0), HFILE_ERROR);

  const HFILE sink = _lopen("/dev/null", OF_WRITE);
  ASSERT_NE(sink, HFILE_ERROR) << "writing still takes character devices";
  EXPECT_EQ(_lwrite(sink, "abc", 3), 3);
  _lclose(sink);

  const std::string plain = folder.file("plain.bin");
  WriteFileBytes(plain, "xyz");
  const HFILE in = _lopen(plain.c_str(), OF_READ);
  ASSERT_NE(in, HFILE_ERROR);
  char bytes[4] = {};
  EXPECT_EQ(_lread(in, bytes, 4), 3) << "the accepted file reads as usual";
  _lclose(in);
}

TEST(Files, TemporaryFilesAreUniqueAndAlreadyCreated) {
  TempFolder folder;
  // Declared after folder, so the variable is restored before the folder goes away.
  testing_support::ScopedEnv tmp("TMPDIR", folder.path());
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    char name[MAX_PATH];
    const UINT number = GetTempFileName(0, "gyfx", 0, name, sizeof name);
    ASSERT_NE(number, 0u);
    const std::string path = name;
    // Three letters of the prefix are used: "gyfx" gives names that begin with ~gyf.
    EXPECT_EQ(path.rfind(folder.path() + "/~gyf", 0), 0u) << path;
    // An empty result, not "<missing>", shows that the file exists already, so the name is taken
    // from the moment it is handed out.
    EXPECT_EQ(ReadFileBytes(path), "");
    names.insert(path);
  }
  EXPECT_EQ(names.size(), 50u);
  char tiny[8];
  // Eight bytes cannot hold the path, and the call reports that with 0.
  EXPECT_EQ(GetTempFileName(0, "gyp", 0, tiny, sizeof tiny), 0u);
}

}  // namespace
