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

// The commands of a pop-up's kind items: each figure's by ObjectKind (0 where the kind
// is a file's), the shape file's and the pictures'.
struct PatternCommands {
  std::array<uint16_t, 5> figures{};
  uint16_t shape = 0, plexa = 0, bitmap = 0;
};
// Checks the item of the block's kind alone: a picture's by PatternFileKind.
void CheckPatternKind(plat::HMENU popup, ConstBlockBytes block, const PatternFields& fields,
                      const PatternCommands& commands);

// The items bound to a type's block layout.
template <const PatternFields& F>
constexpr SettingItem FigureItem(uint16_t command, const char* text, uint16_t kind) {
  return ActionItem(
      command, text, [](plat::HWND, BlockBytes block, const SettingItem& item) { SetObjectKind(block, F, item.value); },
      kind, "Object");
}
template <const PatternFields& F>
constexpr SettingItem ShapeFileItem(uint16_t command) {
  return ActionItem(
      command, "Shape File...", [](plat::HWND owner, BlockBytes block, const SettingItem&) {
        ChooseShapeFile(owner, block, F);
      },
      0, "Object");
}
template <const PatternFields& F>
constexpr SettingItem BitmapFileItem(uint16_t command) {
  return ActionItem(
      command, "Windows Bitmap...", [](plat::HWND owner, BlockBytes block, const SettingItem&) {
        ChooseBitmapFile(owner, block, F);
      },
      0, "Import Graphic");
}

}  // namespace editor
