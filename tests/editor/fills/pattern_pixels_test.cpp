// The object fill and the object stroke on the device against their golden pictures
// (tests/fixtures/editor/patterns), the same pages as EPS judged by Ghostscript, a
// bitmap pattern's pixels, and how often a rendering opens its pattern file.
#include <gtest/gtest.h>

#include "document/shape_file.h"
#include "fills/pattern_fixtures.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "framework/pattern_objects.h"
#include "plat/gdi.h"
#include "render/handlers.h"
#include "support/ghostscript.h"
#include "support/pictures.h"
#include "support/temp_folder.h"
#include "picture_checks.h"
#include "test_objects.h"

namespace editor {
namespace {

using testing::NamedPage;

constexpr ColorSettings kRgbUnit{kModelRgb, kRangeUnit};
// Codes into the fill and stroke handler tables; the record's type and the defaults call must use
// the same one.
constexpr int kFillCode = 7, kStrokeCode = 5;
// Object fill fields.
constexpr size_t kFillWidth = 92, kFillSpacing = 98, kFillKind = 104, kOffsetOddRows = 106, kFillRotation = 108;
// Byte offsets into the fill block. They repeat the numbers of kFill in pattern_menus_test.cpp, so
// a change of layout has to reach both.
constexpr size_t kFillFile = 138, kFillBox = 394, kFillFileKind = 418;
// Object stroke fields.
constexpr size_t kStrokeLength = 78, kStrokeSpacing = 84, kStrokeKind = 126, kStayTangent = 178;
// The stroke's block has its own layout, with the same three picture fields at other offsets, so
// UsePicture takes them as arguments.
constexpr size_t kStrokeFile = 180, kStrokeBox = 436, kStrokeFileKind = 460;

// The defaults are set first and the kind and sizes written over them; the other way round the
// defaults could undo the values under test.
ObjectRecord Filled(const PathBlock& path, uint16_t kind, double width, double spacing) {
  ObjectRecord object = testing::Stroked(path, 0);
  object.fillType = kFillCode;
  SetFillDefaults(kFillCode, object.fill, kRgbUnit);
  WriteWord(object.fill, kFillKind, kind);
  WriteReal(object.fill, kFillWidth, width);
  WriteReal(object.fill, kFillSpacing, spacing);
  return object;
}

// The stroke's counterpart of Filled: length is the figure's size along the path and spacing its
// own field, both written after the defaults.
ObjectRecord Strung(const PathBlock& path, uint16_t kind, double length, double spacing) {
  ObjectRecord object = testing::Stroked(path, 0);
  object.strokeType = kStrokeCode;
  SetStrokeDefaults(kStrokeCode, object.stroke, kRgbUnit);
  WriteWord(object.stroke, kStrokeKind, kind);
  WriteReal(object.stroke, kStrokeLength, length);
  WriteReal(object.stroke, kStrokeSpacing, spacing);
  return object;
}

// Sets the name, box and file kind together, as the menu's file choice would. The kind here is the
// file kind; the figure kind in the object must already fit it, as 3 for a bitmap fill or 5 for a
// bitmap stroke.
template <size_t N>
void UsePicture(std::array<uint8_t, N>& block, size_t file, size_t box, size_t fileKind, const std::string& path,
                uint16_t kind, ImportBox importBox) {
  WriteText(block, file, path);
  WriteImportBox(block, box, importBox);
  WriteWord(block, fileKind, kind);
}

// Built on the first call and shared from then on, so the returned reference stays valid across
// tests.
const PathBlock& Disc() {
  static const PathBlock disc = testing::Circle({80, 60}, 45);
  return disc;
}

// The order of the pages matters: the pixel test picks the bitmap fill by its index, 4. A page
// added before it moves that index.
std::vector<NamedPage> PatternPages(const std::string& bitmap, const std::string& plexa) {
  ObjectRecord offsetTriangles = Filled(Disc(), 2, 20, 18);
  WriteWord(offsetTriangles.fill, kOffsetOddRows, 1);
  WriteReal(offsetTriangles.fill, kFillRotation, 30);
  ObjectRecord bitmapFill = Filled(testing::Square({20, 20}, 120, 80, 0), 3, 40, 40);
  // The box of a 2 by 2 bitmap is its last row and column, so top and right are 1, not 2.
  UsePicture(bitmapFill.fill, kFillFile, kFillBox, kFillFileKind, bitmap, kBitmapPattern, {0, 1, 1, 0});
  ObjectRecord upright = Strung(Disc(), 1, 9, 14);
  WriteWord(upright.stroke, kStayTangent, 0);
  ObjectRecord bitmapStroke = Strung(testing::Polyline({{15, 30}, {145, 90}}, false), 5, 16, 20);
  UsePicture(bitmapStroke.stroke, kStrokeFile, kStrokeBox, kStrokeFileKind, bitmap, kBitmapPattern, {0, 1, 1, 0});
  ObjectRecord plexaFill = Filled(Disc(), 3, 30, 24);
  // The Plexa box is the one in the file's own header, 0 0 100 100.
  UsePicture(plexaFill.fill, kFillFile, kFillBox, kFillFileKind, plexa, kPlexaPattern, {0, 100, 100, 0});
  ObjectRecord plexaStroke = Strung(testing::Polyline({{15, 100}, {145, 20}}, false), 5, 18, 22);
  UsePicture(plexaStroke.stroke, kStrokeFile, kStrokeBox, kStrokeFileKind, plexa, kPlexaPattern, {0, 100, 100, 0});
  return {
      {"object-fill-circles", {Filled(Disc(), 0, 24, 24)}},
      {"object-fill-plexa", {plexaFill}},
      {"object-stroke-plexa", {plexaStroke}},
      {"object-fill-triangles-offset", {offsetTriangles}},
      {"object-fill-bitmap", {bitmapFill}},
      {"object-stroke-circles", {Strung(Disc(), 2, 10, 16)}},
      {"object-stroke-upright-squares", {upright}},
      {"object-stroke-curly-qs", {Strung(testing::Polyline({{15, 20}, {80, 100}, {145, 20}}, false), 3, 12, 12)}},
      {"object-stroke-bitmap", {bitmapStroke}},
  };
}

class PatternPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so no test draws from a missing
    // file.
    ASSERT_TRUE(testing::WriteQuadrantBitmap(bitmap_));
    ASSERT_TRUE(testing::WritePlexaTriangle(plexa_));
  }
  std::vector<NamedPage> pages() const { return PatternPages(bitmap_, plexa_); }
  // Must stay declared before the two paths: members are initialised in this order, and both paths
  // are made from the folder.
  testing_support::TempFolder folder_;
  std::string bitmap_ = folder_.file("quadrants.bmp");
  std::string plexa_ = folder_.file("triangle.plx");
};

