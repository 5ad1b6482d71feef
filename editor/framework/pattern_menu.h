// The items the object fill's and the object stroke's pop-ups share: the figure kinds,
// the pattern files and their check marks.
#pragma once

#include <array>
#include <cstdint>

#include "framework/block_fields.h"
#include "framework/pattern_objects.h"
#include "framework/settings_menu.h"
#include "plat/user.h"

namespace editor {

// ObjectKind := kind; PatternFile emptied.
void SetObjectKind(BlockBytes block, const PatternFields& fields, uint16_t kind);
// The file choice for a shape file; one the shape check accepts becomes the pattern with
// its page as ImportBox, else "Not A Shape File" and no pattern file.
void ChooseShapeFile(plat::HWND owner, BlockBytes block, const PatternFields& fields);
// The same for a Windows bitmap, its size in ImportBox; else "Not A Bitmap File!".
void ChooseBitmapFile(plat::HWND owner, BlockBytes block, const PatternFields& fields);
// The same for a Plexa file the header check accepts, its bounding box in ImportBox; else
// "Not a Plexa File!".
void ChoosePlexaFile(plat::HWND owner, BlockBytes block, const PatternFields& fields);
// IMPORTINFO on the pattern's picture; nothing for a shape or without a file.
void ShowPatternFileInfo(plat::HWND owner, BlockBytes block, const PatternFields& fields);

// Rotation, skew x and y, scale x and y: five commands from first, over the five reals
// from field on, each limited to its dialog's range.
constexpr std::array<SettingItem, 5> TransformItems(uint16_t first, size_t field) {
  return {RealItem(first, "Object Rotation...", field, {196, 0, 360}),
          RealItem(static_cast<uint16_t>(first + 1), "Object SkewX...", field + 6, {215, -89, 89}),
          RealItem(static_cast<uint16_t>(first + 2), "Object SkewY...", field + 12, {216, -89, 89}),
          RealItem(static_cast<uint16_t>(first + 3), "Object ScaleX...", field + 18, {217, 0, 10}),
          RealItem(static_cast<uint16_t>(first + 4), "Object ScaleY...", field + 24, {218, 0, 10})};
}

// Whether the block draws the kind, or a picture of the file kind.
bool DrawsKind(ConstBlockBytes block, const PatternFields& fields, uint16_t kind);
bool DrawsPicture(ConstBlockBytes block, const PatternFields& fields, uint16_t fileKind);

// The items bound to a type's block layout, each checked while the block draws it.
template <const PatternFields& F, uint16_t Kind>
constexpr SettingItem FigureItem(uint16_t command, const char* text) {
  return ActionItem(
      command, text, [](plat::HWND, BlockBytes block) { SetObjectKind(block, F, Kind); },
      [](ConstBlockBytes block) { return DrawsKind(block, F, Kind); }, "Object");
}
template <const PatternFields& F>
constexpr SettingItem ShapeFileItem(uint16_t command) {
  return ActionItem(
      command, "Shape File...", [](plat::HWND owner, BlockBytes block) { ChooseShapeFile(owner, block, F); },
      [](ConstBlockBytes block) { return DrawsKind(block, F, F.shapeKind); }, "Object");
}
// The "Import Graphic" sub-menu: the Plexa file, the bitmap and the information.
template <const PatternFields& F>
constexpr std::array<SettingItem, 3> PictureItems(uint16_t plexa, uint16_t bitmap, uint16_t info) {
  return {ActionItem(
              plexa, "Plexa (Optimized PostScript) File...",
              [](plat::HWND owner, BlockBytes block) { ChoosePlexaFile(owner, block, F); },
              [](ConstBlockBytes block) { return DrawsPicture(block, F, kPlexaPattern); }, "Import Graphic"),
          ActionItem(
              bitmap, "Windows Bitmap...", [](plat::HWND owner, BlockBytes block) { ChooseBitmapFile(owner, block, F); },
              [](ConstBlockBytes block) { return DrawsPicture(block, F, kBitmapPattern); }, "Import Graphic"),
          ActionItem(
              info, "Graphic File Info...",
              [](plat::HWND owner, BlockBytes block) { ShowPatternFileInfo(owner, block, F); }, nullptr,
              "Import Graphic")};
}

}  // namespace editor
