/*
 * Converts an object record to and from the compact form of document files. Writing puts out
 * lengths and type codes first, then just the used part of each block. Reading takes two steps:
 * ReadCompactPrefix checks the lengths, so that the caller knows how many body bytes to fetch, and
 * ReadCompactBody relies on those checked lengths when it copies. Both readers fill a local value
 * and assign the result at the end, so a refused record leaves the caller's object as it was.
 */
#include "document/compact_record.h"

#include <algorithm>

#include "document/block_sizes.h"

namespace editor {

namespace {

// Offsets of the counted texts of an effect block.
constexpr size_t kEffectFontOffset = 34;
constexpr size_t kTextOffset = 290;

PathBlock StoredPath(const PathBlock& path) {
  PathBlock stored = path;
  stored.kind = path.kind == kSquarePath && path.count == kBoxSegments ? kSquarePath : kPlainPath;
  return stored;
}

// The length must match exactly what the segments need, so a record with spare bytes behind its
// path is refused too. An empty path passes without a moveto.
bool ValidPath(const PathBlock& path, size_t length) {
  if (path.kind != kPlainPath && path.kind != kSquarePath) return false;
  if (path.kind == kSquarePath && path.count != kBoxSegments) return false;
  if (length != UsedPathBytes(path)) return false;
  for (int i = 1; i <= path.count; ++i)
    if (path.segment(i).kind > kClosePath) return false;
  return path.count == 0 || path.segment(1).kind == kMoveTo;
}

// The byte at offset is the text's length; a stored 255 becomes 254, while the characters
// themselves stay.
void ClampCountedText(EffectBlock& effect, size_t offset) {
  effect[offset] = std::min<uint8_t>(effect[offset], kLongestCountedText);
}

}  // namespace

void WriteCompactObject(plat::RecordWriter& out, const ObjectRecord& object) {
  const PathBlock path = StoredPath(object.path);
  const size_t strokeLength = UsedBlockSize(BlockFamily::kStroke, object.strokeType);
  const size_t fillLength = UsedBlockSize(BlockFamily::kFill, object.fillType);
  const size_t effectLength = UsedBlockSize(BlockFamily::kEffect, object.effectType);
  out.u32(static_cast<uint32_t>(strokeLength));
  out.u32(static_cast<uint32_t>(fillLength));
  out.u32(static_cast<uint32_t>(effectLength));
  out.u32(static_cast<uint32_t>(UsedPathBytes(path)));
  // A filler word; ReadCompactPrefix skips these 4 bytes. With four lengths and three codes it
  // makes 16 + 4 + 6 = 26 bytes.
  out.u32(0);
  out.u16(object.strokeType);
  out.u16(object.fillType);
  out.u16(object.effectType);
  out.bytes(object.stroke.data(), strokeLength);
  out.bytes(object.fill.data(), fillLength);
  out.bytes(object.effect.data(), effectLength);
  WriteUsedPath(out, path);
}

bool ReadCompactPrefix(const uint8_t* data, const DocumentHeader& file, CompactPrefix& prefix) {
  plat::RecordReader in(data, kCompactHeaderBytes);
  CompactPrefix read;
  read.strokeLength = in.u32();
  read.fillLength = in.u32();
  read.effectLength = in.u32();
  read.pathLength = in.u32();
  in.skip(4);
  read.strokeType = in.u16();
  read.fillType = in.u16();
  read.effectType = in.u16();
  // Must come before the length checks, which look up the size by the translated code. In a file
  // with effectTypes 4, code 4 turns into kEffectTypeCount here.
  if (read.effectType >= 1 && read.effectType == file.effectTypes)
    read.effectType = static_cast<uint16_t>(kEffectTypeCount);
  if (read.strokeLength != UsedBlockSize(BlockFamily::kStroke, read.strokeType) ||
      read.fillLength != UsedBlockSize(BlockFamily::kFill, read.fillType) ||
      read.effectLength != UsedBlockSize(BlockFamily::kEffect, read.effectType) ||
      read.pathLength < 3 || read.pathLength > kPathBlockBytes)
    return false;
  prefix = read;
  return true;
}

bool ReadCompactBody(const CompactPrefix& prefix, const uint8_t* body, ObjectRecord& object) {
  ObjectRecord read;
  read.strokeType = prefix.strokeType;
  read.fillType = prefix.fillType;
  read.effectType = prefix.effectType;
  const uint8_t* at = body;
  std::copy_n(at, prefix.strokeLength, read.stroke.begin());
  at += prefix.strokeLength;
  std::copy_n(at, prefix.fillLength, read.fill.begin());
  at += prefix.fillLength;
  std::copy_n(at, prefix.effectLength, read.effect.begin());
  at += prefix.effectLength;
  if (!ReadPathBlock(at, prefix.pathLength, read.path) || !ValidPath(read.path, prefix.pathLength))
    return false;
  // Effect type 0 has length 0 and holds no texts; the other sizes in the table start at 597, past
  // both offsets.
  if (prefix.effectLength > kTextOffset) {
    ClampCountedText(read.effect, kEffectFontOffset);
    ClampCountedText(read.effect, kTextOffset);
  }
  object = read;
  return true;
}

}  // namespace editor
