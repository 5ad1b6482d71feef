// Text on a path: characters placed along the walk the way headlines are, and round a
// circle with VX_CIRCLETEXT. A character's baseline is read back as the current point
// before and after VX_CHARPATH, in the caller's user space.
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "text_fixture.h"

namespace text_test {
namespace {

constexpr double kExact = 1e-9;
constexpr double kPi = 3.14159265358979323846;

struct Baseline {
  vx::Point start, end;
  vx::Point mid() const { return {(start.x + end.x) / 2, (start.y + end.y) / 2}; }
  double length() const { return std::hypot(end.x - start.x, end.y - start.y); }
  double direction() const { return std::atan2(end.y - start.y, end.x - start.x) * 180 / kPi; }
};

// The current point in device space (the tests' callers keep the identity CTM, so
// device space is the caller's user space).
vx::Point DevicePoint(int16_t ctx) {
  vx::Point user, device;
  VX_CURRENTPOINT(ctx, &user.x, &user.y);
  VX_TRANSFORM(ctx, user.x, user.y, &device.x, &device.y, nullptr);
  return device;
}

Baseline CharPath(int16_t ctx, char ch) {
  Baseline b;
  b.start = DevicePoint(ctx);
  VX_CHARPATH(ctx, &ch, 1, 0);
  b.end = DevicePoint(ctx);
  return b;
}

double HalfWidth(int16_t ctx, char ch) {
  double width = 0;
  VX_FASTSTRINGWIDTH(ctx, &ch, 1, &width);
  return width / 2;
}

// The headline effect's client: each character centred on its walk point, the next
// centre a half width of each further on.
struct Headline {
  explicit Headline(std::string t) : text(std::move(t)) {}

  std::string text;
  size_t index = 0;
  double offset = 0;
  std::vector<Baseline> baselines;

  static void Place(int16_t ctx, double* distance, int16_t* goOn, double, double, double, intptr_t data) {
    auto& self = *reinterpret_cast<Headline*>(data);
    VX_NEWPATH(ctx);
    VX_MOVETO(ctx, -self.offset, 0);
    self.baselines.push_back(CharPath(ctx, self.text[self.index]));
    if (++self.index < self.text.size()) {
      const double half = HalfWidth(ctx, self.text[self.index]);
      *distance += self.offset + half;
      self.offset = half;
    } else {
      *goOn = 0;
    }
  }

  void walk(int16_t ctx) {
    offset = HalfWidth(ctx, text[0]);
    VX_TANGENTATPTINPATH(ctx, offset, 1, Place, reinterpret_cast<intptr_t>(this));
  }
};

// A shape as a fine polyline of its true geometry, with the walk distance of a point.
struct Shape {
  std::vector<vx::Point> points;

  struct Nearest {
    double distance, along;
  };
  Nearest nearest(vx::Point q) const {
    Nearest best{INFINITY, 0};
    double walked = 0;
    for (size_t i = 1; i < points.size(); ++i) {
      const vx::Point a = points[i - 1], b = points[i];
      const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
      double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / (length * length);
      t = t < 0 ? 0 : t > 1 ? 1 : t;
      const double d = std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
      if (d < best.distance) best = {d, walked + t * length};
      walked += length;
    }
    return best;
  }
};

struct PathCase {
  const char* name;
  void (*build)(int16_t ctx);
  Shape shape;
  double tolerance;  // of a midpoint's distance from the true shape
};

void Line(int16_t ctx) {
  VX_MOVETO(ctx, 20, 30);
  VX_LINETO(ctx, 420, 180);
}

void Arc(int16_t ctx) {
  VX_SETFLAT(ctx, 1);
  VX_ARC(ctx, 200, 0, 150, 160, 20);
}

void Arcn(int16_t ctx) {
  VX_SETFLAT(ctx, 1);
  VX_ARCN(ctx, 200, 0, 150, 160, 20);
}

void Rectangle(int16_t ctx) {
  VX_MOVETO(ctx, 50, 50);
  VX_LINETO(ctx, 350, 50);
  VX_LINETO(ctx, 350, 150);
  VX_LINETO(ctx, 50, 150);
  VX_CLOSEPATH(ctx);
}

Shape ArcShape(double from, double to) {
  Shape s;
  for (int i = 0; i <= 14000; ++i) {
    const double a = (from + (to - from) * i / 14000) * kPi / 180;
    s.points.push_back({200 + 150 * std::cos(a), 150 * std::sin(a)});
  }
  return s;
}

class TextOnPath : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    select("DejaVu Sans Bold");
  }

  // Selects the font at the size that makes text as long as the current path.
  double fitToPath(const std::string& text) {
    double length = 0, size = 0;
    VX_PATHDISTANCE(ctx_, &length);
    const std::string font = "DejaVu Sans Bold";
    VX_SCALEFONTTOFIT(ctx_, text.data(), static_cast<int16_t>(text.size()), font.data(),
                      static_cast<int16_t>(font.size()), length, &size);
    return length;
  }
};

