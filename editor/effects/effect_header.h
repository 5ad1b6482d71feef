// The header all effect blocks share (597 bytes). Its run-time fields are stored as
// zeros and never read: a rendering keeps them in an EffectRun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/block_fields.h"
#include "framework/settings_menu.h"

namespace editor {

namespace effect_field {
constexpr size_t kEffectGroup = 0;
constexpr size_t kDrawMode = 2;
constexpr size_t kClipToChar = 4;      // byte: 1 "Clip To Char", 0 "Clip To String"
constexpr size_t kRunContexts = 5;     // run-time: engine and device context words
constexpr size_t kRunStringBox = 9;    // run-time: four reals
constexpr size_t kRunMeasurePass = 33;  // run-time byte
constexpr size_t kEffectFont = 34;
constexpr size_t kText = 290;
constexpr size_t kRunLinks = 546;  // run-time: five 32-bit references
constexpr size_t kRunGlyphIndex = 566;  // run-time byte
constexpr size_t kRunGlyphOffset = 567;
constexpr size_t kScaleY = 573;
constexpr size_t kSkewX = 579;
constexpr size_t kSkewY = 585;
constexpr size_t kRotate = 591;
constexpr size_t kHeaderBytes = 597;
}  // namespace effect_field

constexpr uint16_t kTextEffectGroup = 2;  // Headline, DropShadow
constexpr uint16_t kBoxEffectGroup = 3;   // Orbit, Spiral, ImportGraphic

// String 110.
inline constexpr std::string_view kDefaultEffectText = "Enter Text";

// The items every text effect's menu has.
constexpr SettingItem kTypeItem = TypeItem(101);

// The whole header with its defaults: the group, the text, the font name.
void WriteEffectHeader(BlockBytes block, uint16_t group, std::string_view text, std::string_view fontName);
// The header's words every type rewrites: the group, the normal draw mode, the
// context words cleared.
void WriteEffectHeaderWords(BlockBytes block, uint16_t group);

}  // namespace editor
