/*
 * Builds sample object records from a few coordinates, compares lists of them, and opens and
 * closes the document around each test. Segment points go through StoredReal before they enter a
 * path, so that rounding in the work file does not show up as a difference. The stroke and fill
 * blocks are written with a RecordWriter and padded with zeros to their fixed size. Contents reads
 * the document back into a list, which SameContents compares with the list a test expects.
 */
#include "document_fixture.h"

#include "plat/record.h"

namespace editor::testing {

namespace {

Point Stored(Point p) { return {StoredReal(p.x), StoredReal(p.y)}; }

// Points as a record stores them.
PathSegment At(uint16_t kind, Point p1, Point p2 = {}, Point p3 = {}) {
  return MakeSegment(kind, Stored(p1), Stored(p2), Stored(p3));
}

// Four Real6 components, the model word (2 RGB) and the range word (1 = 0..255), as
// the default colour settings make them.
void WriteRgb(plat::RecordWriter& out, double r, double g, double b) {
  out.real6(r);
  out.real6(g);
  out.real6(b);
  out.real6(0);
  out.u16(2);
  out.u16(1);
}

// N must be at least bytes.size(), because the copy does not check it. The bytes after the copied
// ones stay zero.
template <size_t N>
std::array<uint8_t, N> Block(const std::vector<uint8_t>& bytes) {
  std::array<uint8_t, N> block{};
  std::copy(bytes.begin(), bytes.end(), block.begin());
  return block;
}

}  // namespace

ObjectRecord LineObject(double x1, double y1, double x2, double y2) {
  ObjectRecord object;
  object.strokeType = 1;
  object.stroke = SingleStrokeBlock();
  object.path.kind = kPlainPath;
  object.path.count = 2;
  object.path.segment(1) = At(kMoveTo, {x1, y1});
  object.path.segment(2) = At(kLineTo, {x2, y2});
  return object;
}

// The corners run from the lower left up, across and down, and the closepath returns to the start.
// The frame takes the arguments unrounded, so it survives a round trip exactly only for values a
// record can hold.
ObjectRecord SquareObject(double x, double y, double width, double height) {
  ObjectRecord object;
  object.strokeType = 1;
  object.stroke = SingleStrokeBlock();
  object.fillType = 1;
  object.fill = SolidFillBlock();
  PathBlock& path = object.path;
  path.kind = kSquarePath;
  path.count = 5;
  path.segment(1) = At(kMoveTo, {x, y});
  path.segment(2) = At(kLineTo, {x, y + height});
  path.segment(3) = At(kLineTo, {x + width, y + height});
  path.segment(4) = At(kLineTo, {x + width, y});
  path.segment(5) = At(kClosePath, {});
  path.frame.origin = {x, y};
  path.frame.width = width;
  path.frame.height = height;
  return object;
}

ObjectRecord CurveObject(double x, double y) {
  ObjectRecord object;
  object.strokeType = 1;
  object.stroke = SingleStrokeBlock();
  PathBlock& path = object.path;
  path.kind = kPlainPath;
  path.count = 6;
  path.segment(1) = At(kMoveTo, {x, y});
  path.segment(2) = At(kCurveTo, {x + 10, y + 30}, {x + 40, y + 30}, {x + 50, y});
  path.segment(3) = At(kLineTo, {x + 25, y - 20});
  path.segment(4) = At(kClosePath, {});
  path.segment(5) = At(kMoveTo, {x + 100, y});
  path.segment(6) = At(kLineTo, {x + 120, y + 5});
  return object;
}

// Writes 2 + 6 + 28 + 6 = 42 bytes, the used size of stroke type 1.
StrokeBlock SingleStrokeBlock() {
  std::vector<uint8_t> bytes;
  plat::RecordWriter out(bytes);
  out.u16(0);
  out.real6(0);
  WriteRgb(out, 0, 0, 0);
  out.real6(1.0);
  return Block<kStrokeBlockBytes>(bytes);
}

// Writes 2 + 28 = 30 bytes, the used size of fill type 1.
FillBlock SolidFillBlock() {
  std::vector<uint8_t> bytes;
  plat::RecordWriter out(bytes);
  out.u16(0);
  WriteRgb(out, 0, 0, 255);
  return Block<kFillBlockBytes>(bytes);
}

// The offsets lie beyond the used part of stroke type 1 (42 bytes), fill type 1 (30 bytes) and the
// largest effect (881 bytes). The tag therefore does not alter the attributes these sample objects
// use.
void Tag(ObjectRecord& object, uint8_t tag) {
  object.stroke[100] = tag;
  object.fill[100] = tag;
  object.effect[1000] = tag;
}

std::vector<ObjectRecord> Contents(DocumentState& doc) {
  std::vector<ObjectRecord> objects(ObjectCount(doc));
  for (uint32_t i = 1; i <= ObjectCount(doc); ++i) {
    // Object indices start at 1 and vector indices at 0. A failed read is reported but does not
    // stop the loop, and leaves a default record in its place.
    if (!ReadObject(doc, i, objects[i - 1])) ADD_FAILURE() << "object " << i << " cannot be read";
  }
  return objects;
}

::testing::AssertionResult SameContents(const std::vector<ObjectRecord>& expected,
                                        const std::vector<ObjectRecord>& actual) {
  if (expected.size() != actual.size())
    return ::testing::AssertionFailure() << expected.size() << " objects expected, " << actual.size() << " found";
  for (size_t i = 0; i < expected.size(); ++i)
    if (!SameObject(expected[i], actual[i])) return ::testing::AssertionFailure() << "object " << i + 1 << " differs";
  return ::testing::AssertionSuccess();
}

// A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
void DocumentTest::SetUp() { ASSERT_TRUE(StartDocument(doc)); }

void DocumentTest::TearDown() { EndDocument(doc); }

// The assertion returns from this helper only, so the calling test carries on after a failure.
void DocumentTest::Add(const ObjectRecord& object) { ASSERT_TRUE(AddObject(doc, object)); }

}  // namespace editor::testing
