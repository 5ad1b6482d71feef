/*
 * Fills the header that text and box effects keep at the start of their blocks. One function lays
 * it down whole; the other refreshes just the group, draw mode and context words, so that text,
 * font and geometry already stored survive.
 */
#include "effects/effect_header.h"

#include "framework/default_fields.h"
#include "framework/type_rows.h"

namespace editor {

namespace {

using namespace effect_field;

// Everything but the group, the font and the text.
constexpr DefaultField kHeaderDefaults[] = {
    WordDefault(kDrawMode, kDrawModeNormal),
    ZerosDefault(kRunContexts, 4),
    ZerosDefault(kRunStringBox, 24),
    ZerosDefault(kRunMeasurePass, 1),
    ZerosDefault(kRunLinks, 20),
    ZerosDefault(kRunGlyphOffset, 6),
    RealDefault(kScaleY, 1.0),
    RealDefault(kSkewX, 0.0),
    RealDefault(kSkewY, 0.0),
    RealDefault(kRotate, 0.0),
};

}  // namespace

void WriteEffectHeader(BlockBytes block, uint16_t group, std::string_view text, std::string_view fontName) {
  WriteWord(block, kEffectGroup, group);
  // The table skips byte 4, the font and text fields from byte 34 on, and byte 566; the calls
  // after it set these.
  WriteDefaults(block, kHeaderDefaults, ColorSettings{});
  WriteByte(block, kClipToChar, 1);
  WriteByte(block, kRunGlyphIndex, 1);
  WriteText(block, kEffectFont, fontName);
  WriteText(block, kText, text);
}

void WriteEffectHeaderWords(BlockBytes block, uint16_t group) {
  WriteWord(block, kEffectGroup, group);
  WriteWord(block, kDrawMode, kDrawModeNormal);
  WriteZeros(block, kRunContexts, 4);
}

}  // namespace editor
