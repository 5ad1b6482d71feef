/*
 * Exercises replacing a file by way of a sibling written in the same folder. ReplaceBegin opens
 * the sibling, the caller writes to its handle, and ReplaceCommit puts it in the target's place or
 * ReplaceAbandon removes it; ReplaceFileWith does the whole sequence in one call. The tests
 * compare the target's bytes and mode and list the folder afterwards, so a sibling left behind
 * shows up as an extra entry.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plat/kernel.h"
#include "support/temp_folder.h"

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

namespace {

// Sorted because a directory iterator gives no fixed order. Names beginning with a dot are listed
// too, so a hidden sibling would be seen.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Follows symlinks and drops the file type, keeping the permission, set-id and sticky bits. If
// stat fails, the zeroed struct gives mode 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

bool Write(const std::string& path, const std::string& bytes) {
  return ReplaceFileWith(path.c_str(), bytes.data(), bytes.size());
}

TEST(Replace, WritesANewFileAndReplacesAnOldOneLeavingNoSibling) {
  TempFolder folder;
  const std::string path = folder.file("picture.eps");
  ASSERT_TRUE(Write(path, "first"));
  EXPECT_EQ(ReadFileBytes(path), "first");
  // The mask can be read only by setting it, so it is put back at once. With a mask of 022 the new
  // file is expected to have 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(path), 0666 & ~mask);
  ASSERT_TRUE(Write(path, "second, longer"));
  EXPECT_EQ(ReadFileBytes(path), "second, longer");
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"picture.eps"});
}

TEST(Replace, AFailedWriteLeavesTheOldFileByteIdenticalAndNoSibling) {
  TempFolder folder;
  const std::string path = folder.file("kept.bin");
  const std::string old(3000, 'o');
  WriteFileBytes(path, old);
  // The 5000 bytes cannot fit under the 1000-byte limit, so Write has to fail. The old file was
  // written before the limit applied.
  EXPECT_TRUE(testing_support::UnderFileSizeLimit(1000, [&] {
    return !Write(path, std::string(5000, 'n'));
  }));
  EXPECT_EQ(ReadFileBytes(path), old);
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"kept.bin"});
}

TEST(Replace, AnAbandonedReplacementLeavesTheTargetAndRemovesTheSibling) {
  TempFolder folder;
  const std::string path = folder.file("doc.gyf");
  WriteFileBytes(path, "old");
  ReplaceFile replace;
  ASSERT_TRUE(ReplaceBegin(replace, path.c_str()));
  EXPECT_EQ(_lwrite(replace.file, "new", 3), 3);
  // Target and sibling exist side by side until the replacement is committed or abandoned.
  EXPECT_EQ(Entries(folder.path()).size(), 2u);
  ReplaceAbandon(replace);
  // A second abandon must do no harm, and a commit after it must report failure.
  ReplaceAbandon(replace);
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"doc.gyf"});
  EXPECT_FALSE(ReplaceCommit(replace)) << "nothing left to commit";
}

TEST(Replace, KeepsTheModeOfAnExistingFile) {
  TempFolder folder;
  const std::string path = folder.file("private.ini");
  WriteFileBytes(path, "secret");
  // A newly created file would get 0666 less the umask, commonly 0644, so 0600 survives only if
  // the old mode is carried over.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(Write(path, "still secret"));
  EXPECT_EQ(ModeOf(path), 0600u);
}

TEST(Replace, FollowsASymlinkAndReplacesTheFileItNames) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("real"));
  const std::string target = folder.file("real/list.col");
  WriteFileBytes(target, "old");
  const std::string link = folder.file("link.col");
  // This link's text is relative to the folder the link is in, so it must be resolved from there
  // and not from the working directory.
  ASSERT_EQ(symlink("real/list.col", link.c_str()), 0);
  const std::string chain = folder.file("chain.col");
  ASSERT_EQ(symlink(link.c_str(), chain.c_str()), 0);
  ASSERT_TRUE(Write(chain, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::is_symlink(chain));
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(Entries(folder.file("real")), std::vector<std::string>{"list.col"});
}

TEST(Replace, RefusesWhatIsNotARegularFileAndCreatesNothing) {
  TempFolder folder;
  const std::string fifo = folder.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.file("dir"));
  // A link to itself never resolves, so following links has to end in a refusal.
  const std::string loop = folder.file("loop");
  ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
  for (const std::string& path : {fifo, folder.file("dir"), loop, std::string("/dev/null"),
                                  folder.file("missing/name"), std::string()}) {
    ReplaceFile replace;
    EXPECT_FALSE(ReplaceBegin(replace, path.c_str())) << path;
    EXPECT_EQ(replace.file, HFILE_ERROR);
  }
  EXPECT_FALSE(ReplaceBegin(*std::make_unique<ReplaceFile>(), nullptr));
  EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"dir", "loop", "pipe"}));
  struct stat st {};
  // Renaming a sibling over the path would turn the device into a regular file if the test ran
  // with enough rights.
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is untouched";
}

TEST(Replace, ALongNameGetsASiblingThatFitsTheFolder) {
  TempFolder folder;
  // 255 bytes is the usual limit for one file name, so a sibling name made by adding to this one
  // would be too long.
  const std::string path = folder.file(std::string(255, 'n'));
  ASSERT_TRUE(Write(path, "long"));
  EXPECT_EQ(ReadFileBytes(path), "long");
  EXPECT_EQ(Entries(folder.path()).size(), 1u);
}

TEST(Replace, SiblingsNeverCollideWithFilesAlreadyThere) {
  TempFolder folder;
  const std::string path = folder.file("a.png");
  ReplaceFile first, second;
  ASSERT_TRUE(ReplaceBegin(first, path.c_str()));
  ASSERT_TRUE(ReplaceBegin(second, path.c_str()));
  EXPECT_NE(first.sibling, second.sibling);
  EXPECT_EQ(_lwrite(first.file, "1", 1), 1);
  EXPECT_EQ(_lwrite(second.file, "2", 1), 1);
  // The later commit wins: second goes in first, then first replaces it, which leaves "1".
  EXPECT_TRUE(ReplaceCommit(second));
  EXPECT_TRUE(ReplaceCommit(first));
  EXPECT_EQ(ReadFileBytes(path), "1");
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"a.png"});
}

}  // namespace