TEST_F(PatternPixels, EveryPageMatchesItsGoldenPicture) {
  testing::ExpectGoldenPictures(pages(), "patterns");
}

TEST_F(PatternPixels, GhostscriptRendersEveryPageLikeTheDevice) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  // The outlined triangles' sharp tips: the device's round pen against Ghostscript's
  // mitres leaves a few pixels apart (8 of 76,800 at 144 dpi).
  testing::ExpectGhostscriptAgrees(pages(), 144, "glyphora-pattern-eps", 150);
}

// The cell centred on (40, 40) spans (20, 20)-(60, 60), inside the box: the bitmap's
// top row (red, green) on its upper half.
TEST_F(PatternPixels, ABitmapPatternFillsEachCellTopRowUppermost) {
  // Page 4 is "object-fill-bitmap". At 72 dots per inch one pixel is one page unit, so the
  // coordinates below are page coordinates.
  const auto surface = testing::RenderObjects({pages()[4].objects}, 72);
  ASSERT_TRUE(surface);
  const auto picture = testing_support::FromSurface(*surface);
  // The picture counts rows from the top and the page from the bottom: y = 50 reads row
  // kPageHeight - 51.
  const auto at = [&](int x, int y) { return picture.at(x, testing::kPageHeight - 1 - y); };
  EXPECT_EQ(at(30, 50), plat::RGB(255, 0, 0));
  EXPECT_EQ(at(50, 50), plat::RGB(0, 255, 0));
  EXPECT_EQ(at(30, 30), plat::RGB(0, 0, 255));
  EXPECT_EQ(at(50, 30), plat::RGB(255, 255, 0));
  // At x = 70 the pattern has begun again beyond the cell edge at 60, so the colour is the left
  // one, red.
  EXPECT_EQ(at(70, 50), plat::RGB(255, 0, 0)) << "the next cell";
}

