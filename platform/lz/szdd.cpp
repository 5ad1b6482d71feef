// The SZDD expander and the LZEXPAND calls over the layer's files.
#include <cstring>
#include <memory>
#include <new>

#include "plat/lz.h"

namespace plat {

namespace lz {

namespace {

constexpr uint8_t kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr uint32_t kHeaderSize = 14;
constexpr uint8_t kModeA = 'A';
constexpr uint32_t kWindowMask = 0xFFF;
// The format's 4096-byte ring starts being written at 4080, so output byte 0 has ring position
// 4080 and byte 16 has position 0.
constexpr uint32_t kWindowStart = 4080;
constexpr uint32_t kLongestMatch = 18;
constexpr uint8_t kBlank = 0x20;

// A block reader over source. Both the end and an error make next() return -1, and failed tells
// which it was.
struct Input {
  Source source;
  uint8_t* data;
  uint32_t at = 0;
  uint32_t end = 0;
  bool failed = false;

  bool refill() {
    const int64_t n = source.read(source.context, data, Buffers::kBlock);
    if (n < 0) failed = true;
    at = 0;
    end = n > 0 ? static_cast<uint32_t>(n) : 0;
    return end > 0;
  }
  // The next byte, or -1 at the end of the input or on a read error.
  int next() {
    if (at == end && !refill()) return -1;
    return data[at++];
  }
};

// The output block behind the window's history: history[at - d] is the byte d back.
struct Output {
  Sink sink;
  uint8_t* data;
  uint32_t at = Buffers::kHistory;
  int64_t flushed = 0;

  int64_t produced() const { return flushed + (at - Buffers::kHistory); }

