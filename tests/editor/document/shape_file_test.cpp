// Shape files: the golden files tests/tools/gyf.py writes (gyf.py shapes), the refusals,
// the fit onto a square and the safe save.
#include "document/shape_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "plat/record.h"
#include "support/replace_cases.h"
#include "support/temp_folder.h"

namespace {

using namespace editor;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

const std::string kGoldens = std::string(GLYPHORA_FIXTURES) + "/editor/shapes/";
const std::string kGyf = std::string(GLYPHORA_SOURCE_DIR) + "/tests/tools/gyf.py";

bool PythonAvailable() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }

// The encoded bytes are compared with the golden file, so the order of the corners matters as well
// as their places. The frame has to agree with them: 100 + 600 = 700 and 150 + 400 = 550.
PathBlock GoldenSquare() {  // gyf.square(100, 150, 600, 400)
  PathBlock path;
  path.kind = kSquarePath;
  path.count = kBoxSegments;
  const Point corners[] = {{100, 150}, {100, 550}, {700, 550}, {700, 150}};
  for (int i = 0; i < 4; ++i) path.segment(i + 1) = MakeSegment(i == 0 ? kMoveTo : kLineTo, corners[i]);
  path.segment(5) = MakeSegment(kClosePath);
  path.frame.origin = {100, 150};
  path.frame.width = 600;
  path.frame.height = 400;
  return path;
}

// The corners stand 30 degrees apart, from 0 to 300, and the closepath spans the gap left at 330.
// StoredReal takes each value to what a file can hold, so that a path read back can equal this
// one.
PathBlock GoldenPolygon() {  // eleven corners on a circle, closed, as stored reals read back
  PathBlock path;
  path.kind = kPlainPath;
  for (int i = 0; i < 11; ++i)
    path.segment(i + 1) = MakeSegment(i == 0 ? kMoveTo : kLineTo, {StoredReal(500 + 400 * std::cos(i * M_PI / 6)),
                                                                   StoredReal(500 + 400 * std::sin(i * M_PI / 6))});
  path.segment(12) = MakeSegment(kClosePath);
  path.count = 12;
  return path;
}

