// The colour chooser's arithmetic, free of windows: the component rows of each model,
// scroll steps on both scales, value texts, the rainbow pick, the tints of the basic
// colour buttons and the colour a sample shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plat/types.h"
#include "vxcore.h"

namespace vx::dialogs {

constexpr int16_t kByteRange = 1, kUnitRange = 2;

// One row of the dialog: label, scroll bar and value text (bar + 1) editing one
// component.
struct ColorRow {
  int label;
  int bar;
  int component;     // 0 … 3: c1 … c4
  plat::UINT title;  // the label's string number
};

struct ModelRows {
  const ColorRow* rows;
  int count;
};

// The rows a model shows, in the order of the template; none for an unknown model.
ModelRows RowsOfModel(int16_t model);
// The component that a bar edits in the model, or -1.
int ComponentOfBar(int16_t model, int bar);
double& Component(ColorStruct& color, int index);

// A scale of the bars: positions are whole units of 1/perUnit.
struct ColorScale {
  int perUnit;  // 1 on 0..255, 1000 on 0..1
  int line;     // in positions
  int page;
  int maximum;
};
ColorScale ScaleOfRange(int16_t range);

// The bar position of a component: round(v × perUnit).
int ScrollPositionOf(double v, int16_t range);
// The component after one scroll message: first rounded to the bar's resolution,
// then stepped (line and page steps stop at 0 and the maximum; top gives the maximum,
// bottom 0; thumb codes take the thumb position).
double StepComponent(double v, int16_t range, int code, int thumb);
// The value text: the integer on 0..255, the percentage with one decimal on 0..1.
std::string ComponentText(double v, int16_t range);

// Red, green and blue on 0..255.
struct Rgb255 {
  double r = 0, g = 0, b = 0;
};

// The hue of column x >= 0 of a rainbow of s > 0 columns per sixth: red rising to
// yellow, green, cyan, blue, magenta and red again; red from column 6s on.
Rgb255 RainbowHue(int x, int s);
// The hue under client column x of a rainbow strip width pixels wide; nothing left
// of column 1.
std::optional<Rgb255> RainbowPick(int x, int width);
// Tint 100 + n (n = 1 … 20) of a basic colour button (ids 50 … 56).
Rgb255 TintOf(int button, int n);
// The colour a basic colour button shows (white for an unknown id).
plat::COLORREF BasicColorOf(int button);
// The frame colour of a selected tint: 0 where the tint's channel is full, else 255.
plat::COLORREF ContrastOf(plat::COLORREF tint);
// The colour a sample shows for the record, rounded to whole channels.
plat::COLORREF SampleColorOf(const ColorStruct& color);
// Writes a picked colour into the record in its own model and range; clearBlack also
// clears c4 before the conversion.
void PickColor(ColorStructEx* record, const Rgb255& rgb, bool clearBlack);

}  // namespace vx::dialogs
