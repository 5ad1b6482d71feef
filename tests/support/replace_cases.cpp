/*
 * Puts a file writer through four scenarios, each with its own TempFolder, and judges it by what
 * the disk holds afterwards. kOld stands as the earlier content, so a kept or replaced file shows
 * by comparison. Each scenario ends with an exact folder listing, which turns a leftover temporary
 * file into a failure.
 */
#include "support/replace_cases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_folder.h"

namespace testing_support {

namespace {

const std::string kOld = "the previous file\n";

// Uses lstat so that a link is reported as itself, not as its target. The zeroed struct gives a
// failed call mode 0, which matches none of the expected types.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

void ExpectAFailedWriteKeepsTheOldFile(const FileWriter& write) {
  TempFolder folder;
  const std::string path = folder.file("kept");
  WriteFileBytes(path, kOld);
  // The write runs in a child process, and the negation makes true mean that the writer itself
  // reported the failure.
  EXPECT_TRUE(UnderFileSizeLimit(1024, [&] { return !write(path); })) << "a write beyond the limit fails";
  EXPECT_EQ(ReadFileBytes(path), kOld);
  EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"kept"});
}

// Refused: the file error, and the special file still what it was.
void ExpectRefused(const FileWriter& write, const std::string& path, mode_t type, const char* what) {
  EXPECT_FALSE(write(path)) << what;
  EXPECT_EQ(StatOf(path).st_mode & S_IFMT, type) << what << " is left as it was";
}

void ExpectSpecialFilesRefused(const FileWriter& write) {
  ExpectRefused(write, "/dev/full", S_IFCHR, "the always-full device");
  TempFolder folder;
  const std::string node = folder.file("node");
  if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) {
    ExpectRefused(write, node, S_IFCHR, "a device node");
  } else {
    std::printf("note: no device node can be made here (not root?); that case is left to /dev/full\n");
  }
  // Opening a FIFO for writing alone normally blocks until a reader appears, so a writer that does
  // not refuse it first can hang here.
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ExpectRefused(write, fifo, S_IFIFO, "a FIFO");
  const std::string dir = folder.file("dir");
  ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
  ExpectRefused(write, dir, S_IFDIR, "a folder");
  std::vector<std::string> left = FolderEntries(folder.path());
  // The node exists only where mknod succeeded, so its name is dropped to compare the same two
  // names either way.
  left.erase(std::remove(left.begin(), left.end(), "node"), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"dir", "fifo"})) << "no sibling is left";
}

void ExpectASymlinkedFileWrittenThroughItsLink(const FileWriter& write) {
  TempFolder folder;
  WriteFileBytes(folder.file("real"), kOld);
  // The relative target resolves against the link's own folder.
  ASSERT_EQ(::symlink("real", folder.file("link").c_str()), 0);
  EXPECT_TRUE(write(folder.file("link")));
  EXPECT_TRUE(S_ISLNK(StatOf(folder.file("link")).st_mode)) << "the link stays a link";
  const std::string written = ReadFileBytes(folder.file("real"));
  EXPECT_NE(written, kOld);
  EXPECT_GT(written.size(), 1024u);
  EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"link", "real"}));
}

void ExpectModesKept(const FileWriter& write) {
  TempFolder folder;
  const std::string secret = folder.file("secret");
  WriteFileBytes(secret, kOld);
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  EXPECT_TRUE(write(secret));
  EXPECT_EQ(StatOf(secret).st_mode & 07777, 0600u) << "an existing file keeps its mode";
  // The umask can only be read by setting it, so it is restored at once. With 022, a new file is
  // expected to have 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_TRUE(write(folder.file("new")));
  EXPECT_EQ(StatOf(folder.file("new")).st_mode & 07777, 0666u & ~mask) << "a new file gets the umask's";
  EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"new", "secret"}));
}

}  // namespace

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, and callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

void ExpectSafeReplacement(const FileWriter& write) {
  ExpectAFailedWriteKeepsTheOldFile(write);
  ExpectSpecialFilesRefused(write);
  ExpectASymlinkedFileWrittenThroughItsLink(write);
  ExpectModesKept(write);
}

}  // namespace testing_support
