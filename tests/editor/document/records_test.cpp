// The stored forms of paths, box frames, object records, the document header and the
// compact object record, against bytes written out by hand.
#include "document/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "document/block_sizes.h"
#include "document/compact_record.h"

namespace editor {
namespace {

// Reads lower-case hex digits and skips spaces and newlines, so the grouping in the expected
// strings is free. "4f" gives 4 * 16 + 15 = 79. A single digit left at the end is dropped.
std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> out;
  unsigned value = 0;
  int digits = 0;
  for (char c : text) {
    if (c == ' ' || c == '\n') continue;
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    if (++digits == 2) {
      out.push_back(static_cast<uint8_t>(value));
      value = 0;
      digits = 0;
    }
  }
  return out;
}

// Collects what the given function writes, and also fails the test if the writer reports an error.
template <class Write>
std::vector<uint8_t> Bytes(Write write) {
  std::vector<uint8_t> out;
  plat::RecordWriter writer(out);
  write(writer);
  EXPECT_TRUE(writer.ok());
  return out;
}

PathBlock Line() {
  PathBlock path;
  path.kind = kPlainPath;
  path.count = 2;
  path.segment(1) = MakeSegment(kMoveTo, {1.0, -1.0});
  path.segment(2) = MakeSegment(kLineTo, {2.0, 0.5});
  return path;
}

PathBlock Square() {
  PathBlock path;
  path.kind = kSquarePath;
  path.count = 5;
  path.segment(1) = MakeSegment(kMoveTo, {0, 0});
  path.segment(2) = MakeSegment(kLineTo, {0, 2});
  path.segment(3) = MakeSegment(kLineTo, {2, 2});
  path.segment(4) = MakeSegment(kLineTo, {2, 0});
  path.segment(5) = MakeSegment(kClosePath, {});
  path.frame.width = 2;
  path.frame.height = 2;
  return path;
}

// The header is 18 little-endian 32-bit words, 72 bytes; the fourth word, 0x48, is that length.
// The orientation is set to 9 before reading, to show that the read replaces it.
TEST(DocumentHeader, DefaultLandscapeHeaderBytes) {
  const auto bytes = Bytes([](plat::RecordWriter& w) { WriteDocumentHeader(w, DocumentHeader{}); });
  EXPECT_EQ(bytes, Hex("47595746 01000000 00000000 48000000 02000000 64020000 18030000"
                       "00000000 00000000 00000000 00000000 00000000 05000000 03000000"
                       "07000000 05000000 00000000 00000000"));
  DocumentHeader read;
  read.orientation = 9;
  ASSERT_TRUE(ReadDocumentHeader(bytes.data(), bytes.size(), read));
  EXPECT_EQ(read, DocumentHeader{});
}

// Each case changes one byte of a good header: byte 3 is in the magic, 4 in the version, 9 in the
// reserved word and 12 in the length. The last check cuts one byte off instead.
TEST(DocumentHeader, RefusesWhatIsNotAVersionOneHeaderOf72Bytes) {
  const auto good = Bytes([](plat::RecordWriter& w) { WriteDocumentHeader(w, DocumentHeader{}); });
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  for (const Case& c : {Case{"magic", 3, 'X'}, Case{"version 2", 4, 2}, Case{"reserved word", 9, 1},
                        Case{"header length 71", 12, 71}}) {
    auto bytes = good;
    bytes[c.offset] = c.value;
    DocumentHeader read;
    EXPECT_FALSE(ReadDocumentHeader(bytes.data(), bytes.size(), read)) << c.what;
  }
  DocumentHeader read;
  EXPECT_FALSE(ReadDocumentHeader(good.data(), good.size() - 1, read)) << "short";
}

// A Real6 starts with its exponent, biased by 129, and ends with the sign bit and the top of the
// fraction. 12.5 is 1.5625 * 2^3, so the first byte is 129 + 3 = 0x84 and the last is 0.5625 * 128
// = 0x48. The kind follows the three points, making 38 bytes.
TEST(PathSegment, StoredFieldByField) {
  const auto bytes = Bytes([](plat::RecordWriter& w) {
    WritePathSegment(w, MakeSegment(kCurveTo, {1.0, -1.0}, {0.5, 12.5}, {2.0, -3.0}));
  });
  EXPECT_EQ(bytes, Hex("810000000000 810000000080 800000000000 840000000048 820000000000 8200000000c0 0200"));
  plat::RecordReader in(bytes.data(), bytes.size());
  EXPECT_EQ(ReadPathSegment(in), MakeSegment(kCurveTo, {1.0, -1.0}, {0.5, 12.5}, {2.0, -3.0}));
}

// The frame takes up two segment slots, 76 bytes. The first six fields fill the 36 point bytes of
// slot six, and its kind word stays 0, so rotation begins at offset 38. Rotation -3 is -1.5 * 2^1,
// stored as 0x82 with a last byte of 0x40 plus the sign bit, 0xc0.
TEST(BoxFrame, FillsSlotsSixAndSevenWithItsFields) {
  BoxFrame frame;
  frame.origin = {0.5, 2.0};
  frame.width = 12.5;
  frame.height = 1000;
  frame.skewX = 1;
  frame.skewY = -1;
  frame.rotation = -3;
  frame.flipX = -1;
  const auto bytes = Bytes([&](plat::RecordWriter& w) { WriteBoxFrame(w, frame); });
  EXPECT_EQ(bytes, Hex("800000000000 820000000000 840000000048 8a000000007a 810000000000 810000000080 0000"
                       "8200000000c0 000000000000 810000000080 810000000000"
                       "000000000000 000000000000 0000"));
  plat::RecordReader in(bytes.data(), bytes.size());
  EXPECT_EQ(ReadBoxFrame(in), frame);
}

TEST(PathBlock, WholeBlockKeepsTheSquaresFrameAndZerosTheUnusedSlots) {
  PathBlock square = Square();
  square.frame.rotation = 30;
  const auto bytes = Bytes([&](plat::RecordWriter& w) { WritePathBlock(w, square); });
  ASSERT_EQ(bytes.size(), kPathBlockBytes);
  EXPECT_EQ(bytes[0], kSquarePath);
  EXPECT_EQ(bytes[1], 5);
  EXPECT_EQ(bytes[kBoxFrameOffset + 12], 0x82) << "width 2 at frame offset 12";
  EXPECT_EQ(bytes[kBoxFrameOffset + 38], 0x85) << "rotation 30 at frame offset 38";
  // The used data ends at 3 + 5 * 38 + 76 = 269. From there to the end of the block there must be
  // zeros.
  for (size_t i = kBoxFrameOffset + kBoxFrameBytes; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  PathBlock read;
  ASSERT_TRUE(ReadPathBlock(bytes.data(), bytes.size(), read));
  EXPECT_TRUE(SamePath(read, square));
  EXPECT_EQ(read.frame, square.frame);
}

TEST(PathBlock, ReadingRefusesCountsAbove255AndBlocksShorterThanTheirCount) {
  auto bytes = Bytes([](plat::RecordWriter& w) { WritePathBlock(w, Line()); });
  PathBlock read;
  // Two segments need 3 + 2 * 38 = 79 bytes, and one fewer is offered.
  EXPECT_FALSE(ReadPathBlock(bytes.data(), 3 + 38 + 37, read)) << "second segment cut";
  // The count is a little-endian word at offset 1, so the bytes 0 and 1 make 256.
  bytes[1] = 0;
  bytes[2] = 1;  // 256
  EXPECT_FALSE(ReadPathBlock(bytes.data(), bytes.size(), read));
}

// The record holds the type codes, the used part of each block, the used path, and then the unused
// remainders in the same order. This lets a reader get the used data from one run of bytes at the
// start. The full size is 6 + 512 + 512 + 1024 + 9693 = 11747.
TEST(ObjectRecord, StoredWithItsUsedPartsFirstInItsSize) {
  ObjectRecord object;
  object.strokeType = 1;  // 42 used bytes
  object.fillType = 7;    // 424
  object.effectType = 5;  // 881
  object.stroke[0] = 0x11;
  object.stroke[41] = 0x12;
  object.stroke[42] = 0x13;  // the first byte beyond the used part
  object.fill[511] = 0x22;
  object.effect[1023] = 0x33;
  object.path = Line();
  const auto bytes = Bytes([&](plat::RecordWriter& w) { WriteObjectRecord(w, object); });
  ASSERT_EQ(bytes.size(), size_t{11747});
  EXPECT_EQ(Hex("0100 0700 0500"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6));
  EXPECT_EQ(bytes[6], 0x11);
  EXPECT_EQ(bytes[6 + 41], 0x12);
  // The path starts at 1353 and, with two segments, ends at 1353 + 79 = 1432, where the remainders
  // begin.
  constexpr size_t kPath = 6 + 42 + 424 + 881;
  EXPECT_EQ(bytes[kPath], kPlainPath);
  EXPECT_EQ(bytes[kPath + 1], 2);
  constexpr size_t kRest = kPath + 3 + 2 * 38;
  EXPECT_EQ(UsedRecordBytes(object), kRest);
  EXPECT_EQ(bytes[kRest], 0x13) << "the rest of the stroke block";
  // The remainders are 512 - 42 = 470 bytes of stroke, 512 - 424 = 88 of fill and 1024 - 881 = 143
  // of effect, so the last fill byte is at 470 + 87 from their start.
  EXPECT_EQ(bytes[kRest + 470 + 87], 0x22) << "the last byte of the fill block";
  EXPECT_EQ(bytes[kRest + 470 + 88 + 142], 0x33) << "the last byte of the effect block";
  for (size_t i = kRest + 470 + 88 + 143; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  ObjectRecord read;
  ASSERT_TRUE(ReadObjectRecord(bytes.data(), bytes.size(), read));
  EXPECT_TRUE(SameObject(read, object));
}

// The coordinates are multiples of a quarter up to 127.5, which Real6 holds exactly.
PathBlock Longest() {
  PathBlock path;
  path.kind = kPlainPath;
  for (int i = 1; i <= kMaxSegments; ++i)
    path.segment(++path.count) = MakeSegment(i == 1 ? kMoveTo : kLineTo, {i * 0.5, -i * 0.25});
  return path;
}

// A record reads back whole, also into a record that held a longer path, a frame and
// other blocks; only zeros follow its used bytes unless its blocks hold more.
TEST(ObjectRecord, ReadsBackWholeIntoARecordThatHeldMore) {
  PathBlock lasso = Square();
  lasso.kind = kLassoPath;
  const struct {
    const char* name;
    PathBlock path;
    // The path's share of the used bytes. A kind with a frame takes 3 + 5 * 38 + 76 = 269, and 255
    // segments take 3 + 255 * 38 = 9693.
    size_t pathBytes;
  } cases[] = {
      {"no path", PathBlock{}, 3},
      {"line", Line(), 3 + 2 * 38},
      {"square with its frame", Square(), 269},
      {"lasso region with its frame", lasso, 269},
      {"255 segments", Longest(), 9693},
  };
  // Each read goes into a copy of this full record, so that anything the read leaves behind is
  // noticed.
  ObjectRecord held;
  held.effectType = 2;
  held.stroke.fill(0x44);
  held.fill.fill(0x55);
  held.effect.fill(0x66);
  held.path = Longest();
  held.path.frame.rotation = 45;
  for (const auto& c : cases) {
    // Runs each path once with zeros beyond the used parts and once with data in the last byte of
    // the fill and effect blocks, which must come back as well.
    for (bool beyondUsed : {false, true}) {
      ObjectRecord object;
      object.strokeType = 1;
      object.fillType = 1;
      object.stroke[41] = 0x11;
      if (beyondUsed) {
        object.fill[511] = 0x22;
        object.effect[1023] = 0x33;
      }
      object.path = c.path;
      const auto bytes = Bytes([&](plat::RecordWriter& w) { WriteObjectRecord(w, object); });
      const size_t used = UsedRecordBytes(object);
      // 6 bytes of type codes, 42 for stroke type 1 and 30 for fill type 1; the effect has no type
      // and adds nothing.
      ASSERT_EQ(used, 6 + 42 + 30 + c.pathBytes) << c.name;
      if (!beyondUsed) {
        EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<long>(used), bytes.end(), [](uint8_t b) { return b == 0; }))
            << c.name;
      }
      ObjectRecord read = held;
      ASSERT_TRUE(ReadObjectRecord(bytes.data(), bytes.size(), read)) << c.name;
      EXPECT_TRUE(SameObject(read, object)) << c.name;
      EXPECT_EQ(read.path.segments, object.path.segments) << c.name << ": the slots beyond the count are zeros";
      EXPECT_EQ(read.path.frame, object.path.frame) << c.name;
    }
  }
}

// A record one byte short is refused even though the missing byte is an unused zero at the end.
// After both refusals the path in the target must still be the Square.
TEST(ObjectRecord, ReadingRefusesAShortRecordAndCountsAbove255) {
  ObjectRecord object;
  object.strokeType = 1;
  object.path = Line();
  auto bytes = Bytes([&](plat::RecordWriter& w) { WriteObjectRecord(w, object); });
  ObjectRecord read;
  read.path = Square();
  EXPECT_FALSE(ReadObjectRecord(bytes.data(), bytes.size() - 1, read));
  // Without a fill or an effect the path follows the stroke at 6 + 42 = 48, so its count is in
  // bytes 49 and 50.
  bytes[6 + 42 + 1] = 0;
  bytes[6 + 42 + 2] = 1;  // 256
  EXPECT_FALSE(ReadObjectRecord(bytes.data(), bytes.size(), read));
  EXPECT_TRUE(SamePath(read.path, Square())) << "untouched";
}

// The first entry of each table is code 0, no type, and the last is the code just above the
// highest type. Both use 0 bytes, as does an unknown code such as 0xFFFF.
TEST(UsedBlockSize, TableOfEveryFamily) {
  const size_t strokes[] = {0, 42, 76, 78, 78, 464, 0};
  const size_t fills[] = {0, 30, 62, 62, 104, 104, 70, 424, 0};
  const size_t effects[] = {0, 597, 609, 627, 627, 881, 0};
  for (uint16_t c = 0; c < 7; ++c) EXPECT_EQ(UsedBlockSize(BlockFamily::kStroke, c), strokes[c]) << c;
  for (uint16_t c = 0; c < 9; ++c) EXPECT_EQ(UsedBlockSize(BlockFamily::kFill, c), fills[c]) << c;
  for (uint16_t c = 0; c < 7; ++c) EXPECT_EQ(UsedBlockSize(BlockFamily::kEffect, c), effects[c]) << c;
  EXPECT_EQ(UsedBlockSize(BlockFamily::kFill, 0xFFFF), 0u);
  EXPECT_EQ(TypeCount(BlockFamily::kStroke), 5);
  EXPECT_EQ(TypeCount(BlockFamily::kFill), 7);
  EXPECT_EQ(TypeCount(BlockFamily::kEffect), 5);
}

// ---- Compact records ---------------------------------------------------------------

std::vector<uint8_t> Compact(const ObjectRecord& object) {
  return Bytes([&](plat::RecordWriter& w) { WriteCompactObject(w, object); });
}

// Decodes the fixed header first, since the body length comes from it, and then insists that the
// input has exactly that length. The prefix read is not given a size, so bytes must hold at least
// the 26 header bytes.
bool ReadCompact(const std::vector<uint8_t>& bytes, ObjectRecord& object, const DocumentHeader& file = {}) {
  CompactPrefix prefix;
  if (!ReadCompactPrefix(bytes.data(), file, prefix)) return false;
  if (bytes.size() != kCompactHeaderBytes + prefix.bodyBytes()) return false;
  return ReadCompactBody(prefix, bytes.data() + kCompactHeaderBytes, object);
}

// The header has the lengths of stroke, fill, effect and path (42, 0, 0 and 3 + 2 * 38 = 79),
// another 32-bit word, and the three type codes. Its 26 bytes and the body make 147.
TEST(CompactRecord, KeepsOnlyTheUsedBytesOfALine) {
  ObjectRecord object;
  object.strokeType = 1;
  object.stroke[41] = 0x7F;
  object.stroke[42] = 0x55;  // behind the used part: not stored
  object.path = Line();
  const auto bytes = Compact(object);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 26),
            Hex("2a000000 00000000 00000000 4f000000 00000000 0100 0000 0000"));
  ASSERT_EQ(bytes.size(), size_t{26 + 42 + 79});
  ObjectRecord read;
  ASSERT_TRUE(ReadCompact(bytes, read));
  // The byte behind the used part was not stored, so it is cleared in the expected object before
  // the comparison.
  object.stroke[42] = 0;
  EXPECT_TRUE(SameObject(read, object));
}

