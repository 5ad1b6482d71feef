/*
 * Binds each stroke, fill and effect code to its row and writes a type's defaults into an object's
 * block. The row arrays fix the numbering, the three tables wrap them, and the defaults functions
 * reach a type through Find. Objects without an effect have no row to ask, so their effect header
 * is written separately.
 */
#include "render/handlers.h"

#include <utility>

#include "effects/effect_header.h"
#include "effects/effects.h"
#include "fills/fills.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

constexpr const StrokeType* kStrokeRows[] = {&kSingleStroke, &kDoubleStroke, &kRadialStroke, &kAlternateStroke,
                                              &kObjectStroke};
constexpr const FillType* kFillRows[] = {&kSolidFill, &kRadialFill,    &kLinerFill, &kCircleFill,
                                          &kLineFill,  &kStarLiteFill, &kObjectFill};
// The position is the code: kOrbitEffect at index 2 is code 3. The box-only types must stay the
// last three, as kBoxEffectCount describes them.
constexpr const EffectType* kEffectRows[] = {&kHeadlineEffect, &kDropShadowEffect, &kOrbitEffect, &kSpiralEffect,
                                              &kImportGraphicEffect};

template <typename Row, typename Input>
bool SetDefaults(const HandlerTable<Row>& table, int code, BlockBytes block, const Input& input) {
  const Row* row = table.Find(code);
  if (!row) return false;
  row->setDefaults(block, input);
  return true;
}

}  // namespace

const StrokeTable StrokeHandlers{BlockFamily::kStroke, kStrokeRows};
const FillTable FillHandlers{BlockFamily::kFill, kFillRows};
const EffectTable EffectHandlers{BlockFamily::kEffect, kEffectRows};

// The tables are copied once, on the first call; the spans inside still refer to the same row
// arrays.
const HandlerTables& DefaultHandlerTables() {
  static const HandlerTables tables{StrokeHandlers, FillHandlers, EffectHandlers};
  return tables;
}

bool SetStrokeDefaults(int code, BlockBytes block, const ColorSettings& settings) {
  return SetDefaults(StrokeHandlers, code, block, settings);
}

bool SetFillDefaults(int code, BlockBytes block, const ColorSettings& settings) {
  return SetDefaults(FillHandlers, code, block, settings);
}

bool SetEffectDefaults(int code, BlockBytes block, const EffectDefaultsInput& input) {
  return SetDefaults(EffectHandlers, code, block, input);
}

void SetEffectHeaderDefaults(BlockBytes block, std::string_view fontName) {
  WriteEffectHeader(block, kTextEffectGroup, kDefaultEffectText, fontName);
}

// The returned function owns its font name, so it may outlive the caller's string.
PrepareLoadedObject LoadedObjectDefaults(std::string fontName) {
  return [fontName = std::move(fontName)](ObjectRecord& object) {
    if (object.effectType == 0) SetEffectHeaderDefaults(object.effect, fontName);
  };
}

}  // namespace editor
