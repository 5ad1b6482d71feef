// Text files as the programs read and write them: lines end in CR LF on output; on
// input a line ends at LF, CR LF or a lone CR and is cut to 255 characters, the rest
// of a longer line being skipped.
#pragma once

#include <memory>
#include <string_view>

#include "plat/kernel.h"
#include "plat/types.h"

namespace plat {

constexpr int kTextLineMax = 255;

struct TextFile {
  HFILE file = HFILE_ERROR;
  bool writing = false;
  bool failed = false;  // sticky: a read or write error happened since opening
  bool atEnd = false;   // reading: no more bytes
  std::unique_ptr<ReplaceFile> replace;  // a rewrite's sibling, put in place at close
  uint32_t bufferStart = 0;
  uint32_t bufferEnd = 0;
  char* buffer = ownBuffer;  // the text buffer: ownBuffer unless the caller gave one
  uint32_t bufferSize = sizeof ownBuffer;
  char ownBuffer[4096] = {};

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
};

bool IsOpen(const TextFile& text);

// Gives the file a larger text buffer of the caller's (which must outlive its use), as
// long as it is not open; null returns it to its own.
void TextSetBuffer(TextFile& text, char* buffer, uint32_t size);

// Opens an existing file for reading.
bool TextReset(TextFile& text, const char* path);
// Starts replacing a file (or making a new one) for writing: the file itself changes
// only when TextClose succeeds.
bool TextRewrite(TextFile& text, const char* path);
// Opens an existing file for writing at its end.
bool TextAppend(TextFile& text, const char* path);

// Reads the next line into line (at least kTextLineMax + 1 bytes, null-terminated) and
// returns its length, or -1 at the end of the file or on an error.
int TextReadLine(TextFile& text, char* line);
// True when no further line can be read.
bool TextEof(TextFile& text);

// Writes text; a write error is remembered and returned by every later call.
bool TextWrite(TextFile& text, std::string_view chars);
bool TextWriteLine(TextFile& text, std::string_view line);
// Flushes and closes, and puts a rewritten file in place; false when any read, write or
// the close failed, a rewrite then leaving the file as it was. A file marked failed
// beforehand is closed that way too.
bool TextClose(TextFile& text);

}  // namespace plat
