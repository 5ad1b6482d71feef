// Shape files: the golden files tests/tools/gyf.py writes (gyf.py shapes), the refusals,
// the fit onto a square, the safe save, and command 88.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "editor/interchange/shape_file.h"
#include "editor/shell/editor_state.h"
#include "editor_fixture.h"
#include "plat/record.h"
#include "resources/editor/menus.h"
#include "support/temp_folder.h"

namespace {

using namespace editor;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The folder comes from a macro the build defines. The trailing slash lets the tests append a file
// name directly.
const std::string kGoldens = std::string(GLYPHORA_FIXTURES) + "/editor/shapes/";

// Must stay equal to the call named beside it, since the result is compared with the golden file
// byte by byte. Segments count from 1: a moveto, three linetos and the closepath make 5. The frame
// repeats the corners as origin and size: 700 − 100 = 600 wide and 550 − 150 = 400 high.
PathBlock GoldenSquare() {  // gyf.square(100, 150, 600, 400)
  PathBlock path;
  path.kind = kSquarePath;
  path.count = 5;
  const Point corners[] = {{100, 150}, {100, 550}, {700, 550}, {700, 150}};
  for (int i = 0; i < 4; ++i) path.segment(i + 1) = MakeSegment(i == 0 ? kMoveTo : kLineTo, corners[i]);
  path.segment(5) = MakeSegment(kClosePath);
  path.frame.origin = {100, 150};
  path.frame.width = 600;
  path.frame.height = 400;
  return path;
}

// The corners stand 30 degrees apart from 0 to 300, so the closing line spans the remaining 60
// degrees. Most of the coordinates are not round numbers, which exercises the rounding of the
// stored reals.
PathBlock GoldenPolygon() {  // eleven corners on a circle, closed
  PathBlock path;
  path.kind = kPlainPath;
  for (int i = 0; i < 11; ++i)
    path.segment(++path.count) = MakeSegment(i == 0 ? kMoveTo : kLineTo, {500 + 400 * std::cos(i * M_PI / 6),
                                                                          500 + 400 * std::sin(i * M_PI / 6)});
  path.segment(++path.count) = MakeSegment(kClosePath);
  return path;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  const std::string text = ReadFileBytes(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(ShapeFile, TheGoldenFilesAreWhatTheEncoderWritesAndReadBackTheSame) {
  // The sizes follow from the layout: 30 header bytes, 3 for kind and count, and 38 per segment.
  // The polygon has 12 segments, 30 + 3 + 456 = 489. The square has 5, which gives 223, and its
  // frame adds 76 to make 299.
  const struct {
    const char* name;
    PathBlock path;
    size_t size;
  } cases[] = {{"square.geo", GoldenSquare(), 299}, {"polygon.geo", GoldenPolygon(), 489}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> golden = Bytes(kGoldens + c.name);
    EXPECT_EQ(golden.size(), c.size) << c.name;
    EXPECT_EQ(EncodeShapeFile(c.path, 1000, 1000), golden) << c.name;
    ShapeHeader header;
    ASSERT_TRUE(DecodeShapeHeader(golden.data(), golden.size(), header)) << c.name;
    EXPECT_EQ(header.pageWidth, 1000);
    EXPECT_EQ(header.pathBytes, c.size - kShapeHeaderBytes);
    PathBlock read;
    ASSERT_TRUE(DecodeShapePath(golden.data() + kShapeHeaderBytes, header.pathBytes, read)) << c.name;
    // Encoding the decoded path again and comparing bytes shows that no stored field was lost.
    // Comparing coordinates directly could fail, because a 6-byte real holds fewer digits than a
    // double.
    EXPECT_EQ(EncodeShapeFile(read, 1000, 1000), golden) << c.name;
    EXPECT_EQ(read.kind, c.path.kind);
  }
}

// One change to the golden Square, and whether the file is still a shape file.
struct Damage {
  // what names the change in a failure message; apply edits the bytes in place and may change
  // their number.
  const char* what;
  std::function<void(std::vector<uint8_t>&)> apply;
};

// Low byte first, as the file stores it: 268 is 0x010C and becomes 0C 01.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Uses the project's own record writer for the 6-byte real and copies the result over the old
// value, so the length of the file stays the same.
void PutReal(std::vector<uint8_t>& b, size_t at, double v) {
  std::vector<uint8_t> real;
  plat::RecordWriter out(real);
  out.real6(v);
  std::copy(real.begin(), real.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

TEST(ShapeFile, DamagedFilesAreRefusedAndTheTargetPathStaysAsItWas) {
  const size_t path0 = kShapeHeaderBytes;
  // The offsets follow the layout: page width at 16, page height at 22, the path length N at 28
  // and the path from 30 on. The path has its kind in byte 0, its count in bytes 1 and 2, then
  // segments of 38 bytes with their kind at offset 36. The limit 9,693 is 3 + 255 × 38, a full
  // path without a frame. The intact square has N = 269, so 268 contradicts its count.
  const Damage damages[] = {
      {"magic", [](auto& b) { b[5] = 'x'; }},
      {"length byte", [](auto& b) { b[0] = 10; }},
      {"page width 0", [](auto& b) { PutReal(b, 16, 0); }},
      {"page height below 0", [](auto& b) { PutReal(b, 22, -1000); }},
      {"N = 0", [](auto& b) { PutU16(b, 28, 0); }},
      {"N above 9,693", [](auto& b) { PutU16(b, 28, 9694); }},
      {"N against the count", [](auto& b) { PutU16(b, 28, 268); }},
      {"count above 255", [&](auto& b) { PutU16(b, path0 + 1, 256); }},
      {"count 0", [&](auto& b) { PutU16(b, path0 + 1, 0); }},
      {"a Square of four segments", [&](auto& b) { PutU16(b, path0 + 1, 4); }},
      {"path kind 4", [&](auto& b) { b[path0] = 4; }},
      {"path kind 0", [&](auto& b) { b[path0] = 0; }},
      {"segment kind 7", [&](auto& b) { PutU16(b, path0 + 3 + 2 * 38 + 36, 7); }},
      {"no leading moveto", [&](auto& b) { PutU16(b, path0 + 3 + 36, 1); }},
      {"truncated", [](auto& b) { b.resize(b.size() - 1); }},
      {"only the header", [](auto& b) { b.resize(kShapeHeaderBytes); }},
      {"empty", [](auto& b) { b.clear(); }},
  };
  testing_support::TempFolder folder;
  for (const Damage& d : damages) {
    std::vector<uint8_t> bytes = Bytes(kGoldens + "square.geo");
    d.apply(bytes);
    const std::string name = folder.file("damaged.geo");
    WriteFileBytes(name, std::string(bytes.begin(), bytes.end()));
    // The target starts as a polygon, unlike the square in the file, so a loader that fills it
    // before all checks have passed is caught by SamePath.
    PathBlock target = GoldenPolygon();
    EXPECT_FALSE(LoadShapeFile(name.c_str(), 72, 0, 0, target)) << d.what;
    EXPECT_TRUE(SamePath(target, GoldenPolygon())) << d.what << ": the path is untouched";
  }
  PathBlock target;
  EXPECT_FALSE(LoadShapeFile(folder.file("missing.geo").c_str(), 0, 0, 0, target));
  ShapeHeader header;
  EXPECT_FALSE(CheckShapeFile(folder.file("missing.geo").c_str(), header));
}

TEST(ShapeFile, CheckingReadsThePageAndRefusesAHeaderThatIsNotAShapes) {
  ShapeHeader header;
  ASSERT_TRUE(CheckShapeFile((kGoldens + "polygon.geo").c_str(), header));
  EXPECT_EQ(header.pageWidth, 1000);
  EXPECT_EQ(header.pageHeight, 1000);
  testing_support::TempFolder folder;
  std::vector<uint8_t> bytes = Bytes(kGoldens + "polygon.geo");
  // Only the page width changes and the path stays intact, so the refusal must come from the
  // header check alone.
  PutReal(bytes, 16, 0);
  WriteFileBytes(folder.file("flat.geo"), std::string(bytes.begin(), bytes.end()));
  EXPECT_FALSE(CheckShapeFile(folder.file("flat.geo").c_str(), header));
}

TEST(ShapeFile, LoadingWithASizeMapsThePageOntoASquareAtThePoint) {
  testing_support::TempFolder folder;
  PathBlock corner;
  corner.kind = kPlainPath;
  corner.segment(++corner.count) = MakeSegment(kMoveTo, {0, 0});
  corner.segment(++corner.count) = MakeSegment(kCurveTo, {500, 0}, {1000, 500}, {1000, 1000});
  corner.segment(++corner.count) = MakeSegment(kClosePath);
  const std::string name = folder.file("corner.geo");
  ASSERT_TRUE(SaveShapeFile(name.c_str(), corner, 1000, 1000));
  PathBlock loaded;
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 72, 100, 200, loaded));
  // The fit is point + coordinate × size / page: 100 + 1,000 × 72 / 1,000 = 172 across, 200 + 72 =
  // 272 up, and the control point at 500 lands on 136.
  EXPECT_DOUBLE_EQ(loaded.segment(2).p3.x, 172);
  EXPECT_DOUBLE_EQ(loaded.segment(2).p3.y, 272);
  EXPECT_DOUBLE_EQ(loaded.segment(2).p1.x, 136);
  EXPECT_DOUBLE_EQ(loaded.segment(1).p1.x, 100);
  // With size 0 the point (100, 200) is ignored too; otherwise the coordinate would read 1,100.
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 0, 100, 200, loaded));
  EXPECT_DOUBLE_EQ(loaded.segment(2).p3.x, 1000) << "size 0 keeps the page's coordinates";

  // A portrait letter page is squeezed into the square, each axis on its own.
  ASSERT_TRUE(SaveShapeFile(name.c_str(), corner, 612, 792));
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 100, 0, 0, loaded));
  // The path reaches beyond this page, and the result is not clipped: 1,000 / 612 × 100 is about
  // 163.4, outside the square of 100.
  EXPECT_NEAR(loaded.segment(2).p2.x, 1000 / 612.0 * 100, 1e-9);
  EXPECT_NEAR(loaded.segment(2).p3.y, 1000 / 792.0 * 100, 1e-9);
}

