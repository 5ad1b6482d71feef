// Spiral: the text wound inward along a logarithmic spiral inside a box.
#include <string>

#include "effects/box_effects.h"
#include "effects/effect_header.h"
#include "effects/effects.h"
#include "framework/default_fields.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

// Five six-byte reals fill bytes 597 to 626; the first two share their offsets with Orbit's start
// angle and tilt.
constexpr size_t kStartAngle = 597;
constexpr size_t kCurve = 603;
constexpr size_t kEndAngle = 609;
constexpr size_t kTurns = 615;
constexpr size_t kStartingFontSize = 621;

constexpr DefaultField kOwnDefaults[] = {
    RealDefault(kStartAngle, 0.0), RealDefault(kCurve, 0.3),   RealDefault(kEndAngle, 0.0),
    RealDefault(kTurns, 2.0),      RealDefault(kStartingFontSize, 144.0),
};

void SetDefaults(BlockBytes block, const EffectDefaultsInput& input) {
  // Text and font are reset on each call, because input.initialiseHeader is not consulted.
  WriteEffectHeader(block, kBoxEffectGroup, std::string(kDefaultEffectText) + " ", input.fontName);
  WriteDefaults(block, kOwnDefaults, ColorSettings{});
}

constexpr uint16_t kEnterRotation = 196, kEnterTilt = 206, kEnterTurns = 207, kEnterStartingFontSize = 208;
// The item numbers do not follow the order of the list. Curve is entered as 0 to 100 and stored as
// a fraction.
constexpr SettingItem kItems[] = {
    kTypeItem,
    RealItem(106, "Starting FontSize...", kStartingFontSize, {kEnterStartingFontSize, 1, 1024}),
    RealItem(102, "StartAngle...", kStartAngle, {kEnterRotation, -360, 360}),
    RealItem(103, "End Angle...", kEndAngle, {kEnterRotation, -360, 360}),
    RealItem(104, "Curve...", kCurve, {kEnterTilt, 0, 100, true}),
    RealItem(105, "Turns...", kTurns, {kEnterTurns, 1, 255}),
    ClipItem(107, effect_field::kClipToChar),
};
constexpr SettingsMenu kMenu{"SPIRALEFFECTMENU", kItems};

// Repeats the menu's ranges, with the curve as a fraction, because a stored block may hold values
// outside them.
SpiralSettings ReadSpiralSettings(ConstBlockBytes effect) {
  constexpr double kMaxAngle = 360;
  return {DrawableReal(ReadReal(effect, kStartAngle), -kMaxAngle, kMaxAngle),
          DrawableReal(ReadReal(effect, kCurve), 0, 1),
          DrawableReal(ReadReal(effect, kEndAngle), -kMaxAngle, kMaxAngle),
          DrawableReal(ReadReal(effect, kTurns), 1, 255),
          DrawableReal(ReadReal(effect, kStartingFontSize), 1, 1024)};
}

// Each glyph is drawn alone: the run's text holds its one character meanwhile.
void DrawSpiralGlyph(TextRun& t, const std::string& text, const SpiralGlyph& glyph) {
  const int16_t ctx = t.run.target.ctx;
  if (VX_GSAVE(ctx) != 0) return;
  VX_TRANSLATE(ctx, glyph.at.x, glyph.at.y, nullptr);
  VX_ROTATE(ctx, glyph.direction, nullptr);
  // Moved before scaling, so halfWidth is not scaled again: 6 at scale 0.5 moves by 6, not by 3.
  VX_TRANSLATE(ctx, -glyph.halfWidth, 0, nullptr);
  VX_SCALE(ctx, glyph.scale, glyph.scale, nullptr);
  // The move above has already centred the glyph, so it starts at the origin.
  t.run.glyphOffset = 0;
  // DrawGlyph leaves the index at 2, past the end of a one-character text; without this reset the
  // next glyph would not be drawn.
  t.run.glyphIndex = 1;
  t.text.assign(1, text[glyph.index]);
  DrawGlyph(t);
  VX_GRESTORE(ctx);
}

void Render(EffectRun& run) {
  TextRun t = StartTextRun(run, nullptr);
  if (!BeginBoxEffect(t)) return;
  const int16_t ctx = run.target.ctx;
  const SpiralSettings settings = ReadSpiralSettings(run.effect);
  // A copy, because DrawSpiralGlyph overwrites t.text while both callbacks still read the whole
  // string.
  const std::string text = t.text;
  VX_FINDFONTSETFONT(ctx, t.font.data(), static_cast<int16_t>(t.font.size()));
  // The font is set at the starting size and not fitted to a length; glyph.scale then sizes each
  // character.
  VX_SCALEFONT(ctx, settings.startingFontSize);
  VX_TRANSLATE(ctx, kUnitBoxSide / 2, kUnitBoxSide / 2, nullptr);
  // Widths are measured in the starting font between drawings, so DrawSpiralGlyph has to leave
  // font and axes as it found them; its save and restore see to that.
  ForEachSpiralGlyph(
      settings, text.size(), [&](size_t i) { return 2 * HalfAdvance(ctx, text[i]); },
      [&](const SpiralGlyph& glyph) { DrawSpiralGlyph(t, text, glyph); });
  EndBoxEffect(t);
}

}  // namespace

const EffectType kSpiralEffect{"Spiral Effect", SetDefaults, Render, &kMenu};

}  // namespace editor