TEST(CompactRecord, ASquareKeepsItsFrame) {
  ObjectRecord object;
  object.path = Square();
  object.path.frame.origin = {10, 20};
  object.path.frame.flipY = -1;
  const auto bytes = Compact(object);
  ASSERT_EQ(bytes.size(), size_t{26 + 3 + 5 * 38 + 76});
  ObjectRecord read;
  ASSERT_TRUE(ReadCompact(bytes, read));
  EXPECT_EQ(read.path.frame, object.path.frame);
  EXPECT_TRUE(SameObject(read, object));
}

// A sixth segment breaks the Square's five-segment form. The record then has no 76 frame bytes,
// and the kind changes to a plain path, so the reader does not expect a frame.
TEST(CompactRecord, APathThatIsNoLongerASquareIsStoredAsAPlainPath) {
  ObjectRecord object;
  object.path = Square();
  object.path.count = 6;
  object.path.segment(6) = MakeSegment(kMoveTo, {5, 5});
  const auto bytes = Compact(object);
  ASSERT_EQ(bytes.size(), size_t{26 + 3 + 6 * 38});
  ObjectRecord read;
  ASSERT_TRUE(ReadCompact(bytes, read));
  EXPECT_EQ(read.path.kind, kPlainPath);
  EXPECT_EQ(read.path.segment(6), object.path.segment(6));
}

