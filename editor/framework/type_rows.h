// What every effect, fill and stroke type offers: one row per type, gathered into the
// handler tables of the renderer.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/records.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "framework/geometry.h"
#include "framework/settings_menu.h"
#include "plat/types.h"

namespace editor {

// Where a rendering draws: the engine context and the device context it paints on.
struct RenderTarget {
  int16_t ctx = 0;
  plat::HDC dc;
  bool printing = false;  // a print is running: the effects draw what lies outside the clip rectangle too
};

// Fill renderer. On entry the current path is the shape to fill and corners is the box
// the fill must cover. consume: the solid fill ends with a painting operator that
// clears the path; patterned fills find the state saved and clipped by the caller.
// Without it the solid fill keeps the path, and patterned fills save and restore the
// state themselves.
using FillRenderer = void (*)(const RenderTarget& target, const BoxCorners& corners, bool consume,
                              ConstBlockBytes block);
// Stroke renderer: strokes the current path; consume clears it with the last stroke.
using StrokeRenderer = void (*)(const RenderTarget& target, bool consume, ConstBlockBytes block);

constexpr int16_t kDrawModeNormal = 104;
constexpr int16_t kDrawModeOutline = 102;

// The run-time state of one effect rendering. It lives beside the stored block and
// never in its bytes: the block stays as it was stored.
struct EffectRun {
  RenderTarget target;
  ConstBlockBytes effect;
  const PathBlock* path = nullptr;  // the object's path, for the box effects' frame
  FillRenderer fill = nullptr;  // none, or the object's fill
  ConstBlockBytes fillBlock;
  StrokeRenderer stroke = nullptr;  // none, or the object's stroke
  ConstBlockBytes strokeBlock;
  int16_t drawMode = kDrawModeNormal;  // kDrawModeOutline in the wireframe view
  RealRect stringBox{};                // device box of the glyphs or of the object
  bool measurePass = false;
  int glyphIndex = 1;
  double glyphOffset = 0;
};

// On entry the current path is the object's path.
using EffectRenderer = void (*)(EffectRun& run);

// What an effect's defaults start from.
struct EffectDefaultsInput {
  std::string_view fontName;   // the editor's current font
  bool initialiseHeader = true;  // false when the type of an existing object is switched
};

struct StrokeType {
  std::string_view name;
  void (*setDefaults)(BlockBytes block, const ColorSettings& settings);
  StrokeRenderer render;  // null until the type's renderer exists: the family is skipped
  const SettingsMenu* settings = nullptr;  // null: no settings to edit
};

struct FillType {
  std::string_view name;
  void (*setDefaults)(BlockBytes block, const ColorSettings& settings);
  FillRenderer render;
  const SettingsMenu* settings = nullptr;
};

struct EffectType {
  std::string_view name;
  void (*setDefaults)(BlockBytes block, const EffectDefaultsInput& input);
  EffectRenderer render;
  const SettingsMenu* settings = nullptr;
};

}  // namespace editor
