// Orbit: the text once round a tilted ring inside a box. Bytes 609..626 are not
// Orbit's and stay as found.
#include <cmath>
#include <string>

#include "effects/box_effects.h"
#include "effects/effect_header.h"
#include "effects/effects.h"
#include "framework/default_fields.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

constexpr size_t kStartAngle = 597;
constexpr size_t kTilt = 603;

constexpr DefaultField kOwnDefaults[] = {
    RealDefault(kStartAngle, -90.0),
    RealDefault(kTilt, 0.3),
};

void SetDefaults(BlockBytes block, const EffectDefaultsInput& input) {
  // The trailing space keeps the two copies apart, also where the ring closes. The header is
  // written whole on each call, whatever input.initialiseHeader says.
  const std::string once = std::string(kDefaultEffectText) + " ";
  WriteEffectHeader(block, kBoxEffectGroup, once + once, input.fontName);
  WriteDefaults(block, kOwnDefaults, ColorSettings{});
}

constexpr uint16_t kEnterRotation = 196, kEnterTilt = 206;
// Tilt is entered as 0 to 100 but stored as a fraction, 0.3 by default, which Render limits to 0
// to 1.
constexpr SettingItem kItems[] = {
    kTypeItem,
    RealItem(102, "StartAngle...", kStartAngle, {kEnterRotation, -360, 360}),
    RealItem(103, "Tilt...", kTilt, {kEnterTilt, 0, 100, true}),
    ClipItem(104, effect_field::kClipToChar),
};
constexpr SettingsMenu kMenu{"ORBITEFFECTMENU", kItems};

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-7;

// The glyph's axes: x along the ring, y upright; the scale twin holds their lengths.
Matrix LeanMatrix(const OrbitGlyph& g) {
  // Only the x axis is replaced; y stays as in the identity, so letters lean along the ring
  // without turning over.
  Matrix m{};
  VX_IDENTMATRIX(&m);
  m.M.e[0][0] = g.xAxisX;
  m.M.e[0][1] = g.xAxisY;
  m.S.e[0][0] = std::hypot(g.xAxisX, g.xAxisY);
  return m;
}

// Leaves the fitted font current and returns its size. Render takes the radius from that size, and
// DrawRing then fits the text again to the radius found.
double FitTextRound(const TextRun& t, double radius) {
  double size = 0;
  VX_SCALEFONTTOFIT(t.run.target.ctx, t.text.data(), static_cast<int16_t>(t.text.size()), t.font.data(),
                    static_cast<int16_t>(t.font.size()), 2 * kPi * radius, &size);
  return size;
}

void DrawRing(TextRun& t, double radius, double tilt, double startAngle) {
  const int16_t ctx = t.run.target.ctx;
  FitTextRound(t, radius);
  VX_TRANSLATE(ctx, radius, radius, nullptr);
  // The start angle as a length along the circle: at radius 100, -90 degrees give about -157.
  double along = 2 * kPi * radius * startAngle / 360;
  for (const char c : t.text) {
    const double width = 2 * HalfAdvance(ctx, c);
    const OrbitGlyph glyph = PlaceOrbitGlyph(radius, tilt, along, width);
    // A failed save ends the ring, since this glyph's axes could not be undone for the next.
    if (VX_GSAVE(ctx) != 0) return;
    VX_TRANSLATE(ctx, glyph.centre.x, glyph.centre.y, nullptr);
    const Matrix lean = LeanMatrix(glyph);
    VX_CONCAT(ctx, &lean);
    // DrawGlyph starts the character at minus this offset, which centres it on the point just
    // moved to. It also moves glyphIndex on, in step with c.
    t.run.glyphOffset = width / 2;
    DrawGlyph(t);
    VX_GRESTORE(ctx);
    along += width;
  }
}

void Render(EffectRun& run) {
  TextRun t = StartTextRun(run, nullptr);
  if (!BeginBoxEffect(t)) return;
  const double radius = OrbitRadius(FitTextRound(t, kUnitBoxSide / 2));
  // Too small a radius draws nothing, but EndBoxEffect still runs as the counterpart of
  // BeginBoxEffect.
  if (std::fabs(radius) >= kTiny)
    DrawRing(t, radius, DrawableReal(ReadReal(run.effect, kTilt), 0, 1),
             DrawableReal(ReadReal(run.effect, kStartAngle), -360, 360));
  EndBoxEffect(t);
}

}  // namespace

const EffectType kOrbitEffect{"Orbit Effect", SetDefaults, Render, &kMenu};

}  // namespace editor
