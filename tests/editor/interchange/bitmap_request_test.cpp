// The bitmap export's resolution limits and the DPICOLOR dialog.
#include <gtest/gtest.h>

#include "editor/interchange/bitmap_request.h"
#include "plat/gdi.h"
#include "resources/editor/dialogs.h"
#include "shell_fixture.h"

namespace {

using namespace plat;
using namespace editor;
namespace dpi = editor::resources::dpi;

// 10 × 10 inches with room for 300 dpi at one byte per pixel.
constexpr uint64_t kRoomFor300 = 5ull * 100 * 300 * 300;
// 720 points are 10 inches, so 300 dpi over 100 square inches take 9,000,000 bytes at 8 bits. The
// block is five times that, because the maximum lets a bitmap use a fifth of the largest free
// block.
constexpr BitmapLimits kSquare{720, 720, kRoomFor300, 8};

TEST(MaxDpi, MemoryDepthAndTheLongerSideLimitIt) {
  struct Case {
    BitmapLimits limits;
    int16_t mode;
    int16_t expected;
  };
  // The memory limit is the root of (block / 5) / (square inches × bytes per pixel), rounded to
  // nearest: mono gives 848.5, hence 849. The side limit is 32,000 × 72 / longer side, rounded
  // down: 1008 points give 2285.7, hence 2285. With 36 × 18 points the area counts as one square
  // inch, so 1,000,000 bytes allow 1000 dpi. No free memory still yields 1, the lowest resolution.
  const Case cases[] = {
      {kSquare, kColorBitmap, 300},
      {kSquare, kMonoBitmap, 849},                          // sqrt(8) times as many
      {{720, 720, kRoomFor300, 24}, kColorBitmap, 173},     // a third of the bytes per pixel
      {{720, 720, kRoomFor300, 4}, kColorBitmap, 424},
      {{36, 18, 5'000'000, 8}, kColorBitmap, 1000},         // sides under an inch count as one
      {{792, 612, uint64_t{1} << 40, 1}, kMonoBitmap, 2909},  // 792 points at most 32,000 pixels
      {{612, 1008, uint64_t{1} << 40, 24}, kColorBitmap, 2285},
      {{72, 72, uint64_t{1} << 40, 1}, kMonoBitmap, 32000},
      {{792, 612, 0, 24}, kColorBitmap, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MaxDpiFor(c.mode, c.limits), c.expected)
        << c.limits.pageWidth << " x " << c.limits.pageHeight << " free " << c.limits.largestFreeBlock << " depth "
        << c.limits.displayDepth << " mode " << c.mode;
}

TEST(BitmapRequest, OpensAt72WithinTheMaximumAndTheSettingsMode) {
  const BitmapExportRequest usual = MakeBitmapExportRequest(3, kSquare);
  EXPECT_EQ(usual.dpi, 72);
  EXPECT_EQ(usual.colorMode, 3);
  EXPECT_EQ(usual.minDpi, 1);
  EXPECT_EQ(usual.maxDpi, 300);
  EXPECT_EQ(usual.pageStep, 10);
  EXPECT_EQ(usual.lineStep, 1);

  // A fifth of the block is 250,000 bytes, or 2500 pixels per square inch, which is 50 dpi.
  const BitmapExportRequest tight = MakeBitmapExportRequest(2, {720, 720, 5 * 100 * 50 * 50, 8});
  EXPECT_EQ(tight.maxDpi, 50);
  EXPECT_EQ(tight.dpi, 50) << "72 lies outside the bar's range";

  // A display of one bit turns the requested colour mode into mono, and the maximum is then worked
  // out for mono.
  const BitmapExportRequest monoDisplay = MakeBitmapExportRequest(2, {720, 720, kRoomFor300, 1});
  EXPECT_EQ(monoDisplay.colorMode, kMonoBitmap);
  EXPECT_EQ(monoDisplay.maxDpi, 849);
}

TEST(BitmapRequest, MonoRaisesTheMaximumBySquareRootOfTheDepthAndKeepsTheResolution) {
  // These limits give about 378 dpi in colour and 1850 in mono. Both lie below the 2909 that the
  // 792-point side allows, so memory decides and the ratio is the root of 24, about 4.9.
  const BitmapLimits limits{792, 612, 200'000'000, 24};
  BitmapExportRequest request = MakeBitmapExportRequest(2, limits);
  request.dpi = 150;
  const int16_t colorMax = request.maxDpi;
  // Switching the mode recomputes the maximum but touches the resolution only when it falls
  // outside the new range, so 150 survives both switches.
  ChooseBitmapMode(request, kMonoBitmap, limits);
  EXPECT_NEAR(static_cast<double>(request.maxDpi) / colorMax, 4.9, 0.01);
  EXPECT_EQ(request.dpi, 150);
  ChooseBitmapMode(request, kColorBitmap, limits);
  EXPECT_EQ(request.maxDpi, colorMax);

  request.dpi = request.maxDpi;
  ChooseBitmapMode(request, kMonoBitmap, limits);
  request.dpi = request.maxDpi;
  ChooseBitmapMode(request, kColorBitmap, limits);
  EXPECT_EQ(request.dpi, colorMax) << "lowered into the colour range";
}

TEST(BitmapRequest, ScrollingStepsAndStaysInRange) {
  BitmapExportRequest r = MakeBitmapExportRequest(2, kSquare);
  struct Step {
    WORD code;
    int thumb;
    int16_t dpi;
  };
  // The steps build on one another from 72. Line steps move by 1 and page steps by 10, and the
  // ends hold: 299 + 10 stops at 300, 5 − 10 at 1, and a thumb at 4000 at 300. SB_ENDSCROLL
  // carries a thumb of 0 that must not be taken as a position.
  const Step steps[] = {{SB_LINEDOWN, 0, 73}, {SB_PAGEDOWN, 0, 83}, {SB_LINEUP, 0, 82}, {SB_PAGEUP, 0, 72},
                        {SB_THUMBTRACK, 299, 299}, {SB_PAGEDOWN, 0, 300}, {SB_THUMBPOSITION, 5, 5},
                        {SB_PAGEUP, 0, 1}, {SB_THUMBTRACK, 4000, 300}, {SB_ENDSCROLL, 0, 300}};
  for (const Step& s : steps) {
    StepBitmapDpi(r, s.code, s.thumb);
    EXPECT_EQ(r.dpi, s.dpi) << "code " << s.code << " thumb " << s.thumb;
  }
}

// Scripts are registered with onDialog before AskBitmapExport is called, since they run while that
// call has the dialog open. The destructor puts the test display back because the screen profile
// outlives a single test.
class DpiColorTest : public shell_test::ShellTest {
 protected:
  void useDisplay(int bits) { SetScreenProfile(MakeDisplayProfile(1440, 1080, 96, bits)); }
  ~DpiColorTest() override { SetScreenProfile(TestDisplayProfile()); }

  bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  void range(HWND dialog, int* low, int* high) { GetScrollRange(GetDlgItem(dialog, dpi::kBar), SB_CTL, low, high); }
};

TEST_F(DpiColorTest, TheColourChoiceNamesTheDisplayDepth) {
  struct Case {
    int bits;
    const char* text;
    bool available;
  };
  // The text comes from the display's depth, with 16 and 32 bits sharing one wording. At one bit
  // the colour button is disabled and the dialog opens on mono, although mode 2 was requested.
  const Case cases[] = {{1, "Color Not Available", false}, {4, "16 Colors", true}, {8, "256 Colors", true},
                        {16, "16.7 Million Colors", true}, {32, "16.7 Million Colors", true}};
  for (const Case& c : cases) {
    useDisplay(c.bits);
    const BitmapLimits limits = CurrentBitmapLimits(792, 612);
    BitmapExportRequest request = MakeBitmapExportRequest(2, limits);
    onDialog("DPICOLOR", [&](HWND dialog) {
      EXPECT_EQ(caption(dialog), "Export Windows Bitmap");
      EXPECT_EQ(text(dialog, dpi::kColor), c.text);
      EXPECT_EQ(enabled(dialog, dpi::kColor), c.available) << c.bits;
      EXPECT_EQ(checked(dialog, dpi::kColor), c.available) << c.bits;
      EXPECT_EQ(checked(dialog, dpi::kMono), !c.available) << c.bits;
      if (!c.available) {
        click(dialog, dpi::kColor);
        EXPECT_FALSE(checked(dialog, dpi::kColor)) << "colour cannot be chosen";
      }
      click(dialog, IDOK);
    });
    EXPECT_TRUE(AskBitmapExport(HWND{}, request, limits));
    EXPECT_EQ(request.colorMode, c.available ? kColorBitmap : kMonoBitmap) << c.bits;
  }
}

TEST_F(DpiColorTest, TheBarShowsTheRangeAndTheModeSwitchMovesIt) {
  useDisplay(24);
  // Fixed limits instead of CurrentBitmapLimits, so the expected ranges do not depend on the
  // memory free on the machine.
  const BitmapLimits limits{792, 612, 200'000'000, 24};
  BitmapExportRequest request = MakeBitmapExportRequest(2, limits);
  const int colorMax = request.maxDpi;
  const int monoMax = MaxDpiFor(kMonoBitmap, limits);
  onDialog("DPICOLOR", [&](HWND dialog) {
    int low = 0, high = 0;
    range(dialog, &low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, colorMax);
    EXPECT_EQ(text(dialog, dpi::kValue), "72");
    EXPECT_EQ(barPosition(dialog, dpi::kBar), 72);
    scroll(dialog, dpi::kBar, SB_PAGEDOWN);
    scroll(dialog, dpi::kBar, SB_LINEDOWN);
    EXPECT_EQ(text(dialog, dpi::kValue), "83");
    EXPECT_EQ(barPosition(dialog, dpi::kBar), 83);
    click(dialog, dpi::kMono);
    range(dialog, &low, &high);
    EXPECT_EQ(high, monoMax);
    EXPECT_TRUE(checked(dialog, dpi::kMono));
    // The mono maximum lies far above the colour range, so choosing colour next has to pull the
    // position, and the value shown, down to colorMax.
    scroll(dialog, dpi::kBar, SB_THUMBPOSITION, monoMax);
    click(dialog, dpi::kColor);
    range(dialog, &low, &high);
    EXPECT_EQ(high, colorMax);
    EXPECT_EQ(text(dialog, dpi::kValue), std::to_string(colorMax));
    click(dialog, dpi::kMono);
    // 600 is reachable in mono alone, as colour ends near 378. Finding it in the request
    // afterwards shows that resolution, mode and maximum were taken over together on OK.
    scroll(dialog, dpi::kBar, SB_THUMBPOSITION, 600);
    click(dialog, IDOK);
  });
  ASSERT_TRUE(AskBitmapExport(HWND{}, request, limits));
  EXPECT_EQ(request.dpi, 600);
  EXPECT_EQ(request.colorMode, kMonoBitmap);
  EXPECT_EQ(request.maxDpi, monoMax);
}

TEST_F(DpiColorTest, CancelLeavesTheRequestAsItWas) {
  const BitmapLimits limits = CurrentBitmapLimits(792, 612);
  BitmapExportRequest request = MakeBitmapExportRequest(2, limits);
  const BitmapExportRequest before = request;
  // The script changes the resolution and the mode, and with the mode the maximum, so the three
  // comparisons below would notice an edit that reached the caller's request before OK.
  onDialog("DPICOLOR", [&](HWND dialog) {
    scroll(dialog, dpi::kBar, SB_PAGEDOWN);
    click(dialog, dpi::kMono);
    click(dialog, IDCANCEL);
  });
  EXPECT_FALSE(AskBitmapExport(HWND{}, request, limits));
  EXPECT_EQ(request.dpi, before.dpi);
  EXPECT_EQ(request.colorMode, before.colorMode);
  EXPECT_EQ(request.maxDpi, before.maxDpi);
}

}  // namespace
