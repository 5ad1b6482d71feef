// The bitmap export: sizes, depths and pixels as Pillow reads them, the wide device
// range, the clipboard and the failures.
#include <gtest/gtest.h>

#include "editor/interchange/bitmap_export.h"
#include "export_fixture.h"
#include "plat/gdi.h"
#include "plat/user.h"
#include "render/page_render.h"
#include "support/replace_cases.h"
#include "support/temp_folder.h"
#include "test_objects.h"

namespace {

using namespace editor;
namespace objects = editor::testing;
using export_test::ReadWithPillow;
using testing_support::ReadFileBytes;

constexpr uint32_t kWhite = 0xFFFFFF;

// A COLORREF keeps red in its low byte, while the pixels ReadWithPillow returns are compared as
// 0xRRGGBB. Pure red, 0x0000FF as a COLORREF, becomes 0xFF0000 here.
uint32_t Rgb(plat::COLORREF c) {
  return static_cast<uint32_t>(plat::GetRValue(c)) << 16 | static_cast<uint32_t>(plat::GetGValue(c)) << 8 |
         plat::GetBValue(c);
}

class BitmapExportTest : public export_test::ExportTest {
 protected:
  testing_support::TempFolder out;
};

TEST(BitmapSize, ThePageAtTheResolutionLandscapeSwapped) {
  struct Case {
    int32_t orientation, x, y;
    int dpi, width, height;
  };
  // A side is points × dpi / 72, so 612 points at 300 dpi give 2550 pixels. At 1 dpi the landscape
  // height is 612 / 72 = 8.5, rounded up to 9. In the last case 1000 points at 2400 dpi would be
  // 33,333 pixels; the width stops at 32,000 while the height keeps its full 2400.
  const Case cases[] = {{1, 612, 792, 72, 612, 792},    {1, 612, 792, 300, 2550, 3300},
                        {2, 612, 792, 300, 3300, 2550}, {2, 612, 792, 1, 11, 9},
                        {1, 72, 72, 32000, 32000, 32000}, {1, 1000, 72, 2400, 32000, 2400}};
  for (const Case& c : cases) {
    const BitmapSize size = PageBitmapSize(DisplayedPageSize(c.orientation, c.x, c.y), c.dpi);
    EXPECT_EQ(size.width, c.width) << c.x << " x " << c.y << " at " << c.dpi;
    EXPECT_EQ(size.height, c.height) << c.x << " x " << c.y << " at " << c.dpi;
  }
}

TEST_F(BitmapExportTest, PillowReadsTheFilesAsTheHeadlessRenderingPaintsThem) {
  SKIP_WITHOUT_PILLOW();
  for (const auto& fixture : objects::FixturePages()) {
    NewDocument(doc, page);
    add(fixture.objects);
    for (const int dpi : {72, 150}) {
      // The reference is painted at the same dpi as the export, so the two can be compared pixel
      // for pixel without scaling or tolerance.
      const auto device = objects::RenderObjects(fixture.objects, dpi);
      ASSERT_TRUE(device);
      for (const auto destination : {BitmapDestination::kBmpFile, BitmapDestination::kPngFile}) {
        const std::string path = out.file(fixture.name + (destination == BitmapDestination::kBmpFile ? ".bmp" : ".png"));
        ASSERT_TRUE(RenderPageBitmap(bitmap(destination, path, dpi), doc)) << path;
        const auto read = ReadWithPillow(path, out.path());
        ASSERT_TRUE(read) << path;
        EXPECT_EQ(read->mode, "RGB") << path;
        ASSERT_EQ(read->width, device->width) << path;
        ASSERT_EQ(read->height, device->height) << path;
        // Mismatches are counted instead of expected one by one, so a wrong page fails with one
        // number and not with a message for every pixel.
        int differing = 0;
        for (int y = 0; y < device->height; ++y)
          for (int x = 0; x < device->width; ++x)
            differing += read->pixels[static_cast<size_t>(y * device->width + x)] !=
                         Rgb(plat::ColorFromPixel(device->at(x, y)));
        EXPECT_EQ(differing, 0) << path << " at " << dpi << " dpi";
      }
    }
  }
}

TEST_F(BitmapExportTest, AMonoExportIsOneBitWithABlackAndWhiteTable) {
  SKIP_WITHOUT_PILLOW();
  add(objects::FixturePages()[3].objects);
  const std::string path = out.file("mono.bmp");
  ASSERT_TRUE(RenderPageBitmap(bitmap(BitmapDestination::kBmpFile, path, 72, 1), doc));
  const std::string bytes = ReadFileBytes(path);
  // 62 bytes are the 14-byte file header, the 40-byte info header and two 4-byte colour table
  // entries. The assertion stops the test before the fixed offsets below could run past a short
  // file.
  ASSERT_GT(bytes.size(), 62u);
  EXPECT_EQ(bytes[28], 1) << "bits per pixel";
  // Table entries are stored blue, green, red, reserved. The explicit length 8 is needed because
  // the expected string starts with a zero byte.
  EXPECT_EQ(bytes.substr(54, 8), std::string("\0\0\0\0\xFF\xFF\xFF\0", 8)) << "black, then white";
  const auto read = ReadWithPillow(path, out.path());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->mode, "1");
  EXPECT_EQ(read->width, objects::kPageWidth);
  EXPECT_EQ(read->pixels[static_cast<size_t>(60 * read->width + 150)], kWhite);
  EXPECT_EQ(read->pixels[static_cast<size_t>(60 * read->width + 125)], 0u) << "the circle's black stroke";
}

