// The handler tables: the only way into an effect, fill or stroke type. A type is one
// row; a code outside 1..TypeCount has no row, size 0 and no operation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "document/block_sizes.h"
#include "document/document_file.h"
#include "framework/type_rows.h"

namespace editor {

template <typename Row>
struct HandlerTable {
  BlockFamily family;
  std::span<const Row* const> rows;  // code i at [i - 1]

  int16_t TypeCount() const { return static_cast<int16_t>(rows.size()); }
  // Null for code 0 and for codes without a row.
  const Row* Find(int code) const {
    return code >= 1 && static_cast<size_t>(code) <= rows.size() ? rows[static_cast<size_t>(code - 1)] : nullptr;
  }
  std::string_view TypeName(int code) const {
    const Row* row = Find(code);
    return row ? row->name : std::string_view{};
  }
  // The bytes of the block that have meaning and that document files keep.
  size_t UsedSize(int code) const { return Find(code) ? UsedBlockSize(family, static_cast<uint16_t>(code)) : 0; }
};

using StrokeTable = HandlerTable<StrokeType>;
using FillTable = HandlerTable<FillType>;
using EffectTable = HandlerTable<EffectType>;

// The three families as a renderer sees them; tests hand in their own.
struct HandlerTables {
  StrokeTable strokes;
  FillTable fills;
  EffectTable effects;
};

extern const StrokeTable StrokeHandlers;
extern const FillTable FillHandlers;
extern const EffectTable EffectHandlers;
// The last three effect types (Orbit, Spiral, ImportGraphic) are for box objects only.
constexpr int16_t kBoxEffectCount = 3;

const HandlerTables& DefaultHandlerTables();

// The type's renderer; null for a code without a row or a row without a renderer.
template <typename Row>
auto RendererOf(const HandlerTable<Row>& table, int code) -> decltype(Row::render) {
  const Row* row = table.Find(code);
  return row ? row->render : nullptr;
}

// Write the type's defaults into the block; false (block untouched) for a code
// without a row.
bool SetStrokeDefaults(int code, BlockBytes block, const ColorSettings& settings);
bool SetFillDefaults(int code, BlockBytes block, const ColorSettings& settings);
bool SetEffectDefaults(int code, BlockBytes block, const EffectDefaultsInput& input);
// The common header's defaults for an object without an effect, so that choosing an
// effect for it later starts from them and not from bytes another object left.
void SetEffectHeaderDefaults(BlockBytes block, std::string_view fontName);
// What a loaded document's objects need before use: those without an effect get the
// common header's defaults with fontName, the editor's current font.
PrepareLoadedObject LoadedObjectDefaults(std::string fontName);

}  // namespace editor