// Midpoints lie on the flattened path. On an arc, that strays from the true circle by
// the error of the arc's Bézier pieces of up to 90 degrees (0.027 % of the radius,
// 0.04 here) and of their chords at flatness 1 (below 0.01); its length differs from
// the circle's by as much, less than 3/10,000.
TEST_F(TextOnPath, HeadlineCharactersSitOnTheirPathInOrder) {
  const PathCase cases[] = {
      {"line", Line, {{{20, 30}, {420, 180}}}, kExact},
      {"arc", Arcn, ArcShape(160, 20), 0.05},
      {"counterclockwise arc", Arc, ArcShape(160, 380), 0.05},
      {"closed rectangle", Rectangle, {{{50, 50}, {350, 50}, {350, 150}, {50, 150}, {50, 50}}}, kExact},
  };
  const std::string text = "On the path, in order";
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    VX_NEWPATH(ctx_);
    c.build(ctx_);
    const double length = fitToPath(text);
    Headline h{text};
    h.walk(ctx_);
    ASSERT_EQ(h.baselines.size(), text.size()) << "every character placed";
    double last = -1;
    for (size_t k = 0; k < text.size(); ++k) {
      const Baseline& b = h.baselines[k];
      const Shape::Nearest n = c.shape.nearest(b.mid());
      EXPECT_LE(n.distance, c.tolerance) << "character " << k;
      EXPECT_GT(n.along, last) << "character " << k << " comes after the one before";
      EXPECT_NEAR(b.length(), 2 * HalfWidth(ctx_, text[k]), 1e-6) << "character " << k;
      last = n.along;
    }
    EXPECT_NEAR(last, length - HalfWidth(ctx_, text.back()), length * 3e-4) << "the text spans the path";
  }
}

TEST_F(TextOnPath, BaselinesFollowTheSidesOfARectangle) {
  Rectangle(ctx_);
  fitToPath("Round the box we go, side by side");
  Headline h{"Round the box we go, side by side"};
  h.walk(ctx_);
  ASSERT_FALSE(h.baselines.empty());
  for (const Baseline& b : h.baselines) {
    const vx::Point m = b.mid();
    auto at = [](double v, double side) { return std::fabs(v - side) < 1e-9; };
    const double expected = at(m.y, 50) ? 0 : at(m.x, 350) ? 90 : at(m.y, 150) ? 180 : -90;
    EXPECT_NEAR(b.direction(), expected, 1e-6) << m.x << " " << m.y;
  }
}

// What a circle text client saw.
struct CircleCall {
  int16_t ch, position;
  double width;
  vx::Point centre, xAxis, yAxis;  // device images of (0, 0), (1, 0), (0, 1)
  Baseline baseline;
  uint8_t level;
  std::vector<uint8_t> path;
};

struct CircleRecorder {
  std::vector<CircleCall> calls;

  static void Char(int16_t ctx, int16_t ch, int16_t position, double width, intptr_t data) {
    auto& self = *reinterpret_cast<CircleRecorder*>(data);
    CircleCall call{ch, position, width, {}, {}, {}, {}, 0, {}};
    VX_TRANSFORM(ctx, 0, 0, &call.centre.x, &call.centre.y, nullptr);
    VX_TRANSFORM(ctx, 1, 0, &call.xAxis.x, &call.xAxis.y, nullptr);
    VX_TRANSFORM(ctx, 0, 1, &call.yAxis.x, &call.yAxis.y, nullptr);
    auto& c = *static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx));
    call.level = c.Level;
    vx::Path(c).forEach([&](const vx::PathElement& e) { call.path.push_back(e.kind); });
    call.baseline = CharPath(ctx, static_cast<char>(ch));
    self.calls.push_back(call);
  }

  void place(int16_t ctx, double radius, double angle, double size, const std::string& text, int16_t below) {
    VX_CIRCLETEXT(ctx, radius, angle, size, text.data(), static_cast<int16_t>(text.size()), below, Char,
                  reinterpret_cast<intptr_t>(this));
  }
};

double AngleOf(vx::Point p) { return std::atan2(p.y, p.x) * 180 / kPi; }

double Normalized(double a) {
  while (a <= -180) a += 360;
  while (a > 180) a -= 360;
  return a;
}

using CircleText = TextOnPath;