// A path of count segments: a moveto, then curves and lines in turn, a closepath last.
PathBlock LongPath(int count) {
  PathBlock path;
  path.kind = kPlainPath;
  path.count = static_cast<uint16_t>(count);
  path.segment(1) = MakeSegment(kMoveTo, {1, 2});
  // The loop stops before count because the last segment is the closepath. Even numbers give
  // curves and odd ones lines: segment 2 is a curve through (2, 2.5) and (3.25, 2) to (4, 0.5),
  // and segment 3 a line to (3, 9).
  for (int i = 2; i < count; ++i) {
    const double t = i;
    path.segment(i) = i % 2 ? MakeSegment(kLineTo, {t, 3 * t})
                            : MakeSegment(kCurveTo, {t, t + 0.5}, {t + 1.25, t}, {t * 2, t / 4});
  }
  path.segment(count) = MakeSegment(kClosePath);
  return path;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  const std::string text = ReadFileBytes(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

TEST(ShapeFile, TheGoldenFilesAreWhatTheEncoderWritesAndReadBackTheSame) {
  const struct {
    const char* name;
    PathBlock path;
    // The polygon takes 30 header bytes, 3 for the path's head and 12 segments of 38, which is
    // 489. The Square takes 30 + 3 + 5 * 38 = 223 and 76 more that a plain path does not have.
    size_t size;
  } cases[] = {{"square.geo", GoldenSquare(), 299}, {"polygon.geo", GoldenPolygon(), 489}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> golden = Bytes(kGoldens + c.name);
    EXPECT_EQ(golden.size(), c.size) << c.name;
    EXPECT_EQ(EncodeShapeFile(c.path, 1000, 1000), golden) << c.name;
    ShapeHeader header;
    ASSERT_TRUE(CheckShapeFile((kGoldens + c.name).c_str(), header)) << c.name;
    EXPECT_EQ(header.pageWidth, 1000);
    EXPECT_EQ(header.pageHeight, 1000);
    EXPECT_EQ(header.pathBytes, c.size - kShapeHeaderBytes);
    PathBlock read;
    // A size of 0 loads the path without the fit, so it can be compared with the one that was
    // encoded.
    ASSERT_TRUE(LoadShapeFile((kGoldens + c.name).c_str(), 0, 0, 0, read)) << c.name;
    EXPECT_TRUE(SamePath(read, c.path)) << c.name;
    // Encoding the loaded path again compares whatever the file holds, including anything SamePath
    // might not look at.
    EXPECT_EQ(EncodeShapeFile(read, 1000, 1000), golden) << c.name;
  }
}

TEST(GyfTool, WritesTheShapeGoldensAndReadsWhatWeWriteIdentically) {
  // A machine without Python skips the test instead of failing it, because a missing interpreter
  // says nothing about the files.
  if (!PythonAvailable()) GTEST_SKIP() << "python3 is not installed: the independent reader is not run";
  EXPECT_EQ(std::system(("python3 " + kGyf + " shapes " + kGoldens + " --check").c_str()), 0);
  TempFolder folder;
  const std::string name = folder.file("long.geo");
  // The longest path allowed, with lines and curves in turn, gives the outside reader the largest
  // file and every kind of segment.
  ASSERT_TRUE(SaveShapeFile(name.c_str(), LongPath(kMaxSegments), 612, 792));
  EXPECT_EQ(std::system(("python3 " + kGyf + " roundtrip " + name).c_str()), 0);
}

// Writes the low byte first, over bytes that are already there: 268 is 0x010C and is stored as 0C
// 01. Both at and at + 1 must lie inside the buffer.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The number goes through the real record writer, so the field stays well formed and just its
// value is wrong. It covers six bytes: the width at 16 ends where the height at 22 begins, and
// that ends at N, at 28.
void PutReal(std::vector<uint8_t>& b, size_t at, double v) {
  std::vector<uint8_t> real;
  plat::RecordWriter out(real);
  out.real6(v);
  std::copy(real.begin(), real.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// One change to the golden Square, and whether the file still passes the check (which
// reads the header and the path's head) though its load fails.
struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> apply;
  bool passesCheck;
};

TEST(ShapeFile, DamagedFilesAreRefused) {
  const size_t path0 = kShapeHeaderBytes;
  // The path's head is three bytes, a kind byte and a 16-bit count, and the segments follow it.
  const size_t segment1 = path0 + 3;
  // N is the length of the path in bytes. The golden Square has 3 + 5 * 38 + 76 = 269, so 268 is
  // one short, and 193 = 3 + 5 * 38 would fit a plain path of five segments. The longest path has
  // 3 + 255 * 38 = 9,693. A segment's kind is at offset 36 of its 38 bytes, so the last two rows
  // change segments 3 and 1, beyond what the check reads.
  const Damage damages[] = {
      {"magic", [](auto& b) { b[5] = 'x'; }, false},
      {"length byte", [](auto& b) { b[0] = 10; }, false},
      {"page width 0", [](auto& b) { PutReal(b, 16, 0); }, false},
      {"page height below 0", [](auto& b) { PutReal(b, 22, -1000); }, false},
      {"N = 0", [](auto& b) { PutU16(b, 28, 0); }, false},
      {"N above 9,693", [](auto& b) { PutU16(b, 28, 9694); }, false},
      {"N against the count", [](auto& b) { PutU16(b, 28, 268); }, false},
      {"N of a plain path on a Square", [](auto& b) { PutU16(b, 28, 193); }, false},
      {"count above 255", [&](auto& b) { PutU16(b, path0 + 1, 256); }, false},
      {"count 0", [&](auto& b) { PutU16(b, path0 + 1, 0); }, false},
      {"a Square of four segments", [&](auto& b) { PutU16(b, path0 + 1, 4); }, false},
      {"path kind 4", [&](auto& b) { b[path0] = 4; }, false},
      {"path kind 0", [&](auto& b) { b[path0] = 0; }, false},
      {"truncated", [](auto& b) { b.resize(b.size() - 1); }, false},
      {"only the header", [](auto& b) { b.resize(kShapeHeaderBytes); }, false},
      {"empty", [](auto& b) { b.clear(); }, false},
      {"segment kind 7", [&](auto& b) { PutU16(b, segment1 + 2 * 38 + 36, 7); }, true},
      {"no leading moveto", [&](auto& b) { PutU16(b, segment1 + 36, kLineTo); }, true},
  };
  TempFolder folder;
  const std::string name = folder.file("damaged.geo");
  for (const Damage& d : damages) {
    // Each case starts from a new copy of the golden bytes, so that one change does not add to the
    // next.
    std::vector<uint8_t> bytes = Bytes(kGoldens + "square.geo");
    d.apply(bytes);
    Write(name, bytes);
    ShapeHeader header;
    EXPECT_EQ(CheckShapeFile(name.c_str(), header), d.passesCheck) << d.what;
    PathBlock scratch;
    EXPECT_FALSE(LoadShapeFile(name.c_str(), 72, 0, 0, scratch)) << d.what;
  }
  PathBlock scratch;
  ShapeHeader header;
  EXPECT_FALSE(LoadShapeFile(folder.file("missing.geo").c_str(), 0, 0, 0, scratch));
  EXPECT_FALSE(CheckShapeFile(folder.file("missing.geo").c_str(), header));
  EXPECT_FALSE(CheckShapeFile(folder.path().c_str(), header)) << "a folder";
}

TEST(ShapeFile, TrailingBytesAfterThePathAreIgnored) {
  TempFolder folder;
  std::vector<uint8_t> bytes = Bytes(kGoldens + "polygon.geo");
  // The extra bytes alone are more than the longest path, 9,693 bytes. The loader therefore has to
  // go by the length in the header and not by the size of the file.
  bytes.resize(bytes.size() + 20000, 0xEE);
  Write(folder.file("long.geo"), bytes);
  PathBlock scratch;
  ASSERT_TRUE(LoadShapeFile(folder.file("long.geo").c_str(), 0, 0, 0, scratch));
  EXPECT_TRUE(SamePath(scratch, GoldenPolygon()));
}

TEST(ShapeFile, LoadingWithASizeMapsThePageOntoASquareAtThePoint) {
  TempFolder folder;
  const std::string name = folder.file("shape.geo");
  PathBlock page;
  MakeDefaultShape(page);
  ASSERT_TRUE(SaveShapeFile(name.c_str(), page, kShapePageSide, kShapePageSide));
  PathBlock loaded;
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 72, 100, 200, loaded));
  EXPECT_EQ(loaded.count, 5);
  // The page's origin lands on the given point, and the scale is 72 / 1000 = 0.072, so the far
  // corner is 72 further each way.
  EXPECT_EQ(loaded.segment(1).p1, (Point{100, 200}));
  EXPECT_EQ(loaded.segment(3).p1, (Point{172, 272})) << "the page corner (1000, 1000)";

  PathBlock corner;
  corner.kind = kPlainPath;
  corner.count = 3;
  corner.segment(1) = MakeSegment(kMoveTo, {0, 0});
  corner.segment(2) = MakeSegment(kCurveTo, {500, 0}, {1000, 500}, {1000, 1000});
  // The closepath gets a point although it draws to none, to show that the fit leaves it as it
  // was.
  corner.segment(3) = MakeSegment(kClosePath, {7, 7});
  ASSERT_TRUE(SaveShapeFile(name.c_str(), corner, 1000, 1000));
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 72, 100, 200, loaded));
  // 100 + 500 * 0.072 = 136, while y = 0 stays on the square's edge at 200. The control points go
  // through the same mapping as the end point.
  EXPECT_EQ(loaded.segment(2).p1, (Point{136, 200}));
  EXPECT_EQ(loaded.segment(2).p2, (Point{172, 236}));
  EXPECT_EQ(loaded.segment(2).p3, (Point{172, 272}));
  EXPECT_EQ(loaded.segment(3).p1, (Point{7, 7})) << "a closepath uses no point";
  // With size 0 the point (100, 200) is ignored too: the path is neither scaled nor moved.
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 0, 100, 200, loaded));
  EXPECT_EQ(loaded.segment(2).p3, (Point{1000, 1000})) << "size 0 keeps the page's coordinates";

  // A portrait letter page is squeezed into the square, each axis on its own.
  ASSERT_TRUE(SaveShapeFile(name.c_str(), corner, 612, 792));
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 100, 0, 0, loaded));
  // The curve's end lies outside this page, so it lands outside the square, near (163.4, 126.3).
  // The two factors differ because width and height are each mapped to 100. The quotients are not
  // exact in binary, hence the tolerance.
  EXPECT_NEAR(loaded.segment(2).p3.x, 1000 / 612.0 * 100, 1e-9);
  EXPECT_NEAR(loaded.segment(2).p3.y, 1000 / 792.0 * 100, 1e-9);
}

