/*
 * Converts single fields between a block's bytes and C++ values, checking that the whole field
 * lies inside the block before touching it. Numeric and colour reads go through ReaderAt, which
 * hands out an empty reader when the field does not fit. The matching writes go through WriteAt,
 * which serializes into a temporary buffer first, so a field is stored completely or not at all.
 */
#include "framework/block_fields.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "plat/record.h"

namespace editor {

namespace {

// Subtracts instead of adding, so a huge offset cannot wrap around; the first test keeps the
// subtraction from going below zero. In a 512-byte block offset 510 leaves 2 bytes: a word fits, a
// 6-byte real does not.
bool Fits(size_t blockSize, size_t offset, size_t size) { return offset <= blockSize && size <= blockSize - offset; }

plat::RecordReader ReaderAt(ConstBlockBytes block, size_t offset, size_t size) {
  if (!Fits(block.size(), offset, size)) return plat::RecordReader(nullptr, 0);
  return plat::RecordReader(block.data() + offset, size);
}

// Writes the fields that fill() appends, when they fit at offset.
template <typename Fill>
void WriteAt(BlockBytes block, size_t offset, Fill fill) {
  std::vector<uint8_t> bytes;
  plat::RecordWriter out(bytes);
  fill(out);
  // The size is known only after fill has run, so the check comes last and uses what was really
  // appended.
  if (Fits(block.size(), offset, bytes.size())) std::memcpy(block.data() + offset, bytes.data(), bytes.size());
}

}  // namespace

uint8_t ReadByte(ConstBlockBytes block, size_t offset) { return ReaderAt(block, offset, 1).u8(); }
uint16_t ReadWord(ConstBlockBytes block, size_t offset) { return ReaderAt(block, offset, 2).u16(); }
double ReadReal(ConstBlockBytes block, size_t offset) { return ReaderAt(block, offset, 6).real6(); }

ColorStruct ReadColor(ConstBlockBytes block, size_t offset) {
  plat::RecordReader in = ReaderAt(block, offset, vx::kColorStructBytes);
  return vx::ReadColorStruct(in);
}

std::string ReadText(ConstBlockBytes block, size_t offset) {
  // Asks for the whole 256-byte field even when the string is short: in a 512-byte block offset
  // 256 still works, 257 gives an empty text.
  if (!Fits(block.size(), offset, kTextFieldBytes)) return {};
  // The length byte can say 255, one more than the field may hold, so it is cut to 254.
  const size_t length = std::min<size_t>(block[offset], kTextFieldCapacity);
  return std::string(reinterpret_cast<const char*>(block.data() + offset + 1), length);
}

void WriteByte(BlockBytes block, size_t offset, uint8_t value) {
  WriteAt(block, offset, [&](plat::RecordWriter& out) { out.u8(value); });
}

void WriteWord(BlockBytes block, size_t offset, uint16_t value) {
  WriteAt(block, offset, [&](plat::RecordWriter& out) { out.u16(value); });
}

void WriteReal(BlockBytes block, size_t offset, double value) {
  WriteAt(block, offset, [&](plat::RecordWriter& out) { out.real6(value); });
}

void WriteColor(BlockBytes block, size_t offset, const ColorStruct& color) {
  WriteAt(block, offset, [&](plat::RecordWriter& out) { vx::WriteColorStruct(out, color); });
}

void WriteText(BlockBytes block, size_t offset, std::string_view text) {
  WriteAt(block, offset, [&](plat::RecordWriter& out) {
    // The length byte uses one of the 256 bytes, which leaves 255 for 254 characters and a NUL.
    out.countedString(text.substr(0, kTextFieldCapacity), kTextFieldBytes - 1);
  });
}

void WriteZeros(BlockBytes block, size_t offset, size_t size) {
  if (Fits(block.size(), offset, size)) std::memset(block.data() + offset, 0, size);
}

}  // namespace editor