// The file says it knows four effect types, so its code 4 means its last one, which is type 5
// here. The type code and the effect length have to agree after that translation.
TEST(CompactRecord, EffectCodeOfTheFilesLastTypeIsTheImportedGraphic) {
  ObjectRecord object;
  object.effectType = 4;  // written by a program that knew four effect types
  object.path = Square();
  auto bytes = Compact(object);
  bytes[8] = 0x71;  // L3 = 881, the imported graphic's size
  bytes[9] = 0x03;
  // Type 4 wrote 627 effect bytes directly after the header, as there is no stroke or fill.
  // Another 254 zeros bring them to the 881 that the changed length announces.
  bytes.insert(bytes.begin() + 26 + 627, 881 - 627, 0);
  DocumentHeader file;
  file.effectTypes = 4;
  ObjectRecord read;
  ASSERT_TRUE(ReadCompact(bytes, read, file));
  EXPECT_EQ(read.effectType, 5);
}

// Code 0 equals the file's type count of 0, so a plain comparison with the last type would turn
// "no effect" into an imported graphic.
TEST(CompactRecord, EffectCodeZeroStaysNoneWhenTheFileCountsNoEffectTypes) {
  ObjectRecord object;
  object.path = Line();
  DocumentHeader file;
  file.effectTypes = 0;
  ObjectRecord read;
  ASSERT_TRUE(ReadCompact(Compact(object), read, file));
  EXPECT_EQ(read.effectType, 0);
}

