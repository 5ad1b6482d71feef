// Scene texts: the parenthesised operand of the text verbs, and the verbs on a canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "plat/surface.h"
#include "scene/runner.h"
#include "scene/scene.h"

namespace {

using vx::scene::ParseScene;

// Inside parentheses % is an ordinary character and starts no comment. The two UTF-8 bytes C3 A9
// become the single byte E9. A text is kept apart from the numbers, so 'selectfont' has one
// operand, 10, and 'mt' has an empty text.
TEST(SceneTexts, AreOneOperandBlanksAndAllInWindows1252) {
  const auto parsed = ParseScene("(Hello, 50% world) show 1 2 mt (caf\xC3\xA9) 10 selectfont\n");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.scene.operations.size(), 3u);
  EXPECT_EQ(parsed.scene.operations[0].text, "Hello, 50% world");
  EXPECT_EQ(parsed.scene.operations[1].text, "");
  EXPECT_EQ(parsed.scene.operations[2].text, "caf\xE9");
  EXPECT_EQ(parsed.scene.operations[2].operands, (std::vector<double>{10}));
}

// The text is not counted among the numbers: 'circletext' still wants four beside it. As with
// numbers, a text must be followed by its verb on the same line.
TEST(SceneTexts, MisplacedTextsNameTheLineAndTheFault) {
  const std::pair<const char*, const char*> cases[] = {
      {"(open show\n", "line 1: a text without its closing ')'"},
      {"(a) (b) show\n", "line 1: two texts for one verb"},
      {"10 10 mt\n(a) fl\n", "line 2: 'fl' takes no text"},
      {"show\n", "line 1: 'show' takes a text in parentheses"},
      {"(a)\n", "line 1: a text without a verb at the end of the line"},
      {"(a) 1 2 3 circletext\n", "line 1: 'circletext' takes 4 numbers, not 3"},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(ParseScene(text).error, error) << text;
}

// Counts the pixels that are not pure white, so the lightest antialiased edge counts as ink.
int Inked(const plat::Surface& s) {
  int n = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) n += s.at(x, y) != 0xFFFFFF;
  return n;
}

// Returns null when the scene fails, after reporting why, so callers must check the result before
// using it.
std::unique_ptr<plat::Surface> Render(const char* text) {
  const auto parsed = ParseScene(text);
  EXPECT_EQ(parsed.error, "");
  std::string error;
  auto surface = vx::scene::RenderSceneSurface(parsed.scene, error);
  EXPECT_NE(surface, nullptr) << error;
  return surface;
}

TEST(SceneTexts, AHeadlineSpansItsPathAndClearsIt) {
  // A thick stroke after the headline would paint below the baseline (y 20) if the
  // path were kept; "HEADLINE" has nothing below it.
  const auto drawn =
      Render("200 60 size (DejaVu Sans Bold) 1 selectfont 10 20 mt 190 20 ln (HEADLINE) headline 8 sl st");
  ASSERT_NE(drawn, nullptr);
  // The starting values lie outside the page, so a blank page fails the checks below: left would
  // stay 200 and right -1. Rows are visited from the top down, which makes the last row with ink
  // the bottom.
  int left = drawn->width, right = -1, bottom = -1;
  for (int y = 0; y < drawn->height; ++y)
    for (int x = 0; x < drawn->width; ++x)
      if (drawn->at(x, y) != 0xFFFFFF) left = std::min(left, x), right = std::max(right, x), bottom = y;
  EXPECT_GE(left, 10);
  EXPECT_LE(left, 16) << "from the start of the path, side bearing apart";
  EXPECT_LE(right, 190);
  EXPECT_GE(right, 184) << "to its end";
  // Rows count from the top: on the page 60 high the baseline at y 20 is at row 40.
  EXPECT_LE(bottom, drawn->height - 20) << "nothing below the baseline";
  const auto nothing = Render("200 60 size (DejaVu Sans Bold) 1 selectfont (HEADLINE) headline");
  ASSERT_NE(nothing, nullptr);
  EXPECT_EQ(Inked(*nothing), 0) << "no path, no text";
}

}  // namespace
