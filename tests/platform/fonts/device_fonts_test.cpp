// Device fonts through DCs, the way the engine measures: a memory DC with a font of
// 1000 units selected, extents and outlines read from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/face.h"
#include "plat/fonts.h"
#include "plat/gdi.h"
#include "platform/fonts/pinned_fonts.h"

namespace {

using namespace plat;

// Measures and reads outlines through a device context, from creating a font to deleting it. Each
// test gets its own memory DC, selects a font into it and asks for extents, face names or
// outlines. A font cannot be deleted while it is selected, so the tests first put the system font
// back and then delete the font that SelectObject hands back.
class DeviceFontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::UsePinnedFonts(); }
  void SetUp() override { dc_ = CreateCompatibleDC(HDC{}); }
  void TearDown() override { DeleteDC(dc_); }

  // The device font of a TrueType catalog entry, as the engine creates it.
  static HFONT TrueTypeFont(const char* fullName) {
    // A negative height sets the em itself, here 1000 units, so widths read directly as
    // thousandths of an em. The precision flag limits the choice to TrueType fonts.
    return CreateFont(-1000, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_LH_ANGLES, 0, 0,
                      fullName);
  }

  std::string Face() {
    char name[LF_FULLFACESIZE];
    GetTextFace(dc_, sizeof name, name);
    return name;
  }

  HDC dc_;
};

