// KERNEL services of the layer: global memory, binary files, profile strings,
// the millisecond clock, the system's folders and numbered string tables.
#pragma once

#include <string>

#include "plat/types.h"

namespace plat {

// ---- Global memory -------------------------------------------------------------

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A null handle when the block does not fit into the memory budget.
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
// The block's address (null for an unknown handle); each lock counts.
void* GlobalLock(HGLOBAL block);
// TRUE while the block stays locked after this unlock.
BOOL GlobalUnlock(HGLOBAL block);
// Null on success; the handle itself when it is unknown or still locked.
HGLOBAL GlobalFree(HGLOBAL block);
// The size given to GlobalAlloc, 0 for an unknown handle.
DWORD GlobalSize(HGLOBAL block);
// The largest block that can be allocated now.
DWORD GlobalCompact(DWORD minFree);

// The bytes that all live blocks together may take. The default is a quarter of the
// physical memory, at most 1 GiB, so sizes derived from GlobalCompact stay finite.
void SetGlobalMemoryBudget(uint64_t bytes);
uint64_t GlobalMemoryBudget();

// ---- Binary files ----------------------------------------------------------------

constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_DELETE = 0x0200;
constexpr int OF_CREATE = 0x1000;
constexpr int OF_EXIST = 0x4000;

constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

// Opens an existing file with an OF_READ, OF_WRITE or OF_READWRITE access mode.
HFILE _lopen(const char* path, int mode);
// Creates a file, or truncates an existing one, open for reading and writing.
HFILE _lcreat(const char* path, int attribute);
// The bytes transferred, short at the end of the file or on an error after some
// bytes; -1 when nothing could be transferred because of an error.
int32_t _lread(HFILE file, void* buffer, uint32_t count);
// A count of 0 truncates the file at the current position.
int32_t _lwrite(HFILE file, const void* buffer, uint32_t count);
// The new offset from the start of the file, or -1 (also when it lies beyond 2 GiB).
int32_t _llseek(HFILE file, int32_t offset, int origin);
// The same with 64-bit offsets, for files that grow beyond 2 GiB.
int64_t _llseek64(HFILE file, int64_t offset, int origin);
// 0, or HFILE_ERROR for an unknown handle or a failed close.
HFILE _lclose(HFILE file);

struct OFSTRUCT {
  BYTE cBytes = 0;
  BYTE fFixedDisk = 0;
  WORD nErrCode = 0;
  char szPathName[MAX_PATH] = {};
};

// OF_EXIST: a positive value when the file exists (nothing stays open);
// OF_DELETE: a positive value when the file was deleted; OF_CREATE: as _lcreat;
// otherwise as _lopen. HFILE_ERROR on failure, with nErrCode set.
HFILE OpenFile(const char* path, OFSTRUCT* info, UINT style);

// Creates a new empty file "<prefix>NNNN.tmp" in the temporary folder and writes its
// path into out (size bytes). Returns the number NNNN, or 0 on failure. The drive
// argument is accepted for the callers' sake and ignored.
UINT GetTempFileName(BYTE drive, const char* prefix, UINT unique, char* out, size_t size);

// ---- Replacing a file whole ------------------------------------------------------

// A file is written under a new name of its own beside its target and put in place by
// a rename only once every byte was written, flushed and closed, so a failed write
// leaves the target as it was. A symlink is followed (the file it names is replaced);
// an existing target keeps its permission bits, a new one gets 0666 less the umask.
// Only a regular file or a name not yet used can be replaced: devices, FIFOs, sockets
// and folders are refused.
struct ReplaceFile {
  std::string target;   // the file the rename replaces, symlinks resolved
  std::string sibling;  // the new file being written
  HFILE file = HFILE_ERROR;
};

// Creates the sibling, open for writing through _lwrite; false (nothing created) when the
// target cannot be replaced or the sibling cannot be made.
bool ReplaceBegin(ReplaceFile& replace, const char* path);
// Flushes, closes and renames the sibling over the target. On failure the sibling is
// removed and the target is untouched.
bool ReplaceCommit(ReplaceFile& replace);
// Closes and removes the sibling; the target stays as it was. Safe to call twice.
void ReplaceAbandon(ReplaceFile& replace);
// The whole write in one call: begin, write count bytes, commit.
bool ReplaceFileWith(const char* path, const void* bytes, size_t count);

// ---- Profile strings -------------------------------------------------------------

// A bare file name lives in the Windows directory. A null section lists the section
// names, a null key the section's keys (each null-terminated, the list ends with an
// extra null). Returns the characters copied, the value cut to size - 1.
int GetPrivateProfileString(const char* section, const char* key, const char* fallback,
                            char* out, int size, const char* file);
UINT GetPrivateProfileInt(const char* section, const char* key, int fallback, const char* file);
// A null key removes the section, a null value the key. The file is rewritten at once,
// every other line kept as it was; FALSE when the file could not be written.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);

// ---- Clock -----------------------------------------------------------------------

using ClockSource = DWORD (*)();
// Milliseconds of a monotonic clock.
DWORD GetTickCount();
// Replaces the clock (tests use a fake one); null restores the system clock.
void SetClockSource(ClockSource source);

// ---- Folders ---------------------------------------------------------------------

// Where settings and the Windows directory's files live: $XDG_CONFIG_HOME/glyphora.
std::string WindowsDirectory();
// Where the program writes its own data files: $XDG_DATA_HOME/glyphora.
std::string ProgramDataDirectory();
// Where the program keeps files it can make again: $XDG_CACHE_HOME/glyphora.
std::string CacheDirectory();
// $TMPDIR or /tmp.
std::string TempDirectory();
// $XDG_DATA_HOME and $XDG_CONFIG_HOME themselves, made when missing.
std::string UserDataHome();
std::string UserConfigHome();
// Windows-shaped form of WindowsDirectory: the length of the path copied, or the
// size needed (terminator included) when buffer is too small.
UINT GetWindowsDirectory(char* buffer, UINT size);
// Joins folder and name; a name that is already absolute is returned as it is.
std::string JoinPath(const std::string& folder, const std::string& name);
// Where a program keeps a file of its own for as long as it runs, unique to the
// process: name (for example "VXFONTE.LST") in a folder that only this user can
// enter, under $XDG_RUNTIME_DIR, else the temporary folder. Empty when no such
// folder can be made.
std::string ProcessFilePath(const char* name);

// ---- The running program ---------------------------------------------------------

// The system's version: the major number in the low byte, the minor in the next (3.10).
DWORD GetVersion();
// The running program's file, an absolute path ("" when the system does not say).
std::string ProgramFilePath();

// ---- Modules and string tables ---------------------------------------------------

struct StringEntry {
  UINT id;
  const char* text;  // UTF-8 in the source; handed out as Windows-1252
};

// A module by name, registered on first use.
HINSTANCE RegisterModule(const char* name);
// Null when no module of that name was registered.
HINSTANCE GetModuleHandle(const char* name);
// Adds numbered strings to the module's table (a later entry replaces an earlier id).
void RegisterStringTable(HINSTANCE module, const StringEntry* entries, size_t count);
// Copies the string (cut to size - 1) and returns its length; 0 when there is none.
int LoadString(HINSTANCE module, UINT id, char* out, int size);

}  // namespace plat