  bool flush() {
    const uint32_t pending = at - Buffers::kHistory;
    if (pending == 0) return true;
    if (!sink.write(sink.context, data + Buffers::kHistory, pending)) return false;
    flushed += pending;
    // Slides the newest kHistory bytes to the front. After a short block the ranges overlap, hence
    // memmove, and part of the older history is kept.
    std::memmove(data, data + pending, Buffers::kHistory);
    at = Buffers::kHistory;
    return true;
  }
  // Flushes unless the longest possible item still fits, so the copy loops need no bounds check of
  // their own.
  bool makeRoom() { return at + kLongestMatch <= Buffers::kHistory + Buffers::kBlock || flush(); }
};

// Repeats short reads; fewer than count bytes come back only when the input ends. It bypasses the
// block buffer, so the first refill continues right behind the header.
int64_t ReadAtLeast(Input& in, uint8_t* out, uint32_t count) {
  uint32_t got = 0;
  while (got < count) {
    const int64_t n = in.source.read(in.source.context, out + got, count - got);
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<uint32_t>(n);
  }
  return got;
}

// The head was already taken from the source to look for the magic, so it has to be written before
// the rest.
int64_t CopyPlain(Input& in, Sink sink, const uint8_t* head, uint32_t headSize) {
  if (headSize > 0 && !sink.write(sink.context, head, headSize)) return LZERROR_WRITE;
  int64_t total = headSize;
  while (in.refill()) {
    if (!sink.write(sink.context, in.data, in.end)) return LZERROR_WRITE;
    total += in.end;
  }
  return in.failed ? LZERROR_READ : total;
}

uint32_t LittleEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Decodes the item groups; the result is checked against expected by the caller.
int64_t DecodeItems(Input& in, Output& out, int64_t expected) {
  for (;;) {
    const int flags = in.next();
    if (flags < 0) break;
    for (int bit = 0; bit < 8; ++bit) {
      if (!out.makeRoom()) return LZERROR_WRITE;
      const int first = in.next();
      // The last group may hold fewer than eight items, so an end between items is a normal
      // finish.
      if (first < 0) return in.failed ? LZERROR_READ : out.produced();
      if (flags & (1 << bit)) {
        if (out.produced() >= expected) return LZERROR_BADVALUE;
        out.data[out.at++] = static_cast<uint8_t>(first);
        continue;
      }
      const int second = in.next();
      if (second < 0) return in.failed ? LZERROR_READ : LZERROR_BADVALUE;  // inside a pair
      // A pair holds a 12-bit ring position and a length of 3 to 18. After five literals, the pair
      // F0 F2 gives position 0xFF0 = 4080 and length 2 + 3 = 5; here is 4085, so back is 5 and the
      // five bytes repeat.
      const uint32_t position = static_cast<uint32_t>(first) | (static_cast<uint32_t>(second & 0xF0) << 4);
      const uint32_t length = static_cast<uint32_t>(second & 0x0F) + 3;
      if (out.produced() + length > expected) return LZERROR_BADVALUE;
      const uint32_t here = static_cast<uint32_t>((kWindowStart + out.produced()) & kWindowMask);
      // The mask makes the unsigned difference wrap around the ring. A difference of 0 means the
      // slot about to be overwritten, which holds the byte 4096 back, not the current one.
      const uint32_t back = ((here - position) & kWindowMask) ? ((here - position) & kWindowMask) : kWindowMask + 1;
      uint8_t* to = out.data + out.at;
      const uint8_t* from = to - back;
      // Must run byte by byte in ascending order: when length exceeds back, the source includes
      // bytes just written. With back 1 and length 4 the last byte is repeated four times, which
      // memcpy would not guarantee.
      for (uint32_t i = 0; i < length; ++i) to[i] = from[i];
      out.at += length;
    }
  }
  return in.failed ? LZERROR_READ : out.produced();
}

}  // namespace

// Copies input without the magic unchanged and expands the rest, returning the bytes written or an
// LZERROR code. Full blocks reach the sink during decoding, so an error can leave partial output
// behind.
int64_t Expand(Source source, Sink sink, Buffers& buffers) {
  Input in{source, buffers.input};
  uint8_t head[kHeaderSize];
  const int64_t headSize = ReadAtLeast(in, head, kHeaderSize);
  if (headSize < 0) return LZERROR_READ;
  const bool compressed = headSize >= static_cast<int64_t>(sizeof kMagic) && std::memcmp(head, kMagic, sizeof kMagic) == 0;
  if (!compressed) return CopyPlain(in, sink, head, static_cast<uint32_t>(headSize));
  // Input with the magic but fewer than 14 bytes is a broken compressed file, not a plain one.
  if (headSize < kHeaderSize) return LZERROR_BADVALUE;
  if (head[8] != kModeA) return LZERROR_UNKNOWNALG;
  // The expanded size, low byte first: 2C 01 00 00 means 300.
  const int64_t expected = LittleEndian32(head + 10);

  // Pairs may refer to ring positions before the first output byte; those must read as blanks.
  std::memset(buffers.output, kBlank, Buffers::kHistory);
  Output out{sink, buffers.output};
  const int64_t decoded = DecodeItems(in, out, expected);
  if (decoded < 0) return decoded;
  if (!out.flush()) return LZERROR_WRITE;
  // Too much output was refused during decoding, so a mismatch here means the input ended early.
  return decoded == expected ? decoded : LZERROR_BADVALUE;
}

}  // namespace lz

namespace {

struct Started {
  int count = 0;
  std::unique_ptr<lz::Buffers> buffers;
};

Started& Shared() {
  static Started started;
  return started;
}

int64_t ReadFromFile(void* context, uint8_t* buffer, uint32_t count) {
  return _lread(*static_cast<HFILE*>(context), buffer, count);
}

bool WriteToFile(void* context, const uint8_t* data, uint32_t count) {
  return _lwrite(*static_cast<HFILE*>(context), data, count) == static_cast<int32_t>(count);
}

// Seeking by zero leaves the position alone but fails on a handle that is closed or cannot seek.
bool IsOpenFile(HFILE file) { return file > 0 && _llseek(file, 0, FILE_CURRENT) >= 0; }

LONG CopyWith(lz::Buffers& buffers, HFILE source, HFILE destination) {
  if (!IsOpenFile(source)) return LZERROR_BADINHANDLE;
  if (!IsOpenFile(destination)) return LZERROR_BADOUTHANDLE;
  const int64_t result = lz::Expand({ReadFromFile, &source}, {WriteToFile, &destination}, buffers);
  // Results travel as 32-bit counts.
  return result > INT32_MAX ? LZERROR_BADVALUE : static_cast<LONG>(result);
}

}  // namespace

// Counts users of the shared buffers; only the first call allocates, and a failed allocation
// leaves the count unchanged.
int LZStart() {
  Started& started = Shared();
  if (!started.buffers) {
    started.buffers.reset(new (std::nothrow) lz::Buffers);
    if (!started.buffers) return LZERROR_GLOBALLOC;
  }
  return ++started.count;
}

void LZDone() {
  Started& started = Shared();
  // The last matching call frees the buffers; surplus calls do nothing and cannot drive the count
  // below zero.
  if (started.count > 0 && --started.count == 0) started.buffers.reset();
}

HFILE LZOpenFile(const char* path, OFSTRUCT* info, WORD style) {
  const HFILE file = OpenFile(path, info, style);
  return file == HFILE_ERROR ? LZERROR_BADINHANDLE : file;
}

// Needs a preceding LZStart and works in the shared buffers, so two copies must not run at once.
// LZCopy allocates its own and needs neither.
LONG CopyLZFile(HFILE source, HFILE destination) {
  Started& started = Shared();
  if (!started.buffers) return LZERROR_GLOBALLOC;
  return CopyWith(*started.buffers, source, destination);
}

LONG LZCopy(HFILE source, HFILE destination) {
  const std::unique_ptr<lz::Buffers> buffers(new (std::nothrow) lz::Buffers);
  if (!buffers) return LZERROR_GLOBALLOC;
  return CopyWith(*buffers, source, destination);
}

void LZClose(HFILE file) { _lclose(file); }

}  // namespace plat
