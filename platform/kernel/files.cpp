// Binary files over POSIX descriptors, with exact byte counts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "kernel/descriptors.h"
#include "plat/handle_table.h"
#include "plat/kernel.h"

namespace plat {

namespace {

struct OpenedFile {
  int fd = -1;
};

// File handles travel in signed 16-bit fields, so ids stay below 32,768.
HandleTable<OpenedFile>& Files() {
  static HandleTable<OpenedFile> files = [] {
    HandleTable<OpenedFile> table;
    table.limitCapacity(0x7FFF);
    return table;
  }();
  return files;
}

// Only the two low bits count. A value that is neither write nor read-write opens for reading.
int AccessFlags(int mode) {
  switch (mode & 0x3) {
    case OF_WRITE:
      return O_WRONLY;
    case OF_READWRITE:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

void SetPathName(OFSTRUCT* info, const char* path) {
  if (!info) return;
  std::snprintf(info->szPathName, sizeof info->szPathName, "%s", path);
  // The size field is a single byte, so a larger structure is recorded as 255.
  info->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT) > 255 ? 255 : sizeof(OFSTRUCT));
}

// Takes the code from errno, so any library call between the failure and this one may change what
// is reported.
HFILE OpenFileFailed(OFSTRUCT* info) {
  if (info) info->nErrCode = static_cast<WORD>(errno);
  return HFILE_ERROR;
}

}  // namespace

int Descriptor(HFILE file) {
  // The range is checked before the cast, as a larger value cut to 16 bits could name some other
  // open file.
  if (file <= 0 || file > 0x7FFF) return -1;
  const OpenedFile* opened = Files().find(static_cast<uint16_t>(file));
  return opened ? opened->fd : -1;
}

HFILE Adopt(int fd) {
  // Lets _lopen and _lcreat pass on the result of OpenPlainFile unchecked: its -1 comes out as
  // HFILE_ERROR.
  if (fd < 0) return HFILE_ERROR;
  const uint16_t id = Files().insert(OpenedFile{fd});
  if (id == 0) {
    ::close(fd);
    return HFILE_ERROR;
  }
  return id;
}

namespace {

// Opened without blocking, so that a FIFO named by a document or a setting never waits
// for a writer. Reading takes regular files only; writing also takes character devices
// (the null and the always-full device). The descriptor blocks again once accepted.
int OpenPlainFile(const char* path, int flags) {
  // O_CLOEXEC keeps the descriptor out of programs started with exec. The 0644 matters only when
  // O_CREAT makes the file.
  const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  const bool reading = (flags & O_ACCMODE) == O_RDONLY;
  // The check asks the open descriptor, not the path, so it holds for the very file that will be
  // used.
  const bool accepted = ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || (!reading && S_ISCHR(st.st_mode)));
  const bool blocking = accepted && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
  if (!blocking) {
    ::close(fd);
    // Set after the close, which could overwrite errno.
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

HFILE _lopen(const char* path, int mode) {
  if (!path) return HFILE_ERROR;
  return Adopt(OpenPlainFile(path, AccessFlags(mode)));
}

HFILE _lcreat(const char* path, int) {
  if (!path) return HFILE_ERROR;
  return Adopt(OpenPlainFile(path, O_RDWR | O_CREAT | O_TRUNC));
}

// Repeats the read until count bytes have come or the file ends, since one read may return less.
// Asking for 100 bytes with 60 left returns 60; at the end of the file the result is 0.
int32_t _lread(HFILE file, void* buffer, uint32_t count) {
  const int fd = Descriptor(file);
  if (fd < 0) return -1;
  auto* p = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, p + done, count - done);
    // A signal arrived before any data did; nothing is lost, so the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    // Bytes that did arrive are reported before the error is, because the file position has
    // already moved past them.
    if (n < 0) return done > 0 ? static_cast<int32_t>(done) : -1;
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return static_cast<int32_t>(done);
}

int32_t _lwrite(HFILE file, const void* buffer, uint32_t count) {
  const int fd = Descriptor(file);
  if (fd < 0) return -1;
  // Writing zero bytes sets the file's length to the current position. After a seek to 10 in a
  // 50-byte file, the file is 10 bytes long.
  if (count == 0) {
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    return here >= 0 && ::ftruncate(fd, here) == 0 ? 0 : -1;
  }
  const auto* p = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, p + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A failure after some bytes gives a short count, not -1, so callers must compare the result
    // with count to notice a full disk.
    if (n <= 0) return done > 0 ? static_cast<int32_t>(done) : -1;
    done += static_cast<uint32_t>(n);
  }
  return static_cast<int32_t>(done);
}

int64_t _llseek64(HFILE file, int64_t offset, int origin) {
  const int fd = Descriptor(file);
  if (fd < 0) return -1;
  // An origin that is neither FILE_CURRENT nor FILE_END counts from the start of the file.
  int whence = SEEK_SET;
  if (origin == FILE_CURRENT) whence = SEEK_CUR;
  if (origin == FILE_END) whence = SEEK_END;
  const off_t result = ::lseek(fd, offset, whence);
  return result < 0 ? -1 : result;
}

int32_t _llseek(HFILE file, int32_t offset, int origin) {
  const int64_t result = _llseek64(file, offset, origin);
  // A position above INT32_MAX does not fit the result and gives -1, yet the file position has
  // moved there all the same.
  return result > INT32_MAX ? -1 : static_cast<int32_t>(result);
}

CloseHook& TheCloseHook() {
  static CloseHook hook = nullptr;
  return hook;
}

void SetCloseHook(CloseHook hook) { TheCloseHook() = hook; }

HFILE _lclose(HFILE file) {
  const int fd = Descriptor(file);
  if (fd < 0) return HFILE_ERROR;
  // The handle is gone from here on, even when the hook or the close reports failure, so a close
  // must not be repeated with it.
  Files().erase(static_cast<uint16_t>(file));
  const bool allowed = !TheCloseHook() || TheCloseHook()(fd);
  // The close stands first in the test, so a false from the hook cannot skip it.
  return ::close(fd) == 0 && allowed ? 0 : HFILE_ERROR;
}

// Delete is looked at before exist, and exist before create. For those first two a result of 1
// only means success: no file is open, and it must not be passed to _lclose.
HFILE OpenFile(const char* path, OFSTRUCT* info, UINT style) {
  if (!path) return OpenFileFailed(info);
  SetPathName(info, path);
  if (info) info->nErrCode = 0;
  if (style & OF_DELETE) return ::unlink(path) == 0 ? 1 : OpenFileFailed(info);
  if (style & OF_EXIST) {
    struct stat st {};
    return ::stat(path, &st) == 0 && !S_ISDIR(st.st_mode) ? 1 : OpenFileFailed(info);
  }
  // Creating ignores the access bits in style, as _lcreat opens for reading and writing.
  const HFILE file = (style & OF_CREATE) ? _lcreat(path, 0) : _lopen(path, static_cast<int>(style));
  return file == HFILE_ERROR ? OpenFileFailed(info) : file;
}

// Returns the number used in the name, or 0 on failure. Prefix "abcd" with unique 0x1F gives
// "~abc001F.tmp" and returns 31, without creating a file.
UINT GetTempFileName(BYTE, const char* prefix, UINT unique, char* out, size_t size) {
  if (!out || size == 0) return 0;
  const std::string folder = TempDirectory();
  const std::string stem = std::string(prefix ? prefix : "").substr(0, 3);
  std::random_device seed;
  std::minstd_rand numbers(seed());
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // A random number lies between 1 and 65,535, which keeps 0 free to mean failure.
    const UINT number = unique != 0 ? (unique & 0xFFFF) : static_cast<UINT>(1 + numbers() % 0xFFFF);
    char name[32];
    std::snprintf(name, sizeof name, "~%s%04X.tmp", stem.c_str(), number);
    const std::string path = JoinPath(folder, name);
    // The path needs one more byte for its null, so a path as long as the buffer is refused, not
    // cut.
    if (path.size() >= size) return 0;
    if (unique != 0) {  // the caller's number: only the name is made
      std::snprintf(out, size, "%s", path.c_str());
      return number;
    }
    // O_EXCL makes the call fail when the name exists, so testing and claiming it are one step.
    // The empty file is left behind to hold the name.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      std::snprintf(out, size, "%s", path.c_str());
      return number;
    }
    // Only a taken name is worth another number; other errors end the search at once.
    if (errno != EEXIST) return 0;
  }
  return 0;
}

}  // namespace plat