// Bytes 34 and 290 are the length bytes of two texts, both within the 597 used bytes of effect
// type 1. A length of 255 is brought down to 254 on reading instead of the record being refused.
TEST(CompactRecord, CountedTextsOfAnEffectAreCutTo254) {
  ObjectRecord object;
  object.effectType = 1;
  object.effect[34] = 255;
  object.effect[290] = 255;
  object.path = Line();
  ObjectRecord read;
  ASSERT_TRUE(ReadCompact(Compact(object), read));
  EXPECT_EQ(read.effect[34], 254);
  EXPECT_EQ(read.effect[290], 254);
}

// Bytes to write over a good record at the given offset. The record's size stays the same, so a
// changed length field no longer matches the body.
struct MalformedCase {
  const char* what;
  size_t offset;
  std::vector<uint8_t> bytes;
};

class MalformedCompactRecord : public ::testing::TestWithParam<MalformedCase> {};

// The good record has a stroke of 42 bytes and a path of three segments, 3 + 3 * 38 = 117 bytes.
// With the path at 68, its count is at 69 and its segments start at 71, each with its kind 36
// bytes in. The kind of the second segment is therefore at 71 + 38 + 36 = 145.
TEST_P(MalformedCompactRecord, IsRefused) {
  ObjectRecord object;
  object.strokeType = 1;
  object.path = Line();
  object.path.count = 3;
  object.path.segment(3) = MakeSegment(kCurveTo, {1, 1}, {2, 2}, {3, 3});
  auto bytes = Compact(object);
  std::copy(GetParam().bytes.begin(), GetParam().bytes.end(), bytes.begin() + static_cast<long>(GetParam().offset));
  ObjectRecord read;
  // A value the good record does not contain, so a read that writes the object before it has
  // checked everything is caught.
  read.strokeType = 99;
  EXPECT_FALSE(ReadCompact(bytes, read));
  EXPECT_EQ(read.strokeType, 99) << "nothing is written on failure";
}

// The path block starts at 26 + 42 = 68.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedCompactRecord,
    ::testing::Values(MalformedCase{"stroke length 513", 0, {0x01, 0x02}},
                      MalformedCase{"stroke length with a high half", 2, {0x01}},
                      MalformedCase{"stroke length of another type", 0, {76}},
                      MalformedCase{"fill length without a fill", 4, {30}},
                      MalformedCase{"path length one segment short", 12, {3 + 2 * 38}},
                      MalformedCase{"path kind 3", 68, {3}}, MalformedCase{"path kind 0", 68, {0}},
                      MalformedCase{"Square without five segments", 68, {2}},
                      MalformedCase{"segment kind 4", 68 + 3 + 38 + 36, {4}},
                      MalformedCase{"first segment a lineto", 68 + 3 + 36, {1}},
                      MalformedCase{"300 segments", 69, {0x2c, 0x01}}),
    [](const auto& test) {
      // GoogleTest does not accept spaces in parameter names, so just letters and digits are kept:
      // "path kind 3" becomes "pathkind3". The shortened names must still differ from each other.
      std::string name;
      for (const char* c = test.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
}  // namespace editor