TEST(ShapeFile, ASquaresFrameIsFittedWithItsCorners) {
  PathBlock loaded;
  ASSERT_TRUE(LoadShapeFile((kGoldens + "square.geo").c_str(), 100, 10, 20, loaded));
  EXPECT_EQ(loaded.kind, kSquarePath);
  // The origin is scaled and moved like any corner, while width and height are only scaled: 100
  // becomes 20, 150 becomes 35, and 600 by 400 becomes 60 by 40. The last check ties the frame to
  // the far corner, 20 + 60 = 80, so the two cannot drift apart.
  EXPECT_DOUBLE_EQ(loaded.frame.origin.x, 10 + 100 * 0.1);
  EXPECT_DOUBLE_EQ(loaded.frame.origin.y, 20 + 150 * 0.1);
  EXPECT_DOUBLE_EQ(loaded.frame.width, 60);
  EXPECT_DOUBLE_EQ(loaded.frame.height, 40);
  EXPECT_DOUBLE_EQ(loaded.segment(3).p1.x, loaded.frame.origin.x + loaded.frame.width);
}

TEST(ShapeFile, ALassoRegionsShapeLoadsAsAPlainPath) {
  testing_support::TempFolder folder;
  PathBlock lasso = GoldenSquare();
  // Only the kind changes. The frame values are still set in memory, and the size of 223 bytes
  // shows that the encoder leaves them out for this kind.
  lasso.kind = kLassoPath;
  const std::string name = folder.file("lasso.geo");
  ASSERT_TRUE(SaveShapeFile(name.c_str(), lasso, 1000, 1000));
  EXPECT_EQ(ReadFileBytes(name).size(), 30u + 3 + 5 * 38) << "a lasso path keeps no frame";
  PathBlock loaded;
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 0, 0, 0, loaded));
  EXPECT_EQ(loaded.kind, kPlainPath);
  EXPECT_EQ(loaded.count, 5);
}

