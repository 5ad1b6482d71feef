// Colour-list files: the bytes of a new list, which files count as lists, the record
// moves of insert and delete, names, the sample's colour and the scroll steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/interchange/color_list.h"
#include "editor/interchange/color_list_dialogs.h"
#include "framework/colors.h"
#include "support/temp_folder.h"

namespace editor {
namespace {

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Encodes through the code under test; the layout itself is pinned by the golden file and by the
// fixed offsets the tests poke at.
std::string Record(const std::string& name, const ColorStruct& color) {
  const ColorRecordBytes bytes = EncodeColorRecord({name, color});
  return std::string(bytes.begin(), bytes.end());
}

// The signature lies in the header record's colour, so a valid header is any title encoded with
// that colour.
std::string Header(const std::string& title) { return Record(title, ColorListHeader(title).color); }

// Colours are named c1, c2 and so on, with the number also as first component, so a moved record
// can be recognised by its name.
std::string Colors(int count) {
  std::string colors;
  for (int i = 1; i <= count; ++i)
    colors += Record("c" + std::to_string(i), ColorStruct{1.0 * i, 0, 0, 0, kModelRgb, kRange255});
  return colors;
}

// Gives the number of colours, without the header record, or 0 for a file that does not count as a
// list.
int32_t CheckFile(const std::string& path) {
  const HFILE file = _lopen(path.c_str(), OF_READ);
  EXPECT_NE(file, HFILE_ERROR);
  const int32_t count = CheckColorList(file);
  _lclose(file);
  return count;
}

// 120 bytes are two records of 60, the title's and one colour's, which is why the check at the end
// counts 1.
TEST(ColorListFile, ANewListIsTheGoldenHundredAndTwentyBytes) {
  const std::vector<uint8_t> bytes = NewColorListBytes("> Click Here To Name Model <", "Enter Color Name");
  ASSERT_EQ(bytes.size(), 120u);
  EXPECT_EQ(AsText(bytes), ReadFileBytes(std::string(GLYPHORA_FIXTURES) + "/editor/color_lists/new.clr"));
  TempFolder folder;
  WriteFileBytes(folder.file("new.clr"), AsText(bytes));
  EXPECT_EQ(CheckFile(folder.file("new.clr")), 1);
}

TEST(ColorListFile, OnlyWholeListsWithATitleAndTheExactSignatureAreValid) {
  std::string oneBitOff = Header("T") + Colors(1);
  // The name field takes 32 bytes (a length byte and 31 characters) and a component 6, so the
  // fourth component starts at 32 + 3 * 6 = 50; the + 1 steps over its first byte.
  oneBitOff[32 + 18 + 1] ^= 1;  // the fourth signature component, lowest fraction bit
  std::string modelOff = Header("T") + Colors(1);
  // 32 + 4 * 6 = 56 is the low byte of the model word, right behind the four components.
  modelOff[56] = 4;
  // A count of 0 stands for a refused file. The partial record case has 3 * 60 + 59 bytes, one
  // short of a whole record, and the last two cases sit on either side of kMostListColors.
  struct Case {
    const char* what;
    std::string bytes;
    int32_t colors;
  } cases[] = {
      {"a title and one colour", Header("T") + Colors(1), 1},
      {"an empty title", Header("") + Colors(1), 0},
      {"one record", Header("T"), 0},
      {"no bytes", "", 0},
      {"a signature one bit off", oneBitOff, 0},
      {"the signature's model word off", modelOff, 0},
      {"a trailing partial record", Header("T") + Colors(2) + std::string(59, '\0'), 0},
      {"the most colours a scroll bar reaches", Header("T") + Colors(kMostListColors), kMostListColors},
      {"one colour more", Header("T") + Colors(kMostListColors + 1), 0},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    WriteFileBytes(folder.file("list.clr"), c.bytes);
    EXPECT_EQ(CheckFile(folder.file("list.clr")), c.colors) << c.what;
  }
}

// The names of the colours of a list, in file order.
std::string Names(const std::string& path) {
  // A file that is not a valid list has a count of 0 and so gives an empty string. Each name is
  // followed by a space, the last one too.
  const HFILE file = _lopen(path.c_str(), OF_READ);
  const int32_t count = CheckColorList(file);
  std::string names;
  for (int32_t i = 1; i <= count; ++i) {
    ColorListRecord record;
    EXPECT_TRUE(ReadListRecord(file, i, record));
    names += record.name + " ";
  }
  _lclose(file);
  return names;
}

TEST(ColorListFile, InsertAndDeleteMoveTheRecordsBehindThePlace) {
  // Place counts colours from 1, as the header is record 0. Inserting behind place 3 of 3 appends,
  // and deleting place 3 has nothing behind it to move.
  struct Case {
    bool insert;
    int32_t place;  // insert behind it, or delete it
    const char* names;
  } cases[] = {
      {true, 1, "c1 new c2 c3 "}, {true, 2, "c1 c2 new c3 "}, {true, 3, "c1 c2 c3 new "},
      {false, 1, "c2 c3 "},       {false, 2, "c1 c3 "},       {false, 3, "c1 c2 "},
  };
  TempFolder folder;
  const std::string path = folder.file("list.clr");
  for (const Case& c : cases) {
    // Written afresh for each case, since the case before has changed the file.
    WriteFileBytes(path, Header("T") + Colors(3));
    const HFILE file = _lopen(path.c_str(), OF_READWRITE);
    const bool done = c.insert ? InsertListRecord(file, 3, c.place, {"new", ColorStruct{0, 0, 0, 0, 1, 1}})
                               : DeleteListRecord(file, 3, c.place);
    // Closed before the checks, which open the file again by its path.
    _lclose(file);
    EXPECT_TRUE(done);
    EXPECT_EQ(Names(path), c.names) << (c.insert ? "insert behind " : "delete ") << c.place;
    // Inserting leaves the header and 4 colours, 5 * 60 = 300 bytes; deleting leaves 3 * 60 = 180,
    // so the file has to be shortened and not just overwritten.
    EXPECT_EQ(ReadFileBytes(path).size(), (c.insert ? 5u : 3u) * kColorRecordBytes) << "no partial record";
  }
}

TEST(ColorListFile, NamesAreCutTo31AndOverlongLengthBytesReadAs31) {
  const std::string name(40, 'n');
  const ColorRecordBytes bytes = EncodeColorRecord({name, ColorStruct{1, 2, 3, 4, 3, 2}});
  EXPECT_EQ(bytes[0], 31);
  EXPECT_EQ(DecodeColorRecord(bytes).name, name.substr(0, 31));
  ColorRecordBytes overlong = bytes;
  // Taken at its word, a length of 255 would run far past the 31 characters into the components
  // and words behind them.
  overlong[0] = 255;
  const ColorListRecord read = DecodeColorRecord(overlong);
  EXPECT_EQ(read.name, name.substr(0, 31)) << "the colour's bytes are not read as characters";
  EXPECT_EQ(read.color.c4, 4);
  EXPECT_EQ(read.color.model, 3);
  EXPECT_EQ(read.color.range, 2);
}

TEST(ColorListSample, ConvertsEachModelAndShowsNothingForUnknownWords) {
  // Unit values are scaled by 255 and rounded: 0.5 gives 127.5, so 128. For CMYK the ink and black
  // are both taken from full: 255 - 50 - 200 = 5, and 255 - 100 - 200 is below zero, so 0. In
  // units, 1 - 0.125 - 0.5 = 0.375 gives 96. Values out of range are clamped, as 1e30 to 255 and
  // -5 to 0.
  struct Case {
    ColorStruct color;
    bool shown;
    COLORREF rgb;
  } cases[] = {
      {{10, 20, 30, 0, kModelRgb, kRange255}, true, RGB(10, 20, 30)},
      {{0.5, 0.25, 1.0, 0, kModelRgb, kRangeUnit}, true, RGB(128, 64, 255)},
      {{100, 50, 0, 200, kModelCmyk, kRange255}, true, RGB(0, 5, 55)},
      {{0.125, 0.25, 0.375, 0.5, kModelCmyk, kRangeUnit}, true, RGB(96, 64, 32)},
      {{77.4, 0, 0, 0, kModelGray, kRange255}, true, RGB(77, 77, 77)},
      {{1e30, -5, 300, 0, kModelRgb, kRange255}, true, RGB(255, 0, 255)},
      {{1, 1, 1, 0, 0, kRange255}, false, 0},
      {{1, 1, 1, 0, 9, kRange255}, false, 0},
      {{1, 1, 1, 0, kModelRgb, 0}, false, 0},
      {{1, 1, 1, 0, kModelRgb, 3}, false, 0},
  };
  for (const Case& c : cases) {
    COLORREF rgb = 0;
    EXPECT_EQ(ListColorRgb(c.color, &rgb), c.shown) << c.color.model << "/" << c.color.range;
    // For a refused colour just the return value is checked; what is left in rgb is not part of
    // the test.
    if (c.shown) {
      EXPECT_EQ(rgb, c.rgb) << c.color.c1 << " " << c.color.model << "/" << c.color.range;
    }
  }
}

TEST(ColorListScroll, StepsStayWithinTheList) {
  // A page is 10 colours if that many are left, else 5, else 1. Down in a list of 20, 5 goes to
  // 15, 12 to 17 (22 would be too far) and 17 to 18; up, 11 goes to 1, 9 to 4 and 3 to 2. Thumb
  // positions are clamped to 1 and count, and SB_ENDSCROLL ignores its thumb value.
  struct Case {
    int32_t current, count;
    WORD code;
    int thumb;
    int32_t next;
  } cases[] = {
      {1, 20, SB_LINEUP, 0, 1},         {5, 20, SB_LINEUP, 0, 4},          {20, 20, SB_LINEDOWN, 0, 20},
      {5, 20, SB_PAGEDOWN, 0, 15},      {12, 20, SB_PAGEDOWN, 0, 17},      {17, 20, SB_PAGEDOWN, 0, 18},
      {20, 20, SB_PAGEDOWN, 0, 20},     {11, 20, SB_PAGEUP, 0, 1},         {9, 20, SB_PAGEUP, 0, 4},
      {3, 20, SB_PAGEUP, 0, 2},         {1, 1, SB_PAGEUP, 0, 1},           {3, 20, SB_THUMBTRACK, 19, 19},
      {3, 20, SB_THUMBPOSITION, 40, 20}, {3, 20, SB_THUMBPOSITION, -4, 1}, {3, 20, SB_ENDSCROLL, 9, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepListIndex(c.current, c.count, c.code, c.thumb), c.next)
        << "from " << c.current << " of " << c.count << " code " << c.code;
}

}  // namespace
}  // namespace editor
