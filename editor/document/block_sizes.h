// The used size of each type's parameter block: the bytes that have meaning and that
// document files keep.
#pragma once

#include <cstddef>
#include <cstdint>

namespace editor {

enum class BlockFamily { kStroke, kFill, kEffect };

// 0 for code 0 and for codes outside the family.
size_t UsedBlockSize(BlockFamily family, uint16_t code);
// The highest code of the family (5 strokes, 7 fills, 5 effects).
uint16_t TypeCount(BlockFamily family);

}  // namespace editor
