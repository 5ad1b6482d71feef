/*
 * Turns colour components into bar positions, value texts and display colours, and turns scroll
 * codes and picked colours back into components. A range picks a ColorScale, through which a
 * component is rounded to a whole position, stepped and divided back; a model picks the table of
 * rows that ties a bar to a component. Tints are mixed from ink percentages, and a basic colour is
 * its tint at full strength. Nothing is held between calls: the state is the caller's record,
 * which Component and PickColor let callers change in place.
 */
#include "dialogs/color_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/color.h"
#include "plat/user.h"

namespace vx::dialogs {

namespace {

// Columns are label, bar, component and title string. The three tables reuse control ids: 119 and
// 120 are the fourth component of CMYK and the third of RGB, so a bar means nothing without its
// model.
constexpr ColorRow kCmykRows[] = {{110, 111, 0, 11}, {113, 114, 1, 12}, {116, 117, 2, 13}, {119, 120, 3, 14}};
constexpr ColorRow kRgbRows[] = {{110, 111, 0, 8}, {122, 123, 1, 9}, {119, 120, 2, 10}};
constexpr ColorRow kGrayRows[] = {{122, 123, 0, 15}};

// The position of v on the scale, held to the bar's range.
int Quantise(double v, const ColorScale& scale) {
  // Clamped before rounding, so that a component out of range lands on an end of the bar: 1.2 on
  // the unit scale gives 1200, held to 1000.
  return static_cast<int>(std::lround(std::clamp(v * scale.perUnit, 0.0, static_cast<double>(scale.maximum))));
}

int StepDown(int n, int step) { return n < step ? 0 : n - step; }
int StepUp(int n, int step, int maximum) { return n > maximum - step ? maximum : n + step; }

// Percentages of cyan, magenta, yellow and black that each basic colour is made of.
struct Inks {
  int button;
  bool c, m, y, k;
};
constexpr Inks kBasicInks[] = {
    {50, false, true, true, false},  {51, false, false, true, false}, {52, true, false, true, false},
    {53, true, false, false, false}, {54, true, true, false, false},  {55, false, true, false, false},
    {56, false, false, false, true},
};

// round(2.55 × (100 − min(100, ink + black))), in integers so that halves round up.
int ChannelOfInks(int ink, int black) { return (255 * (100 - std::min(100, ink + black)) + 50) / 100; }

plat::BYTE Channel(double v) { return static_cast<plat::BYTE>(std::lround(std::clamp(v, 0.0, 255.0))); }

double OnByteScale(double v, int16_t range) {
  if (range != kUnitRange) return v;
  double out = 0;
  VX_PS2GDICOLOR(v, &out);
  return out;
}

}  // namespace

ModelRows RowsOfModel(int16_t model) {
  switch (model) {
    case VX_MODEL_CMYK: return {kCmykRows, static_cast<int>(std::size(kCmykRows))};
    case VX_MODEL_RGB: return {kRgbRows, static_cast<int>(std::size(kRgbRows))};
    case VX_MODEL_GRAY: return {kGrayRows, static_cast<int>(std::size(kGrayRows))};
    default: return {nullptr, 0};
  }
}

int ComponentOfBar(int16_t model, int bar) {
  const ModelRows rows = RowsOfModel(model);
  for (int i = 0; i < rows.count; ++i)
    if (rows.rows[i].bar == bar) return rows.rows[i].component;
  return -1;
}

// Hands out a reference into the struct, so an assignment changes the record itself. Any index
// outside 0 to 2 means c4.
double& Component(ColorStruct& color, int index) {
  switch (index) {
    case 0: return color.c1;
    case 1: return color.c2;
    case 2: return color.c3;
    default: return color.c4;
  }
}

ColorScale ScaleOfRange(int16_t range) {
  if (range == kByteRange) return {1, 1, 8, 255};
  // Any range but the byte range is taken as the unit one, with a line of 0.001 and a page of 0.1.
  return {1000, 1, 100, 1000};
}

int ScrollPositionOf(double v, int16_t range) { return Quantise(v, ScaleOfRange(range)); }

double StepComponent(double v, int16_t range, int code, int thumb) {
  const ColorScale scale = ScaleOfRange(range);
  // Rounded even when the code matches no case below, so 0.12345 comes back as 0.123 on the unit
  // scale.
  int n = Quantise(v, scale);
  switch (code) {
    case plat::SB_LINEUP: n = StepDown(n, scale.line); break;
    case plat::SB_PAGEUP: n = StepDown(n, scale.page); break;
    case plat::SB_LINEDOWN: n = StepUp(n, scale.line, scale.maximum); break;
    case plat::SB_PAGEDOWN: n = StepUp(n, scale.page, scale.maximum); break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: n = std::clamp(thumb, 0, scale.maximum); break;
    case plat::SB_TOP: n = scale.maximum; break;
    case plat::SB_BOTTOM: n = 0; break;
    default: break;
  }
  return static_cast<double>(n) / scale.perUnit;
}

std::string ComponentText(double v, int16_t range) {
  char text[32];
  if (range == kByteRange)
    std::snprintf(text, sizeof text, "%d", ScrollPositionOf(v, range));
  else
    std::snprintf(text, sizeof text, "%.1f", std::clamp(v, 0.0, 1.0) * 100);
  return text;
}

Rgb255 RainbowHue(int x, int s) {
  // Position within the sixth on 0..255. With s = 30, column 50 lies 20 into the second sixth: t
  // is 170 and the hue 85, 255, 0.
  const double t = static_cast<double>(x % s) * 255 / s;
  switch (x / s) {
    case 0: return Rgb255{255, t, 0};
    case 1: return Rgb255{255 - t, 255, 0};
    case 2: return Rgb255{0, 255, t};
    case 3: return Rgb255{0, 255 - t, 255};
    case 4: return Rgb255{t, 0, 255};
    case 5: return Rgb255{255, 0, 255 - t};
    default: return Rgb255{255, 0, 0};
  }
}

std::optional<Rgb255> RainbowPick(int x, int width) {
  const int s = width / 6;
  if (x <= 0 || s <= 0) return std::nullopt;
  return RainbowHue(x, s);
}

Rgb255 TintOf(int button, int n) {
  const int p = 5 * n;
  Inks inks{button, false, false, false, false};
  for (const Inks& basic : kBasicInks)
    if (basic.button == button) inks = basic;
  // Black adds to each ink: button 56 at n = 10 has k = 50 and gives 128 on all three channels.
  const int k = inks.k ? p : 0;
  return {static_cast<double>(ChannelOfInks(inks.c ? p : 0, k)), static_cast<double>(ChannelOfInks(inks.m ? p : 0, k)),
          static_cast<double>(ChannelOfInks(inks.y ? p : 0, k))};
}

plat::COLORREF BasicColorOf(int button) {
  const Rgb255 full = TintOf(button, 20);
  return plat::RGB(Channel(full.r), Channel(full.g), Channel(full.b));
}

plat::COLORREF ContrastOf(plat::COLORREF tint) {
  auto contrast = [](plat::BYTE channel) { return static_cast<plat::BYTE>(channel == 255 ? 0 : 255); };
  return plat::RGB(contrast(plat::GetRValue(tint)), contrast(plat::GetGValue(tint)), contrast(plat::GetBValue(tint)));
}

plat::COLORREF SampleColorOf(const ColorStruct& color) {
  const double c1 = OnByteScale(color.c1, color.range), c2 = OnByteScale(color.c2, color.range);
  const double c3 = OnByteScale(color.c3, color.range), c4 = OnByteScale(color.c4, color.range);
  // Any other model is taken as RGB.
  const bool known = color.model == VX_MODEL_GRAY || color.model == VX_MODEL_CMYK;
  const Rgb rgb = RgbOf({known ? color.model : VX_MODEL_RGB, {c1, c2, c3, c4}}, 255);
  return plat::RGB(Channel(rgb.r), Channel(rgb.g), Channel(rgb.b));
}

void PickColor(ColorStructEx* record, const Rgb255& rgb, bool clearBlack) {
  ColorStruct& color = record->color;
  // Saved before they are overwritten, since they decide the conversions below.
  const int16_t model = color.model, range = color.range;
  color.c1 = rgb.r;
  color.c2 = rgb.g;
  color.c3 = rgb.b;
  if (clearBlack) color.c4 = 0;
  color.model = VX_MODEL_RGB;
  color.range = kByteRange;
  // Range before model, so that the conversion to CMYK or grey starts from values on the record's
  // own scale. A record in RGB, or in an unknown model, ends as RGB.
  if (range == kUnitRange) VX_GDI2PSCOLORSTRUCT(&color);
  if (model == VX_MODEL_CMYK) VX_COLORSTRUCT2CMYK(record);
  if (model == VX_MODEL_GRAY) VX_COLORSTRUCT2GRAY(record);
}

}  // namespace vx::dialogs
