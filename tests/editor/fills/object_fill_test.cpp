// The object fill read back from its EPS: the grid of pattern objects against the rows
// and columns the placement rule gives, worked out here; hostile stored values; shape
// patterns from files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "document/shape_file.h"
#include "fills/eps_renderer.h"
#include "fills/fills.h"
#include "fills/pattern_fixtures.h"
#include "framework/pattern_objects.h"
#include "plat/kernel.h"
#include "support/temp_folder.h"

namespace editor {
namespace {

using namespace testing;
using testing_support::EpsBody;
using testing_support::EpsPaint;
using testing_support::PaintsOf;

constexpr int kObject = 7;
constexpr double kU = kDeviceUnitsPerPoint;
constexpr size_t kFillColor = 2, kObjectFillColor = 30, kObjectStrokeColor = 58, kObjectStrokeWidth = 86;
constexpr size_t kObjectWidth = 92, kObjectSpacing = 98, kObjectKind = 104, kOffsetOddRows = 106;
constexpr size_t kObjectRotation = 108, kPatternFile = 138, kImportBox = 394, kPatternFileKind = 418;
constexpr size_t kFillSwitch = 420;
constexpr uint16_t kSquares = 1, kTriangles = 2, kPicture = 3, kShape = 4;

using testing_support::EpsPoint;

// The centres of the objects, in points; the first fill is the background.
std::vector<EpsPoint> ObjectCentres(const EpsBody& body) {
  auto fills = PaintsOf(body, "fl");
  if (!fills.empty()) fills.erase(fills.begin());
  return AnchorCentres(fills);
}

// The grid the rule gives: rows from lly - s upward while y <= ury + S / 2, columns
// likewise from llx - s (half a spacing further left on odd rows when offset).
std::vector<EpsPoint> ExpectedGrid(std::array<double, 4> box, double width, double spacing, bool offset) {
  std::vector<EpsPoint> grid;
  const double s = width / 2;
  int row = 0;
  for (double y = box[1] - s; y <= box[3] + spacing / 2 + 1e-9; y += spacing, ++row)
    for (double x = box[0] - s - (offset && row % 2 ? spacing / 2 : 0); x <= box[2] + spacing / 2 + 1e-9; x += spacing)
      grid.push_back({x, y});
  return grid;
}

std::array<uint8_t, 512> Squares(double width, double spacing, bool offset) {
  auto block = FillDefaults(kObject);
  PutWord(block, kObjectKind, kSquares);
  PutReal(block, kObjectWidth, width);
  PutReal(block, kObjectSpacing, spacing);
  PutWord(block, kOffsetOddRows, offset ? 1 : 0);
  return block;
}

void ExpectCentres(const std::vector<EpsPoint>& got, const std::vector<EpsPoint>& want, const std::string& what) {
  ExpectPointsNear(got, want, 0.05, what);
}

TEST(ObjectFill, TheGridRowsAndColumnsFollowTheRule) {
  struct Case {
    const char* name;
    std::array<double, 4> box;
    double width, spacing;
    bool offset;
  };
  const Case cases[] = {
      {"100 x 100, width 50, spacing 50", {0, 0, 100, 100}, 50, 50, false},
      {"odd rows offset", {0, 0, 100, 100}, 50, 50, true},
      {"a box away from the origin", {30, 40, 130, 90}, 20, 35, false},
      {"spacing below the width", {0, 0, 60, 40}, 30, 12.5, true},
  };
  for (const Case& c : cases) {
    const EpsBody body = RenderFillEps(kObject, Squares(c.width, c.spacing, c.offset), c.box);
    ASSERT_TRUE(body.complete) << c.name;
    ExpectCentres(ObjectCentres(body), ExpectedGrid(c.box, c.width, c.spacing, c.offset), c.name);
  }
}

TEST(ObjectFill, RowsOfTheHundredBoxSitAtTheirFourHeights) {
  const auto centres = ObjectCentres(RenderFillEps(kObject, Squares(50, 50, true), {0, 0, 100, 100}));
  std::set<double> rows, evenStarts, oddStarts;
  for (const EpsPoint& c : centres) rows.insert(c.y);
  EXPECT_EQ(rows, (std::set<double>{-25, 25, 75, 125}));
  ASSERT_EQ(centres.size(), 16u);
  EXPECT_DOUBLE_EQ(centres[0].x, -25);
  EXPECT_DOUBLE_EQ(centres[4].x, -50) << "the second row starts 25 further left";
  EXPECT_DOUBLE_EQ(centres[12].x, -50) << "and the fourth";
}

// Corners turned half round (P1 right of P3) cover the same grid as the upright box.
TEST(ObjectFill, ATurnedBoxIsCoveredLikeTheUprightOne) {
  const auto upright = ObjectCentres(RenderFillEps(kObject, Squares(20, 30, false), {0, 0, 100, 60}));
  const auto turned = ObjectCentres(RenderFillEps(kObject, Squares(20, 30, false), {100, 60, 0, 0}));
  ASSERT_FALSE(upright.empty());
  ExpectCentres(turned, upright, "turned box");
}

TEST(ObjectFill, BackgroundThenEachObjectFilledAndOutlinedInItsColours) {
  auto block = Squares(50, 50, false);
  PutRgb(block, kFillColor, 0, 0, 1);
  PutRgb(block, kObjectFillColor, 1, 0, 0);
  PutRgb(block, kObjectStrokeColor, 0, 1, 0);
  PutReal(block, kObjectStrokeWidth, 2);
  const EpsBody body = RenderFillEps(kObject, block, {0, 0, 100, 100});
  const auto fills = PaintsOf(body, "fl");
  const auto outlines = PaintsOf(body, "st");
  ASSERT_EQ(fills.size(), 17u);
  ASSERT_EQ(outlines.size(), 16u);
  ExpectColor(fills[0], Rgb(0, 0, 1), "background");
  EXPECT_EQ(fills[0].anchorBox(), (std::vector<double>{0, 0, 100 * kU, 100 * kU}));
  ExpectColor(fills[1], Rgb(1, 0, 0), "object fill");
  ExpectColor(outlines[0], Rgb(0, 1, 0), "object outline");
  EXPECT_EQ(outlines[0].width, 20) << "2 points, drawn at scale 25";
  EXPECT_EQ(outlines[0].anchorBox(), (std::vector<double>{-50 * kU, -50 * kU, 0, 0}));
}

TEST(ObjectFill, FillSwitchOffLeavesTheBackgroundUnpainted) {
  auto block = Squares(50, 50, false);
  PutWord(block, kFillSwitch, 0);
  EXPECT_EQ(PaintsOf(RenderFillEps(kObject, block, {0, 0, 100, 100}), "fl").size(), 16u);
}

TEST(ObjectFill, RotatedTrianglesTurnAboutTheirCentres) {
  auto block = Squares(50, 50, false);
  PutWord(block, kObjectKind, kTriangles);
  PutReal(block, kObjectRotation, 90);
  const auto fills = PaintsOf(RenderFillEps(kObject, block, {0, 0, 100, 100}), "fl");
  ASSERT_EQ(fills.size(), 17u);
  // (-1, -1), (0, 1), (1, -1) turned a quarter: (1, -1), (-1, 0), (1, 1), about (-25, -25).
  const auto anchors = fills[1].anchors();
  ASSERT_GE(anchors.size(), 3u);
  EXPECT_NEAR(anchors[0].x / kU, 0, 1e-6);
  EXPECT_NEAR(anchors[0].y / kU, -50, 1e-6);
  EXPECT_NEAR(anchors[1].x / kU, -50, 1e-6);
  EXPECT_NEAR(anchors[1].y / kU, -25, 1e-6);
}

// Stored values no dialog allows finish at once: the width and spacing are held to
// 1 .. 1024, so spacing 0 draws the grid of spacing 1, and the widths stay finite.
TEST(ObjectFill, HostileStoredSizesFinishAtOnce) {
  struct Case {
    const char* name;
    double width, spacing, drawnWidth, drawnSpacing;
  };
  const Case cases[] = {
      {"spacing 0", 4, 0, 4, 1},         {"spacing 1e-30", 4, 1e-30, 4, 1}, {"negative spacing", 4, -50, 4, 1},
      {"spacing not a number", 4, NAN, 4, 1}, {"width 0", 0, 5, 1, 5},    {"width 1e9", 1e9, 5000, 1024, 1024},
  };
  for (const Case& c : cases) {
    const EpsBody body = RenderFillEps(kObject, Squares(c.width, c.spacing, false), {0, 0, 10, 10});
    ASSERT_TRUE(body.complete) << c.name;
    ExpectCentres(ObjectCentres(body), ExpectedGrid({0, 0, 10, 10}, c.drawnWidth, c.drawnSpacing, false), c.name);
    for (const EpsPaint& p : PaintsOf(body, "st")) ASSERT_GT(p.width, 0) << c.name;
  }
}

std::vector<EpsPoint> AnchorsInPoints(const EpsPaint& paint) {
  std::vector<EpsPoint> points = paint.anchors();
  for (EpsPoint& p : points) p = {p.x / kU, p.y / kU};
  return points;
}

// A triangle on a page of 200 x 100.
std::string WriteTriangleShape(const testing_support::TempFolder& folder) {
  const std::string file = folder.file("tri.geo");
  PathBlock tri;
  tri.kind = kPlainPath;
  tri.count = 4;
  tri.segment(1) = MakeSegment(kMoveTo, {0, 0});
  tri.segment(2) = MakeSegment(kLineTo, {200, 100});
  tri.segment(3) = MakeSegment(kLineTo, {0, 100});
  tri.segment(4) = MakeSegment(kClosePath);
  EXPECT_TRUE(SaveShapeFile(file.c_str(), tri, 200, 100));
  return file;
}

// The shape file's page is mapped onto each cell, so the shape keeps its place on it.
TEST(ObjectFill, AShapeFileIsDrawnInEveryCellFromItsPage) {
  testing_support::TempFolder folder;
  const std::string file = WriteTriangleShape(folder);
  auto block = Squares(50, 50, false);
  PutWord(block, kObjectKind, kShape);
  WriteText(block, kPatternFile, file);
  WriteImportBox(block, kImportBox, {0, 100, 200, 0});
  PutWord(block, kPatternFileKind, 3);
  const auto before = block;
  const auto fills = PaintsOf(RenderFillEps(kObject, block, {0, 0, 100, 100}), "fl");
  ASSERT_EQ(fills.size(), 17u);
  // The first cell, centred on (-25, -25), spans (-50, -50)-(0, 0).
  const auto anchors = fills[1].anchors();
  ASSERT_EQ(anchors.size(), 3u);
  const double want[][2] = {{-50, -50}, {0, 0}, {-50, 0}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(anchors[i].x / kU, want[i][0], 1e-6) << i;
    EXPECT_NEAR(anchors[i].y / kU, want[i][1], 1e-6) << i;
  }
  EXPECT_EQ(block, before) << "the block is not written";
}

// A missing file, a file that is no shape file and a stored box of 0 all give the
// closed square of the default shape's page, filling each cell.
TEST(ObjectFill, WithoutAUsableShapeEachCellGetsTheDefaultSquare) {
  testing_support::TempFolder folder;
  const std::string junk = folder.file("junk.geo");
  ASSERT_TRUE(plat::ReplaceFileWith(junk.c_str(), "not a shape", 11));
  struct Case {
    const char* name;
    std::string file;
    ImportBox box;
  };
  const Case cases[] = {
      {"missing file", folder.file("gone.geo"), {0, 100, 200, 0}},
      {"not a shape file", junk, {0, 100, 200, 0}},
      {"no file", "", {0, 100, 200, 0}},
      {"a stored box of 0", WriteTriangleShape(folder), {0, 0, 0, 0}},
      {"a negative stored box", WriteTriangleShape(folder), {0, -100, -200, 0}},
  };
  for (const Case& c : cases) {
    auto block = Squares(50, 50, false);
    PutWord(block, kObjectKind, kShape);
    WriteText(block, kPatternFile, c.file);
    WriteImportBox(block, kImportBox, c.box);
    const auto fills = PaintsOf(RenderFillEps(kObject, block, {0, 0, 100, 100}), "fl");
    ASSERT_EQ(fills.size(), 17u) << c.name;
    EXPECT_EQ(fills[1].anchorBox(), (std::vector<double>{-50 * kU, -50 * kU, 0, 0})) << c.name;
  }
}

// The file's box is mapped onto each cell; a stored box without width or height draws
// no picture.
TEST(ObjectFill, APlexaPatternIsReplayedInEveryCellFromItsBox) {
  testing_support::TempFolder folder;
  const std::string plexa = folder.file("triangle.plx");
  ASSERT_TRUE(WritePlexaTriangle(plexa));
  struct Case {
    const char* name;
    ImportBox box;
    size_t triangles;
  };
  const Case cases[] = {{"the file's box", {0, 100, 100, 0}, 16},
                        {"a box of 0", {0, 0, 0, 0}, 0},
                        {"no width", {0, 100, 0, 0}, 0},
                        {"a negative top", {0, -100, 100, 0}, 0}};
  for (const Case& c : cases) {
    auto block = Squares(50, 50, false);
    PutWord(block, kObjectKind, kPicture);
    WriteText(block, kPatternFile, plexa);
    WriteImportBox(block, kImportBox, c.box);
    PutWord(block, kPatternFileKind, kPlexaPattern);
    const auto fills = PaintsOf(RenderFillEps(kObject, block, {0, 0, 100, 100}), "fl");
    ASSERT_EQ(fills.size(), 1 + c.triangles) << c.name;
    if (c.triangles == 0) continue;
    ExpectColor(fills[1], Rgb(1, 0, 0), c.name);
    // The first cell spans (-50, -50)-(0, 0).
    ExpectPointsNear(AnchorsInPoints(fills[1]), {{-50, -50}, {0, -50}, {-25, 0}}, 1e-6, c.name);
  }
}

// A Plexa file whose body is too large to hold in memory is replayed from the file in
// every cell instead. Blank lines pass the limit in a few megabytes of file.
TEST(ObjectFill, APlexaPatternTooLargeToHoldIsReplayedFromItsFile) {
  testing_support::TempFolder folder;
  const std::string plexa = folder.file("padded.plx");
  ASSERT_TRUE(WritePlexaTriangle(plexa, kPlexaBodyLimit / sizeof(std::string)));
  PlexaBody held;
  ASSERT_FALSE(ReadPlexaBody(plexa.c_str(), held));
  auto block = Squares(50, 50, false);
  PutWord(block, kObjectKind, kPicture);
  WriteText(block, kPatternFile, plexa);
  WriteImportBox(block, kImportBox, {0, 100, 100, 0});
  PutWord(block, kPatternFileKind, kPlexaPattern);
  const auto fills = PaintsOf(RenderFillEps(kObject, block, {0, 0, 100, 100}), "fl");
  ASSERT_EQ(fills.size(), 1u + 16);
  ExpectColor(fills[1], Rgb(1, 0, 0), "the first cell's triangle");
  ExpectPointsNear(AnchorsInPoints(fills[1]), {{-50, -50}, {0, -50}, {-25, 0}}, 1e-6, "the first cell");
}

// However large the box, one rendering draws at most kMaxFillCells objects, spread over
// all of it; a box that is not finite gets none. The EPS text holds points up to 1600.
TEST(ObjectFill, ALargeBoxGetsABoundedNumberOfCellsSpreadOverIt) {
  constexpr double kInfinite = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::array<double, 4> box;
    bool drawn;
    bool reachShown;  // the far corner within the EPS text's range
  };
  const Case cases[] = {
      {"1600 points square at spacing 1", {0, 0, 1600, 1600}, true, true},
      {"a strip 1e9 points long", {0, 0, 1e9, 1}, true, false},
      {"1e30 points square", {0, 0, 1e30, 1e30}, true, false},
      {"an infinite box", {0, 0, kInfinite, 100}, false, false},
      {"a box of NaN", {NAN, 0, 100, 100}, false, false},
  };
  for (const Case& c : cases) {
    const auto centres = ObjectCentres(RenderFillEps(kObject, Squares(1, 1, false), c.box));
    if (!c.drawn) {
      EXPECT_TRUE(centres.empty()) << c.name;
      continue;
    }
    EXPECT_LE(centres.size(), kMaxFillCells) << c.name;
    EXPECT_GT(centres.size(), kMaxFillCells / 8) << c.name;
    if (!c.reachShown) continue;
    double farX = 0, farY = 0;
    for (const EpsPoint& p : centres) farX = std::max(farX, p.x), farY = std::max(farY, p.y);
    EXPECT_GT(farX, c.box[2] - 10) << c.name;
    EXPECT_GT(farY, c.box[3] - 10) << c.name;
  }
}

// A FIFO named as the pattern is never opened: a reader would wait for a writer on
// every repaint. The shape falls back to the square, the picture to none.
TEST(ObjectFill, APatternFileThatIsNotARegularFileIsPassedOver) {
  testing_support::TempFolder folder;
  const std::string fifo = folder.file("pattern.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const uint16_t kind : {kShape, kPicture}) {
    auto block = Squares(50, 50, false);
    PutWord(block, kObjectKind, kind);
    WriteText(block, kPatternFile, fifo);
    WriteImportBox(block, kImportBox, {0, 100, 100, 0});
    PutWord(block, kPatternFileKind, kind == kShape ? 3 : 2);
    const auto fills = PaintsOf(RenderFillEps(kObject, block, {0, 0, 100, 100}), "fl");
    EXPECT_EQ(fills.size(), kind == kShape ? 17u : 1u) << kind;
  }
}

}  // namespace
}  // namespace editor
