// Orbit and Spiral: the ring and the spiral the glyphs follow, the settings that used
// to hang or divide by zero, and what an object that is no longer a box draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effect_objects.h"
#include "effects/box_effects.h"
#include "framework/block_fields.h"
#include "test_objects.h"
#include "vxcore.h"

namespace editor {
namespace {

using testing::EffectObject;
using testing::ProbeEffect;

constexpr int kOrbit = 3, kSpiral = 4, kSingle = 1;
constexpr double kPi = 3.14159265358979323846;

// The box of the probes: 120 × 100 points from (20, 10), so unit-box coordinates are
// (x - 20) / 0.12 and (y - 10) / 0.1.
PathBlock ProbeBox() { return testing::Square({20, 10}, 120, 100, 0); }
PagePoint ToUnitBox(PagePoint p) { return {(p.x - 20) / 0.12, (p.y - 10) / 0.1}; }

double FittedSize(const std::string& text, double width) {
  int16_t ctx = 0;
  double size = 0;
  if (VX_START(&ctx) != 0) return 0;
  const std::string font = testing::kEffectFont;
  VX_SCALEFONTTOFIT(ctx, text.data(), static_cast<int16_t>(text.size()), font.data(),
                    static_cast<int16_t>(font.size()), width, &size);
  VX_QUIT(&ctx);
  return size;
}

TEST(Orbit, PlacedCentresLieOnTheTiltedRing) {
  for (double radius : {480.0, 12.5, -300.0})
    for (double tilt : {0.3, 1.0, 0.05})
      for (double along : {-800.0, 0.0, 333.3, 2900.0}) {
        const OrbitGlyph g = PlaceOrbitGlyph(radius, tilt, along, 57.5);
        const double u = g.centre.x / radius, v = g.centre.y / (radius * tilt);
        EXPECT_NEAR(u * u + v * v, 1, 1e-9) << radius << " " << tilt << " " << along;
      }
}

TEST(Orbit, GlyphOriginsInTheBoxLieOnTheEllipseOfRadiiRAndRTimesTilt) {
  const std::string text = "Enter Text Enter Text ";
  for (double tilt : {0.3, 0.8}) {
    ObjectRecord object = EffectObject(kOrbit, ProbeBox(), text, 0, kSingle);
    WriteReal(object.effect, 603, tilt);
    const auto run = ProbeEffect(object, false);
    ASSERT_EQ(run.glyphs.size(), text.size());
    const double r = 500 - FittedSize(text, 2 * kPi * 500) / 3;
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
      const PagePoint p = ToUnitBox(run.glyphs[i].origin);
      const double u = (p.x - r) / r, v = (p.y - r) / (r * tilt);
      EXPECT_NEAR(u * u + v * v, 1, 1e-9) << "tilt " << tilt << " glyph " << i;
      // Upright: the glyph's y axis stays the box's vertical.
      EXPECT_NEAR(run.glyphs[i].yAxis.x, 0, 1e-12);
    }
    // The default start angle -90 starts at the left end of the ring, across the lower half.
    const PagePoint first = ToUnitBox(run.glyphs[0].origin);
    EXPECT_LT(first.x, r * 0.3);
    EXPECT_LT(ToUnitBox(run.glyphs[3].origin).y, r);
  }
}

TEST(Orbit, AMirroredBoxMirrorsTheRing) {
  ObjectRecord object = EffectObject(kOrbit, ProbeBox(), "Mirror", 0, kSingle);
  const auto plain = ProbeEffect(object, false);
  object.path.frame.flipX = -1;
  const auto mirrored = ProbeEffect(object, false);
  ASSERT_EQ(plain.glyphs.size(), 6u);
  ASSERT_EQ(mirrored.glyphs.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(ToUnitBox(mirrored.glyphs[i].origin).x, 1000 - ToUnitBox(plain.glyphs[i].origin).x, 1e-6);
    EXPECT_NEAR(mirrored.glyphs[i].origin.y, plain.glyphs[i].origin.y, 1e-9);
  }
}

// Short texts fit round the circle at sizes above 1,500, so that R = 500 - S / 3 is
// negative; a radius of 0 draws nothing.
TEST(Orbit, ShortTextsEndAndDrawEveryCharacterOnceOnTheirRing) {
  for (const std::string text : {"W", "Wi", "Wil", "Will", "i"}) {
    const auto run = ProbeEffect(EffectObject(kOrbit, ProbeBox(), text, 0, kSingle), false, 'W', true);
    EXPECT_EQ(run.glyphs.size(), text.size()) << text;
  }
  EXPECT_EQ(OrbitRadius(1500), 0);
}

struct SpiralCase {
  const char* name;
  SpiralSettings settings;
  bool outOfReach = false;  // the next centre lies beyond what is left of the spiral
};

// The advances of "Spiral!" at size 144 in glyph-ish proportions.
double Advance(size_t i) { return 144 * (0.4 + 0.1 * static_cast<double>(i % 7)); }

std::vector<SpiralGlyph> Lay(const SpiralSettings& s, size_t length, int* steps = nullptr) {
  std::vector<SpiralGlyph> glyphs;
  const int taken = ForEachSpiralGlyph(s, length, Advance, [&](const SpiralGlyph& g) { glyphs.push_back(g); });
  if (steps) *steps = taken;
  return glyphs;
}

TEST(Spiral, RadiiAndScalesFollowTheShrinkFactorAndTheTextEndsOnItsLastCharacter) {
  const SpiralCase cases[] = {
      {"defaults", {0, 0.3, 0, 2, 144}},
      {"three turns from 45 to -90", {45, 0.5, -90, 3, 100}},
      {"growing", {0, 0.3, 300, 1, 144}},  // span 60 - 300 < 0
  };
  for (const SpiralCase& c : cases) {
    const size_t length = 7;
    int steps = 0;
    const auto glyphs = Lay(c.settings, length, &steps);
    const double a = c.settings.startAngle + 360 * c.settings.turns;
    const double span = a - c.settings.endAngle;
    const double k = std::pow(c.settings.curve, 1 / span), r0 = 500 - c.settings.startingFontSize;
    ASSERT_FALSE(glyphs.empty()) << c.name;
    for (size_t j = 0; j < glyphs.size(); ++j) {
      const double r = std::hypot(glyphs[j].at.x, glyphs[j].at.y);
      const double t = std::log(r / r0) / std::log(k);  // whole degrees turned
      EXPECT_NEAR(t, std::round(t), 1e-6) << c.name << " glyph " << j;
      EXPECT_NEAR(std::atan2(glyphs[j].at.y, glyphs[j].at.x) * 180 / kPi,
                  std::remainder(a - std::round(t), 360), 1e-6) << c.name << " glyph " << j;
      EXPECT_NEAR(glyphs[j].scale, r / r0, 1e-9) << c.name << " glyph " << j;
      EXPECT_EQ(glyphs[j].index, j % length) << c.name;
    }
    EXPECT_EQ(glyphs.back().index, length - 1) << c.name;
    if (span > 0) {
      EXPECT_GE(steps, span) << c.name;
    }
    if (span < 0) {
      EXPECT_EQ(glyphs.size(), length) << c.name << ": one repetition";
    }
  }
}

// Settings with no glyph at all or with one that never comes in reach end at once or
// when the rest of the spiral is too short; none runs into the step cap but the turns.
TEST(Spiral, SettingsThatUsedToHangEnd) {
  const SpiralCase cases[] = {
      {"starting size 500: radius 0", {0, 0.3, 0, 2, 500}},
      {"starting size 499.9999", {0, 0.3, 0, 2, 499.9999}},
      {"starting size 475", {0, 0.3, 0, 2, 475}, true},
      {"starting size 525", {0, 0.3, 0, 2, 525}, true},
      {"span 0", {0, 0.3, 360, 1, 144}},
      {"curve 0", {0, 0, 0, 2, 144}},
      {"curve negative", {0, -0.5, 0, 2, 144}},
      {"curve negative, span negative", {0, -0.5, 360, 0.5, 144}},
      {"curve 0, span negative", {0, 0, 360, 0.5, 144}},
      {"255 turns", {0, 0.3, 0, 255, 144}},
      {"curve 1: a circle", {0, 1, 0, 2, 144}},
  };
  for (const SpiralCase& c : cases) {
    int steps = 0;
    const auto glyphs = Lay(c.settings, 11, &steps);
    EXPECT_LT(steps, kMaxSpiralSteps) << c.name;
    if (!glyphs.empty() && !c.outOfReach) {
      EXPECT_EQ(glyphs.back().index, 10u) << c.name;
    }
    if (c.outOfReach) {
      EXPECT_FALSE(glyphs.empty()) << c.name;
      EXPECT_LT(steps, 10000) << c.name;
    }
  }
  EXPECT_EQ(Lay({0, 0.3, 0, 2, 500}, 11).size(), 0u);
  EXPECT_EQ(Lay({0, 0.3, 360, 1, 144}, 11).size(), 0u);
  EXPECT_EQ(Lay({0, 0, 0, 2, 144}, 11).size(), 0u);
}

ObjectRecord SpiralObject(double startingSize, double curve, double turns, double endAngle) {
  ObjectRecord object = EffectObject(kSpiral, ProbeBox(), "Spiral text ", 0, kSingle);
  WriteReal(object.effect, 603, curve);
  WriteReal(object.effect, 609, endAngle);
  WriteReal(object.effect, 615, turns);
  WriteReal(object.effect, 621, startingSize);
  return object;
}

// The renderer on the same settings, real glyphs, printing so nothing is culled.
TEST(Spiral, TheRendererEndsOnEveryTroublesomeSetting) {
  for (double size = 475; size <= 525; size += 5) {
    const auto run = ProbeEffect(SpiralObject(size, 0.3, 2, 0), false, 'W', true);
    if (size == 500) {
      EXPECT_TRUE(run.glyphs.empty());
    }
  }
  EXPECT_TRUE(ProbeEffect(SpiralObject(144, 0.3, 1, 360), false, 'W', true).glyphs.empty());  // span 0
  EXPECT_TRUE(ProbeEffect(SpiralObject(144, 0, 2, 0), false, 'W', true).glyphs.empty());
  EXPECT_TRUE(ProbeEffect(SpiralObject(144, -0.5, 2, 0), false, 'W', true).glyphs.empty());
  const auto turns = ProbeEffect(SpiralObject(144, 0.3, 255, 0), false, 'W', true);
  EXPECT_GT(turns.glyphs.size(), 1000u);
  EXPECT_EQ(turns.glyphs.size() % 12, 0u);  // whole repetitions of the text
}

TEST(BoxEffects, AnObjectThatIsNoLongerABoxDrawsOnlyItsStroke) {
  struct Case {
    const char* name;
    PathBlock path;
  };
  PathBlock sixSegments = ProbeBox();
  sixSegments.segment(6) = MakeSegment(kLineTo, {5, 5});
  sixSegments.count = 6;
  PathBlock flat = ProbeBox();
  flat.frame.height = 0;
  PathBlock broken = ProbeBox();
  broken.frame.rotation = std::nan("");
  const Case cases[] = {
      {"a plain path", testing::Polyline({{20, 10}, {140, 10}, {140, 110}, {20, 10}}, true)},
      {"six segments", sixSegments},
      {"no height", flat},
      {"a frame that is not a number", broken},
  };
  for (int effect : {kOrbit, kSpiral})
    for (const Case& c : cases) {
      const auto run = ProbeEffect(EffectObject(effect, c.path, "Box", 0, kSingle), true);
      ASSERT_EQ(run.glyphs.size(), 1u) << c.name;  // the object's stroke, once, in page space
      EXPECT_NEAR(run.glyphs[0].origin.x, 0, 1e-9) << c.name;
      EXPECT_TRUE(run.fillCorners.empty()) << c.name;
    }
}

TEST(BoxEffects, ClipToStringSpreadsTheFillOverTheObjectsBoxOnScreen) {
  for (int effect : {kOrbit, kSpiral}) {
    ObjectRecord object = EffectObject(effect, ProbeBox(), "Box text", 0, kSingle);
    WriteByte(object.effect, 4, 0);
    const auto run = ProbeEffect(object, true);
    ASSERT_FALSE(run.fillCorners.empty()) << effect;
    for (const BoxCorners& corners : run.fillCorners) {
      EXPECT_NEAR(std::min(corners[0].x, corners[2].x), 20, 1) << effect;
      EXPECT_NEAR(std::min(corners[0].y, corners[2].y), 10, 1) << effect;
      EXPECT_NEAR(std::max(corners[0].x, corners[2].x), 140, 1) << effect;
      EXPECT_NEAR(std::max(corners[0].y, corners[2].y), 110, 1) << effect;
    }
  }
}

}  // namespace
}  // namespace editor