TEST(ShapeFile, ASquaresFrameIsFittedWithItsCorners) {
  PathBlock loaded;
  // A page of 1000 on a square of 100 gives a factor of 0.1. The origin is scaled and then moved
  // by (10, 20), while width and height are scaled and not moved.
  ASSERT_TRUE(LoadShapeFile((kGoldens + "square.geo").c_str(), 100, 10, 20, loaded));
  EXPECT_EQ(loaded.kind, kSquarePath);
  EXPECT_DOUBLE_EQ(loaded.frame.origin.x, 10 + 100 * 0.1);
  EXPECT_DOUBLE_EQ(loaded.frame.origin.y, 20 + 150 * 0.1);
  EXPECT_DOUBLE_EQ(loaded.frame.width, 60);
  EXPECT_DOUBLE_EQ(loaded.frame.height, 40);
  // Segment 3 is the corner opposite the origin. If the fit changed the corners without the frame,
  // or the frame without the corners, the two would disagree here.
  EXPECT_DOUBLE_EQ(loaded.segment(3).p1.x, loaded.frame.origin.x + loaded.frame.width);
  EXPECT_DOUBLE_EQ(loaded.segment(3).p1.y, loaded.frame.origin.y + loaded.frame.height);
}

TEST(ShapeFile, ALassoRegionsShapeLoadsAsAPlainPath) {
  TempFolder folder;
  PathBlock lasso = GoldenSquare();
  lasso.kind = kLassoPath;
  const std::string name = folder.file("lasso.geo");
  ASSERT_TRUE(SaveShapeFile(name.c_str(), lasso, 1000, 1000));
  const std::vector<uint8_t> bytes = Bytes(name);
  ASSERT_EQ(bytes.size(), kShapeHeaderBytes + 3 + 5 * 38) << "a lasso region's frame is not kept";
  // The file keeps the lasso kind. It becomes a plain path when it is loaded, so the saved byte
  // and the loaded kind differ on purpose.
  EXPECT_EQ(bytes[kShapeHeaderBytes], kLassoPath);
  PathBlock loaded;
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 0, 0, 0, loaded));
  EXPECT_EQ(loaded.kind, kPlainPath);
  EXPECT_EQ(loaded.count, 5);
  EXPECT_EQ(loaded.segment(3).p1, (Point{700, 550}));
}

