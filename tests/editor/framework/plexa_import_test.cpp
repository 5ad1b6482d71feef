// Plexa files read back: the header check, the line replay into a fresh EPS context
// (the engine writes what it was asked to draw), images on the device, the file's own
// graphics-state levels, and an export replayed line for line.
#include "framework/plexa_import.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/document.h"
#include "editor/interchange/plexa_export.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "support/eps_lines.h"
#include "support/temp_folder.h"
#include "test_objects.h"
#include "vxcore.h"

namespace editor {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;
using Lines = std::vector<std::string>;

// The last line gets its line end too, so joined pieces can be put one after the other.
std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A Plexa file as the engine lays it out: header, prolog, body, and the trailer unless
// the file is cut short after the body.
std::string PlexaFile(const Lines& body, const std::string& box = "0 0 100 100", bool trailer = true) {
  // The order of these lines matters to ReadPlexaHeader, which refuses a file whose box does not
  // directly follow the first line.
  return Joined({"%!PS-Adobe-2.0 EPSF-1.2", "%%BoundingBox: " + box, "%%Creator: Vellix Version 1.0",
                 "%%EndComments", "%Vellix E-ColorHeader Version 1.0 Start", "/Vellix 48 dict def",
                 "/mt {moveto}bind def", "%Vellix E-ColorHeader End"}) +
         Joined(body) + (trailer ? Joined({"end", "showpage"}) + "\x04" : "");
}

// The lines of the body of an EPS file, between the prolog's end and "end".
Lines BodyLines(const std::string& text) {
  Lines lines, body;
  size_t from = 0;
  while (from < text.size()) {
    size_t to = text.find('\n', from);
    // A last line without a line end still counts; from then passes the end of the text and the
    // loop stops.
    if (to == std::string::npos) to = text.size();
    std::string line = text.substr(from, to - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = to + 1;
  }
  bool inBody = false;
  for (const std::string& line : lines) {
    // Testing for "end" before the push and for the prolog's last line after it keeps both markers
    // out of the result. A text without the prolog marker gives no lines.
    if (line == "end") break;
    if (inBody) body.push_back(line);
    if (line == "%Vellix E-ColorHeader End") inBody = true;
  }
  return body;
}

// A fresh EPS context with one unit a point and two decimals; before runs first.
class EpsReplay {
 public:
  EpsReplay() {
    VX_START(&ctx);
    Matrix identity;
    VX_IDENTMATRIX(&identity);
    // With the identity matrix the coordinates of a file come out as they went in, so expected
    // lines can be written in the file's own numbers.
    VX_SETMATRIX(ctx, &identity);
  }
  ~EpsReplay() { VX_QUIT(&ctx); }

  // Replays the file into EPS output; the body written.
  Lines replay(const std::string& plexaPath, int16_t imageMode = 3) {
    const std::string out = folder.file("replayed.eps");
    // If the output can't be opened the result is empty, the same as for a file that draws
    // nothing.
    if (VX_OUTPUTEPSFILE(ctx, out.c_str(), 0, 0, 0, 200, 200, nullptr, nullptr, nullptr, 2) != 0) return {};
    // No device is needed here, since the drawing goes to the EPS output.
    ReplayPlexaFile(ctx, plat::HDC{}, plexaPath.c_str(), imageMode);
    // The output has to be ended before it is read back, or the text might not be complete.
    VX_ENDEPSOUTPUT(ctx, 0, 0);
    return BodyLines(ReadFileBytes(out));
  }
  // Each call writes over the same two files but keeps the context, so line width, flatness and
  // matrix carry over from one replay to the next. Some tests rely on that; the others make a new
  // EpsReplay.
  Lines replayBody(const Lines& body) {
    const std::string in = folder.file("in.plx");
    WriteFileBytes(in, PlexaFile(body));
    return replay(in);
  }

  TempFolder folder;
  int16_t ctx = 0;
};

// ---- Numbers and lines -------------------------------------------------------------

TEST(PlexaNumber, OnlyTheEnginesFixedPointNumbersReadAsThemselves) {
  // A number is an optional minus, digits and at most one point. Any other token is 0 as a whole:
  // "12mt" does not read as 12, and "1e3" not as 1.
  const struct {
    const char* token;
    double value;
  } cases[] = {{"12", 12},    {"-0.5", -0.5}, {".25", 0.25}, {"7.", 7},     {"0", 0},   {"-", 0},
               {"1e3", 0},    {"inf", 0},     {"nan", 0},    {"0x10", 0},   {"+3", 0},  {"--1", 0},
               {"1.2.3", 0},  {"", 0},        {"12mt", 0},   {"[", 0}};
  for (const auto& c : cases) EXPECT_EQ(PlexaNumber(c.token), c.value) << c.token;
  // 400 nines are well formed but exceed what a double can hold, and must not come through as
  // infinity.
  EXPECT_EQ(PlexaNumber(std::string(400, '9')), 0) << "beyond the largest finite value";
}

TEST(PlexaReplay, LinesAreReadByTheirOperatorWithCommentsCut) {
  // The written lines are the engine's, not a copy of the body: it puts the width and colour in
  // force before a stroke, even if the body set neither, and closes a path with cp before filling
  // it. Coordinates are already transformed: after a concat that moves by 10 20, the point 5 5 is
  // written as 15 25. The matrix 1 2 2 4 is singular because 1 * 4 - 2 * 2 = 0.
  const struct {
    const char* what;
    Lines body;
    Lines written;
  } cases[] = {
      {"a comment after the operands", {"10 20 mt % c", "30 40 ln", "st"}, {"1 sl", "0 0 0 sr", "10 20 mt", "30 40 ln", "st"}},
      {"a comment-only line is skipped",
       {"% 50 50 mt", "10 20 mt", "30 40 ln", "st"},
       {"1 sl", "0 0 0 sr", "10 20 mt", "30 40 ln", "st"}},
      {"pure red", {"1 0 0 sr", "0 0 mt", "10 0 ln", "10 10 ln", "fl"}, {"1 0 0 sr", "0 0 mt", "10 0 ln", "10 10 ln", "cp", "fl"}},
      {"the concat translate",
       {"[ 1 0 0 1 10 20 ] concat", "0 0 mt", "5 5 ln", "st"},
       {"1 sl", "0 0 0 sr", "10 20 mt", "15 25 ln", "st"}},
      {"a singular concat is ignored",
       {"[ 1 2 2 4 10 20 ] concat", "[ 0 0 0 0 0 0 ] concat", "[", "0 0 mt", "5 5 ln", "st"},
       {"1 sl", "0 0 0 sr", "0 0 mt", "5 5 ln", "st"}},
      {"numbers outside the grammar read as 0", {"1e2 inf mt", "0x5 5 ln", "st"}, {"1 sl", "0 0 0 sr", "0 0 mt", "0 5 ln", "st"}},
      {"showpage and end of transmission cut the line",
       {"10 20 mt showpage 99 99 ln", "30 40 ln \x04 st", "st"},
       {"1 sl", "0 0 0 sr", "10 20 mt", "30 40 ln", "st"}},
      {"lines without an operator are ignored", {"Vellix begin", "10 20 mt", "30 40 ln", "st"},
       {"1 sl", "0 0 0 sr", "10 20 mt", "30 40 ln", "st"}},
      {"grey, CMYK and the line width",
       {"0.5 sg", "4 sl", "0 0 mt", "9 9 ln", "st", "0.1 0.2 0.3 0.4 sc", "0 0 mt", "9 0 ln", "st"},
       {"4 sl", "0.5 sg", "0 0 mt", "9 9 ln", "st", "4 sl", "0.1 0.2 0.3 0.4 sc", "0 0 mt", "9 0 ln", "st"}},
  };
  for (const auto& c : cases) {
    // A new context for each case, so that no colour, width or matrix is left over from the one
    // before.
    EpsReplay replay;
    EXPECT_EQ(replay.replayBody(c.body), c.written) << c.what;
  }
}

TEST(PlexaReplay, TheFilesOwnSaveLevelsAreUndoneAndAnUnmatchedRestoreIsIgnored) {
  EpsReplay replay;
  // This save plays the caller's level. The replays must neither pop it nor leave levels of their
  // own on top.
  ASSERT_EQ(VX_GSAVE(replay.ctx), 0);
  VX_SETLINEWIDTH(replay.ctx, 3);
  const int host = testing::GStateDepth(replay.ctx);
  // The first body restores twice without a save and then sets the width on the caller's level.
  // The second leaves one save open, which the replay has to undo, and its width of 5 goes with
  // it. The third restores more often than it saves.
  for (const Lines& body : {Lines{"gr", "gr", "7 sl"}, Lines{"gs", "gs", "5 sl", "gr"}, Lines{"gs", "gr", "gr", "gr"}}) {
    replay.replayBody(body);
    EXPECT_EQ(testing::GStateDepth(replay.ctx), host) << body.front();
  }
  double width = 0;
  VX_CURRENTLINEWIDTH(replay.ctx, &width);
  EXPECT_EQ(width, 7) << "the host's level took the file's width, and was never popped";
  // Popping the test's own save brings back the width from before it, 1, which shows that this
  // level was still there to pop.
  VX_GRESTORE(replay.ctx);
  VX_CURRENTLINEWIDTH(replay.ctx, &width);
  EXPECT_EQ(width, 1);
}

TEST(PlexaReplay, FlatnessIsSetByTheOpeningLineAndPutBackByAnyOther) {
  EpsReplay replay;
  VX_SETFLAT(replay.ctx, 0.5);
  double flat = 0;
  // The opening line notes the flatness in force and sets 3. Nothing closes it, so 3 stays in the
  // context after the replay.
  replay.replayBody({"/oldsetflat currentflat def 3 setflat"});
  VX_CURRENTFLAT(replay.ctx, &flat);
  EXPECT_EQ(flat, 3);
  // Back to 0.5, so that the opening line of the next body has a value other than 3 to note and
  // its closing line can be seen to put it back.
  VX_SETFLAT(replay.ctx, 0.5);
  replay.replayBody({"/oldsetflat currentflat def 3 setflat", "oldsetflat setflat"});
  VX_CURRENTFLAT(replay.ctx, &flat);
  EXPECT_EQ(flat, 0.5);
  replay.replayBody({"oldsetflat setflat"});
  VX_CURRENTFLAT(replay.ctx, &flat);
  EXPECT_EQ(flat, 0.5) << "a closing line without an opening one keeps the flatness in force";
  // There is no number after def to set. The test asks only that the flatness stays above zero.
  replay.replayBody({"/oldsetflat currentflat def"});
  VX_CURRENTFLAT(replay.ctx, &flat);
  EXPECT_GT(flat, 0) << "a line that ends at def";
}

TEST(PlexaReplay, ASkippedImagesDataLinesAreNotReadAsOperators) {
  // The image has 4 bits a sample and is skipped, but its two data lines must still be consumed.
  // "ef" is valid hex and looks like an operator too; if it were run, the path would be gone
  // before the final st.
  EpsReplay replay;
  const Lines written = replay.replayBody(
      {"0 0 mt", "10 0 ln", "10 10 ln", "2 1 4 [2 0 0 -1 0 1]", "vximage", "ef", "ef", "st"});
  EXPECT_EQ(written, (Lines{"1 sl", "0 0 0 sr", "0 0 mt", "10 0 ln", "10 10 ln", "st"}));
}

TEST(PlexaReplay, AMissingFileOrOneWithoutItsPrologDrawsNothing) {
  EpsReplay replay;
  EXPECT_EQ(replay.replay(replay.folder.file("missing.plx")), Lines{});
  // The operators here are valid, but without the prolog's end marker no body begins.
  WriteFileBytes(replay.folder.file("bare.plx"), Joined({"0 0 mt", "10 10 ln", "st"}));
  EXPECT_EQ(replay.replay(replay.folder.file("bare.plx")), Lines{});
}

TEST(PlexaReplay, ABodyReadOnceReplaysAsTheFileDoesEachTime) {
  EpsReplay replay;
  // The body mixes a saved part, a concat outside that save and an image, so the held copy has to
  // carry matrix changes and data lines as well as plain operators.
  const Lines body{"gs", "1 0 0 sr", "[ 2 0 0 2 5 5 ] concat", "0 0 mt", "10 0 ln", "10 10 ln", "fl", "gr",
                   "[ 2 0 0 1 0 0 ] concat", "2 1 8 [2 0 0 -1 0 1]", "vximage", "FF0000", "0000FF"};
  const std::string in = replay.folder.file("held.plx");
  WriteFileBytes(in, PlexaFile(body, "0 0 20 10"));
  // As a pattern's cells do: each replay inside its own save, since the file's own
  // concat acts on the caller's level.
  VX_GSAVE(replay.ctx);
  const Lines fromFile = replay.replay(in);
  VX_GRESTORE(replay.ctx);
  // Guards the comparison below, which would also hold for two empty outputs.
  ASSERT_GT(fromFile.size(), 10u);
  PlexaBody held;
  ASSERT_TRUE(ReadPlexaBody(in.c_str(), held));
  EXPECT_EQ(held.box.right, 20);
  EXPECT_EQ(held.box.top, 10);
  // With the file deleted, what is drawn below can only come from held.
  std::remove(in.c_str());
  const std::string out = replay.folder.file("held.eps");
  ASSERT_EQ(VX_OUTPUTEPSFILE(replay.ctx, out.c_str(), 0, 0, 0, 200, 200, nullptr, nullptr, nullptr, 2), 0);
  // The second concat stands outside the body's own gs and gr. Without the save around each cell,
  // the second cell would be stretched by 4 instead of 2.
  for (int cell = 0; cell < 2; ++cell) {
    VX_GSAVE(replay.ctx);
    ReplayPlexaBody(replay.ctx, plat::HDC{}, held, 3);
    VX_GRESTORE(replay.ctx);
  }
  VX_ENDEPSOUTPUT(replay.ctx, 0, 0);
  // Both cells go into one output, so its body must be the file's replay twice over.
  Lines twice = fromFile;
  twice.insert(twice.end(), fromFile.begin(), fromFile.end());
  EXPECT_EQ(BodyLines(ReadFileBytes(out)), twice) << "the file is gone: the body is held";
}

// A body of blank lines passes kPlexaBodyLimit in a file of a few megabytes. It is not
// held, nothing read of it is kept, and the file still replays as a short one does.
TEST(PlexaReplay, ABodyOverTheLimitIsNotHeldYetReplaysFromItsFile) {
  EpsReplay replay;
  const Lines drawing{"1 0 0 sr", "0 0 mt", "10 0 ln", "10 10 ln", "fl"};
  const std::string small = replay.folder.file("small.plx"), large = replay.folder.file("large.plx");
  WriteFileBytes(small, PlexaFile(drawing));
  // Each line held costs at least one string object, even when it is empty. With 32-byte strings,
  // a limit of 320 bytes would be passed by 11 lines.
  const size_t blanks = kPlexaBodyLimit / sizeof(std::string) + 1;
  // The trailer is left off so that the blank lines fall inside the body, and "end" is added after
  // them.
  WriteFileBytes(large, PlexaFile(drawing, "0 0 100 100", false) + std::string(blanks, '\n') + Joined({"end"}));
  PlexaBody held;
  // held is filled first, so the failed read has to drop earlier content as well as its own.
  ASSERT_TRUE(ReadPlexaBody(small.c_str(), held));
  EXPECT_FALSE(ReadPlexaBody(large.c_str(), held));
  EXPECT_TRUE(held.lines.empty());
  EXPECT_EQ(held.lines.capacity(), 0u) << "the lines read are let go";
  // The short file has the same drawing, so its replay is the reference for the large one. The
  // blank lines must add nothing.
  const Lines fromSmall = replay.replay(small);
  ASSERT_FALSE(fromSmall.empty());
  EXPECT_EQ(replay.replay(large), fromSmall);
}

// ---- The header --------------------------------------------------------------------

TEST(PlexaHeader, OnlyAFileOfTheEnginesHeaderWithABoxAtTheOriginIsUsable) {
  const std::string good = PlexaFile({"0 0 mt"}, "0 0 200 100");
  // A box must start at 0 0 and have a positive width, and its numbers must be on the tag's own
  // line. The truncated file stops before the version line, so a good box alone is not enough.
  const struct {
    const char* what;
    std::string text;
    bool usable;
  } cases[] = {
      {"a good file", good, true},
      {"0 0 0 100", PlexaFile({}, "0 0 0 100"), false},
      {"a box not at the origin", PlexaFile({}, "10 0 200 100"), false},
      {"negative urx", PlexaFile({}, "0 0 -200 100"), false},
      {"no box tag", Joined({"%!PS-Adobe-2.0 EPSF-1.2", "%%Creator: x", "%%BoundingBox: 0 0 200 100",
                             "%Vellix E-ColorHeader Version 1.0 Start"}), false},
      {"no EPSF line", Joined({"%!PS-Adobe-3.0", "%%BoundingBox: 0 0 200 100", "%Vellix E-ColorHeader Version 1.0 Start"}),
       false},
      {"the version line not first", Joined({"%!PS-Adobe-2.0 EPSF-1.2", "%%BoundingBox: 0 0 200 100",
                                             "%Vellix E-ColorHeader End", "%Vellix E-ColorHeader Version 1.0 Start"}),
       false},
      {"truncated", good.substr(0, good.find("%%Creator")), false},
      {"a tag that ends the line", Joined({"%!PS-Adobe-2.0 EPSF-1.2", "%%BoundingBox:",
                                           "%Vellix E-ColorHeader Version 1.0 Start"}), false},
      {"empty", "", false},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    const std::string path = folder.file("header.plx");
    WriteFileBytes(path, c.text);
    ImportBox box;
    double version = 0;
    EXPECT_EQ(ReadPlexaHeader(path.c_str(), box, version), c.usable) << c.what;
    // For a refused file only the return value is checked; box and version say nothing then.
    if (!c.usable) continue;
    EXPECT_EQ(box.bottom, 0);
    EXPECT_EQ(box.top, 100);
    EXPECT_EQ(box.right, 200);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(version, 1.0);
  }
  ImportBox box;
  double version = 0;
  EXPECT_FALSE(ReadPlexaHeader(folder.file("missing.plx").c_str(), box, version));
  EXPECT_FALSE(ReadPlexaHeader(folder.path().c_str(), box, version)) << "a folder";
}

// ---- Images on the device ----------------------------------------------------------

constexpr int kDpi = 720;  // ten pixels a point

// The body, ending the file, drawn on a white page of width × height points at kDpi.
std::unique_ptr<plat::Surface> ReplayOnDevice(const Lines& body, int width, int height) {
  TempFolder folder;
  const std::string path = folder.file("image.plx");
  // Without a trailer the file ends right after the body, so an image short of data meets the end
  // of the file and not an "end" line.
  WriteFileBytes(path, PlexaFile(body, "0 0 " + std::to_string(width) + " " + std::to_string(height), false));
  // At ten pixels a point, a page of 2 × 1 points is 20 × 10 pixels, which makes one image cell of
  // the tests one point wide and high.
  const BitmapSize size = PageBitmapSize(PageSize{static_cast<double>(width), static_cast<double>(height)}, kDpi);
  PageBitmap bitmap(size);
  int16_t ctx = 0;
  // Callers check for null before they look at pixels.
  if (!bitmap.ready() || VX_START(&ctx) != 0) return nullptr;
  SetUpPageDevice(ctx, size, kDpi);
  ReplayPlexaFile(ctx, bitmap.dc(), path.c_str(), 3);
  VX_QUIT(&ctx);
  return bitmap.pixels();
}

// Written as 0xRRGGBB. Cell() masks off the top byte, so these compare with the colour alone.
constexpr plat::Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// The pixel at the centre of image cell (column, row), rows from the top, cells of ten pixels.
plat::Pixel Cell(const plat::Surface& s, int column, int row) { return s.at(10 * column + 5, 10 * row + 5) & 0xFFFFFF; }

TEST(PlexaImages, ColourPixelsComeLeftToRightAndRowsTopFirst) {
  // An image fills the unit square, which the concat stretches to 2 × 1 points. The image matrix
  // [2 0 0 -1 0 1] turns the rows over, so the first data row is the top one. Each data line here
  // is one pixel, in upper or lower case hex.
  auto wide = ReplayOnDevice({"[ 2 0 0 1 0 0 ] concat", "2 1 8 [2 0 0 -1 0 1]", "vximage", "FF0000", "0000ff"}, 2, 1);
  ASSERT_TRUE(wide);
  EXPECT_EQ(Cell(*wide, 0, 0), kRed);
  EXPECT_EQ(Cell(*wide, 1, 0), kBlue);

  auto square = ReplayOnDevice(
      {"[ 2 0 0 2 0 0 ] concat", "2 2 8 [2 0 0 -2 0 2]", "vximage", "FF0000", "00FF00", "0000FF", "FFFFFF"}, 2, 2);
  ASSERT_TRUE(square);
  EXPECT_EQ(Cell(*square, 0, 0), kRed);
  EXPECT_EQ(Cell(*square, 1, 0), kGreen);
  EXPECT_EQ(Cell(*square, 0, 1), kBlue);
  EXPECT_EQ(Cell(*square, 1, 1), kWhite);

  // The mono operator takes one byte a pixel and uses it for all three colours, so 80 becomes
  // 0x808080.
  auto grey = ReplayOnDevice({"[ 2 0 0 1 0 0 ] concat", "2 1 8 [2 0 0 -1 0 1]", "vxmonoimage", "00", "80"}, 2, 1);
  ASSERT_TRUE(grey);
  EXPECT_EQ(Cell(*grey, 0, 0), 0x000000u);
  EXPECT_EQ(Cell(*grey, 1, 0), 0x808080u);
}

TEST(PlexaImages, OneBitRowsTakeALineForEveryEightPixels) {
  // Width 9: two lines a row. Read one a row, the second row would start with "80".
  auto mask = ReplayOnDevice({"1 0 0 sr", "[ 9 0 0 2 0 0 ] concat", "9 2 true [9 0 0 -2 0 2]", "vximagemask", "FF",
                              "80", "00", "00"},
                             9, 2);
  ASSERT_TRUE(mask);
  // FF and 80 give nine set bits, so the whole first row is painted in the current red. The zero
  // bits of the second row paint nothing and leave the page white.
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(Cell(*mask, x, 0), kRed) << x;
    EXPECT_EQ(Cell(*mask, x, 1), kWhite) << x;
  }
  // 55 is 01010101, so the odd columns are white and the even ones black. The ninth pixel is the
  // top bit of the second line, 0, and is black.
  auto bits = ReplayOnDevice({"[ 9 0 0 1 0 0 ] concat", "9 1 1 [9 0 0 -1 0 1]", "vxmonoimage", "55", "00"}, 9, 1);
  ASSERT_TRUE(bits);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(Cell(*bits, x, 0), x % 2 == 1 && x < 8 ? kWhite : 0u) << x;
}

TEST(PlexaImages, TruncatedDataOrUnusableSizesPaintNothing) {
  // In turn: one pixel of two, a size of 10,000,000,000 pixels, which does not fit in 32 bits, 25
  // million pixels with data for two, a width of 32001, a zero width and a negative one. Even the
  // pixels whose data is present must not be painted.
  const Lines cases[] = {
      {"[ 2 0 0 1 0 0 ] concat", "2 1 8 [2 0 0 -1 0 1]", "vximage", "FF0000"},
      {"[ 2 0 0 1 0 0 ] concat", "100000 100000 8 [1 0 0 -1 0 1]", "vximage", "FF0000", "FF0000"},
      {"[ 2 0 0 1 0 0 ] concat", "5000 5000 8 [1 0 0 -1 0 1]", "vxmonoimage", "00", "00"},
      {"[ 2 0 0 1 0 0 ] concat", "32001 1 8 [1 0 0 -1 0 1]", "vximage", "FF0000"},
      {"[ 2 0 0 1 0 0 ] concat", "0 1 8 [1 0 0 -1 0 1]", "vximage"},
      {"[ 2 0 0 1 0 0 ] concat", "-2 1 8 [1 0 0 -1 0 1]", "vximage"},
  };
  for (const Lines& body : cases) {
    auto page = ReplayOnDevice(body, 2, 1);
    ASSERT_TRUE(page);
    // The whole page is searched, not just cell centres. body[1] is the line with the image's
    // size, which tells the cases apart.
    for (const plat::Pixel p : page->pixels) ASSERT_EQ(p & 0xFFFFFF, kWhite) << body[1];
  }
}

TEST(PlexaImages, ErasePageWhitensThePicturesBoxOnly) {
  TempFolder folder;
  const std::string path = folder.file("erase.plx");
  WriteFileBytes(path, PlexaFile({"erasepage"}, "0 0 2 1"));
  // The page is larger than the picture's 2 × 1 box, so there is room around it to show what the
  // erase left alone.
  const BitmapSize size = PageBitmapSize(PageSize{4, 2}, kDpi);
  PageBitmap bitmap(size);
  int16_t ctx = 0;
  ASSERT_TRUE(bitmap.ready() && VX_START(&ctx) == 0);
  SetUpPageDevice(ctx, size, kDpi);
  VX_MOVETO(ctx, 0, 0), VX_LINETO(ctx, 4, 0), VX_LINETO(ctx, 4, 2), VX_LINETO(ctx, 0, 2);
  VX_SETRGBCOLOR(ctx, 0, 0, 1, 0);
  VX_FILL(ctx, bitmap.dc());
  // Moves the picture one point to the right. Its box then covers columns 1 and 2 of the lower
  // row, which is row 1 counted from the top.
  VX_TRANSLATE(ctx, 1, 0, nullptr);
  ReplayPlexaFile(ctx, bitmap.dc(), path.c_str(), 3);
  VX_QUIT(&ctx);
  const auto page = bitmap.pixels();
  ASSERT_TRUE(page);
  EXPECT_EQ(Cell(*page, 0, 1), kBlue);
  EXPECT_EQ(Cell(*page, 1, 1), kWhite);
  EXPECT_EQ(Cell(*page, 2, 1), kWhite);
  EXPECT_EQ(Cell(*page, 3, 1), kBlue);
  EXPECT_EQ(Cell(*page, 1, 0), kBlue) << "the picture's box is one point high";
}

// ---- An export replayed ---------------------------------------------------------------

bool IsFlatnessLine(const std::string& line) { return line.find("setflat") != std::string::npos; }

TEST(PlexaReplay, AnExportReplayedIntoAFreshEpsContextWritesItsBodyAgain) {
  DocumentState doc;
  ASSERT_TRUE(StartDocument(doc));
  // All the fixture pages go into one document, so a single export covers every object on them.
  for (const testing::NamedPage& page : testing::FixturePages())
    for (const ObjectRecord& object : page.objects) ASSERT_TRUE(AddObject(doc, object));
  TempFolder folder;
  const std::string exported = folder.file("export.plx");
  int16_t ctx = 0;
  ASSERT_EQ(VX_START(&ctx), 0);
  ASSERT_TRUE(ExportPlexaFile(PlexaExport{ctx, exported, false, PageLayout{1, 160, 120}, 1, nullptr}, doc));
  VX_QUIT(&ctx);
  EndDocument(doc);

  Lines original = BodyLines(ReadFileBytes(exported));
  // The replay acts on flatness lines by setting the engine's flatness and does not write them out
  // again, so they are taken from the expected side only.
  std::erase_if(original, IsFlatnessLine);
  // An export that drew next to nothing would make the comparison below pass without showing much.
  ASSERT_GT(original.size(), 20u);
  EpsReplay replay;
  EXPECT_EQ(replay.replay(exported), original);
}

}  // namespace
}  // namespace editor
