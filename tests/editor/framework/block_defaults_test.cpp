// Every type's defaults against the blocks written independently by
// tests/tools/block_defaults.py, in the three colour models and both ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "render/handlers.h"

namespace editor {
namespace {

// Bytes behind a block's used part must keep this value. It is not zero, so a setter that clears
// too far is caught as well as one that writes too far.
constexpr uint8_t kFiller = 0xA5;
constexpr std::string_view kFont = "Liberation Sans";

// The key is all the text before the first ": " and the value is the rest of the line. Lines
// without that separator are skipped, and a repeated key keeps its last value. A file that can't
// be opened gives an empty map, which the tests then report as missing fixture lines.
std::map<std::string, std::string> LoadFixture() {
  std::ifstream in(std::string(GLYPHORA_FIXTURES) + "/editor/block_defaults.txt");
  std::map<std::string, std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) lines[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return lines;
}

// High digit first and in lower case, so 0xA5 becomes "a5". The fixture is compared as text and
// must use the same case.
std::string Hex(ConstBlockBytes bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) text += {digits[b >> 4], digits[b & 15]};
  return text;
}

template <size_t N>
std::array<uint8_t, N> FilledBlock() {
  std::array<uint8_t, N> block;
  block.fill(kFiller);
  return block;
}

// The used part matches the fixture and nothing behind it was touched.
template <size_t N>
void ExpectBlock(const std::array<uint8_t, N>& block, const std::string& expected, size_t used,
                 const std::string& what) {
  // A failed ASSERT returns from this helper only, so the calling loop goes on to the next code.
  ASSERT_FALSE(expected.empty()) << what << ": no fixture line";
  // Two hex digits stand for one byte: a used size of 10 needs 20 characters.
  ASSERT_EQ(expected.size(), 2 * used) << what << ": the used size";
  EXPECT_EQ(Hex(ConstBlockBytes(block).first(used)), expected) << what;
  EXPECT_TRUE(std::all_of(block.begin() + static_cast<long>(used), block.end(), [](uint8_t b) { return b == kFiller; }))
      << what << ": bytes behind the used part changed";
}

TEST(BlockDefaults, StrokesAndFillsInEveryColourModelAndRange) {
  const auto fixture = LoadFixture();
  for (int16_t model : {kModelGray, kModelRgb, kModelCmyk})
    for (int16_t range : {kRange255, kRangeUnit}) {
      const ColorSettings settings{model, range};
      const std::string suffix = " model " + std::to_string(model) + " range " + std::to_string(range);
      for (int code = 1; code <= StrokeHandlers.TypeCount(); ++code) {
        auto block = FilledBlock<512>();
        ASSERT_TRUE(SetStrokeDefaults(code, block, settings));
        // The key has to match the fixture's text exactly, down to the single spaces, as in
        // "stroke 1 model M range R" with M and R in decimal.
        const std::string key = "stroke " + std::to_string(code) + suffix;
        // A key that isn't in the fixture is passed as an empty text, so ExpectBlock names it
        // instead of at() throwing.
        ExpectBlock(block, fixture.count(key) ? fixture.at(key) : "", StrokeHandlers.UsedSize(code), key);
      }
      for (int code = 1; code <= FillHandlers.TypeCount(); ++code) {
        auto block = FilledBlock<512>();
        ASSERT_TRUE(SetFillDefaults(code, block, settings));
        const std::string key = "fill " + std::to_string(code) + suffix;
        ExpectBlock(block, fixture.count(key) ? fixture.at(key) : "", FillHandlers.UsedSize(code), key);
      }
    }
}

TEST(BlockDefaults, EffectsWithAndWithoutTheInitialiseHeaderFlag) {
  const auto fixture = LoadFixture();
  for (int code = 1; code <= EffectHandlers.TypeCount(); ++code)
    for (bool initialise : {true, false}) {
      auto block = FilledBlock<1024>();
      ASSERT_TRUE(SetEffectDefaults(code, block, EffectDefaultsInput{kFont, initialise}));
      const std::string key = "effect " + std::to_string(code) + " header " + (initialise ? "1" : "0");
      ExpectBlock(block, fixture.count(key) ? fixture.at(key) : "", EffectHandlers.UsedSize(code), key);
    }
}

// The first call writes the header with its font. The second changes the type with the header flag
// off, so its own font name must be ignored, and the text at 290 and the font at 34 must survive
// while the reals at 597 and 603 get the new type's defaults.
TEST(BlockDefaults, SwitchingToDropShadowKeepsTheTextAndFont) {
  std::array<uint8_t, 1024> block{};
  ASSERT_TRUE(SetEffectDefaults(1, block, EffectDefaultsInput{"DejaVu Sans", true}));
  WriteText(block, 290, "Hello");
  ASSERT_TRUE(SetEffectDefaults(2, block, EffectDefaultsInput{"Liberation Serif", false}));
  EXPECT_EQ(ReadText(block, 290), "Hello");
  EXPECT_EQ(ReadText(block, 34), "DejaVu Sans");
  EXPECT_EQ(ReadReal(block, 597), 10.0);
  EXPECT_EQ(ReadReal(block, 603), 10.0);
}

TEST(BlockDefaults, AnObjectWithoutEffectGetsTheHeaderSoAHeadlineChosenLaterStartsClean) {
  std::array<uint8_t, 1024> block;
  block.fill(0x41);  // what another object left in the buffers
  // This replaces the stale 0x41 bytes in the header. The next call has the flag off, so the text
  // and font checked below can only come from here, and "Liberation Serif" must not appear.
  SetEffectHeaderDefaults(block, "DejaVu Sans");
  ASSERT_TRUE(SetEffectDefaults(1, block, EffectDefaultsInput{"Liberation Serif", false}));
  EXPECT_EQ(ReadText(block, 290), "Enter Text");
  EXPECT_EQ(ReadText(block, 34), "DejaVu Sans");
  EXPECT_EQ(ReadWord(block, 2), 104);
  EXPECT_EQ(ReadReal(block, 573), 1.0);
}

TEST(BlockDefaults, CodesWithoutARowAreRefusedAndTheBlockIsKept) {
  // Strokes and effects have five types, so 6 is the first code past their end. Fills have seven,
  // which is why they are tried separately with 8 below.
  for (int code : {0, -1, 6, 8, 32767}) {
    auto block = FilledBlock<1024>();
    EXPECT_FALSE(SetStrokeDefaults(code, block, ColorSettings{})) << code;
    EXPECT_FALSE(SetEffectDefaults(code, block, EffectDefaultsInput{kFont, true})) << code;
    EXPECT_EQ(StrokeHandlers.TypeName(code), "") << code;
    EXPECT_EQ(EffectHandlers.UsedSize(code), 0u) << code;
    EXPECT_EQ(EffectHandlers.Find(code), nullptr) << code;
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == kFiller; }));
  }
  auto fill = FilledBlock<512>();
  EXPECT_FALSE(SetFillDefaults(8, fill, ColorSettings{}));
  EXPECT_EQ(FillHandlers.UsedSize(8), 0u);
}

// The loops above run up to TypeCount(), so a lost row would merely shorten them. The fixed counts
// here make that visible.
TEST(BlockDefaults, TypeNamesAndCounts) {
  EXPECT_EQ(StrokeHandlers.TypeCount(), 5);
  EXPECT_EQ(FillHandlers.TypeCount(), 7);
  EXPECT_EQ(EffectHandlers.TypeCount(), 5);
  EXPECT_EQ(StrokeHandlers.TypeName(1), "Single Stroke");
  EXPECT_EQ(StrokeHandlers.TypeName(5), "Object Stroke");
  EXPECT_EQ(FillHandlers.TypeName(6), "StarLite Fill");
  EXPECT_EQ(EffectHandlers.TypeName(2), "DropShadow Effect");
  EXPECT_EQ(EffectHandlers.TypeName(5), "ImportGraphic");
}

}  // namespace
}  // namespace editor
