/*
 * Reads and writes text files through one buffer per TextFile, which is opened either for reading
 * or for writing. When reading, bufferStart to bufferEnd holds the bytes not yet taken; when
 * writing, the bytes up to bufferEnd wait for Flush. A rewritten file goes to a sibling that
 * replaces the target only in TextClose, so a failure before that leaves the old file in place.
 * The failed flag stays set until the next open and decides what TextClose returns.
 */
#include "plat/textfile.h"

#include <cstring>

#include "plat/kernel.h"

namespace plat {

namespace {

bool Open(TextFile& text, HFILE file, bool writing) {
  text.file = file;
  text.writing = writing;
  text.failed = false;
  text.atEnd = file == HFILE_ERROR;
  text.bufferStart = text.bufferEnd = 0;
  return file != HFILE_ERROR;
}

// Empties the buffer even on failure, so the pending bytes are dropped and not tried again; a
// short write counts as a failure.
bool Flush(TextFile& text) {
  if (text.bufferEnd == 0 || text.failed) {
    text.bufferEnd = 0;
    return !text.failed;
  }
  if (_lwrite(text.file, text.buffer, text.bufferEnd) != static_cast<int32_t>(text.bufferEnd)) text.failed = true;
  text.bufferEnd = 0;
  return !text.failed;
}

bool Refill(TextFile& text) {
  if (text.atEnd) return false;
  const int32_t n = _lread(text.file, text.buffer, text.bufferSize);
  // An error also sets atEnd, so readers see it as the end of the file and only TextClose tells
  // the two apart.
  if (n < 0) text.failed = true;
  if (n <= 0) {
    text.atEnd = true;
    return false;
  }
  text.bufferStart = 0;
  text.bufferEnd = static_cast<uint32_t>(n);
  return true;
}

// The next byte without taking it, or -1 at the end.
int Peek(TextFile& text) {
  if (text.bufferStart == text.bufferEnd && !Refill(text)) return -1;
  return static_cast<unsigned char>(text.buffer[text.bufferStart]);
}

}  // namespace

bool IsOpen(const TextFile& text) { return text.file != HFILE_ERROR; }

// Ignored while the file is open, since a swap would lose buffered bytes. A null or zero-sized
// buffer selects ownBuffer; with size 0 TextWrite would never have room and would loop forever.
void TextSetBuffer(TextFile& text, char* buffer, uint32_t size) {
  if (IsOpen(text)) return;
  const bool own = buffer == nullptr || size == 0;
  text.buffer = own ? text.ownBuffer : buffer;
  text.bufferSize = own ? sizeof text.ownBuffer : size;
}

bool TextReset(TextFile& text, const char* path) { return Open(text, _lopen(path, OF_READ), false); }

bool TextRewrite(TextFile& text, const char* path) {
  auto replace = std::make_unique<ReplaceFile>();
  if (!ReplaceBegin(*replace, path)) return Open(text, HFILE_ERROR, true);
  text.replace = std::move(replace);
  return Open(text, text.replace->file, true);
}

// Writes straight into the existing file, without a sibling, so whatever was flushed before a
// failure stays there.
bool TextAppend(TextFile& text, const char* path) {
  const HFILE file = _lopen(path, OF_WRITE);
  if (file != HFILE_ERROR && _llseek(file, 0, FILE_END) < 0) {
    _lclose(file);
    return Open(text, HFILE_ERROR, true);
  }
  return Open(text, file, true);
}

// Ends a line at "\n", "\r\n" or a lone "\r". The caller's array needs kTextLineMax + 1 bytes;
// longer lines are read to their end but the excess is dropped. An empty line gives 0, the end of
// the file -1.
int TextReadLine(TextFile& text, char* line) {
  line[0] = '\0';
  if (text.writing || Peek(text) < 0) return -1;
  int length = 0;
  for (;;) {
    const int c = Peek(text);
    if (c < 0) break;
    ++text.bufferStart;
    if (c == '\n') break;
    if (c == '\r') {
      // Peek may refill here, so a "\r\n" split across two buffer loads still counts as one line
      // end.
      if (Peek(text) == '\n') ++text.bufferStart;
      break;
    }
    if (length < kTextLineMax) line[length++] = static_cast<char>(c);
  }
  line[length] = '\0';
  return length;
}

bool TextEof(TextFile& text) { return text.writing || Peek(text) < 0; }

// True means only that the characters were buffered; a disk error may first show in a later call
// or in TextClose.
bool TextWrite(TextFile& text, std::string_view chars) {
  if (!text.writing || text.failed) return false;
  while (!chars.empty()) {
    if (text.bufferEnd == text.bufferSize && !Flush(text)) return false;
    const size_t room = text.bufferSize - text.bufferEnd;
    const size_t part = chars.size() < room ? chars.size() : room;
    std::memcpy(text.buffer + text.bufferEnd, chars.data(), part);
    text.bufferEnd += static_cast<uint32_t>(part);
    chars.remove_prefix(part);
  }
  return true;
}

bool TextWriteLine(TextFile& text, std::string_view line) {
  return TextWrite(text, line) && TextWrite(text, "\r\n");
}

bool TextClose(TextFile& text) {
  if (text.file == HFILE_ERROR) return false;
  if (text.writing) Flush(text);
  if (!text.replace) {
    if (_lclose(text.file) != 0) text.failed = true;
  } else if (text.failed) {
    // ReplaceAbandon and ReplaceCommit close the handle themselves, so only the branch without a
    // replacement calls _lclose.
    ReplaceAbandon(*text.replace);
  } else if (!ReplaceCommit(*text.replace)) {
    text.failed = true;
  }
  text.replace.reset();
  const bool ok = !text.failed;
  text.file = HFILE_ERROR;
  text.atEnd = true;
  return ok;
}

}  // namespace plat
