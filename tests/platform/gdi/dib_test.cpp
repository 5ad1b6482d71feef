/*
 * Checks the conversions between device-independent bitmaps, the platform's own surfaces and PNG
 * files. Small inputs have expected bytes that can be worked out by hand, while larger pictures
 * come from a fixed arithmetic sequence, so each run sees the same pixels. Bitmaps are built from
 * header blocks and flattened to lists of colours for comparison; PNG files are read back through
 * libpng, zlib or the shared helpers instead of the writer under test. A bitmap created with a
 * null HDC takes its depth from the current screen profile, so a test that changes the profile has
 * to restore it.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "support/pictures.h"
#include "support/replace_cases.h"
#include "support/temp_folder.h"

using namespace plat;

namespace {

// A header block as a caller keeps it: the header, then room for 256 table entries.
struct InfoBlock {
  // 40 + 256 × 4 = 1064 bytes. The alignment lets the bytes be viewed as a header with 32-bit
  // fields, and the zero fill makes table entries black until they are set.
  alignas(4) uint8_t bytes[40 + 256 * 4] = {};
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(bytes); }
  BITMAPINFOHEADER* header() { return reinterpret_cast<BITMAPINFOHEADER*>(bytes); }
  // A positive height means rows stored bottom-up, a negative one top-down. Zeros for width,
  // height or bits make a block for GetDIBits to fill in.
  static InfoBlock Make(int width, int height, int bits, DWORD compression = BI_RGB, DWORD sizeImage = 0) {
    InfoBlock b;
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = compression;
    h.biSizeImage = sizeImage;
    std::memcpy(b.bytes, &h, sizeof h);
    return b;
  }
  // A table entry holds blue, green, red and an unused byte, the reverse of a COLORREF, which has
  // red lowest. Index 2 with RGB(10, 20, 30) writes 30, 20, 10 at offset 40 + 8 = 48. The index
  // must lie between 0 and 255.
  void setColor(int index, COLORREF c) {
    uint8_t* e = bytes + 40 + 4 * index;
    e[0] = GetBValue(c), e[1] = GetGValue(c), e[2] = GetRValue(c);
  }
};

// The destructor deletes the DC even when a failed ASSERT leaves the test early.
struct ScreenDc {
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ~ScreenDc() { DeleteDC(dc); }
};

// Lists colours from the top row down, left to right, as COLORREFs, so bitmaps of different depths
// can be compared. The bitmap must have a surface, because the pointer is used at once.
std::vector<COLORREF> Pixels(HBITMAP bitmap) {
  const Surface* s = gdi::BitmapSurface(bitmap);
  std::vector<COLORREF> out;
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) out.push_back(ColorFromPixel(s->at(x, y)));
  return out;
}

TEST(Dibs, EveryDepthRoundTripsThroughGetDIBitsAndCreateDIBitmap) {
  ScreenDc screen;
  for (const int bits : {1, 4, 8, 24}) {
    // At 13 pixels a row ends inside a byte at 1 and 4 bits, so partial bytes and padding are
    // covered too.
    Canvas c(13, 3, 24);
    int count = 0;
    // Drawing with the palette's own colours makes the reduction to that depth lossless, so exact
    // equality can be asked for. With 16 entries, pixel (2, 1) takes entry (14 + 3) % 16 = 1. A
    // count of 0 means there is no palette, and the colour is computed directly.
    const Pixel* palette = FixedPalette(bits, &count);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 13; ++x)
        SetPixel(c.dc, x, y, count ? ColorFromPixel(palette[(x * 7 + y * 3) % count]) : RGB(static_cast<BYTE>(x * 19), static_cast<BYTE>(y * 80), 7));
    InfoBlock block = InfoBlock::Make(0, 0, bits);
    // Without a data pointer the call just fills in the header, which gives the size of the buffer
    // for the second call.
    ASSERT_EQ(GetDIBits(screen.dc, c.bitmap, 0, 3, nullptr, block.info(), DIB_RGB_COLORS), 3);
    // Rows are rounded up to 32 bits: 13 pixels take 4 bytes at 1 bit, 8 at 4 bits, 16 at 8 bits
    // and 40 at 24 bits.
    const size_t rowBytes = (13 * static_cast<size_t>(bits) + 31) / 32 * 4;
    EXPECT_EQ(block.header()->biWidth, 13);
    EXPECT_EQ(block.header()->biHeight, 3);
    EXPECT_EQ(block.header()->biSizeImage, rowBytes * 3);
    std::vector<uint8_t> data(rowBytes * 3);
    ASSERT_EQ(GetDIBits(screen.dc, c.bitmap, 0, 3, data.data(), block.info(), DIB_RGB_COLORS), 3);
    const HBITMAP back = CreateDIBitmap(HDC{}, block.header(), CBM_INIT, data.data(), block.info(), DIB_RGB_COLORS);
    ASSERT_TRUE(back) << bits;
    EXPECT_EQ(Pixels(back), Pixels(c.bitmap)) << bits << " bits";
    DeleteObject(back);
  }
}

TEST(Dibs, RowsAreBottomUpAndPaddedWithTheTableOfTheDepth) {
  ScreenDc screen;
  Canvas c(3, 2, 4);
  SetPixel(c.dc, 0, 0, RGB(255, 0, 0));     // VGA 9, top row
  SetPixel(c.dc, 2, 1, RGB(0, 0, 128));     // VGA 4, bottom row
  InfoBlock block = InfoBlock::Make(3, 2, 4);
  uint8_t data[8] = {};
  ASSERT_EQ(GetDIBits(screen.dc, c.bitmap, 0, 2, data, block.info(), DIB_RGB_COLORS), 2);
  // Three 4-bit pixels fill a byte and a half, and each row is padded to 4 bytes. The bottom row
  // comes first as F, F, 4, then the top row as 9, F, F, where F is the white the canvas started
  // with.
  const uint8_t expected[8] = {0xFF, 0x40, 0, 0, 0x9F, 0xF0, 0, 0};
  EXPECT_EQ(std::memcmp(data, expected, 8), 0);
  const uint8_t* table = block.bytes + 40;
  EXPECT_EQ(table[9 * 4 + 2], 0xFF) << "entry 9 is red";
  EXPECT_EQ(table[15 * 4 + 0], 0xFF);
  EXPECT_EQ(table[7 * 4 + 1], 0xC0) << "entry 7 is light grey";
  uint8_t bottom[4] = {};
  // Row 1 counts from the bottom, so it is the top row here. Five rows are asked for but one is
  // left, so one is written and the 4-byte buffer is enough. Starting at row 2 is past the image
  // and gives 0.
  ASSERT_EQ(GetDIBits(screen.dc, c.bitmap, 1, 5, bottom, block.info(), DIB_RGB_COLORS), 1) << "rows past the top";
  EXPECT_EQ(bottom[0], 0x9F);
  EXPECT_EQ(GetDIBits(screen.dc, c.bitmap, 2, 1, bottom, block.info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(screen.dc, c.bitmap, 0, 1, bottom, block.info(), DIB_PAL_COLORS), 0);
}

TEST(Dibs, CoreHeadersTakeTripletTables) {
  // The header is 12 bytes long and table entries take three bytes with no filler, so entry 2
  // starts at 12 + 6 = 18. The pixel byte 0x12 then picks entry 1 for the left pixel and entry 2
  // for the right.
  alignas(4) uint8_t core[12 + 16 * 3] = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 4, 0};
  core[12 + 3 * 1 + 1] = 200;  // entry 1: green 200
  core[12 + 3 * 2 + 0] = 50;   // entry 2: blue 50
  const uint8_t bits[4] = {0x12, 0, 0, 0};
  const HBITMAP b = CreateDIBitmap(HDC{}, reinterpret_cast<BITMAPINFOHEADER*>(core), CBM_INIT, bits,
                                   reinterpret_cast<BITMAPINFO*>(core), DIB_RGB_COLORS);
  ASSERT_TRUE(b);
  EXPECT_EQ(Pixels(b), (std::vector<COLORREF>{RGB(0, 200, 0), RGB(0, 0, 50)}));
  DeleteObject(b);
}

TEST(Dibs, TheBitmapTakesTheDepthOfItsDevice) {
  const DeviceProfile saved = GetScreenProfile();
  DeviceProfile vga = TestDisplayProfile();
  vga.bitsPixel = 4;
  SetScreenProfile(vga);
  InfoBlock block = InfoBlock::Make(1, 1, 24);
  const uint8_t bits[4] = {10, 10, 250};  // BGR: red 250
  const HBITMAP b = CreateDIBitmap(HDC{}, block.header(), CBM_INIT, bits, block.info(), DIB_RGB_COLORS);
  // Restored before the first ASSERT, which could otherwise return early and leave later tests on
  // the 4-bit profile.
  SetScreenProfile(saved);
  ASSERT_TRUE(b);
  BITMAP bm;
  GetObject(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 4);
  // The 4-bit bitmap can't hold (250, 10, 10) and stores the palette's pure red instead.
  EXPECT_EQ(Pixels(b)[0], RGB(255, 0, 0));
  ScreenDc screen;
  InfoBlock query = InfoBlock::Make(0, 0, 0);
  EXPECT_EQ(GetDIBits(screen.dc, b, 0, 1, nullptr, query.info(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(query.header()->biBitCount, 4) << "bit count 0 asks for the bitmap's own";
  DeleteObject(b);
}

// Rows of a DIB in memory handed out band by band, each band copied so that a source
// that reads rows it was not given shows; `failAt` fails that call.
struct BandSource {
  const uint8_t* bits;
  size_t rowBytes;
  // Calls are numbered from 0, so -1 matches none of them and the source keeps delivering.
  int failAt = -1;
  // Overwritten by each call, so a returned pointer is good just until the next band is asked for.
  std::vector<uint8_t> band;
  std::vector<int> rowsGiven;  // times each DIB row was handed out
  int calls;

  // Rows are counted in the order they lie in memory: first 3 and count 3 with 16-byte rows copy
  // bytes 48 to 95. A call that fails is still counted, but hands out no rows. The checked access
  // to rowsGiven throws for a row index past the image.
  static const void* Give(void* context, UINT first, UINT count) {
    auto* s = static_cast<BandSource*>(context);
    if (s->calls++ == s->failAt) return nullptr;
    s->band.assign(s->bits + first * s->rowBytes, s->bits + (first + count) * s->rowBytes);
    for (UINT i = 0; i < count; ++i) ++s->rowsGiven.at(first + i);
    return s->band.data();
  }
};

TEST(Dibs, ABitmapBuiltFromBandsOfRowsEqualsTheWholeDibSet) {
  constexpr int kWidth = 5, kHeight = 7;  // rows of 15 bytes padded to 16
  constexpr size_t kRowBytes = 16;
  uint8_t bits[kRowBytes * kHeight] = {};
  // The value depends on channel, row and column, so swapped rows or channels show up. The largest
  // is 80 + 54 + 4 = 138, which fits in a byte.
  for (int row = 0; row < kHeight; ++row)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) bits[row * kRowBytes + 3 * x + c] = static_cast<uint8_t>(40 * c + 9 * row + x);
  for (const bool topDown : {false, true})
    for (const UINT bandRows : {1u, 3u, 7u, 10u}) {
      // Seven rows in bands of 3 split as 3, 3 and 1. A band size of 10 exceeds the height, so the
      // request has to be cut to 7 rows or the source would be read past its end.
      SCOPED_TRACE(std::to_string(bandRows) + (topDown ? " rows a band, top-down" : " rows a band"));
      InfoBlock block = InfoBlock::Make(kWidth, topDown ? -kHeight : kHeight, 24);
      // The reference bitmap is created empty and then filled by SetDIBits in a single call, so it
      // doesn't depend on the banded path.
      const HBITMAP whole = CreateDIBitmap(HDC{}, block.header(), 0, nullptr, block.info(), DIB_RGB_COLORS);
      ASSERT_EQ(SetDIBits(HDC{}, whole, 0, kHeight, bits, block.info(), DIB_RGB_COLORS), kHeight);
      BandSource source{bits, kRowBytes, -1, {}, std::vector<int>(kHeight, 0), 0};
      const HBITMAP banded = CreateDIBitmapFromRows(HDC{}, block.info(), bandRows, BandSource::Give, &source);
      ASSERT_TRUE(banded);
      EXPECT_EQ(Pixels(banded), Pixels(whole));
      // Each row must be asked for exactly once, neither skipped nor repeated.
      EXPECT_EQ(source.rowsGiven, std::vector<int>(kHeight, 1));
      DeleteObject(banded);
      DeleteObject(whole);
    }
}

TEST(Dibs, ABitmapFromRowsFailsWithItsSourceOrACompressedHeader) {
  uint8_t bits[16 * 7] = {};
  InfoBlock block = InfoBlock::Make(5, 7, 24);
  // failAt is 1, so the band of rows 0 to 2 arrives and the second request fails. The third band,
  // row 6 alone, must not be requested.
  BandSource source{bits, 16, 1, {}, std::vector<int>(7, 0), 0};
  EXPECT_FALSE(CreateDIBitmapFromRows(HDC{}, block.info(), 3, BandSource::Give, &source));
  EXPECT_EQ(source.calls, 2) << "no band is asked for after a failure";
  // Run-length rows have no fixed size in bytes, so they can't be handed out by row number. The
  // source's call count has already passed failAt, so a null result here comes from the header.
  InfoBlock rle = InfoBlock::Make(5, 7, 8, BI_RLE8, 16);
  EXPECT_FALSE(CreateDIBitmapFromRows(HDC{}, rle.info(), 3, BandSource::Give, &source));
}

TEST(Dibs, InvalidHeadersAreRefused) {
  // The entries cover zero sizes, depths that aren't supported, run-length kinds that don't match
  // their depth, a top-down run-length image, an unknown compression, a negative width and an
  // oversized image. The last would need 12500 bytes a row, 1.25 billion in all.
  const struct {
    int width, height, bits;
    DWORD compression;
  } bad[] = {{0, 1, 8, BI_RGB}, {1, 0, 8, BI_RGB}, {1, 1, 2, BI_RGB}, {1, 1, 16, BI_RGB}, {1, 1, 4, BI_RLE8},
             {1, 1, 8, BI_RLE4}, {1, -1, 8, BI_RLE8}, {1, 1, 8, 3}, {-4, 1, 8, BI_RGB}, {100000, 100000, 1, BI_RGB}};
  const uint8_t bits[64] = {};
  for (const auto& b : bad) {
    InfoBlock block = InfoBlock::Make(b.width, b.height, b.bits, b.compression, 8);
    EXPECT_FALSE(CreateDIBitmap(HDC{}, block.header(), CBM_INIT, bits, block.info(), DIB_RGB_COLORS))
        << b.width << "x" << b.height << " " << b.bits << " bits, compression " << b.compression;
  }
  InfoBlock planes = InfoBlock::Make(1, 1, 8);
  // The header is valid apart from this field, so the refusal can be put down to the plane count;
  // the size field is tried alone in the same way below.
  planes.header()->biPlanes = 2;
  EXPECT_FALSE(CreateDIBitmap(HDC{}, planes.header(), CBM_INIT, bits, planes.info(), DIB_RGB_COLORS));
  InfoBlock size = InfoBlock::Make(1, 1, 8);
  size.header()->biSize = 20;
  EXPECT_FALSE(CreateDIBitmap(HDC{}, size.header(), CBM_INIT, bits, size.info(), DIB_RGB_COLORS));
  EXPECT_FALSE(CreateDIBitmap(HDC{}, nullptr, 0, nullptr, nullptr, DIB_RGB_COLORS));
}

// Decodes run-length data into a bitmap of the given size, as palette indices.
std::vector<int> DecodeRle(int width, int height, int bits, std::vector<uint8_t> data) {
  // The header's image size carries the length of the data, which tells the decoder where to stop.
  InfoBlock block = InfoBlock::Make(width, height, bits, bits == 8 ? BI_RLE8 : BI_RLE4,
                                    static_cast<DWORD>(data.size()));
  // Colour i has red i, so the red of a decoded pixel is its palette index. Indices from 16 up
  // would read as 0, like pixels the data never reaches, so test data should use 0 to 15. The
  // bitmap must also be deep enough to keep such close reds apart.
  for (int i = 0; i < 16; ++i) block.setColor(i, RGB(static_cast<BYTE>(i), 0, 0));
  const HBITMAP b = CreateDIBitmap(HDC{}, block.header(), CBM_INIT, data.data(), block.info(), DIB_RGB_COLORS);
  std::vector<int> out;
  for (const COLORREF c : Pixels(b)) out.push_back(GetRValue(c));
  DeleteObject(b);
  return out;
}

TEST(RunLength, Rle8RunsAbsoluteRunsDeltasAndEnds) {
  // Bottom row first: a run of 3 × 5, end of line; absolute 1 2 3 (padded); delta
  // (1, 1); a run of 2 × 7; end of bitmap; then data that must be ignored.
  const std::vector<int> pixels = DecodeRle(4, 3, 8, {3, 5, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 1, 1, 2, 7, 0, 1, 4, 9});
  // The list starts with the top row while the data starts with the bottom one, so the first run
  // appears last.
  EXPECT_EQ(pixels, (std::vector<int>{0, 0, 0, 0,  //
                                      1, 2, 3, 0,  //
                                      5, 5, 5, 0}))
      << "the delta leaves the top row's run at x = 4, outside the image";
}

TEST(RunLength, RunsPastTheRowOrTheImageStopAtTheBoundary) {
  // The run of 10 stops after the 3 pixels of the bottom row. Of the 9 literal values the top row
  // takes 1, 2, 3, but all 9 and their padding byte are consumed, or the codes after them would be
  // misread. The run of 200 then lies above the image and is dropped.
  EXPECT_EQ(DecodeRle(3, 2, 8, {10, 4, 0, 0, 0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 200, 1, 9, 9}),
            (std::vector<int>{1, 2, 3, 4, 4, 4}));
  EXPECT_EQ(DecodeRle(2, 2, 8, {0, 2, 0, 200, 5, 5}), (std::vector<int>(4, 0))) << "a delta out of the image";
  // The literal run announces 5 values but one byte is left: that one is stored and the last pixel
  // stays 0.
  EXPECT_EQ(DecodeRle(4, 1, 8, {2, 3, 0, 5, 1}), (std::vector<int>{3, 3, 1, 0})) << "data cut short";
}

TEST(RunLength, Rle4AlternatesNibbles) {
  // A run of 5 alternating 1 and 2; end of line; absolute run of 3 nibbles 3 4 5
  // (two bytes, padded to a word); end of bitmap.
  EXPECT_EQ(DecodeRle(5, 2, 4, {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1}),
            (std::vector<int>{3, 4, 5, 0, 0,  //
                              1, 2, 1, 2, 1}));
  // The run of 9 starts with the high nibble and is cut at the row's 3 pixels: 7, 6, 7.
  EXPECT_EQ(DecodeRle(3, 1, 4, {9, 0x76, 0, 1}), (std::vector<int>{7, 6, 7}));
}

TEST(StretchDibs, TheSourceRectangleStartsAtTheLowerLeftCorner) {
  // 2 × 2, bottom-up: bottom row colours 1 and 2, top row 3 and 4.
  InfoBlock block = InfoBlock::Make(2, 2, 8);
  for (int i = 0; i < 5; ++i) block.setColor(i, RGB(static_cast<BYTE>(i * 10), 0, 0));
  const uint8_t bits[8] = {1, 2, 0, 0, 3, 4, 0, 0};
  Canvas c(4, 4, 24);
  // Each source pixel covers 2 × 2 target pixels, so the target's top left shows colour 3 (red 30)
  // and its bottom left colour 1 (red 10). The result counts source rows, 2, not the 4 rows drawn.
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, block.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(c.at(0, 0), RGB(30, 0, 0));
  EXPECT_EQ(c.at(3, 1), RGB(40, 0, 0));
  EXPECT_EQ(c.at(1, 3), RGB(10, 0, 0));
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 1, 1, 1, 0, 1, 1, bits, block.info(), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(c.at(0, 0), RGB(20, 0, 0)) << "source (1, 0) is the bottom row's second pixel";
  Canvas mono(2, 2, 1, 0);
  EXPECT_EQ(StretchDIBits(mono.dc, 0, 0, 2, 2, 0, 0, 2, 2, bits, block.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  // Palette-index tables are refused, and 0 rows are reported.
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, bits, block.info(), DIB_PAL_COLORS, SRCCOPY), 0);
}

TEST(Png, ASurfaceIsWrittenAsRgb) {
  testing_support::TempFolder folder;
  auto s = MakeSurface(3, 2, 24, RGB(255, 255, 255));
  // A surface pixel keeps red in its high colour byte, unlike a COLORREF. Pixel (2, 1) of a
  // picture 3 wide starts at byte (3 + 2) × 3 = 15 of the RGB data, where the three bytes are
  // checked below.
  s->row(1)[2] = 0x102030;
  const std::string path = folder.path() + "/s.png";
  ASSERT_TRUE(WriteSurfacePng(*s, path.c_str()));
  png_image image{};
  // libpng's simplified reader wants the version set before the first call. The format is chosen
  // between the two read calls, because it decides the size of the buffer.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[15], 0x10);
  EXPECT_EQ(rgb[16], 0x20);
  EXPECT_EQ(rgb[17], 0x30);
  EXPECT_FALSE(WriteSurfacePng(*s, (folder.path() + "/missing/s.png").c_str()));
}

TEST(Png, ABitmapIsWrittenFromItsOwnPixels) {
  testing_support::TempFolder folder;
  MemoryBitmap memory(HDC{}, 3, 2, 24);
  ASSERT_TRUE(memory.ok());
  PatBlt(memory.dc(), 0, 0, 3, 2, WHITENESS);
  SetPixel(memory.dc(), 2, 1, RGB(0x10, 0x20, 0x30));
  PatBlt(memory.dc(), 0, 0, 1, 1, DSTINVERT);  // inverts the pixel's unused high byte too
  const std::string direct = folder.path() + "/direct.png", copied = folder.path() + "/copied.png";
  ASSERT_TRUE(WriteBitmapPng(memory.bitmap(), direct.c_str()));
  // The second file goes through a copy of the pixels; equal bytes show that writing straight from
  // the bitmap gives the same result, leftover high bytes included.
  ASSERT_TRUE(WriteSurfacePng(*ReadBitmapPixels(memory.dc(), memory.bitmap()), copied.c_str()));
  EXPECT_EQ(testing_support::ReadFileBytes(direct), testing_support::ReadFileBytes(copied));
  EXPECT_FALSE(WriteBitmapPng(HBITMAP{}, (folder.path() + "/none.png").c_str()));
  // A refused bitmap must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/none.png"));
}

// The file's image data inflated by zlib itself, which checks the stream's own sum;
// empty when the chunks do not hold one whole zlib stream of the expected size.
std::vector<uint8_t> InflatedImageData(const std::string& file, size_t expected) {
  // The walk starts after the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte
  // type, the data and a 4-byte checksum, so the step is 12 + length. The IDAT chunks are joined
  // first, since together they hold a single zlib stream that may be split anywhere.
  std::string stream;
  for (size_t at = 8; at + 12 <= file.size();) {
    // The inner cast keeps bytes from 0x80 up from being sign-extended where char is signed.
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(file[at + i])); };
    const uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (file.compare(at + 4, 4, "IDAT") == 0) stream += file.substr(at + 8, length);
    at += 12 + length;
  }
  // The spare byte exposes a stream that is too long: it either inflates to more than the expected
  // size or no longer fits and makes uncompress fail.
  std::vector<uint8_t> out(expected + 1);
  uLongf size = static_cast<uLongf>(out.size());
  const int result = uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(stream.data()),
                                static_cast<uLong>(stream.size()));
  if (result != Z_OK || size != expected) return {};
  out.resize(size);
  return out;
}

// The rows are deflated in bands at once; whatever the height, the bands must join into
// one stream that gives back every pixel (the byte above the colour is not written).
TEST(Png, EveryHeightComesBackPixelForPixel) {
  testing_support::TempFolder folder;
  const std::string path = folder.path() + "/h.png";
  // The heights include a single row and the neighbours of 64 and 128, so rows divide both evenly
  // and unevenly among bands.
  for (const int height : {1, 2, 63, 64, 65, 127, 128, 129, 513, 1031}) {
    constexpr int kWidth = 37;
    auto s = MakeSurface(kWidth, height, 24, RGB(255, 255, 255));
    uint32_t noise = static_cast<uint32_t>(height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // The unsigned arithmetic wraps, and the height is the seed, so a failing height can be
        // reproduced. Colours are taken from bit 8 upwards because the lowest bits of such a
        // sequence repeat quickly.
        noise = noise * 1103515245 + 12345;
        // Flat runs and noise, each pixel with a byte above its colour.
        const uint32_t colour = y % 3 == 0 ? 0x0066FF : noise >> 8 & 0xFFFFFF;
        s->row(y)[x] = colour | (noise & 0xFF000000u);
      }
    ASSERT_TRUE(WriteSurfacePng(*s, path.c_str())) << height;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << height;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << height << ": " << image.message;
    ASSERT_EQ(image.height, static_cast<png_uint_32>(height));
    // Each row inflates to a filter byte and 3 × 37 colour bytes, 112 in all, so 64 rows must give
    // 7168.
    EXPECT_FALSE(InflatedImageData(testing_support::ReadFileBytes(path), static_cast<size_t>(height) * (1 + 3 * kWidth))
                     .empty())
        << height << ": not one whole zlib stream";
    // Wrong pixels are counted, so a broken picture gives one message instead of thousands.
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = &rgb[static_cast<size_t>((y * kWidth + x) * 3)];
        const uint32_t got = static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
        wrong += got != (s->row(y)[x] & 0xFFFFFF);
      }
    EXPECT_EQ(wrong, 0) << height;
  }
}

// Rows the same as the one above (blank paper) are written in deflate's fixed codes
// instead of through zlib; runs of them start and end inside bands and across their
// edges, and the widths make rows whose zeros end in copies of lengths of each kind of
// code, or in literals.
TEST(Png, RepeatedRowsComeBackPixelForPixel) {
  testing_support::TempFolder folder;
  const std::string path = folder.path() + "/r.png";
  constexpr int kHeight = 700;
  for (const int width : {1, 3, 29, 60, 100, 173}) {
    auto s = MakeSurface(width, kHeight, 24, RGB(255, 255, 255));
    uint32_t noise = 7;
    for (int y = 0; y < kHeight; ++y) {
      // Marked rows get noise and the others stay white. Past row 300 the marks come in groups of
      // three, the first at 388 to 390, as 388 = 4 × 97. A white row below another white one is a
      // repeat; the one just below a mark is not.
      const bool mark = y == 0 || (y >= 60 && y < 70) || y == 128 || y == 137 || (y > 300 && y % 97 < 3);
      for (int x = 0; mark && x < width; ++x) s->row(y)[x] = (noise = noise * 1103515245 + 12345) >> 8 & 0xFFFFFF;
    }
    s->row(500)[0] |= 0x5A000000u;  // only the byte above the colour differs from the row above
    ASSERT_TRUE(WriteSurfacePng(*s, path.c_str())) << width;
    const size_t rowBytes = 1 + 3 * static_cast<size_t>(width);
    const std::vector<uint8_t> data = InflatedImageData(testing_support::ReadFileBytes(path), kHeight * rowBytes);
    ASSERT_FALSE(data.empty()) << width << ": not one whole zlib stream";
    // Undo the row-above filter and compare every pixel.
    std::vector<uint8_t> above(rowBytes - 1, 0), row(rowBytes - 1);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t* filtered = &data[static_cast<size_t>(y) * rowBytes];
      // Filter type 2 stores each byte as its difference from the byte above. The decoding below
      // handles no other type, so any other value has to stop the test.
      ASSERT_EQ(filtered[0], 2) << width << ", row " << y;
      // The sum is taken modulo 256: a stored 0xFF on top of 3 gives 2.
      for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(filtered[1 + i] + above[i]);
      for (int x = 0; x < width; ++x)
        wrong += static_cast<uint32_t>(row[3 * x] << 16 | row[3 * x + 1] << 8 | row[3 * x + 2]) !=
                 (s->row(y)[x] & 0xFFFFFF);
      above = row;
    }
    EXPECT_EQ(wrong, 0) << width;
  }
}

// Bands of rows written in turn, each from a surface of its own taller than the rows it
// gives, make one picture of every pixel: the row-above filter and the runs of rows
// repeating the one above carry across the bands' edges.
TEST(PngStream, BandsWrittenInTurnGiveEveryPixel) {
  constexpr int kWidth = 23, kHeight = 300;
  auto page = MakeSurface(kWidth, kHeight, 24, RGB(255, 255, 255));
  uint32_t noise = 99;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245 + 12345;
      // Rows repeat at 1 to 11, 40 to 51, 80 to 91 and so on, with 64 and 65 added. Row 0 has
      // nothing above it to repeat.
      const bool repeat = y > 0 && (y % 40 < 12 || y == 64 || y == 65);
      page->row(y)[x] = repeat ? page->row(y - 1)[x] : noise >> 8 & 0xFFFFFF;
    }
  const testing_support::Picture expected = testing_support::FromSurface(*page);
  testing_support::TempFolder folder;
  const std::string path = folder.path() + "/bands.png";
  // Each list adds up to 300. The inner cuts fall on repeated rows, such as 7, 41, 64, 128 and
  // 165, so a run of repeats has to carry over from one band to the next.
  const std::vector<std::vector<int>> cuts = {{300}, {1, 299}, {64, 64, 172}, {7, 57, 1, 100, 135}, {41, 1, 1, 257}};
  for (const std::vector<int>& rows : cuts) {
    std::vector<std::unique_ptr<Surface>> bands;  // each kept as it is until the stream ends
    PngStream png;
    ASSERT_TRUE(png.begin(path.c_str(), kWidth, kHeight));
    int top = 0;
    for (const int count : rows) {
      // The three extra rows stay black, so reading beyond the given count would show in the
      // picture.
      bands.push_back(MakeSurface(kWidth, count + 3, 24, 0));
      for (int y = 0; y < count; ++y) std::copy_n(page->row(top + y), kWidth, bands.back()->row(y));
      ASSERT_TRUE(png.write(*bands.back(), count)) << top;
      top += count;
    }
    ASSERT_TRUE(png.finish());
    const std::string file = testing_support::ReadFileBytes(path);
    EXPECT_FALSE(InflatedImageData(file, kHeight * (1 + 3 * kWidth)).empty()) << rows.size() << " bands: not one zlib stream";
    EXPECT_TRUE(testing_support::ReadPng(path).pixels == expected.pixels) << rows.size() << " bands";
  }
}

// A stream given rows that do not fit, or ended before its last row, fails and leaves
// the file as it was, with nothing beside it.
TEST(PngStream, AStreamMisusedOrLeftUnfinishedLeavesTheFileAsItWas) {
  auto rows = MakeSurface(4, 6, 24, RGB(10, 20, 30));
  auto wide = MakeSurface(5, 6, 24, 0);
  // Each function returns true just when the stream accepts the misuse, and && stops at the first
  // refusal. For instance, 4 rows and then 3 exceed the 6 announced, so the second write has to
  // fail.
  const struct {
    const char* what;
    bool (*use)(PngStream& png, const Surface& rows, const Surface& wide);
  } cases[] = {
      {"finished before its last row", [](PngStream& p, const Surface& r, const Surface&) {
         return p.write(r, 3) && p.finish();
       }},
      {"a band of another width", [](PngStream& p, const Surface&, const Surface& w) { return p.write(w, 6); }},
      {"more rows than are left", [](PngStream& p, const Surface& r, const Surface&) {
         return p.write(r, 4) && p.write(r, 3);
       }},
      {"more rows than the band has", [](PngStream& p, const Surface& r, const Surface&) { return p.write(r, 7); }},
      {"no rows", [](PngStream& p, const Surface& r, const Surface&) { return p.write(r, 0); }},
      {"a write after a failed one", [](PngStream& p, const Surface& r, const Surface& w) {
         // The first write fails on its width, which lets the right-hand side run. Its 6 rows
         // would be fine on a new stream, so this shows that one failure spoils the stream for
         // good.
         return p.write(w, 6) || (p.write(r, 6) && p.finish());
       }},
  };
  for (const auto& c : cases) {
    testing_support::TempFolder folder;
    const std::string path = folder.path() + "/out.png";
    testing_support::WriteFileBytes(path, "the previous picture");
    {
      PngStream png;
      ASSERT_TRUE(png.begin(path.c_str(), 4, 6)) << c.what;
      EXPECT_FALSE(c.use(png, *rows, *wide)) << c.what;
      // Calling finish after the misuse must fail too and must not put a partial picture in place.
      EXPECT_FALSE(png.finish()) << c.what;
    }
    EXPECT_EQ(testing_support::ReadFileBytes(path), "the previous picture") << c.what;
    // Checked once the inner block has destroyed the stream, so whatever it wrote on the side has
    // to be gone by then.
    EXPECT_EQ(testing_support::FolderEntries(folder.path()), std::vector<std::string>{"out.png"}) << c.what;
  }
  testing_support::TempFolder folder;
  const std::string path = folder.path() + "/out.png";
  testing_support::WriteFileBytes(path, "the previous picture");
  {
    PngStream png;
    ASSERT_TRUE(png.begin(path.c_str(), 4, 6));
    // All 6 rows are accepted, but the stream is destroyed without finish, which alone replaces
    // the file.
    ASSERT_TRUE(png.write(*rows, 6));
  }
  EXPECT_EQ(testing_support::ReadFileBytes(path), "the previous picture") << "every row written, never finished";
  EXPECT_EQ(testing_support::FolderEntries(folder.path()), std::vector<std::string>{"out.png"});
}

TEST(Png, WritesReplaceTheirFileSafely) {
  // Noise does not compress: the file is larger than the limit of the failing write.
  auto s = MakeSurface(64, 64, 24, 0);
  uint32_t noise = 12345;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) s->row(y)[x] = (noise = noise * 1103515245 + 12345) >> 8 & 0xFFFFFF;
  // The write is passed as a function of the path, so the shared helper chooses the target and
  // judges the outcome from the returned bool and the files.
  testing_support::ExpectSafeReplacement([&](const std::string& path) { return WriteSurfacePng(*s, path.c_str()); });
}

}  // namespace