TEST_F(CircleText, OneCharacterIsCentredOnTheAngle) {
  VX_SCALEFONT(ctx_, 24);
  for (const int16_t below : {int16_t{0}, int16_t{1}})
    for (const double angle : {0.0, 37.5, 90.0, 200.0, -60.0}) {
      CircleRecorder r;
      r.place(ctx_, 100, angle, 24, "W", below);
      ASSERT_EQ(r.calls.size(), 1u);
      const CircleCall& c = r.calls[0];
      EXPECT_NEAR(std::hypot(c.centre.x, c.centre.y), 100, kExact) << "on the circle of the given radius";
      EXPECT_NEAR(Normalized(AngleOf(c.centre) - angle), 0, kExact) << below << " " << angle;
      EXPECT_NEAR(c.baseline.mid().x, c.centre.x, kExact) << "the character is centred on its point";
      EXPECT_NEAR(c.baseline.mid().y, c.centre.y, kExact);
      // Outside: x clockwise along the circle, y outwards; inside: x counterclockwise, y inwards.
      const double turn = below ? 90 : -90;
      EXPECT_NEAR(Normalized(AngleOf({c.xAxis.x - c.centre.x, c.xAxis.y - c.centre.y}) - angle - turn), 0, 1e-6);
      const double up = below ? 180 : 0;
      EXPECT_NEAR(Normalized(AngleOf({c.yAxis.x - c.centre.x, c.yAxis.y - c.centre.y}) - angle - up), 0, 1e-6);
    }
}

// Centres of neighbours lie the two half-widths apart on the spacing circle: radius +
// size/4 outside, radius − size/3 inside; the string is centred on the angle.
TEST_F(CircleText, CharactersFollowEachOtherAtTheirWidthsOnTheSpacingCircle) {
  const double size = 30, radius = 120;
  VX_SCALEFONT(ctx_, size);
  const std::string text = "Circling";
  for (const int16_t below : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(below);
    const double spacing = below ? radius - size / 3 : radius + size / 4, turn = below ? 1 : -1;
    double total = 0;
    VX_FASTSTRINGWIDTH(ctx_, text.data(), static_cast<int16_t>(text.size()), &total);
    auto degrees = [&](double width) { return width / (2 * kPi * spacing) * 360; };
    CircleRecorder r;
    r.place(ctx_, radius, 90, size, text, below);
    ASSERT_EQ(r.calls.size(), text.size());
    double at = 90 - turn * degrees(total) / 2;
    for (size_t k = 0; k < text.size(); ++k) {
      const CircleCall& c = r.calls[k];
      EXPECT_EQ(c.ch, text[k]);
      EXPECT_EQ(c.position, static_cast<int16_t>(k + 1));
      EXPECT_DOUBLE_EQ(c.width, 2 * HalfWidth(ctx_, text[k]));
      at += turn * degrees(c.width) / 2;
      EXPECT_NEAR(Normalized(AngleOf(c.centre) - at), 0, 1e-9) << "character " << k;
      EXPECT_NEAR(std::hypot(c.baseline.mid().x, c.baseline.mid().y), radius, 1e-9) << "character " << k;
      at += turn * degrees(c.width) / 2;
    }
  }
}

TEST_F(CircleText, TheClientDrawsTwoLevelsUpFromAPathOfOnlyTheCurrentPoint) {
  VX_SCALEFONT(ctx_, 20);
  VX_ROTATE(ctx_, 10, nullptr);
  VX_MOVETO(ctx_, 1, 2);
  VX_LINETO(ctx_, 30, 40);
  const std::vector<uint8_t> kinds = pathKinds();
  const vx::GState before = gstate();
  const vx::PathMark mark = path().mark();
  CircleRecorder r;
  r.place(ctx_, 80, 45, 20, "ab", 0);
  ASSERT_EQ(r.calls.size(), 2u);
  for (const CircleCall& c : r.calls) {
    EXPECT_EQ(c.level, 3);
    EXPECT_EQ(c.path, (std::vector<uint8_t>{vx::kMoveTo}));
  }
  EXPECT_EQ(context().Level, 1);
  EXPECT_EQ(pathKinds(), kinds);
  EXPECT_EQ(path().mark(), mark);
  EXPECT_EQ(std::memcmp(&gstate().CTM, &before.CTM, sizeof before.CTM), 0);
}

TEST_F(CircleText, CharactersArePassedAsUnsignedBytes) {
  VX_SCALEFONT(ctx_, 20);
  CircleRecorder r;
  r.place(ctx_, 80, 0, 20, "\xE9", 0);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].ch, 0xE9);
}

TEST_F(CircleText, NothingIsPlacedForAnEmptyTextOrACircleWithoutRadius) {
  VX_SCALEFONT(ctx_, 24);
  struct Case {
    const char* name;
    double radius, size;
    int16_t length, below;
  };
  const Case cases[] = {
      {"empty text", 100, 24, 0, 0},
      {"negative length", 100, 24, -3, 0},
      {"radius 0", 0, 24, 3, 0},
      {"radius 0 inside", 0, 24, 3, 1},
      {"spacing radius 0 inside", 8, 24, 3, 1},
      {"spacing radius 0 outside", -6, 24, 3, 0},
  };
  for (const Case& c : cases) {
    int calls = 0;
    VX_CIRCLETEXT(
        ctx_, c.radius, 0, c.size, "abc", c.length, c.below,
        [](int16_t, int16_t, int16_t, double, intptr_t data) { ++*reinterpret_cast<int*>(data); },
        reinterpret_cast<intptr_t>(&calls));
    EXPECT_EQ(calls, 0) << c.name;
    EXPECT_EQ(context().Level, 1) << c.name;
  }
}

}  // namespace
}  // namespace text_test