TEST(ShapeFile, OnlyPathsWithSegmentsAreSavedAndABrokenSquareAsAPlainPath) {
  TempFolder folder;
  const std::string name = folder.file("kept.geo");
  // The file exists beforehand, so a save that emptied it before refusing the path would show.
  WriteFileBytes(name, "old contents");
  PathBlock empty;
  EXPECT_FALSE(SaveShapeFile(name.c_str(), empty, 1000, 1000));
  EXPECT_EQ(ReadFileBytes(name), "old contents");

  PathBlock broken = GoldenPolygon();
  // A Square has five segments and this path has twelve, so its kind does not match its shape. It
  // is saved as a plain path, byte for byte the same as the golden polygon.
  broken.kind = kSquarePath;
  ASSERT_TRUE(SaveShapeFile(name.c_str(), broken, 1000, 1000));
  PathBlock loaded;
  ASSERT_TRUE(LoadShapeFile(name.c_str(), 0, 0, 0, loaded));
  EXPECT_EQ(loaded.kind, kPlainPath);
  EXPECT_EQ(Bytes(name), Bytes(kGoldens + "polygon.geo"));
}

// The helper gets the save as a function of the path to write and learns from the returned bool
// whether it succeeded. A path of 100 segments makes a file of 30 + 3 + 100 * 38 = 3,833 bytes.
TEST(ShapeFile, SavingReplacesTheFileSafely) {
  testing_support::ExpectSafeReplacement(
      [](const std::string& path) { return SaveShapeFile(path.c_str(), LongPath(100), 1000, 1000); });
}

}  // namespace
