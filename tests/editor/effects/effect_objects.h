// Effect objects built in memory for the effect tests, and a probe that runs one
// effect on a page bitmap and records where each glyph was drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/records.h"
#include "framework/geometry.h"
#include "plat/surface.h"

namespace editor::testing {

constexpr const char* kEffectFont = "Liberation Sans";

// An object with effect code, its defaults and text, and a fill of fillCode (0 none)
// and a stroke of strokeCode (0 none) with their defaults, RGB on 0..1.
ObjectRecord EffectObject(int effect, const PathBlock& path, const std::string& text, int fillCode,
                          int strokeCode);

// What a patterned spy stroke saw at one glyph, in page points.
struct GlyphProbe {
  PagePoint origin;     // the glyph frame's origin
  PagePoint xAxis;      // its x axis (the baseline's direction and scale)
  PagePoint yAxis;
  double probeWidth = 0;  // the advance of the probe character in the current font
  BoxCorners corners{};   // the corners a spy fill was given, when one was called
};

struct ProbeRun {
  std::vector<GlyphProbe> glyphs;  // one per spy stroke call
  std::vector<BoxCorners> fillCorners;  // one per spy fill call, in page points
  RealRect stringBox{};
};

// Renders the object's effect at 72 dpi on the fixture page with a spy stroke (and a
// spy fill when spyFill, both patterned) instead of its own; probeChar is measured at
// each glyph.
ProbeRun ProbeEffect(const ObjectRecord& object, bool spyFill, char probeChar = 'W', bool printing = false,
                     double zoom = 1);

}  // namespace editor::testing
