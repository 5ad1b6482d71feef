// Expansion of files stored in the Microsoft LZ compressed form ("SZDD", mode 'A'):
// a 14-byte header (magic, mode, the missing character, the expanded length) and
// groups of eight items, each a literal byte or a 12-bit window position with a
// 4-bit length, over a 4096-byte window of blanks. Any other file is copied as it is.
//
// The reader is strict: the output must come to exactly the header's length, and a
// stream that ends inside a position pair is corrupt.
#pragma once

#include <cstdint>

#include "plat/kernel.h"

namespace plat {

constexpr LONG LZERROR_BADINHANDLE = -1;
constexpr LONG LZERROR_BADOUTHANDLE = -2;
constexpr LONG LZERROR_READ = -3;
constexpr LONG LZERROR_WRITE = -4;
constexpr LONG LZERROR_GLOBALLOC = -5;
constexpr LONG LZERROR_BADVALUE = -7;   // corrupt or truncated compressed data
constexpr LONG LZERROR_UNKNOWNALG = -8;

// Prepares the expansion buffers that CopyLZFile uses: a positive value, or
// LZERROR_GLOBALLOC. Calls nest; each one needs its LZDone.
int LZStart();
void LZDone();
// Opens a file for reading (OF_READ) or creates one (OF_CREATE): an HFILE, or
// LZERROR_BADINHANDLE when it cannot be opened.
HFILE LZOpenFile(const char* path, OFSTRUCT* info, WORD style);
// Expands source (or copies it when it is not compressed) from its current position
// into destination: the bytes written, or a negative LZERROR_ code. Needs LZStart.
LONG CopyLZFile(HFILE source, HFILE destination);
// CopyLZFile with its own buffers.
LONG LZCopy(HFILE source, HFILE destination);
void LZClose(HFILE file);

namespace lz {

// Where the bytes come from and go to: read answers the bytes read (0 at the end,
// negative on an error); write answers whether all of them were written.
struct Source {
  int64_t (*read)(void* context, uint8_t* buffer, uint32_t count);
  void* context;
};
struct Sink {
  bool (*write)(void* context, const uint8_t* data, uint32_t count);
  void* context;
};

// The working space of one expansion: the window's history followed by the output
// block, and the input block.
struct Buffers {
  static constexpr uint32_t kHistory = 4096;
  static constexpr uint32_t kBlock = 1 << 16;
  uint8_t output[kHistory + kBlock];
  uint8_t input[kBlock];
};

// The bytes written, or a negative LZERROR_ code.
int64_t Expand(Source source, Sink sink, Buffers& buffers);

}  // namespace lz

}  // namespace plat
