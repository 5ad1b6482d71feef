/*
 * Stores one path in a file of its own, together with the size of the page it was drawn on, and
 * loads it back fitted to a square of a chosen size. Saving encodes into memory and replaces the
 * file once that has succeeded. Loading reads the bytes, checks the header, decodes the path and
 * then fits it; DecodeShapePath relies on the path length from the header, and FitShape on page
 * sizes above 0. The field order in EncodeShapeFile and in the decoders must match.
 */
#include "document/shape_file.h"

#include <cstring>

#include "plat/kernel.h"
#include "plat/record.h"

namespace editor {

namespace {

constexpr char kMagic[] = "GyShapeFile";
constexpr size_t kMagicLength = sizeof kMagic - 1;
constexpr size_t kSpareBytes = 4;
constexpr size_t kPathHead = 3;  // kind byte and count
constexpr size_t kLargestShapeFile = kShapeHeaderBytes + kPathBlockBytes;

// Only a Square keeps its frame in a shape file; a lasso region's is left out.
bool Framed(uint8_t kind, uint16_t count) { return kind == kSquarePath && count == kBoxSegments; }

// Kinds 2 and 3 are kept for exactly five segments. With another count, or for kind 0, the path is
// stored as plain, since ReadPathHead would reject it otherwise.
uint8_t StoredKind(const PathBlock& path) {
  if (Framed(path.kind, path.count)) return kSquarePath;
  return path.kind == kLassoPath && path.count == kBoxSegments ? kLassoPath : kPlainPath;
}

// Five segments take 3 + 190 = 193 bytes, and a Square's frame makes that 269. The longest path,
// 255 segments, takes 9,693, which fits the 16-bit length in the header.
size_t PathBytesFor(uint8_t kind, uint16_t count) {
  return kPathHead + kPathSegmentBytes * count + (Framed(kind, count) ? kBoxFrameBytes : 0);
}

struct PathHead {
  uint8_t kind = kEmptyPath;
  uint16_t count = 0;
  explicit operator bool() const { return count > 0; }
};

// The path's kind and count when they agree with its size: count 1 … 255, kind 1 … 3,
// kinds 2 and 3 with the five segments of a box.
PathHead ReadPathHead(plat::RecordReader& in, size_t size) {
  PathHead head;
  head.kind = in.u8();
  head.count = in.u16();
  const bool known = head.kind >= kPlainPath && head.kind <= kLassoPath;
  const bool boxed = head.kind == kPlainPath || head.count == kBoxSegments;
  if (!in.ok() || head.count < 1 || head.count > kMaxSegments || !known || !boxed ||
      PathBytesFor(head.kind, head.count) != size)
    return {};
  return head;
}

bool KnownSegments(const PathBlock& path) {
  for (int i = 1; i <= path.count; ++i)
    if (path.segment(i).kind > kClosePath) return false;
  return path.segment(1).kind == kMoveTo;
}

// The axes are scaled separately, so the whole page lands in a square of side size at (x, y). On a
// page of 200 by 100, with size 50 and offset (10, 20), the point (100, 50) becomes (35, 45).
Point Fitted(Point p, const ShapeHeader& h, double size, double x, double y) {
  return {p.x / h.pageWidth * size + x, p.y / h.pageHeight * size + y};
}

// The file's bytes, at most one more than the largest shape file can have.
bool ReadShapeBytes(const char* name, std::vector<uint8_t>& bytes) {
  const plat::HFILE file = plat::_lopen(name, plat::OF_READ);
  if (file == plat::HFILE_ERROR) return false;
  bytes.resize(kLargestShapeFile + 1);
  const int32_t got = plat::_lread(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Closed before the result is looked at, so that a failed read releases the handle too.
  plat::_lclose(file);
  if (got < 0) return false;
  bytes.resize(static_cast<size_t>(got));
  return true;
}

}  // namespace

size_t ShapePathBytes(const PathBlock& path) { return PathBytesFor(path.kind, path.count); }

std::vector<uint8_t> EncodeShapeFile(const PathBlock& path, double pageWidth, double pageHeight) {
  if (path.count < 1 || path.count > kMaxSegments) return {};
  const uint8_t kind = StoredKind(path);
  std::vector<uint8_t> bytes;
  plat::RecordWriter out(bytes);
  out.u8(static_cast<uint8_t>(kMagicLength));
  out.bytes(kMagic, kMagicLength);
  out.zeros(kSpareBytes);
  out.real6(pageWidth);
  out.real6(pageHeight);
  out.u16(static_cast<uint16_t>(PathBytesFor(kind, path.count)));
  out.u8(kind);
  out.u16(path.count);
  for (int i = 1; i <= path.count; ++i) WritePathSegment(out, path.segment(i));
  if (kind == kSquarePath) WriteBoxFrame(out, path.frame);
  // One real that cannot be stored voids the whole result; SaveShapeFile takes the empty vector as
  // the sign to leave the file alone.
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
  if (!in.ok() || length != kMagicLength || std::memcmp(magic, kMagic, kMagicLength) != 0) return false;
  // Written as negations so that a NaN fails too; Fitted divides by both sizes.
  if (!(read.pageWidth > 0) || !(read.pageHeight > 0)) return false;
  if (read.pathBytes < 1 || read.pathBytes > kPathBlockBytes) return false;
  // Bytes behind the path are accepted, but the path's kind and count must account for exactly
  // pathBytes.
  if (size < kShapeHeaderBytes + read.pathBytes) return false;
  plat::RecordReader path(data + kShapeHeaderBytes, read.pathBytes);
  if (!ReadPathHead(path, read.pathBytes)) return false;
  header = read;
  return true;
}

// Fills scratch while reading, so after a false answer it may hold part of a path. Slots beyond
// the count, and the frame of a path stored without one, keep their old contents.
bool DecodeShapePath(const uint8_t* data, size_t size, PathBlock& scratch) {
  plat::RecordReader in(data, size);
  const PathHead head = ReadPathHead(in, size);
  if (!head) return false;
  scratch.kind = head.kind;
  scratch.count = head.count;
  for (int i = 1; i <= scratch.count; ++i) scratch.segment(i) = ReadPathSegment(in);
  if (Framed(scratch.kind, scratch.count)) scratch.frame = ReadBoxFrame(in);
  if (!in.ok() || !KnownSegments(scratch)) return false;
  // Kind 3 marks the transient lasso region; as a shape it is a plain path.
  if (scratch.kind == kLassoPath) scratch.kind = kPlainPath;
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
  if (!Framed(path.kind, path.count)) return;
  BoxFrame& f = path.frame;
  f.origin = Fitted(f.origin, h, size, x, y);
  f.width = f.width / h.pageWidth * size;
  f.height = f.height / h.pageHeight * size;
}

// Looks at the header and at the path's kind and count but not at its segments, so LoadShapeFile
// can still refuse a file that passes here.
bool CheckShapeFile(const char* name, ShapeHeader& header) {
  std::vector<uint8_t> bytes;
  return ReadShapeBytes(name, bytes) && DecodeShapeHeader(bytes.data(), bytes.size(), header);
}

bool LoadShapeFile(const char* name, double size, double x, double y, PathBlock& scratch) {
  std::vector<uint8_t> bytes;
  ShapeHeader header;
  if (!ReadShapeBytes(name, bytes) || !DecodeShapeHeader(bytes.data(), bytes.size(), header)) return false;
  if (!DecodeShapePath(bytes.data() + kShapeHeaderBytes, header.pathBytes, scratch)) return false;
  // With size 0 the path keeps the page coordinates it was stored with.
  if (size != 0) FitShape(scratch, header, size, x, y);
  return true;
}

bool SaveShapeFile(const char* name, const PathBlock& path, double pageWidth, double pageHeight) {
  const std::vector<uint8_t> bytes = EncodeShapeFile(path, pageWidth, pageHeight);
  return !bytes.empty() && plat::ReplaceFileWith(name, bytes.data(), bytes.size());
}

void MakeDefaultShape(PathBlock& path) {
  const Point corners[] = {{0, 0}, {0, kShapePageSide}, {kShapePageSide, kShapePageSide}, {kShapePageSide, 0}};
  // Five segments under kind 2 would call for a frame; as a plain path the square needs none.
  path.kind = kPlainPath;
  path.count = kBoxSegments;
  for (int i = 0; i < 4; ++i) path.segment(i + 1) = MakeSegment(i == 0 ? kMoveTo : kLineTo, corners[i]);
  path.segment(kBoxSegments) = MakeSegment(kClosePath);
}

}  // namespace editor
