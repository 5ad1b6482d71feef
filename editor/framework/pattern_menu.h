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

// The commands of a pop-up's kind items: each figure's by ObjectKind (0 where the kind
// is a file's), the shape file's and the pictures'.
struct PatternCommands {
  std::array<uint16_t, 5> figures{};
  uint16_t shape = 0, plexa = 0, bitmap = 0;
};
// Checks the item of the block's kind alone: a picture's by PatternFileKind.
void CheckPatternKind(plat::HMENU popup, ConstBlockBytes block, const PatternFields& fields,
                      const PatternCommands& commands);

// Rotation, skew x and y, scale x and y: five commands from first, over the five reals
// from field on, each limited to its dialog's range.
constexpr std::array<SettingItem, 5> TransformItems(uint16_t first, size_t field) {
  return {RealItem(first, "Object Rotation...", field, {196, 0, 360}),
          RealItem(static_cast<uint16_t>(first + 1), "Object SkewX...", field + 6, {215, -89, 89}),
          RealItem(static_cast<uint16_t>(first + 2), "Object SkewY...", field + 12, {216, -89, 89}),
          RealItem(static_cast<uint16_t>(first + 3), "Object ScaleX...", field + 18, {217, 0, 10}),
          RealItem(static_cast<uint16_t>(first + 4), "Object ScaleY...", field + 24, {218, 0, 10})};
}

// The items bound to a type's block layout.
template <const PatternFields& F>
constexpr SettingItem FigureItem(uint16_t command, const char* text, uint16_t kind) {
  return ActionItem(
      command, text, [](plat::HWND, BlockBytes block, const SettingItem& item) { SetObjectKind(block, F, item.value); },
      kind, "Object");
}
using PatternFileChoice = void (*)(plat::HWND owner, BlockBytes block, const PatternFields& fields);
template <const PatternFields& F, PatternFileChoice Choose>
constexpr SettingItem FileItem(uint16_t command, const char* text, const char* submenu) {
  return ActionItem(
      command, text, [](plat::HWND owner, BlockBytes block, const SettingItem&) { Choose(owner, block, F); }, 0,
      submenu);
}
template <const PatternFields& F>
constexpr SettingItem ShapeFileItem(uint16_t command) {
  return FileItem<F, ChooseShapeFile>(command, "Shape File...", "Object");
}
// The "Import Graphic" sub-menu from first: the Plexa file, the bitmap and the information
// at the given commands.
template <const PatternFields& F>
constexpr std::array<SettingItem, 3> PictureItems(uint16_t plexa, uint16_t bitmap, uint16_t info) {
  return {FileItem<F, ChoosePlexaFile>(plexa, "Plexa (Optimized PostScript) File...", "Import Graphic"),
          FileItem<F, ChooseBitmapFile>(bitmap, "Windows Bitmap...", "Import Graphic"),
          FileItem<F, ShowPatternFileInfo>(info, "Graphic File Info...", "Import Graphic")};
}

}  // namespace editor
