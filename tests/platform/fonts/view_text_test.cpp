// The views' own text: characters blended into pixels at the pixel size asked for,
// and never written outside the target, wherever their origin lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fonts/view_text.h"
#include "platform/fonts/pinned_fonts.h"

namespace {

using namespace plat;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGuard = 0xABCDEF;

class ViewTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::UsePinnedFonts(); }
};

TEST_F(ViewTextTest, MetricsAndAdvancesFollowThePixelSize) {
  const auto small = OpenViewFont(12);
  const auto large = OpenViewFont(24);
  ASSERT_TRUE(small && large);
  const ViewFontMetrics s = ViewMetrics(*small);
  const ViewFontMetrics l = ViewMetrics(*large);
  EXPECT_GE(s.ascent + s.descent, 12);
  EXPECT_LE(s.ascent + s.descent, 18);
  EXPECT_NEAR(l.ascent, 2 * s.ascent, 2);
  EXPECT_GE(s.underline, 1);
  EXPECT_LT(ViewAdvance(*small, U'i'), ViewAdvance(*small, U'M'));
  EXPECT_NEAR(ViewAdvance(*large, U'M'), 2 * ViewAdvance(*small, U'M'), 1);
  EXPECT_EQ(OpenViewFont(0), nullptr);
}

// A stem of "I" is fully covered: there the colour is the text's own; elsewhere the
// pixels are the background or a blend between the two.
TEST_F(ViewTextTest, ACharacterIsBlendedInItsColourAboveTheBaseline) {
  const auto font = OpenViewFont(20);
  ASSERT_TRUE(font);
  std::vector<uint32_t> pixels(40 * 30, kWhite);
  const ViewPixels target{pixels.data(), 40, 30, 40};
  const int baseline = 24;
  EXPECT_EQ(DrawViewCharacter(*font, U'I', 10, baseline, 0xFF0000, target), ViewAdvance(*font, U'I'));
  int full = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y * 40 + x)];
      if (p == 0xFF0000) ++full;
      if (p != kWhite) {
        EXPECT_EQ(p >> 16, 0xFFu) << x << "," << y;  // red stays full
        EXPECT_LT(y, baseline) << x;
        EXPECT_GE(x, 10);
      }
    }
  EXPECT_GE(full, 10);  // a column down the stem at least
}

// The target is a window into a larger buffer (its stride wider than it): characters
// partly or wholly outside it touch none of the buffer's pixels outside the window.
TEST_F(ViewTextTest, CharactersOutsideTheTargetAreClipped) {
  const auto font = OpenViewFont(16);
  ASSERT_TRUE(font);
  struct Case {
    int x, baseline;
  };
  const Case cases[] = {{-6, 14}, {14, 14}, {5, 4}, {5, 30}, {-40, 14}, {60, 14}, {5, -20}, {-4, 3}};
  for (const Case& c : cases) {
    constexpr int kWide = 40, kTall = 40, kLeft = 10, kTop = 10, kWidth = 20, kHeight = 16;
    std::vector<uint32_t> buffer(kWide * kTall, kGuard);
    for (int y = kTop; y < kTop + kHeight; ++y) std::fill_n(buffer.begin() + y * kWide + kLeft, kWidth, kWhite);
    const ViewPixels target{buffer.data() + kTop * kWide + kLeft, kWidth, kHeight, kWide};
    DrawViewCharacter(*font, U'W', c.x, c.baseline, 0, target);
    for (int y = 0; y < kTall; ++y)
      for (int x = 0; x < kWide; ++x) {
        const bool inside = x >= kLeft && x < kLeft + kWidth && y >= kTop && y < kTop + kHeight;
        if (!inside) {
          EXPECT_EQ(buffer[static_cast<size_t>(y * kWide + x)], kGuard) << c.x << "," << c.baseline;
        }
      }
  }
}

}  // namespace
