// Faces at 1000 units per em: advances, string widths, cell heights and the
// Windows-1252 character mapping, checked against FreeType's own scaled metrics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fonts/face.h"
#include "platform/fonts/pinned_fonts.h"

namespace {

using namespace plat;

// Compares the widths, cells and character mapping of opened faces with known numbers and with
// FreeType's own results. Faces are opened by full name from the pinned catalog, usually at 1000
// units per em, so an advance of 667 means 0.667 em. Widths are kept per Windows-1252 byte, and
// each byte leads to a glyph index in the font file, which is what the FreeType comparisons use.
class FaceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::UsePinnedFonts(); }

  static std::shared_ptr<const FontFace> Open(const char* name) {
    auto face = OpenFontFace(name, 1000);
    EXPECT_NE(face, nullptr) << name;
    return face;
  }
};

// FreeType's unhinted advance at 1000 pixels per em, rounded.
int32_t FreeTypeAdvance(const FontFace& face, FT_UInt glyph) {
  // Opens a second handle on the file, so that setting a pixel size does not disturb the face
  // under test.
  FT_Face ft = nullptr;
  EXPECT_EQ(FT_New_Face(FreeTypeLibrary(), face.entry().file.c_str(), face.entry().faceIndex, &ft), 0);
  FT_Set_Pixel_Sizes(ft, 0, 1000);
  FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING);
  // FreeType gives this advance in 16.16 fixed point, so dividing by 65536 yields pixels, which
  // equal units at this size.
  const auto advance = static_cast<int32_t>(std::lround(static_cast<double>(ft->glyph->linearHoriAdvance) / 65536.0));
  FT_Done_Face(ft);
  return advance;
}

TEST_F(FaceTest, AdvancesAreFreeTypesUnhintedAdvancesRounded) {
  for (const char* name : {"DejaVu Sans", "Liberation Serif Italic", "DejaVu Sans Mono Bold"}) {
    const auto face = Open(name);
    // The bytes go through unsigned char; as a signed char, 0x80 and above would index before the
    // arrays.
    for (const unsigned char ch : std::string("AWaiy .,\x80\xE9\xFF")) {
      EXPECT_EQ(face->advances[ch], FreeTypeAdvance(*face, face->file->glyphs[ch])) << name << " " << int{ch};
    }
  }
}

TEST_F(FaceTest, LiberationSansHasArialsWidthsAndCell) {
  const auto face = Open("Liberation Sans");
  EXPECT_EQ(face->advances['A'], 667);
  EXPECT_EQ(face->advances[' '], 278);
  EXPECT_EQ(face->advances['W'], 944);
  EXPECT_EQ(face->advances['a'], 556);
  EXPECT_EQ(face->ascent, 905);
  EXPECT_EQ(face->descent, 212);
  // The height is ascent plus descent: 905 + 212 = 1117.
  EXPECT_EQ(FaceTextExtent(*face, "A", 1), (SIZE{667, 1117}));
}

TEST_F(FaceTest, StringWidthIsTheSumOfItsCharactersWidths) {
  std::string every;
  for (int c = 0x20; c < 0x100; ++c) every.push_back(static_cast<char>(c));
  for (const char* name : {"DejaVu Serif", "Liberation Mono", "Liberation Sans Bold"}) {
    const auto face = Open(name);
    // The samples contain usual ligature and kerning pairs, such as "fi" and "AV", which must not
    // alter the sum, and then every byte from 0x20 to 0xFF.
    for (const std::string& text : {std::string("Hello, World"), std::string("fi ffl AV Ta"), every}) {
      LONG sum = 0;
      for (const char c : text) sum += FaceTextExtent(*face, &c, 1).cx;
      EXPECT_EQ(FaceTextExtent(*face, text.data(), static_cast<int>(text.size())).cx, sum) << name << ": " << text;
    }
  }
}

TEST_F(FaceTest, WidthsBeyond16BitsDoNotWrap) {
  const auto face = Open("Liberation Sans");
  const std::string text(254, 'W');
  // A 16-bit width would have wrapped to 43,168.
  EXPECT_EQ(FaceTextExtent(*face, text.data(), 254).cx, 254 * 944);  // 239,776 units
}

TEST_F(FaceTest, EmptyTextHasNoWidthButTheCellHeight) {
  const auto face = Open("DejaVu Sans");
  EXPECT_EQ(FaceTextExtent(*face, "", 0), (SIZE{0, face->cellHeight()}));
  // A negative count is treated as no characters, whereas a null text gives a size of zero in both
  // directions.
  EXPECT_EQ(FaceTextExtent(*face, "abc", -3).cx, 0);
  EXPECT_EQ(FaceTextExtent(*face, nullptr, 3), SIZE{});
}

TEST_F(FaceTest, TheEmScalesAdvancesAndCell) {
  const auto big = OpenFontFace("Liberation Sans", 2000);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->advances['A'], 1334);
  // Not twice 1117: ascent and descent are rounded separately at the new em, and 2288 * 2000 /
  // 2048 would be 2234.4 as a whole.
  EXPECT_EQ(big->cellHeight(), 2235);
  const FontCatalogEntry& entry = big->entry();
  EXPECT_NEAR(EmForCellHeight(entry, 2288), 2048, 1e-9);  // a cell of winAscent + winDescent units
  EXPECT_EQ(OpenFontFace("Liberation Sans", 0), nullptr);
  EXPECT_EQ(OpenFontFace("No Such Font", 1000), nullptr);
}

TEST_F(FaceTest, Windows1252BytesMapToTheirUnicodeCharacters) {
  const auto face = Open("DejaVu Sans");
  FT_Face ft = face->file->face;
  EXPECT_EQ(face->file->glyphs[0x80], FT_Get_Char_Index(ft, 0x20AC));  // euro sign
  EXPECT_EQ(face->file->glyphs[0x93], FT_Get_Char_Index(ft, 0x201C));  // left double quote
  EXPECT_EQ(face->file->glyphs[0xE9], FT_Get_Char_Index(ft, 0x00E9));
  // Index 0 is the missing glyph, so without this check two failed lookups would count as a match.
  EXPECT_NE(face->file->glyphs[0x80], 0u);
}

TEST_F(FaceTest, UnmappedCharactersTakeTheMissingGlyphsWidth) {
  const auto face = Open("Liberation Serif");
  EXPECT_EQ(face->file->glyphs[0x81], 0u);  // undefined in Windows-1252
  EXPECT_EQ(face->file->glyphs[0x01], 0u);
  // A character without a glyph still takes up room: it advances by the width of glyph 0.
  EXPECT_EQ(face->advances[0x81], FreeTypeAdvance(*face, 0));
  EXPECT_GT(face->advances[0x81], 0);
}

}  // namespace
