// Block defaults as data: the fields a type's SetDefaults writes and their values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/block_fields.h"
#include "framework/colors.h"

namespace editor {

enum class FieldKind : uint8_t { Word, Real, Color, Zeros };

struct DefaultField {
  size_t offset;
  FieldKind kind;
  double value = 0;                     // Word and Real
  const DefaultColor* color = nullptr;  // Color
  size_t size = 0;                      // Zeros
};

constexpr DefaultField WordDefault(size_t offset, uint16_t value) { return {offset, FieldKind::Word, static_cast<double>(value)}; }
constexpr DefaultField RealDefault(size_t offset, double value) { return {offset, FieldKind::Real, value}; }
constexpr DefaultField ColorDefault(size_t offset, const DefaultColor& color) {
  return {offset, FieldKind::Color, 0, &color};
}
constexpr DefaultField ZerosDefault(size_t offset, size_t size) { return {offset, FieldKind::Zeros, 0, nullptr, size}; }

// Writes each field; the bytes between and behind them stay as they were.
void WriteDefaults(BlockBytes block, std::span<const DefaultField> fields, const ColorSettings& settings);

// The SetDefaults of a fill or stroke whose defaults are exactly these fields.
template <const auto& Fields>
void WriteDefaultsOf(BlockBytes block, const ColorSettings& settings) {
  WriteDefaults(block, Fields, settings);
}

// The colours the defaults are made of.
inline constexpr DefaultColor kBlack{0, 0, 0, 0, 0, 0, 0, 1};
inline constexpr DefaultColor kWhite{1, 1, 1, 1, 0, 0, 0, 0};
inline constexpr DefaultColor kBlue{0, 0, 0, 1, 1, 1, 0, 0};
inline constexpr DefaultColor kFillBlue{0.25, 0, 0, 1, 1, 1, 0, 0};  // the patterned fills' background
inline constexpr DefaultColor kYellow{0, 1, 1, 0, 0, 0, 1, 0};
inline constexpr DefaultColor kLightGray{0.75, 0.75, 0.75, 0.75, 0, 0, 0, 0.25};
inline constexpr DefaultColor kMidGray{0.5, 0.5, 0.5, 0.5, 0, 0, 0, 0.5};
inline constexpr DefaultColor kPatternBlue{0.5, 0, 0, 1, 1, 1, 0, 0};  // the object stroke's pattern objects

}  // namespace editor