TEST_F(BitmapExportTest, A20000PixelExportDrawsItsRightEdge) {
  SKIP_WITHOUT_PILLOW();
  // At 1440 dpi a point is 20 pixels, so the page is 20,000 × 1440. The square from x 900 to 1000
  // and y 10 to 62 covers columns 18,000 to 19,999 and rows 200 to 1239, beyond the usual device
  // range of 16,000.
  page = {1, 1000, 72};
  NewDocument(doc, page);
  add({objects::Filled(objects::Polyline({{900, 10}, {1000, 10}, {1000, 62}, {900, 62}}, true), 0, 0, 0, 0)});
  const std::string path = out.file("wide.bmp");
  ASSERT_TRUE(RenderPageBitmap(bitmap(BitmapDestination::kBmpFile, path, 1440, 1), doc));
  EXPECT_EQ(VX_GETMAXINT(ctx), 16000) << "the device range is put back";
  // The right end is exclusive: 20,000 − 17,000 gives 3000 columns. Width and height still
  // describe the whole image, but the pixels are those of the box.
  constexpr export_test::Box kRightEnd{17000, 0, 20000, 1440};
  const auto read = ReadWithPillow(path, out.path(), kRightEnd);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->width, 20000);
  ASSERT_EQ(read->height, 1440);
  ASSERT_EQ(read->pixels.size(), 3000u * 1440);
  // Takes coordinates of the whole image and shifts x by the box's left edge, so column 17,990 is
  // found at index 990 of its row.
  const auto at = [&](int x, int y) {
    return read->pixels[static_cast<size_t>(y) * 3000 + static_cast<size_t>(x - kRightEnd.x0)];
  };
  // Ten pixels either side of the square's left edge at 18,000. Row 720 is the middle of the page,
  // and row 100 below lies above the square's top at 200.
  EXPECT_EQ(at(17990, 720), kWhite);
  EXPECT_EQ(at(18010, 720), 0u);
  EXPECT_EQ(at(19999, 720), 0u) << "the last column is inside the square";
  EXPECT_EQ(at(19999, 100), kWhite);
}

TEST_F(BitmapExportTest, TheClipboardReceivesOneBitmapOfThePage) {
  add(objects::FixturePages()[3].objects);
  ASSERT_TRUE(plat::OpenClipboard(plat::HWND{}));
  // Emptied beforehand, so a bitmap found afterwards must come from the export. The clipboard is
  // closed again because the export has to open it itself.
  plat::EmptyClipboard();
  plat::CloseClipboard();
  ASSERT_TRUE(RenderPageBitmap(bitmap(BitmapDestination::kClipboard, "", 144), doc));
  EXPECT_TRUE(plat::IsClipboardFormatAvailable(plat::CF_BITMAP));
  EXPECT_FALSE(plat::IsClipboardFormatAvailable(plat::CF_TEXT));
  ASSERT_TRUE(plat::OpenClipboard(plat::HWND{}));
  // The handle stays the clipboard's property, so the test inspects it but must not delete it.
  const plat::HBITMAP handle{plat::GetClipboardData(plat::CF_BITMAP)};
  plat::BITMAP info{};
  ASSERT_GT(plat::GetObject(handle, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 2 * objects::kPageWidth);
  EXPECT_EQ(info.bmHeight, 2 * objects::kPageHeight);
  plat::CloseClipboard();

  // Left open on purpose while the export runs: its own attempt to open the clipboard has to fail,
  // and the handle from the first export must still be there.
  ASSERT_TRUE(plat::OpenClipboard(plat::HWND{}));
  EXPECT_FALSE(RenderPageBitmap(bitmap(BitmapDestination::kClipboard, "", 72), doc)) << "held open elsewhere";
  EXPECT_TRUE(plat::GetClipboardData(plat::CF_BITMAP) == handle.id) << "the clipboard is as it was";
  plat::CloseClipboard();
}

TEST_F(BitmapExportTest, AFailedWriteLeavesTheOldFileAndTheContextDraws) {
  add(objects::FixturePages()[3].objects);
  for (const auto destination : {BitmapDestination::kBmpFile, BitmapDestination::kPngFile}) {
    testing_support::ExpectSafeReplacement(
        [&](const std::string& path) { return RenderPageBitmap(bitmap(destination, path, 300), doc); });
    // The folder "missing" does not exist, so the file cannot be created there.
    EXPECT_FALSE(RenderPageBitmap(bitmap(destination, out.file("missing/page"), 72), doc));
  }
  EXPECT_EQ(testing_support::FolderEntries(out.path()), std::vector<std::string>{});
  // A depth of 1 shows that the failed exports restored the graphics states they saved; a leftover
  // state would also affect the export that follows.
  EXPECT_EQ(objects::GStateDepth(ctx), 1);
  EXPECT_TRUE(RenderPageBitmap(bitmap(BitmapDestination::kBmpFile, out.file("after.bmp"), 72), doc));
}

TEST_F(BitmapExportTest, ABitmapTooLargeForMemoryIsRefused) {
  add(objects::FixturePages()[3].objects);
  // 3600 points are 50 inches, which at 640 dpi give exactly 32,000 pixels a side. The side limit
  // therefore does not shrink the page, and at three bytes a pixel it would need about 3 GB.
  page = {1, 3600, 3600};
  EXPECT_FALSE(RenderPageBitmap(bitmap(BitmapDestination::kBmpFile, out.file("huge.bmp"), 640), doc));
  EXPECT_EQ(testing_support::FolderEntries(out.path()), std::vector<std::string>{});
}

}  // namespace
