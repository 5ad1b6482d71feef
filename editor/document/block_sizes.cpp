/*
 * Looks up parameter block sizes in one table per family, indexed by type code. Entry 0 stands for
 * "no type" and has size 0.
 */
#include "document/block_sizes.h"

#include <array>
#include <span>

namespace editor {

namespace {

constexpr std::array<size_t, 6> kStrokeSizes = {0, 42, 76, 78, 78, 464};
constexpr std::array<size_t, 8> kFillSizes = {0, 30, 62, 62, 104, 104, 70, 424};
constexpr std::array<size_t, 6> kEffectSizes = {0, 597, 609, 627, 627, 881};

std::span<const size_t> Sizes(BlockFamily family) {
  switch (family) {
    case BlockFamily::kStroke:
      return kStrokeSizes;
    case BlockFamily::kFill:
      return kFillSizes;
    case BlockFamily::kEffect:
      return kEffectSizes;
  }
  return {};
}

}  // namespace

size_t UsedBlockSize(BlockFamily family, uint16_t code) {
  const std::span<const size_t> sizes = Sizes(family);
  // Stroke code 5 gives 464; code 6 is past the six entries and gives 0.
  return code < sizes.size() ? sizes[code] : 0;
}

// Entry 0 is not a type, so six stroke entries give 5.
uint16_t TypeCount(BlockFamily family) { return static_cast<uint16_t>(Sizes(family).size() - 1); }

}  // namespace editor
