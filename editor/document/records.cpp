/*
 * Packs paths, objects and document headers into fixed byte layouts and unpacks them again, with
 * writer and reader as mirror images: a field moved in one must move in the other. A path has a
 * used prefix whose length follows from its kind and count, and the object record puts that prefix
 * right behind the used parts of its parameter blocks. The readers of path blocks, object records
 * and headers check before they store, and leave the target untouched when they return false.
 */
#include "document/records.h"

#include <algorithm>
#include <cstring>

#include "document/block_sizes.h"

namespace editor {

namespace {

constexpr char kMagic[4] = {'G', 'Y', 'W', 'F'};

void WritePoint(plat::RecordWriter& out, const Point& p) {
  out.real6(p.x);
  out.real6(p.y);
}

Point ReadPoint(plat::RecordReader& in) {
  Point p;
  p.x = in.real6();
  p.y = in.real6();
  return p;
}

// Byte offset of the 1-based segment i, behind the kind byte and the two count bytes: segment 1
// lies at 3, segment 6 at 193.
size_t SegmentOffset(int i) { return 3 + static_cast<size_t>(i - 1) * kPathSegmentBytes; }

constexpr size_t kTypeCodeBytes = 6;

// The used part of each block: the used size of its type.
struct UsedParts {
  size_t stroke, fill, effect;
  size_t total() const { return stroke + fill + effect; }
};

UsedParts UsedPartsOf(uint16_t strokeType, uint16_t fillType, uint16_t effectType) {
  return {UsedBlockSize(BlockFamily::kStroke, strokeType), UsedBlockSize(BlockFamily::kFill, fillType),
          UsedBlockSize(BlockFamily::kEffect, effectType)};
}

// A framed path has five segments, so its frame starts at 193 right behind them and the prefix
// ends at 269. Without a frame the prefix ends where segment count + 1 would start: at 79 for a
// count of 2, at 3 for an empty path.
size_t UsedPathBytes(uint8_t kind, uint16_t count) {
  if (PathBlock::HasFrame(kind, count)) return kBoxFrameOffset + kBoxFrameBytes;
  return SegmentOffset(count + 1);
}

// Whether size bytes hold a path block's used prefix, with a count of at most 255.
bool PathBlockFits(const uint8_t* data, size_t size) {
  if (size < 3) return false;
  const uint16_t count = plat::LoadU16(data + 1);
  return count <= kMaxSegments && size >= UsedPathBytes(data[0], count);
}

// Decodes a block that fits straight into path, every field of it set.
void DecodePathBlock(const uint8_t* data, size_t size, PathBlock& path) {
  plat::RecordReader in(data, size);
  path.kind = in.u8();
  path.count = in.u16();
  for (int i = 1; i <= path.count; ++i) path.segment(i) = ReadPathSegment(in);
  // path may still hold an earlier, longer path; clearing the slots beyond the count keeps those
  // segments from lingering.
  std::fill(path.segments.begin() + path.count, path.segments.end(), PathSegment{});
  path.frame = path.hasFrame() ? ReadBoxFrame(in) : BoxFrame{};
}

void WriteSegments(plat::RecordWriter& out, const PathBlock& path) {
  out.u8(path.kind);
  out.u16(path.count);
  for (int i = 1; i <= path.count; ++i) WritePathSegment(out, path.segment(i));
}

}  // namespace

bool SamePath(const PathBlock& a, const PathBlock& b) {
  if (a.kind != b.kind || a.count != b.count || a.hasFrame() != b.hasFrame()) return false;
  if (a.hasFrame() && !(a.frame == b.frame)) return false;
  // The comparison of two segments takes in p1, p2, p3 and the kind, so two linetos that differ in
  // p2 alone count as different.
  return std::equal(a.segments.begin(), a.segments.begin() + a.count, b.segments.begin());
}

bool SameObject(const ObjectRecord& a, const ObjectRecord& b) {
  return a.strokeType == b.strokeType && a.fillType == b.fillType && a.effectType == b.effectType &&
         a.stroke == b.stroke && a.fill == b.fill && a.effect == b.effect && SamePath(a.path, b.path);
}

double StoredReal(double value) {
  plat::Real6 bytes;
  plat::EncodeReal6(value, bytes);
  return plat::DecodeReal6(bytes);
}

void WritePathSegment(plat::RecordWriter& out, const PathSegment& segment) {
  WritePoint(out, segment.p1);
  WritePoint(out, segment.p2);
  WritePoint(out, segment.p3);
  out.u16(segment.kind);
}

PathSegment ReadPathSegment(plat::RecordReader& in) {
  PathSegment segment;
  segment.p1 = ReadPoint(in);
  segment.p2 = ReadPoint(in);
  segment.p3 = ReadPoint(in);
  segment.kind = in.u16();
  return segment;
}

// The 76 bytes have the shape of two 38-byte segments: 36 bytes of reals and a 2-byte kind word,
// twice. The zeros fill the places the frame does not use and keep the later fields at their
// offsets.
void WriteBoxFrame(plat::RecordWriter& out, const BoxFrame& frame) {
  WritePoint(out, frame.origin);
  out.real6(frame.width);
  out.real6(frame.height);
  out.real6(frame.skewX);
  out.real6(frame.skewY);
  out.zeros(2);  // the kind word of slot 6
  out.real6(frame.rotation);
  out.zeros(6);
  out.real6(frame.flipX);
  out.real6(frame.flipY);
  out.zeros(12);
  out.zeros(2);  // the kind word of slot 7
}

BoxFrame ReadBoxFrame(plat::RecordReader& in) {
  BoxFrame frame;
  frame.origin = ReadPoint(in);
  frame.width = in.real6();
  frame.height = in.real6();
  frame.skewX = in.real6();
  frame.skewY = in.real6();
  in.skip(2);
  frame.rotation = in.real6();
  in.skip(6);
  frame.flipX = in.real6();
  frame.flipY = in.real6();
  in.skip(14);
  return frame;
}

size_t UsedPathBytes(const PathBlock& path) { return UsedPathBytes(path.kind, path.count); }

void WriteUsedPath(plat::RecordWriter& out, const PathBlock& path) {
  WriteSegments(out, path);
  if (path.hasFrame()) WriteBoxFrame(out, path.frame);
}

void WritePathBlock(plat::RecordWriter& out, const PathBlock& path) {
  WriteUsedPath(out, path);
  // Pads to 9,693 bytes: a plain path of two segments uses 79 and gets 9,614 zeros. The count must
  // not exceed 255, or the unsigned subtraction would wrap.
  out.zeros(kPathBlockBytes - UsedPathBytes(path));
}

bool ReadPathBlock(const uint8_t* data, size_t size, PathBlock& path) {
  if (!PathBlockFits(data, size)) return false;
  DecodePathBlock(data, size, path);
  return true;
}

void WriteObjectRecord(plat::RecordWriter& out, const ObjectRecord& object) {
  const UsedParts used = UsedPartsOf(object.strokeType, object.fillType, object.effectType);
  out.u16(object.strokeType);
  out.u16(object.fillType);
  out.u16(object.effectType);
  out.bytes(object.stroke.data(), used.stroke);
  out.bytes(object.fill.data(), used.fill);
  out.bytes(object.effect.data(), used.effect);
  WriteUsedPath(out, object.path);
  // Used part and rest of a block add up to its full size, so whatever the types and the path, the
  // record comes to 6 + 512 + 512 + 1024 + 9,693 = 11,747 bytes.
  out.bytes(object.stroke.data() + used.stroke, object.stroke.size() - used.stroke);
  out.bytes(object.fill.data() + used.fill, object.fill.size() - used.fill);
  out.bytes(object.effect.data() + used.effect, object.effect.size() - used.effect);
  out.zeros(kPathBlockBytes - UsedPathBytes(object.path));
}

// Counts what WriteObjectRecord puts out up to the end of the path; a change to that order must be
// repeated here.
size_t UsedRecordBytes(const ObjectRecord& object) {
  const UsedParts used = UsedPartsOf(object.strokeType, object.fillType, object.effectType);
  return kTypeCodeBytes + used.total() + UsedPathBytes(object.path);
}

bool ReadObjectRecord(const uint8_t* data, size_t size, ObjectRecord& object) {
  if (size < kObjectRecordBytes) return false;
  plat::RecordReader in(data, size);
  // The type codes go into locals first: the place of the path depends on their used sizes, and
  // object must not change before the path has been checked.
  const uint16_t strokeType = in.u16();
  const uint16_t fillType = in.u16();
  const uint16_t effectType = in.u16();
  const UsedParts used = UsedPartsOf(strokeType, fillType, effectType);
  const uint8_t* path = data + kTypeCodeBytes + used.total();
  // An upper limit, not the path's length: behind the used prefix come the rests of the blocks.
  // PathBlockFits and DecodePathBlock take the real extent from the kind and count.
  const size_t pathSize = kPathBlockBytes;
  if (!PathBlockFits(path, pathSize)) return false;
  object.strokeType = strokeType;
  object.fillType = fillType;
  object.effectType = effectType;
  in.bytes(object.stroke.data(), used.stroke);
  in.bytes(object.fill.data(), used.fill);
  in.bytes(object.effect.data(), used.effect);
  DecodePathBlock(path, pathSize, object.path);
  // DecodePathBlock ran on a reader of its own, so this one still stands before the path and must
  // step over it.
  in.skip(UsedPathBytes(object.path));
  in.bytes(object.stroke.data() + used.stroke, object.stroke.size() - used.stroke);
  in.bytes(object.fill.data() + used.fill, object.fill.size() - used.fill);
  in.bytes(object.effect.data() + used.effect, object.effect.size() - used.effect);
  return true;
}

void WriteDocumentHeader(plat::RecordWriter& out, const DocumentHeader& header) {
  out.bytes(kMagic, sizeof kMagic);
  out.u32(kHeaderVersion);
  out.u32(0);
  out.u32(kDocumentHeaderBytes);
  out.i32(header.orientation);
  out.i32(header.pageSizeX);
  out.i32(header.pageSizeY);
  out.zeros(16);
  out.u32(header.objectCount);
  out.u32(header.effectTypes);
  out.u32(header.boxEffectTypes);
  out.u32(header.fillTypes);
  out.u32(header.strokeTypes);
  out.zeros(8);
}

bool ReadDocumentHeader(const uint8_t* data, size_t size, DocumentHeader& header) {
  if (size < kDocumentHeaderBytes || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
  plat::RecordReader in(data + sizeof kMagic, size - sizeof kMagic);
  // The words are read left to right and the test stops at the first mismatch, so the order of the
  // operands is the stored order.
  if (in.u32() != kHeaderVersion || in.u32() != 0 || in.u32() != kDocumentHeaderBytes) return false;
  DocumentHeader read;
  read.orientation = in.i32();
  read.pageSizeX = in.i32();
  read.pageSizeY = in.i32();
  in.skip(16);
  read.objectCount = in.u32();
  read.effectTypes = in.u32();
  read.boxEffectTypes = in.u32();
  read.fillTypes = in.u32();
  read.strokeTypes = in.u32();
  header = read;
  return true;
}

}  // namespace editor