TEST_F(DeviceFontTest, AFontSelectedByFullNameMeasuresInA1000UnitEm) {
  const HFONT font = TrueTypeFont("Liberation Sans Bold");
  ASSERT_TRUE(font);
  const HGDIOBJ previous = SelectObject(dc_, font);
  // A new memory DC starts with the system font selected, and SelectObject returns the font it
  // replaces.
  EXPECT_EQ(previous, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(Face(), "Liberation Sans Bold");
  // The height is the font's cell, 1117 units, and not the em of 1000.
  EXPECT_EQ(GetTextExtent(dc_, "A", 1), (SIZE{722, 1117}));  // Arial Bold's 'A'
  EXPECT_FALSE(DeleteObject(font));                          // still selected
  EXPECT_EQ(SelectObject(dc_, previous), font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(Face(), "System");
}

TEST_F(DeviceFontTest, LongTextsKeepTheirFullWidth) {
  SelectObject(dc_, TrueTypeFont("Liberation Sans"));
  const std::string text(200, 'W');
  // 200 times 944 units, far above the 65,535 that a 16-bit width could hold.
  EXPECT_EQ(GetTextExtent(dc_, text.data(), 200).cx, 188800);
  // Selecting the system font returns the font it displaces, which is then free to be deleted in
  // the same statement.
  DeleteObject(SelectObject(dc_, GetStockObject(SYSTEM_FONT)));
}

TEST_F(DeviceFontTest, OutlinesComeFromTheSelectedFont) {
  SelectObject(dc_, TrueTypeFont("DejaVu Serif"));
  const MAT2 identity;
  // Without a buffer the call returns the number of bytes needed, and the second call fills a
  // buffer of that size.
  const DWORD size = GetGlyphOutline(dc_, 'g', GGO_NATIVE, nullptr, 0, nullptr, &identity);
  ASSERT_NE(size, GDI_ERROR);
  ASSERT_GT(size, 0u);
  std::vector<uint8_t> viaDc(size), direct(size);
  GLYPHMETRICS metrics;
  EXPECT_EQ(GetGlyphOutline(dc_, 'g', GGO_NATIVE, &metrics, size, viaDc.data(), &identity), size);
  // The same glyph is read directly from a face with the same em, so equal bytes show that the DC
  // used the selected font at the right scale.
  const auto face = OpenFontFace("DejaVu Serif", 1000);
  FaceGlyphOutline(*face, 'g', GGO_NATIVE, nullptr, size, direct.data(), &identity);
  EXPECT_EQ(viaDc, direct);
  EXPECT_EQ(metrics.gmCellIncX, GetTextExtent(dc_, "g", 1).cx);
  DeleteObject(SelectObject(dc_, GetStockObject(SYSTEM_FONT)));
}

TEST_F(DeviceFontTest, FacesResolveByFamilyStyleThenFontconfig) {
  struct Case {
    const char* face;
    int weight;
    BYTE italic;
    const char* expected;
  };
  // The first three names are catalog families, found in any letter case and narrowed by weight
  // and italic. Arial and Times New Roman are not in the catalog, so fontconfig chooses for them.
  const Case cases[] = {
      {"Liberation Sans", FW_BOLD, 1, "Liberation Sans Bold Italic"},
      {"liberation serif", FW_NORMAL, 0, "Liberation Serif"},
      {"DejaVu Sans", FW_NORMAL, 1, "DejaVu Sans"},  // no italic member: the nearest weight
      {"Arial", FW_BOLD, 0, "Liberation Sans Bold"},
      {"Times New Roman", FW_NORMAL, 1, "Liberation Serif Italic"},
  };
  for (const Case& c : cases) {
    const HFONT font = CreateFont(-1000, 0, 0, 0, c.weight, c.italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face);
    ASSERT_TRUE(font) << c.face;
    SelectObject(dc_, font);
    EXPECT_EQ(Face(), c.expected) << c.face;
    DeleteObject(SelectObject(dc_, GetStockObject(SYSTEM_FONT)));
  }
}

TEST_F(DeviceFontTest, PositiveHeightsAskForACell) {
  // A positive height means the whole cell. The font's cell is 2288 units for an em of 2048, so
  // 1117 gives an em of 1117 * 2048 / 2288, about 999.8, and 'A' again comes out 667 wide.
  SelectObject(dc_, CreateFont(1117, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Liberation Sans"));
  EXPECT_EQ(GetTextExtent(dc_, "A", 1), (SIZE{667, 1117}));
  DeleteObject(SelectObject(dc_, GetStockObject(SYSTEM_FONT)));
}

TEST_F(DeviceFontTest, GetObjectDescribesTheLogicalFont) {
  const HFONT font = TrueTypeFont("DejaVu Sans Mono");
  LOGFONT described;
  EXPECT_EQ(GetObject(font, sizeof described, &described), static_cast<int>(sizeof described));
  // The description gives back the height as requested, sign included, and not a computed cell
  // height.
  EXPECT_EQ(described.lfHeight, -1000);
  EXPECT_EQ(described.lfOutPrecision, OUT_TT_ONLY_PRECIS);
  EXPECT_STREQ(described.lfFaceName, "DejaVu Sans Mono");
  EXPECT_TRUE(DeleteObject(font));
}

TEST_F(DeviceFontTest, TheSystemFontHasFixedCellsAndNoOutlines) {
  // Three characters in cells 8 wide and 16 high.
  EXPECT_EQ(GetTextExtent(dc_, "000", 3), (SIZE{24, 16}));
  const MAT2 identity;
  EXPECT_EQ(GetGlyphOutline(dc_, 'A', GGO_NATIVE, nullptr, 0, nullptr, &identity), GDI_ERROR);
}

TEST_F(DeviceFontTest, BadDevicesAnswerNothing) {
  // A handle value that no test here has obtained from a create call; each query must answer with
  // its own failure value.
  const HDC bad{0xFFFE};
  const MAT2 identity;
  EXPECT_EQ(GetTextExtent(bad, "A", 1), SIZE{});
  EXPECT_EQ(GetGlyphOutline(bad, 'A', GGO_NATIVE, nullptr, 0, nullptr, &identity), GDI_ERROR);
  char name[8] = "x";
  EXPECT_EQ(GetTextFace(bad, sizeof name, name), 0);
  EXPECT_FALSE(CreateFontIndirect(nullptr));
}

}  // namespace
