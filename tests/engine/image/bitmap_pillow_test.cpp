/*
 * Saves bitmaps through the engine's two BMP writers, one fed a device bitmap and one a header
 * with its bits, and compares what Pillow decodes with the source's pixels.
 */
#include <gtest/gtest.h>

#include "bitmap_fixture.h"
#include "image_fixture.h"
#include "support/temp_folder.h"

namespace image_test {
namespace {

TEST(PillowReadsOurFiles, DeviceBitmapsOfEveryDepth) {
  SKIP_WITHOUT_PILLOW();
  const plat::HDC dc = plat::CreateCompatibleDC(plat::HDC{});
  for (const int depth : {1, 4, 8, 24}) {
    SCOPED_TRACE(depth);
    testing_support::TempFolder folder;
    // Thirteen pixels take 13, 52, 104 or 312 bits at these depths, none a multiple of 32, so each
    // row of the BMP needs padding.
    OwnedBitmap bitmap(MakeBitmap(13, 7, depth, Picture));
    ASSERT_EQ(VX_WRITEBITMAPFILE(dc, folder.file("out.bmp").c_str(), bitmap.bitmap), VX_OK);
    const std::optional<RgbImage> pillow = PillowPixels(folder.file("out.bmp"));
    ASSERT_TRUE(pillow);
    EXPECT_EQ(*pillow, BitmapPixels(bitmap.bitmap));
  }
  plat::DeleteDC(dc);
}

class RewrittenCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(RewrittenCorpus, ReadsInPillowAsTheOriginalDid) {
  SKIP_WITHOUT_PILLOW();
  testing_support::TempFolder folder;
  OwnedDib dib;
  ASSERT_EQ(dib.read(CorpusFile(GetParam())), VX_OK);
  ASSERT_EQ(VX_WRITEDIBFILE(folder.file("out.bmp").c_str(), dib.header, dib.bits), VX_OK);
  const std::optional<RgbImage> pillow = PillowPixels(folder.file("out.bmp"));
  ASSERT_TRUE(pillow);
  EXPECT_EQ(*pillow, CorpusPixels(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Files, RewrittenCorpus, ::testing::ValuesIn(CorpusNames()), [](const auto& test) {
  // Cuts the four characters of ".bmp", as a test name can't hold a dot: "core_4bit.bmp" becomes
  // "core_4bit".
  return test.param.substr(0, test.param.size() - 4);
});

}  // namespace
}  // namespace image_test
