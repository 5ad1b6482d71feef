// Fields of the stored parameter blocks, read and written at their byte offsets.
//
// A block is always 512 or 1024 bytes; only the used part of its type has meaning.
// Integers are little-endian, reals Real6, colours the 28-byte ColorStruct, texts
// counted strings in 256-byte fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "vxcore.h"

namespace editor {

using BlockBytes = std::span<uint8_t>;
using ConstBlockBytes = std::span<const uint8_t>;

constexpr size_t kTextFieldBytes = 256;
// A counted string of a 256-byte field holds at most 254 characters and a NUL behind them.
constexpr size_t kTextFieldCapacity = 254;

// Reads past the block's end give 0 (or an empty text); writes past it change nothing.
uint8_t ReadByte(ConstBlockBytes block, size_t offset);
uint16_t ReadWord(ConstBlockBytes block, size_t offset);
double ReadReal(ConstBlockBytes block, size_t offset);
ColorStruct ReadColor(ConstBlockBytes block, size_t offset);
// The characters of the counted string at offset, at most 254 of them.
std::string ReadText(ConstBlockBytes block, size_t offset);

void WriteByte(BlockBytes block, size_t offset, uint8_t value);
void WriteWord(BlockBytes block, size_t offset, uint16_t value);
// A value a Real6 cannot hold is stored as 0.
void WriteReal(BlockBytes block, size_t offset, double value);
void WriteColor(BlockBytes block, size_t offset, const ColorStruct& color);
// The whole 256-byte field: length byte, at most 254 characters, zeros behind them.
void WriteText(BlockBytes block, size_t offset, std::string_view text);
void WriteZeros(BlockBytes block, size_t offset, size_t size);

}  // namespace editor