TEST(ShapeFile, ASaveThatFailsLeavesTheOldFileAndAnEmptyPathIsNotSaved) {
  testing_support::TempFolder folder;
  const std::string name = folder.file("kept.geo");
  // Known contents that are no shape file, so any write to the file, even a partial one, would be
  // noticed.
  WriteFileBytes(name, "old contents");
  PathBlock empty;
  EXPECT_FALSE(SaveShapeFile(name.c_str(), empty, 1000, 1000));
  EXPECT_EQ(ReadFileBytes(name), "old contents");
  EXPECT_FALSE(SaveShapeFile(folder.file("no/such/folder/x.geo").c_str(), GoldenSquare(), 1000, 1000));
  // On Linux /dev/full can be opened, but writing to it fails as if the disk were full. This
  // reaches the write error, where the missing folder above fails earlier.
  EXPECT_FALSE(SaveShapeFile("/dev/full", GoldenSquare(), 1000, 1000));
  EXPECT_TRUE(SaveShapeFile(name.c_str(), GoldenSquare(), 1000, 1000));
  EXPECT_EQ(Bytes(name), Bytes(kGoldens + "square.geo"));
}

class ShapeCommandTest : public shell_test::EditorTest {};

TEST_F(ShapeCommandTest, PathToShapeFileWritesTheCurrentPathOnThePageOfThePageSetup) {
  ASSERT_EQ(start(), kExitNormal);
  ObjectRecord square;
  square.strokeType = 1;
  square.path = GoldenSquare();
  ASSERT_TRUE(AddObject(state().doc, square));
  UpdateMenus(state());
  const std::string name = folder.file("made.geo");
  session.nextSaveFile(name);
  command(resources::cmd::kPathToShapeFile);
  // The page size in the file comes from the document's page setup and not from the path, so it is
  // 792 by 612 here and not the 1,000 by 1,000 of the golden file.
  EXPECT_EQ(Bytes(name), EncodeShapeFile(GoldenSquare(), 792, 612)) << "the landscape letter page";
  ASSERT_FALSE(session.fileRequests().empty());
  EXPECT_EQ(session.fileRequests().back().name, "") << "the dialog starts empty";

  session.nextSaveFile("/dev/full");
  std::string told;
  // The handler has to be in place before the command runs, as the message appears during it. It
  // keeps the text for the check below and then clicks OK to close the dialog.
  onDialog("ANNOUNCE", [&](plat::HWND dialog) {
    told = text(dialog, 100);
    click(dialog, plat::IDOK);
  });
  command(resources::cmd::kPathToShapeFile);
  EXPECT_EQ(told, "Shape File Save Failed");
}

}  // namespace
