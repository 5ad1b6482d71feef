/*
 * Checks reading and writing of BMP files against a corpus with known pixels, against files built
 * byte by byte and against good files with one fault put in. The tests reach the engine by two
 * routes: VX_READDIBFILE and VX_WRITEDIBFILE work on a header block and a bits block,
 * VX_READBITMAPFILE and VX_WRITEBITMAPFILE on a device bitmap. Device bitmaps are turned into
 * top-down RGB before they are compared, while header blocks are examined by byte offset. Files
 * made on the way live in a TempFolder of the test that writes them.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "bitmap_fixture.h"
#include "plat/kernel.h"
#include "support/replace_cases.h"
#include "support/temp_folder.h"

namespace image_test {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// Byte offsets within the 40-byte information header as it stands in the header block. In a file
// the same fields lie 14 bytes further on, behind the file header.
constexpr size_t kColorsUsed = 32, kColorsImportant = 36, kImageSize = 20;

// The parameter is the name of a corpus file, ending included.
class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, ReadsToThePixelsPillowReports) {
  OwnedBitmap bitmap(VX_READBITMAPFILE(CorpusFile(GetParam()).c_str()));
  ASSERT_TRUE(bitmap.bitmap);
  const RgbImage expected = CorpusPixels(GetParam());
  // Expected pixels too short to hold a size come back with width 0, and the test stops here in
  // that case.
  ASSERT_GT(expected.width, 0);
  EXPECT_EQ(BitmapPixels(bitmap.bitmap), expected);
}

// The two written files are compared with each other and not with the corpus file, because reading
// normalizes: it can add white to the table and turns top-down rows around. One pass through the
// writer must reach a form that a second pass no longer changes. The pixels are still held against
// the corpus, so a stable but wrong result fails.
TEST_P(Corpus, WriteReadWriteGivesIdenticalBytes) {
  TempFolder folder;
  OwnedDib original;
  ASSERT_EQ(original.read(CorpusFile(GetParam())), VX_OK);
  const std::string first = folder.file("first.bmp"), second = folder.file("second.bmp");
  ASSERT_EQ(VX_WRITEDIBFILE(first.c_str(), original.header, original.bits), VX_OK);
  OwnedDib again;
  ASSERT_EQ(again.read(first), VX_OK);
  ASSERT_EQ(VX_WRITEDIBFILE(second.c_str(), again.header, again.bits), VX_OK);
  EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
  OwnedBitmap bitmap(VX_READBITMAPFILE(first.c_str()));
  EXPECT_EQ(BitmapPixels(bitmap.bitmap), CorpusPixels(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Files, Corpus, ::testing::ValuesIn(CorpusNames()), [](const auto& test) {
  // Test names may not contain a dot, so the four characters of ".bmp" are cut: "rle8.bmp" runs as
  // "rle8".
  return test.param.substr(0, test.param.size() - 4);
});

// A missing or partly filled corpus folder would otherwise just shrink the list of parameterized
// tests.
TEST(BitmapFiles, TheCorpusIsThere) { EXPECT_EQ(CorpusNames().size(), 13u); }

// The table already holds white, so the count stays 2. The entries start at offset 40 with four
// bytes each; the mask drops the reserved byte, and the place of a third entry at 48 must still be
// zero.
TEST(BitmapFiles, ABlackAndWhiteTableIsLeftAsItIs) {
  OwnedDib dib;
  ASSERT_EQ(dib.read(CorpusFile("pillow_1bit.bmp")), VX_OK);
  EXPECT_EQ(dib.field32(kColorsUsed), 2u);
  EXPECT_EQ(dib.field32(40) & 0xFFFFFF, 0u);
  EXPECT_EQ(dib.field32(40 + 4) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(dib.field32(40 + 8), 0u);
}

// The file uses 200 entries, so white becomes entry 200 at offset 40 + 200 * 4 = 840 and the count
// rises to 201. The block is larger than the entries in use: 40 + 1024 + 4 = 1068 bytes, a full
// table of 256 and one entry more.
TEST(BitmapFiles, ATableWithoutWhiteGetsWhiteAfterItsLastEntry) {
  OwnedDib dib;
  ASSERT_EQ(dib.read(CorpusFile("gap_used200_8bit.bmp")), VX_OK);
  EXPECT_EQ(dib.field32(kColorsUsed), 201u);
  EXPECT_EQ(dib.field32(kColorsImportant), 0u);
  EXPECT_EQ(dib.field32(40 + 200 * 4), 0x00FFFFFFu);
  EXPECT_EQ(plat::GlobalSize(dib.header), 40u + 256 * 4 + 4);
}

// Without a table the block is still 40 + 4 = 44 bytes, the header and one spare entry. Five rows
// of 36 bytes give an image size of 180, and the bits block has exactly that size.
TEST(BitmapFiles, A24BitFileHasNoTableAndNoPalette) {
  OwnedDib dib;
  ASSERT_EQ(dib.read(CorpusFile("pillow_rgb24.bmp")), VX_OK);
  EXPECT_EQ(plat::GlobalSize(dib.header), 44u);
  EXPECT_EQ(dib.field32(kImageSize), 36u * 5);
  EXPECT_EQ(plat::GlobalSize(dib.bits), 36u * 5);
  EXPECT_FALSE(VX_CREATEDIBPALETTE(dib.header));
}

// A negative height marks top-down rows in the format. The reader has to turn the rows around and
// make the height positive together; doing one without the other would flip the picture.
TEST(BitmapFiles, TopDownRowsAreKeptBottomUpWithAPositiveHeight) {
  OwnedDib dib;
  ASSERT_EQ(dib.read(CorpusFile("topdown_24bit.bmp")), VX_OK);
  EXPECT_EQ(static_cast<int32_t>(dib.field32(8)), 4);
  // The first row of the bits block is the bottom row: pixel (0, 3) of the picture.
  const auto* bits = static_cast<const uint8_t*>(plat::GlobalLock(dib.bits));
  const RgbImage expected = CorpusPixels("topdown_24bit.bmp");
  // Row 3 of a picture 6 pixels wide with 3 bytes each starts at byte 54. The expected pixels are
  // stored red first and the bits blue first, hence the crossed indices below.
  const size_t bottom = 3 * 6 * 3;
  EXPECT_EQ(bits[2], expected.rgb[bottom]);
  EXPECT_EQ(bits[1], expected.rgb[bottom + 1]);
  EXPECT_EQ(bits[0], expected.rgb[bottom + 2]);
  plat::GlobalUnlock(dib.bits);
}

// Rows are counted from the bottom. The first run fills x 0 and 1 of the bottom row, the delta
// moves from x 2 to x 3 one row up, the single pixel lands there, and the last run fills the top
// row. The skipped pixels, x 2 at the bottom and x 0 to 2 in the middle, are never written and
// must show entry 0, black.
TEST(BitmapFiles, RunLengthDeltasSkipPixelsThatStayAtIndexZero) {
  // 4 × 3, 8 bits: a run of 2 of index 1, a delta of (1 right, 1 up), a run of 1 of
  // index 2, end of line, a run of 4 of index 3, end of bitmap.
  const std::string data = std::string("\x02\x01\x00\x02\x01\x01\x01\x02\x00\x00\x04\x03\x00\x01", 14);
  // Only the signature is set here; the file size at offset 2 stays 0, and the reader is expected
  // to accept that.
  std::string file = "BM" + std::string(12, '\0');
  std::string header(40, '\0');
  // Compression 1 at offset 16 is 8-bit run length. Such data has no size that follows from width
  // and height, so the image size at offset 20 must give its 14 bytes.
  PutLe32(header, 0, 40), PutLe32(header, 4, 4), PutLe32(header, 8, 3), PutLe16(header, 12, 1),
      PutLe16(header, 14, 8), PutLe32(header, 16, 1), PutLe32(header, 20, static_cast<uint32_t>(data.size())),
      PutLe32(header, 32, 4);
  // Black, red, green, blue as blue, green, red, reserved.
  const std::string table("\0\0\0\0\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0", 16);
  // The pixel data begins after 14 + 40 + 16 = 70 bytes.
  PutLe32(file, 10, static_cast<uint32_t>(14 + 40 + table.size()));
  TempFolder folder;
  WriteFileBytes(folder.file("delta.bmp"), file + header + table + data);
  OwnedBitmap bitmap(VX_READBITMAPFILE(folder.file("delta.bmp").c_str()));
  const RgbImage pixels = BitmapPixels(bitmap.bitmap);
  ASSERT_EQ(pixels.rgb.size(), 4u * 3 * 3);
  // Here y counts from the top, so the first row of the file is y 2.
  const auto at = [&](int x, int y) {
    const size_t i = 3 * (static_cast<size_t>(y) * 4 + static_cast<size_t>(x));
    return plat::RGB(pixels.rgb[i], pixels.rgb[i + 1], pixels.rgb[i + 2]);
  };
  EXPECT_EQ(at(0, 2), plat::RGB(255, 0, 0));
  EXPECT_EQ(at(1, 2), plat::RGB(255, 0, 0));
  EXPECT_EQ(at(2, 2), plat::RGB(0, 0, 0));
  EXPECT_EQ(at(2, 1), plat::RGB(0, 0, 0));
  EXPECT_EQ(at(3, 1), plat::RGB(0, 255, 0));
  EXPECT_EQ(at(0, 0), plat::RGB(0, 0, 255));
}

TEST(BitmapFiles, WhatCannotBeOpenedOrIsNoBitmapIsRefused) {
  TempFolder folder;
  // Both handles start out nonzero, so the checks for null prove that the reader cleared them even
  // when it failed.
  plat::HGLOBAL header{7}, bits{7};
  EXPECT_EQ(VX_READDIBFILE(nullptr, &header, &bits), VX_ERR_BMPARGUMENT);
  EXPECT_FALSE(header);
  EXPECT_EQ(VX_READDIBFILE(folder.file("absent.bmp").c_str(), &header, &bits), VX_ERR_BMPFILE);
  std::string good = ReadFileBytes(CorpusFile("pillow_rgb24.bmp"));
  // 28 bytes hold the file header and only 14 of the 40 bytes of the information header.
  WriteFileBytes(folder.file("short.bmp"), good.substr(0, 28));
  EXPECT_EQ(VX_READDIBFILE(folder.file("short.bmp").c_str(), &header, &bits), VX_ERR_BMPINVALID);
  // The signature now reads "XM", while the rest of the file stays valid.
  good[0] = 'X';
  WriteFileBytes(folder.file("notbm.bmp"), good);
  EXPECT_EQ(VX_READDIBFILE(folder.file("notbm.bmp").c_str(), &header, &bits), VX_ERR_BMPINVALID);
  EXPECT_FALSE(header);
  EXPECT_FALSE(bits);
  EXPECT_FALSE(VX_READBITMAPFILE(folder.file("notbm.bmp").c_str()));
}

// One fault put into a good file.
struct Malformed {
  const char* name;
  const char* file;
  // Changes the bytes of the file in place and may also shorten them. The lambdas below capture
  // nothing, which lets them convert to this plain pointer.
  void (*mutate)(std::string& bytes);
};

void Set32(std::string& b, size_t at, uint32_t v) { PutLe32(b, at, v); }

// Offsets count from the start of the file. With an information header the width is at 18, height
// 22, planes 26, bits 28, compression 30, image size 34 and colours used 46; a core header has a
// 16-bit height at 20 and its bits at 24. The height 0x80000000 is a case of its own, since its
// negation does not fit in 32 signed bits. The run-length cases count back from the end of the
// file and depend on the exact last bytes of rle8.bmp and rle4.bmp, so replacing those files means
// working out these edits again.
const Malformed kMalformed[] = {
    {"colours used above 2^bits (8 bits)", "pillow_palette8.bmp", [](std::string& b) { Set32(b, 14 + 32, 257); }},
    {"colours used above 2^bits (4 bits)", "info_4bit.bmp", [](std::string& b) { Set32(b, 14 + 32, 17); }},
    {"negative width", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 18, static_cast<uint32_t>(-11)); }},
    {"width 0", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 18, 0); }},
    {"height 0", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 22, 0); }},
    {"huge width", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 18, 0x7FFFFFFF); }},
    {"huge height", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 22, 0x7FFFFFFF); }},
    {"most negative height", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 22, 0x80000000); }},
    {"huge core height", "core_8bit.bmp", [](std::string& b) { PutLe16(b, 20, 0xFFFF); }},
    {"two planes", "pillow_rgb24.bmp", [](std::string& b) { PutLe16(b, 26, 2); }},
    {"16 bits", "pillow_rgb24.bmp", [](std::string& b) { PutLe16(b, 28, 16); }},
    {"32 bits", "pillow_rgb24.bmp", [](std::string& b) { PutLe16(b, 28, 32); }},
    {"0 bits in a core header", "core_4bit.bmp", [](std::string& b) { PutLe16(b, 24, 0); }},
    {"RLE4 with 8 bits", "rle8.bmp", [](std::string& b) { Set32(b, 30, 2); }},
    {"bit fields", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 30, 3); }},
    {"RLE without image size", "rle8.bmp", [](std::string& b) { Set32(b, 34, 0); }},
    {"RLE image size past the end", "rle8.bmp", [](std::string& b) { Set32(b, 34, 1000); }},
    {"top-down RLE", "rle8.bmp", [](std::string& b) { Set32(b, 22, static_cast<uint32_t>(-5)); }},
    {"pixel offset past the end", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 10, 0x10000); }},
    {"pixel offset near 2^32", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 10, 0xFFFFFFF0); }},
    {"truncated pixel rows", "pillow_rgb24.bmp", [](std::string& b) { b.resize(b.size() - 1); }},
    {"truncated colour table", "core_8bit.bmp", [](std::string& b) { b.resize(26 + 100); }},
    {"version 4 header", "pillow_rgb24.bmp", [](std::string& b) { Set32(b, 14, 108); }},
    {"RLE8 run past its row", "rle8.bmp", [](std::string& b) { b[b.size() - 4] = 9; }},
    {"RLE8 absolute run past its row", "rle8.bmp", [](std::string& b) { b[b.size() - 34 + 3] = 6; }},
    {"RLE8 delta out of the image", "rle8.bmp",
     [](std::string& b) { b.replace(b.size() - 4, 4, std::string("\0\x02\x01\x09", 4)); }},
    {"RLE8 data ending inside a delta", "rle8.bmp",
     [](std::string& b) { b.replace(b.size() - 4, 4, std::string("\0\x00\0\x02", 4)); }},
    {"RLE4 run past its row", "rle4.bmp", [](std::string& b) { b[b.size() - 4] = 10; }},
    {"RLE run on a row past the image", "rle8.bmp",
     [](std::string& b) { b.replace(b.size() - 4, 4, std::string("\0\0\x01\x01", 4)); }},
};

// Each case starts from a fresh copy of its good file, so the faults do not add up. The handles
// are set nonzero again in each round, and both must be null after the refusal.
TEST(BitmapFiles, MalformedFilesAreRefusedAsInvalidWithNothingAllocated) {
  TempFolder folder;
  for (const Malformed& m : kMalformed) {
    SCOPED_TRACE(m.name);
    std::string bytes = ReadFileBytes(CorpusFile(m.file));
    m.mutate(bytes);
    WriteFileBytes(folder.file("bad.bmp"), bytes);
    plat::HGLOBAL header{7}, bits{7};
    EXPECT_EQ(VX_READDIBFILE(folder.file("bad.bmp").c_str(), &header, &bits), VX_ERR_BMPINVALID);
    EXPECT_FALSE(header);
    EXPECT_FALSE(bits);
  }
}

// 60000 by 60000 at 8 bits is 3,600,000,000 bytes, which still fits in 32 unsigned bits, so a
// check for overflow alone would let it through. The reader has to weigh the size it is asked for
// against the little data in the file.
TEST(BitmapFiles, ATinyRunLengthFileMayNotAskForAHugeBitmap) {
  std::string bytes = ReadFileBytes(CorpusFile("rle8.bmp"));
  PutLe32(bytes, 18, 60000);
  PutLe32(bytes, 22, 60000);
  TempFolder folder;
  WriteFileBytes(folder.file("bomb.bmp"), bytes);
  OwnedDib dib;
  EXPECT_EQ(dib.read(folder.file("bomb.bmp")), VX_ERR_BMPINVALID);
}

TEST(BitmapFiles, ACoreHeaderBecomesAnInformationHeaderWithFourByteEntries) {
  OwnedDib dib;
  ASSERT_EQ(dib.read(CorpusFile("core_4bit.bmp")), VX_OK);
  // A copy of the bytes, taken before the conversion, which receives the address of the handle and
  // may change what it refers to.
  const std::vector<uint8_t> core = dib.headerBytes();
  ASSERT_EQ(VX_OS2TOWINHEADER(&dib.header), VX_OK);
  const std::vector<uint8_t> info = dib.headerBytes();
  // The result is exactly the 40-byte header and 16 entries of four bytes, without the spare entry
  // that blocks read from information-header files have.
  ASSERT_EQ(info.size(), 40u + 64);
  EXPECT_EQ(dib.field32(0), 40u);
  EXPECT_EQ(dib.field32(4), 7u);
  EXPECT_EQ(dib.field32(8), 3u);
  EXPECT_EQ(dib.field32(12), 1u | 4u << 16);  // planes, bits
  // Seven pixels of 4 bits are 28 bits, padded to a row of 4 bytes, and there are three rows.
  EXPECT_EQ(dib.field32(kImageSize), 4u * 3);
  // In the format, 0 stands for a full table, here all 16 entries.
  EXPECT_EQ(dib.field32(kColorsUsed), 0u);
  for (size_t i = 0; i < 16; ++i) {
    // Core entries are three bytes and begin at 12, the new ones are four bytes and begin at 40:
    // entry 5 moves from offset 27 to offset 60. The fourth byte must be 0.
    EXPECT_EQ(info[40 + 4 * i], core[12 + 3 * i]);
    EXPECT_EQ(info[40 + 4 * i + 2], core[12 + 3 * i + 2]);
    EXPECT_EQ(info[40 + 4 * i + 3], 0);
  }
  // The header is an information header by now, so converting it a second time is refused.
  EXPECT_EQ(VX_OS2TOWINHEADER(&dib.header), VX_ERR_BMPARGUMENT);
}

// Writing.

plat::HBITMAP BitmapOfDepth(int depth, int width, int height) {
  // No initial bits are given, so callers can rely on the size and depth but not on the pixels.
  return plat::CreateBitmap(width, height, 1, static_cast<plat::UINT>(depth), nullptr);
}

// The table has 2, 16 or 256 entries of four bytes, and none at 24 bits. Only the layout is
// checked, because the pixels of these bitmaps were never set.
TEST(BitmapFiles, DeviceBitmapsAreWrittenAtTheirDepthWithItsTable) {
  struct Case {
    int depth;
    uint32_t bits;
    size_t tableBytes;
  };
  const plat::HDC dc = plat::CreateCompatibleDC(plat::HDC{});
  for (const Case c : {Case{1, 1, 8}, Case{4, 4, 64}, Case{8, 8, 1024}, Case{24, 24, 0}}) {
    SCOPED_TRACE(c.depth);
    TempFolder folder;
    OwnedBitmap bitmap(BitmapOfDepth(c.depth, 5, 3));
    ASSERT_EQ(VX_WRITEBITMAPFILE(dc, folder.file("out.bmp").c_str(), bitmap.bitmap), VX_OK);
    const std::string bytes = ReadFileBytes(folder.file("out.bmp"));
    // Rows are padded to 32 bits. Five pixels take 4 bytes at depths 1 and 4, 8 bytes at depth 8
    // and 16 at depth 24, so the 24-bit file has 54 + 16 * 3 = 102 bytes.
    const size_t rowBytes = (5 * c.bits + 31) / 32 * 4;
    EXPECT_EQ(bytes.size(), 54 + c.tableBytes + rowBytes * 3);
    EXPECT_EQ(Le32(bytes, 2), bytes.size());
    EXPECT_EQ(Le32(bytes, 10), 54 + c.tableBytes);
    // The low half of these four bytes is the bit count; the high half already belongs to the
    // compression field and is masked off.
    EXPECT_EQ(Le32(bytes, 28) & 0xFFFF, c.bits);
    EXPECT_EQ(Le32(bytes, 34), rowBytes * 3);
  }
  plat::DeleteDC(dc);
}

TEST(BitmapFiles, WritingRefusesWhatItCannotWrite) {
  TempFolder folder;
  const plat::HDC dc = plat::CreateCompatibleDC(plat::HDC{});
  // A width of 0 makes the bitmap empty. The same bitmap with a null path must give the argument
  // error, so the arguments are checked before the size.
  OwnedBitmap empty(BitmapOfDepth(24, 0, 4));
  EXPECT_EQ(VX_WRITEBITMAPFILE(dc, folder.file("a.bmp").c_str(), empty.bitmap), VX_ERR_BMPEMPTY);
  EXPECT_EQ(VX_WRITEBITMAPFILE(dc, nullptr, empty.bitmap), VX_ERR_BMPARGUMENT);
  EXPECT_EQ(VX_WRITEBITMAPFILE(dc, folder.file("a.bmp").c_str(), plat::HBITMAP{}), VX_ERR_BMPARGUMENT);
  plat::DeleteDC(dc);

  // This picture has a 44-byte header block and 180 bytes of bits. Passing the header block in
  // place of the bits therefore gives the writer too little data for the image described.
  OwnedDib dib;
  ASSERT_EQ(dib.read(CorpusFile("pillow_rgb24.bmp")), VX_OK);
  EXPECT_EQ(VX_WRITEDIBFILE(folder.file("missing/a.bmp").c_str(), dib.header, dib.bits), VX_ERR_BMPFILE);
  EXPECT_EQ(VX_WRITEDIBFILE(folder.file("a.bmp").c_str(), plat::HGLOBAL{}, dib.bits), VX_ERR_BMPARGUMENT);
  // Bits that do not hold the image the header describes.
  EXPECT_EQ(VX_WRITEDIBFILE(folder.file("a.bmp").c_str(), dib.header, dib.header), VX_ERR_BMPINVALID);
  auto* header = static_cast<uint8_t*>(plat::GlobalLock(dib.header));
  // Byte 12 is the low byte of the plane count. The edit spoils the block for good, so this case
  // has to come after those that need a valid header.
  header[12] = 3;  // three planes
  plat::GlobalUnlock(dib.header);
  EXPECT_EQ(VX_WRITEDIBFILE(folder.file("a.bmp").c_str(), dib.header, dib.bits), VX_ERR_BMPINVALID);
  // ReadFileBytes gives this text for an absent file. The refused writes to a.bmp must not have
  // left even an empty file behind.
  EXPECT_EQ(ReadFileBytes(folder.file("a.bmp")), "<missing>");
}

TEST(BitmapFiles, WritesReplaceTheirFileSafely) {
  OwnedDib dib;
  ASSERT_EQ(dib.read(CorpusFile("pillow_grey8.bmp")), VX_OK);
  testing_support::ExpectSafeReplacement(
      [&](const std::string& path) { return VX_WRITEDIBFILE(path.c_str(), dib.header, dib.bits) == VX_OK; });
}

// Temporary names that killed writes of the past may have left stand in nobody's way.
TEST(BitmapFiles, LeftoverTemporaryNamesDoNotBlockAWrite) {
  TempFolder folder;
  const std::string path = folder.file("picture.bmp");
  // Takes the names picture.bmp.~0 to picture.bmp.~999, all with empty files.
  for (int n = 0; n < 1000; ++n) WriteFileBytes(path + ".~" + std::to_string(n), "");
  OwnedDib dib;
  ASSERT_EQ(dib.read(CorpusFile("pillow_grey8.bmp")), VX_OK);
  ASSERT_EQ(VX_WRITEDIBFILE(path.c_str(), dib.header, dib.bits), VX_OK);
  // This corpus file comes through reading and writing byte for byte, so it can serve as the
  // expected output.
  EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(CorpusFile("pillow_grey8.bmp")));
  // The 1000 leftovers and the picture itself: the write may not leave a temporary file of its own
  // in the folder.
  EXPECT_EQ(testing_support::FolderEntries(folder.path()).size(), 1001u);
}

}  // namespace
}  // namespace image_test

namespace image_test {
namespace {

// A file of width × height pixels at 8 or 24 bits, larger than one band of rows: 8-bit
// files have a table of 200 greys without white, so that index 200 reads as white.
std::string LargeFile(int width, int height, int bits, bool topDown) {
  const uint32_t tableBytes = bits == 8 ? 200 * 4 : 0;
  // Rows are padded to four bytes: 1499 pixels at 8 bits take 1500 bytes, while 700 pixels at 24
  // bits take 2100 and need no padding.
  const size_t rowBytes = (static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32 * 4;
  // The zero fill also supplies what is not set below: no compression, an image size of 0, the
  // reserved byte of each table entry and the row padding.
  std::string bytes(54 + tableBytes + rowBytes * static_cast<size_t>(height), '\0');
  bytes[0] = 'B', bytes[1] = 'M';
  PutLe32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  PutLe32(bytes, 10, 54 + tableBytes);
  PutLe32(bytes, 14, 40);
  PutLe32(bytes, 18, static_cast<uint32_t>(width));
  PutLe32(bytes, 22, static_cast<uint32_t>(topDown ? -height : height));
  PutLe16(bytes, 26, 1);
  PutLe16(bytes, 28, static_cast<uint16_t>(bits));
  if (bits == 8) PutLe32(bytes, 46, 200);
  for (uint32_t i = 0; i < tableBytes / 4; ++i) bytes[54 + 4 * i] = bytes[55 + 4 * i] = bytes[56 + 4 * i] = static_cast<char>(i);
  for (int row = 0; row < height; ++row) {
    char* p = bytes.data() + 54 + tableBytes + rowBytes * static_cast<size_t>(row);
    for (int x = 0; x < width; ++x) {
      if (bits == 8) {
        // The indices run from 0 to 200, one more than the table of 200 has. In file row 0 the
        // pixel at x 200 is the first to use index 200.
        p[x] = static_cast<char>((x + 3 * row) % 201);
      } else {
        // Blue follows x, green the row and red both, each cut to 8 bits, so shifted, swapped or
        // repeated rows give different pixels.
        p[3 * x] = static_cast<char>(x), p[3 * x + 1] = static_cast<char>(row), p[3 * x + 2] = static_cast<char>(x ^ row);
      }
    }
  }
  return bytes;
}

// Builds the same picture by two routes, straight from the file and through the two blocks with
// CreateDIBitmap, and expects equal pixels. Equal results could both be wrong, so one pixel is
// also checked against the pattern of LargeFile. The sizes exceed one band in both row orders, and
// the width of 1499 adds a padding byte to each row.
TEST(BitmapFiles, ADeviceBitmapOfManyBandsHasThePixelsOfTheDibBlocks) {
  struct Case {
    int width, height, bits;
    bool topDown;
  };
  for (const Case c : {Case{700, 530, 24, false}, Case{700, 530, 24, true}, Case{1500, 800, 8, false},
                       Case{1499, 801, 8, true}}) {
    SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " bits, top-down" : " bits"));
    TempFolder folder;
    const std::string path = folder.file("large.bmp");
    WriteFileBytes(path, LargeFile(c.width, c.height, c.bits, c.topDown));
    OwnedBitmap read(VX_READBITMAPFILE(path.c_str()));
    ASSERT_TRUE(read.bitmap);
    OwnedDib dib;
    ASSERT_EQ(dib.read(path), VX_OK);
    const auto* header = static_cast<const plat::BITMAPINFO*>(plat::GlobalLock(dib.header));
    const void* bits = plat::GlobalLock(dib.bits);
    // Both blocks must stay locked until the bitmap is made, because the call reads through their
    // pointers.
    OwnedBitmap fromBlocks(plat::CreateDIBitmap(plat::HDC{}, &header->bmiHeader, plat::CBM_INIT, bits, header,
                                                plat::DIB_RGB_COLORS));
    plat::GlobalUnlock(dib.bits);
    plat::GlobalUnlock(dib.header);
    const RgbImage pixels = BitmapPixels(read.bitmap);
    EXPECT_EQ(pixels, BitmapPixels(fromBlocks.bitmap));
    // The first file row is the bottom row unless the rows run top-down.
    const size_t fileRow0 = static_cast<size_t>(c.topDown ? 0 : c.height - 1) * static_cast<size_t>(c.width) * 3;
    const size_t white = fileRow0 + 200 * 3;  // 8 bits: index 200, the added white
    if (c.bits == 8) {
      EXPECT_EQ(pixels.rgb[white], 255);
      EXPECT_EQ(pixels.rgb[white + 2], 255);
    } else {
      EXPECT_EQ(pixels.rgb[fileRow0 + 3 * 5 + 2], 5);  // blue of pixel 5 is x
    }
  }
}

// The header stays valid and states the full size, and the 1000 missing bytes are less than half
// of the last row of 2100. The reader can meet the shortage only at the very end and must then
// return no bitmap, not a partly filled one.
TEST(BitmapFiles, AFileCutShortInItsRowsGivesNoDeviceBitmap) {
  TempFolder folder;
  const std::string path = folder.file("short.bmp");
  std::string bytes = LargeFile(700, 530, 24, false);
  PutLe32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  bytes.resize(bytes.size() - 1000);
  WriteFileBytes(path, bytes);
  EXPECT_FALSE(VX_READBITMAPFILE(path.c_str()));
}

}  // namespace
}  // namespace image_test
