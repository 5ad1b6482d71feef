// The object stroke read back from its EPS: where the objects stand along the path,
// the passes, hostile stored values and shape patterns.
#include <gtest/gtest.h>

#include <cmath>

#include "document/shape_file.h"
#include "fills/eps_renderer.h"
#include "framework/pattern_objects.h"
#include "strokes/strokes.h"
#include "support/temp_folder.h"

namespace editor {
namespace {

using namespace testing;
using testing_support::EpsBody;
using testing_support::EpsPaint;
using testing_support::EpsPoint;
using testing_support::PaintsOf;

constexpr int kObject = 5;
constexpr double kU = kDeviceUnitsPerPoint;
constexpr size_t kStrokeColor = 8, kObjectLineColor = 42, kObjectLength = 78, kObjectSpacing = 84;
constexpr size_t kObjectOffset = 120, kObjectKind = 126, kObjectFillColor = 138, kStayTangent = 178;
constexpr size_t kPatternFile = 180, kImportBox = 436, kPatternFileKind = 460;
constexpr uint16_t kLines = 0, kSquares = 1, kCircles = 2, kCurlyQs = 3, kShape = 6;

std::array<uint8_t, 512> Objects(uint16_t kind, double length, double spacing) {
  auto block = StrokeDefaults(kObject);
  PutWord(block, kObjectKind, kind);
  PutReal(block, kObjectLength, length);
  PutReal(block, kObjectSpacing, spacing);
  return block;
}

// The centres of the filled objects, in points.
std::vector<EpsPoint> FillCentres(const EpsBody& body) { return AnchorCentres(PaintsOf(body, "fl")); }

// An open path of length L gets round(L / spacing) + 1 objects, evenly spread, the last
// one just short of the end; a closed one does not repeat its first object.
TEST(ObjectStroke, ObjectsDivideThePathEvenly) {
  struct Case {
    const char* name;
    std::vector<EpsPoint> path;
    bool closed;
    double spacing;
    std::vector<EpsPoint> centres;
  };
  const Case cases[] = {
      {"open line of 100, spacing 30", {{0, 0}, {100, 0}}, false, 30,
       {{0, 0}, {100.0 / 3, 0}, {200.0 / 3, 0}, {99.99, 0}}},
      {"closed square of 400, spacing 100", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, 100,
       {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
      {"open line of 100, spacing 100", {{0, 0}, {100, 0}}, false, 100, {{0, 0}, {99.99, 0}}},
      {"open line of 100, spacing 140: round(0.71) = 1", {{0, 0}, {0, 100}}, false, 140, {{0, 0}, {0, 99.99}}},
  };
  for (const Case& c : cases) {
    const EpsBody body = RenderStrokeEpsAlong(kObject, Objects(kSquares, 4, c.spacing), c.path, c.closed);
    ASSERT_TRUE(body.complete) << c.name;
    ExpectPointsNear(FillCentres(body), c.centres, 0.01, c.name);
  }
}

TEST(ObjectStroke, APathTooShortForOneSpacingDrawsNothingNotEvenItsLine) {
  for (double length : {0.0, 4.9}) {
    const EpsBody body =
        RenderStrokeEpsAlong(kObject, Objects(kSquares, 4, 10), {{0, 0}, {length, 0}}, false);
    ASSERT_TRUE(body.complete);
    EXPECT_TRUE(body.paints.empty()) << "length " << length;
  }
}

// The line along the path first, then every fill, then every outline over them.
TEST(ObjectStroke, FilledKindsPaintTheLineThenAllFillsThenAllOutlines) {
  auto block = Objects(kCircles, 4, 25);
  PutRgb(block, kStrokeColor, 0, 0, 1);
  PutRgb(block, kObjectFillColor, 1, 0, 0);
  PutRgb(block, kObjectLineColor, 0, 1, 0);
  const EpsBody body = RenderStrokeEpsAlong(kObject, block, {{0, 0}, {100, 0}}, false);
  ASSERT_EQ(body.paints.size(), 1u + 5 + 5);
  EXPECT_EQ(body.paints[0].op, "st");
  ExpectColor(body.paints[0], Rgb(0, 0, 1), "the path's line");
  for (size_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(body.paints[i].op, "fl") << i;
    ExpectColor(body.paints[i], Rgb(1, 0, 0), "object fill");
    EXPECT_EQ(body.paints[i + 5].op, "st") << i;
    ExpectColor(body.paints[i + 5], Rgb(0, 1, 0), "object outline");
    EXPECT_EQ(body.paints[i + 5].width, 10) << "1 point at any object length";
  }
}

// Ticks across the path and Curly Q's are stroked in one pass and never filled.
TEST(ObjectStroke, LinesAndCurlyQsAreStrokedOnceAndNeverFilled) {
  for (uint16_t kind : {kLines, kCurlyQs}) {
    const EpsBody body = RenderStrokeEpsAlong(kObject, Objects(kind, 10, 50), {{0, 0}, {100, 0}}, false);
    EXPECT_TRUE(PaintsOf(body, "fl").empty()) << kind;
    const auto strokes = PaintsOf(body, "st");
    ASSERT_EQ(strokes.size(), 1u + 3) << kind;
    const auto tick = strokes[2].anchorBox();  // at distance 50, one length across the path
    EXPECT_NEAR(tick[0] / kU, 50, 1e-6) << kind;
    EXPECT_NEAR(tick[1] / kU, 0, 1e-6) << kind;
    EXPECT_NEAR(tick[3] / kU, 10, 1e-6) << kind;
    EXPECT_EQ(strokes[2].count(kind == kLines ? "ln" : "ct"), 1) << kind;
  }
}

// Along a vertical line the squares turn with it, or stay upright; the offset moves
// them across the path (to its left, which for a path going up is -x).
TEST(ObjectStroke, TangentAndOffsetPlaceTheObjectsAcrossThePath) {
  auto block = Objects(kSquares, 10, 50);
  PutReal(block, kObjectOffset, 20);
  for (const uint16_t tangent : {uint16_t{1}, uint16_t{0}}) {
    PutWord(block, kStayTangent, tangent);
    const EpsBody body = RenderStrokeEpsAlong(kObject, block, {{0, 0}, {0, 100}}, false);
    const auto centres = FillCentres(body);
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_NEAR(centres[1].x, tangent ? -20 : 0, 1e-6) << tangent;
    EXPECT_NEAR(centres[1].y, tangent ? 50 : 70, 1e-6) << tangent;
  }
}

// Squares along a circle keep their edges horizontal when they stay upright: every
// square's corners take two x and two y values only.
TEST(ObjectStroke, UprightSquaresAlongACircleKeepTheirEdgesLevel) {
  auto block = Objects(kSquares, 6, 15);
  PutWord(block, kStayTangent, 0);
  std::vector<EpsPoint> circle;
  for (int i = 0; i < 36; ++i)
    circle.push_back({50 + 40 * std::cos(i * M_PI / 18), 50 + 40 * std::sin(i * M_PI / 18)});
  const auto fills = PaintsOf(RenderStrokeEpsAlong(kObject, block, circle, true), "fl");
  ASSERT_GT(fills.size(), 10u);
  for (const EpsPaint& square : fills) {
    const auto box = square.anchorBox();
    EXPECT_NEAR((box[2] - box[0]) / kU, 6, 1e-6);
    EXPECT_NEAR((box[3] - box[1]) / kU, 6, 1e-6);
  }
}

// Spacing and length are held to 1 .. 255 when a stored block is used.
TEST(ObjectStroke, HostileStoredSizesFinishAtOnce) {
  struct Case {
    const char* name;
    double length, spacing;
    size_t objects;
  };
  const Case cases[] = {
      {"spacing 0", 4, 0, 101},       {"spacing 1e-30", 4, 1e-30, 101}, {"spacing not a number", 4, NAN, 101},
      {"length 0", 0, 50, 3},         {"spacing 1e30", 4, 1e30, 0},
  };
  for (const Case& c : cases) {
    const EpsBody body = RenderStrokeEpsAlong(kObject, Objects(kSquares, c.length, c.spacing), {{0, 0}, {100, 0}}, false);
    ASSERT_TRUE(body.complete) << c.name;
    EXPECT_EQ(PaintsOf(body, "fl").size(), c.objects) << c.name;
    for (const EpsPaint& p : PaintsOf(body, "st")) EXPECT_GT(p.width, 0) << c.name;
  }
}

// However long the path, one rendering strings at most kMaxStrokeObjects objects along
// it, spread evenly over the whole path, and the end object.
TEST(ObjectStroke, ALongPathGetsABoundedNumberOfObjectsSpreadOverIt) {
  // 40 rows of 1500 points, 10 apart: 60390 points, twice what the objects may cover at
  // spacing 1.
  std::vector<EpsPoint> rows;
  for (int row = 0; row < 40; ++row) {
    const double y = 10.0 * row;
    rows.push_back({row % 2 == 0 ? 0.0 : 1500.0, y});
    rows.push_back({row % 2 == 0 ? 1500.0 : 0.0, y});
  }
  const double length = 40 * 1500 + 39 * 10;
  const auto strokes = PaintsOf(RenderStrokeEpsAlong(kObject, Objects(kLines, 4, 1), rows, false), "st");
  ASSERT_EQ(strokes.size(), size_t{1 + kMaxStrokeObjects + 1}) << "the path's line, the ticks and the end one";
  EXPECT_NEAR(strokes[2].anchorBox()[0] / kU, length / kMaxStrokeObjects, 0.01) << "the second tick";
  EXPECT_NEAR(strokes.back().anchorBox()[0] / kU, 0, 0.01) << "the end tick, on the last row's end";
  EXPECT_NEAR(strokes.back().anchorBox()[3] / kU, 390, 0.01);
}

// A stored path of 1e30 points finishes with its objects bounded; the end object's
// distance rounds onto the path's very end there, which the walk does not serve.
TEST(ObjectStroke, AnImmensePathFinishesWithBoundedObjects) {
  const EpsBody body = RenderStrokeEpsAlong(kObject, Objects(kLines, 4, 10), {{0, 0}, {1e30, 0}}, false);
  ASSERT_TRUE(body.complete);
  EXPECT_EQ(PaintsOf(body, "st").size(), size_t{1 + kMaxStrokeObjects});
}

TEST(ObjectStroke, RenderingLeavesTheBlockAsItWas) {
  auto block = Objects(kSquares, 4, 30);
  const auto before = block;
  RenderStrokeEpsAlong(kObject, block, {{0, 0}, {100, 0}}, false);
  EXPECT_EQ(block, before);
}

TEST(ObjectStroke, AShapeFileIsMappedOntoEachObject) {
  testing_support::TempFolder folder;
  const std::string file = folder.file("bar.geo");
  PathBlock bar;
  bar.kind = kPlainPath;
  bar.count = 3;
  bar.segment(1) = MakeSegment(kMoveTo, {0, 0});
  bar.segment(2) = MakeSegment(kLineTo, {400, 100});
  bar.segment(3) = MakeSegment(kLineTo, {0, 100});
  ASSERT_TRUE(SaveShapeFile(file.c_str(), bar, 400, 100));
  auto block = Objects(kShape, 10, 50);
  WriteText(block, kPatternFile, file);
  WriteImportBox(block, kImportBox, {0, 100, 400, 0});
  PutWord(block, kPatternFileKind, 3);
  const auto fills = PaintsOf(RenderStrokeEpsAlong(kObject, block, {{0, 0}, {100, 0}}, false), "fl");
  ASSERT_EQ(fills.size(), 3u);
  // The page's corners (0, 0) and (400, 100) onto the object's (-5, -5) and (5, 5).
  const auto box = fills[1].anchorBox();
  EXPECT_EQ(box, (std::vector<double>{45 * kU, -5 * kU, 55 * kU, 5 * kU}));
}

}  // namespace
}  // namespace editor