// A rendering reads its pattern file once, however many objects it draws.
TEST_F(PatternPixels, EachPatternFileIsOpenedOncePerRendering) {
  const std::string shape = folder_.file("square.geo");
  PathBlock square;
  MakeDefaultShape(square);
  // The files are written before a counter watches them, so the writing itself is not counted.
  ASSERT_TRUE(SaveShapeFile(shape.c_str(), square, kShapePageSide, kShapePageSide));
  const ImportBox shapeBox{0, kShapePageSide, kShapePageSide, 0};
  // Cells of 10 repeat the pattern many times over the disc, so opening the file for each cell
  // would push the count far above 1.
  ObjectRecord shapeFill = Filled(Disc(), 4, 10, 10);
  UsePicture(shapeFill.fill, kFillFile, kFillBox, kFillFileKind, shape, kShapePattern, shapeBox);
  ObjectRecord shapeStroke = Strung(Disc(), 6, 5, 5);
  UsePicture(shapeStroke.stroke, kStrokeFile, kStrokeBox, kStrokeFileKind, shape, kShapePattern, shapeBox);
  ObjectRecord bitmapFill = Filled(Disc(), 3, 10, 10);
  UsePicture(bitmapFill.fill, kFillFile, kFillBox, kFillFileKind, bitmap_, kBitmapPattern, {0, 1, 1, 0});
  ObjectRecord bitmapStroke = Strung(Disc(), 5, 5, 5);
  UsePicture(bitmapStroke.stroke, kStrokeFile, kStrokeBox, kStrokeFileKind, bitmap_, kBitmapPattern, {0, 1, 1, 0});
  ObjectRecord plexaFill = Filled(Disc(), 3, 10, 10);
  UsePicture(plexaFill.fill, kFillFile, kFillBox, kFillFileKind, plexa_, kPlexaPattern, {0, 100, 100, 0});
  ObjectRecord plexaStroke = Strung(Disc(), 5, 5, 5);
  UsePicture(plexaStroke.stroke, kStrokeFile, kStrokeBox, kStrokeFileKind, plexa_, kPlexaPattern, {0, 100, 100, 0});
  // The cases refer to the objects above instead of copying them, so those must outlive the loop.
  const struct {
    const char* name;
    const ObjectRecord& object;
    const std::string& file;
  } cases[] = {{"shape fill", shapeFill, shape},       {"shape stroke", shapeStroke, shape},
               {"bitmap fill", bitmapFill, bitmap_},   {"bitmap stroke", bitmapStroke, bitmap_},
               {"Plexa fill", plexaFill, plexa_},      {"Plexa stroke", plexaStroke, plexa_}};
  for (const auto& c : cases) {
    // A new counter for each case starts at 0; one shared by the fill and the stroke of the same
    // file would add their opens together.
    testing::OpenCounter counter(c.file);
    ASSERT_TRUE(counter.ready()) << c.name;
    ASSERT_TRUE(testing::RenderObjects({c.object}, 72)) << c.name;
    // Exactly 1 also rules out 0, which would mean that the pattern was not read from its file.
    EXPECT_EQ(counter.opens(), 1) << c.name;
  }
}

}  // namespace
}  // namespace editor
