/*
 * Turns one object's path into the bytes of a shape file and back, and fits a loaded path to a
 * square on the page. Saving encodes the whole file in memory before the disk is touched; loading
 * reads the file into memory, checks the header, then decodes exactly the path bytes the header
 * announces. Each decoder fills a local copy and hands it over only after its last check, so a
 * refused file leaves the caller's data alone.
 */
#include "editor/interchange/shape_file.h"

#include <algorithm>
#include <cstring>

#include "plat/kernel.h"
#include "plat/record.h"

namespace editor {

namespace {

constexpr char kMagic[] = "GyShapeFile";
constexpr size_t kMagicLength = sizeof kMagic - 1;
constexpr size_t kSpareBytes = 4;
constexpr size_t kPathHead = 3;  // kind byte and count

// Sizing, encoding, decoding and fitting share this test, so they agree on whether a frame follows
// the segments.
bool Framed(const PathBlock& path) { return path.kind == kSquarePath && path.count == kBoxSegments; }

bool KnownSegments(const PathBlock& path) {
  for (int i = 1; i <= path.count; ++i)
    if (path.segment(i).kind > kClosePath) return false;
  return path.segment(1).kind == kMoveTo;
}

// Each axis is divided by its own page side, so a page that is not square is stretched to fit. On
// a 600 × 800 page with size 100 at (10, 20), the point (300, 200) lands on 300/600 × 100 + 10 =
// 60 and 200/800 × 100 + 20 = 45.
Point Fitted(Point p, const ShapeHeader& h, double size, double x, double y) {
  return {p.x / h.pageWidth * size + x, p.y / h.pageHeight * size + y};
}

// The whole file into memory, or nothing when it cannot be read or is larger than a
// shape can be.
bool ReadWhole(const char* name, std::vector<uint8_t>& bytes) {
  const plat::HFILE file = plat::_lopen(name, plat::OF_READ);
  if (file == plat::HFILE_ERROR) return false;
  constexpr size_t kLargest = kShapeHeaderBytes + kPathBlockBytes;
  bytes.resize(kLargest + 1);
  const int32_t got = plat::_lread(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Closed before the result is looked at, so a failed read does not leave the handle open.
  plat::_lclose(file);
  if (got < 0) return false;
  bytes.resize(static_cast<size_t>(got));
  return true;
}

}  // namespace

size_t ShapePathBytes(const PathBlock& path) {
  return kPathHead + kPathSegmentBytes * static_cast<size_t>(path.count) + (Framed(path) ? kBoxFrameBytes : 0);
}

std::vector<uint8_t> EncodeShapeFile(const PathBlock& path, double pageWidth, double pageHeight) {
  if (path.count < 1 || path.count > kMaxSegments) return {};
  std::vector<uint8_t> bytes;
  plat::RecordWriter out(bytes);
  out.u8(static_cast<uint8_t>(kMagicLength));
  out.bytes(kMagic, kMagicLength);
  out.zeros(kSpareBytes);
  out.real6(pageWidth);
  out.real6(pageHeight);
  out.u16(static_cast<uint16_t>(ShapePathBytes(path)));
  out.u8(path.kind);
  out.u16(static_cast<uint16_t>(path.count));
  for (int i = 1; i <= path.count; ++i) WritePathSegment(out, path.segment(i));
  if (Framed(path)) WriteBoxFrame(out, path.frame);
  // One test after all the writes: a value that could not be stored makes the result empty, and
  // SaveShapeFile then leaves the disk alone.
  if (!out.ok()) return {};
  return bytes;
}

bool DecodeShapeHeader(const uint8_t* data, size_t size, ShapeHeader& header) {
  plat::RecordReader in(data, size);
  const uint8_t length = in.u8();
  char magic[kMagicLength];
  in.bytes(magic, kMagicLength);
  in.skip(kSpareBytes);
  ShapeHeader read;
  read.pageWidth = in.real6();
  read.pageHeight = in.real6();
  read.pathBytes = in.u16();
  // ok() is tested first because a short input may leave magic unfilled.
  if (!in.ok() || length != kMagicLength || std::memcmp(magic, kMagic, kMagicLength) != 0) return false;
  if (!(read.pageWidth > 0) || !(read.pageHeight > 0)) return false;
  if (read.pathBytes < 1 || read.pathBytes > kPathBlockBytes) return false;
  header = read;
  return true;
}

bool DecodeShapePath(const uint8_t* data, size_t size, PathBlock& path) {
  plat::RecordReader in(data, size);
  PathBlock read;
  read.kind = in.u8();
  const uint16_t count = in.u16();
  if (!in.ok() || count < 1 || count > kMaxSegments) return false;
  if (read.kind < kPlainPath || read.kind > kLassoPath) return false;
  if (read.kind != kPlainPath && count != kBoxSegments) return false;
  read.count = count;
  // With the count known, N must match to the byte, so neither a cut-off path nor spare bytes
  // within N get through.
  if (size != ShapePathBytes(read)) return false;
  for (int i = 1; i <= read.count; ++i) read.segment(i) = ReadPathSegment(in);
  if (Framed(read)) read.frame = ReadBoxFrame(in);
  if (!in.ok() || !KnownSegments(read)) return false;
  // Kind 3 marks the transient lasso region; as a shape it is a plain path.
  if (read.kind == kLassoPath) read.kind = kPlainPath;
  path = read;
  return true;
}

void FitShape(PathBlock& path, const ShapeHeader& h, double size, double x, double y) {
  for (int i = 1; i <= path.count; ++i) {
    PathSegment& s = path.segment(i);
    if (s.kind == kClosePath) continue;
    s.p1 = Fitted(s.p1, h, size, x, y);
    if (s.kind != kCurveTo) continue;
    s.p2 = Fitted(s.p2, h, size, x, y);
    s.p3 = Fitted(s.p3, h, size, x, y);
  }
  if (!Framed(path)) return;
  BoxFrame& f = path.frame;
  f.origin = Fitted(f.origin, h, size, x, y);
  // Width and height are lengths: they are scaled like the origin but not moved by x and y.
  f.width = f.width / h.pageWidth * size;
  f.height = f.height / h.pageHeight * size;
}

// Looks at the header only, so a file accepted here can still fail in LoadShapeFile.
bool CheckShapeFile(const char* name, ShapeHeader& header) {
  std::vector<uint8_t> bytes;
  return ReadWhole(name, bytes) && DecodeShapeHeader(bytes.data(), bytes.size(), header);
}

bool LoadShapeFile(const char* name, double size, double x, double y, PathBlock& path) {
  std::vector<uint8_t> bytes;
  ShapeHeader header;
  if (!ReadWhole(name, bytes) || !DecodeShapeHeader(bytes.data(), bytes.size(), header)) return false;
  // Bytes after the announced path are tolerated; with fewer, the decoder would read past the
  // buffer.
  if (bytes.size() < kShapeHeaderBytes + header.pathBytes) return false;
  PathBlock read;
  if (!DecodeShapePath(bytes.data() + kShapeHeaderBytes, header.pathBytes, read)) return false;
  if (size != 0) FitShape(read, header, size, x, y);
  path = read;
  return true;
}

bool SaveShapeFile(const char* name, const PathBlock& path, double pageWidth, double pageHeight) {
  const std::vector<uint8_t> bytes = EncodeShapeFile(path, pageWidth, pageHeight);
  return !bytes.empty() && plat::ReplaceFileWith(name, bytes.data(), bytes.size());
}

}  // namespace editor
