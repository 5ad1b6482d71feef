// A type's settings pop-up as data: its items in menu order, each naming the block field
// it edits and how. The settings host turns it into the menu and runs the items.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <span>

#include "framework/block_fields.h"
#include "plat/types.h"

namespace editor {

enum class SettingKind : uint8_t {
  Color,        // the colour chooser on a ColorStruct
  LineWidth,    // a real on the line width scroller
  Graduations,  // a word on the graduations scroller, 1..value
  Switch,       // a word set to 1 (Yes) or 0 (No)
  Direction,    // an item of the "Direction" sub-menu: stores value at once
  Type,         // TYPEBOX on a text effect's header
  ClipOption,   // a byte set to 1 (Clip To Char) or 0 (Clip To String)
  Real,         // a real on REALSCROLLER with its own title and range
  Action,       // the item's own routine on the block, checked when its test says so
};

// An Action item's routine, owned by the settings host, and its check-mark test.
using SettingAction = void (*)(plat::HWND owner, BlockBytes block);
using SettingCheck = bool (*)(ConstBlockBytes block);

// The range of a Real item; percent shows and edits the value times 100.
struct RealRange {
  uint16_t title = 0;  // string id
  int16_t minimum = 0, maximum = 0;
  bool percent = false;
};

struct SettingItem {
  uint16_t command;
  const char* text;
  SettingKind kind;
  size_t field;        // byte offset in the block
  uint16_t value = 0;  // Graduations: the largest count; Direction: the code stored;
                       // Switch: the dialog's title (0: "Fill Path")
  RealRange range{};   // Real
  SettingAction action = nullptr;  // Action
  SettingCheck checked = nullptr;  // Action: null for an item never checked
  const char* submenu = nullptr;   // the sub-menu the item stands in, by its text
};

// After a line width item: nothing, TotalWidth := StrokeWidth (the single stroke, also
// after Cancel), or TotalWidth raised to the edited width when it exceeds it.
enum class TotalWidthRule : uint8_t { None, FollowStrokeWidth, RaiseToWidth };

struct SettingsMenu {
  const char* name;  // the menu's resource name; null: the first item runs at once, no menu
  std::span<const SettingItem> items;
  TotalWidthRule totalWidth = TotalWidthRule::None;
  // Greys the items the block cannot use, when the pop-up opens and after each item.
  void (*grey)(plat::HMENU popup, ConstBlockBytes block) = nullptr;
};

constexpr SettingItem ColorItem(uint16_t command, const char* text, size_t field) {
  return {command, text, SettingKind::Color, field};
}
constexpr SettingItem WidthItem(uint16_t command, const char* text, size_t field) {
  return {command, text, SettingKind::LineWidth, field};
}
constexpr SettingItem GraduationsItem(uint16_t command, size_t field, uint16_t largest = 255) {
  return {command, "Number Of Graduations...", SettingKind::Graduations, field, largest};
}
constexpr SettingItem SwitchItem(uint16_t command, size_t field) {
  return {command, "Fill Switch...", SettingKind::Switch, field};
}
constexpr SettingItem SwitchItem(uint16_t command, const char* text, size_t field, uint16_t title) {
  return {command, text, SettingKind::Switch, field, title};
}
constexpr SettingItem DirectionItem(uint16_t command, const char* text, size_t field, uint16_t code) {
  return {command, text, SettingKind::Direction, field, code, {}, nullptr, nullptr, "Direction"};
}

constexpr SettingItem TypeItem(uint16_t command) { return {command, "Type...", SettingKind::Type, 0}; }
constexpr SettingItem ClipItem(uint16_t command, size_t field) {
  return {command, "Clipping Options...", SettingKind::ClipOption, field};
}
constexpr SettingItem RealItem(uint16_t command, const char* text, size_t field, RealRange range) {
  return {command, text, SettingKind::Real, field, 0, range};
}

constexpr SettingItem ActionItem(uint16_t command, const char* text, SettingAction action,
                                 SettingCheck checked = nullptr, const char* submenu = nullptr) {
  return {command, text, SettingKind::Action, 0, 0, {}, action, checked, submenu};
}

// The items of a menu from groups of items, in order.
template <size_t A, size_t B>
constexpr std::array<SettingItem, A + B> MenuItems(const std::array<SettingItem, A>& a,
                                                   const std::array<SettingItem, B>& b) {
  std::array<SettingItem, A + B> all{};
  for (size_t i = 0; i < A; ++i) all[i] = a[i];
  for (size_t i = 0; i < B; ++i) all[A + i] = b[i];
  return all;
}

}  // namespace editor
