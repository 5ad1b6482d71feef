// Replacing a file whole: a sibling written, flushed and renamed over the target.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "kernel/descriptors.h"
#include "plat/kernel.h"

namespace plat {

namespace {

constexpr int kSymlinkHops = 40;
constexpr int kSiblingAttempts = 100;
constexpr size_t kSiblingStemMax = 200;  // keeps the sibling's name within NAME_MAX

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with every symlink of its last component followed; empty on a loop.
std::string FollowSymlinks(std::string path) {
  for (int hop = 0; hop < kSymlinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return {};
    link.resize(static_cast<size_t>(n));
    path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
  errno = ELOOP;
  return {};
}

// Creates a sibling of target that did not exist before, open for writing.
int CreateSibling(const std::string& target, std::string& sibling) {
  std::random_device seed;
  std::mt19937_64 numbers(seed());
  const std::string stem = FolderOf(target) + "/." + NameOf(target).substr(0, kSiblingStemMax);
  for (int attempt = 0; attempt < kSiblingAttempts; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%012llx~",
                  static_cast<unsigned long long>(numbers() & 0xFFFFFFFFFFFFull));
    sibling = stem + suffix;
    const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void Reset(ReplaceFile& replace) {
  replace.file = HFILE_ERROR;
  replace.sibling.clear();
  replace.target.clear();
}

}  // namespace

bool ReplaceBegin(ReplaceFile& replace, const char* path) {
  Reset(replace);
  if (!path || !*path) {
    errno = ENOENT;
    return false;
  }
  std::string target = FollowSymlinks(path);
  if (target.empty()) return false;
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  std::string sibling;
  const int fd = CreateSibling(target, sibling);
  if (fd < 0) return false;
  if (exists && ::fchmod(fd, st.st_mode & 07777) != 0) {
    ::close(fd);
    ::unlink(sibling.c_str());
    return false;
  }
  const HFILE file = Adopt(fd);
  if (file == HFILE_ERROR) {
    ::unlink(sibling.c_str());
    return false;
  }
  // Moves: nothing that could run out of memory once the sibling exists.
  replace.target = std::move(target);
  replace.sibling = std::move(sibling);
  replace.file = file;
  return true;
}

bool ReplaceCommit(ReplaceFile& replace) {
  const int fd = Descriptor(replace.file);
  if (fd < 0) {
    ReplaceAbandon(replace);
    return false;
  }
  // The sibling's bytes reach the disk before the rename, so the name holds either the
  // old file or the whole new one; the folder's own entry is left to the file system.
  const bool synced = ::fsync(fd) == 0;
  const bool closed = _lclose(replace.file) == 0;
  replace.file = HFILE_ERROR;
  if (!synced || !closed || ::rename(replace.sibling.c_str(), replace.target.c_str()) != 0) {
    ReplaceAbandon(replace);
    return false;
  }
  Reset(replace);
  return true;
}

void ReplaceAbandon(ReplaceFile& replace) {
  if (replace.file != HFILE_ERROR) _lclose(replace.file);
  if (!replace.sibling.empty()) ::unlink(replace.sibling.c_str());
  Reset(replace);
}

bool ReplaceFileWith(const char* path, const void* bytes, size_t count) {
  ReplaceFile replace;
  if (!ReplaceBegin(replace, path)) return false;
  const auto* p = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  while (done < count) {
    const uint32_t piece = static_cast<uint32_t>(std::min<size_t>(count - done, 1u << 30));
    if (_lwrite(replace.file, p + done, piece) != static_cast<int32_t>(piece)) {
      ReplaceAbandon(replace);
      return false;
    }
    done += piece;
  }
  return ReplaceCommit(replace);
}

}  // namespace plat
