// Selecting fonts, the font matrix, the paint type, fitting to a width, the aspect
// correction, and device fonts across saved graphics states.
#include <cmath>
#include <string>

#include "text_fixture.h"

namespace text_test {
namespace {

using FontSelection = TextTest;

// Follows a context's font through selection by name, matrix changes, paint types, fitting to a
// width and saved graphics states. kDefault is both the font a new context starts with and the one
// an unknown name falls back to, so tests select another font first when they need to see a
// change. Matrices are read back in two parts: M holds the axes in its first two rows and the
// translation in e[2], while S, its twin, is checked on the diagonal only. A fresh selection
// scales by 0.001, so size 12 reads as 0.012.
constexpr const char* kDefault = "Liberation Sans Bold";

TEST_F(FontSelection, AnUnknownNameSelectsTheDefaultFontUnderItsOwnName) {
  select("DejaVu Serif");
  EXPECT_EQ(currentFont(), "DejaVu Serif");
  select("Arial Black");
  EXPECT_EQ(currentFont(), kDefault);
  VX_FINDFONTSETFONT(ctx_, "DejaVu Serif", -4);
  EXPECT_EQ(currentFont(), kDefault) << "a negative length names the empty name";
}

TEST_F(FontSelection, NamesOf254CharactersOrMoreChangeNothing) {
  select("DejaVu Serif");
  select(std::string(254, 'a'));
  EXPECT_EQ(currentFont(), "DejaVu Serif");
  // One character fewer is accepted as a name, matches no font and so gives the default, which
  // proves that the longer name was ignored rather than looked up.
  select(std::string(253, 'a'));
  EXPECT_EQ(currentFont(), kDefault);
}

TEST_F(FontSelection, CurrentFontReportsTheLengthOrCopiesTheNameWhenItFits) {
  const auto length = static_cast<int16_t>(std::string(kDefault).size());
  EXPECT_EQ(VX_CURRENTFONT(ctx_, nullptr, -1), length);
  std::string buffer(static_cast<size_t>(length), 'x');
  // Without room for the NUL the result is 0 and nothing is copied, where VX_FONTDIRECTORY would
  // still return the length.
  EXPECT_EQ(VX_CURRENTFONT(ctx_, buffer.data(), length), 0);
  EXPECT_EQ(buffer, std::string(static_cast<size_t>(length), 'x'));
  buffer.assign(static_cast<size_t>(length) + 1, 'x');
  EXPECT_EQ(VX_CURRENTFONT(ctx_, buffer.data(), static_cast<int16_t>(length + 1)), length);
  EXPECT_EQ(buffer, std::string(kDefault) + '\0');
  EXPECT_EQ(VX_CURRENTFONT(999, buffer.data(), 100), VX_ERR_NOCONTEXT);
}

TEST_F(FontSelection, SelectingTheCurrentFontOnlyResetsItsMatrix) {
  // Size and paint type both leave their initial values, so that selecting the same font again
  // shows which of the two it resets.
  VX_SCALEFONT(ctx_, 24);
  VX_SETFONTPAINTTYPE(ctx_, 2, 40);
  select(kDefault);
  Matrix m{};
  VX_CURRENTFONTMATRIX(ctx_, &m);
  EXPECT_DOUBLE_EQ(m.M.e[0][0], 0.001);
  EXPECT_DOUBLE_EQ(m.S.e[1][1], 0.001);
  int16_t type = 0;
  double width = 0;
  VX_GETFONTPAINTTYPE(ctx_, &type, &width);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(width, 40);

  select("DejaVu Sans");
  VX_GETFONTPAINTTYPE(ctx_, &type, &width);
  EXPECT_EQ(type, 1) << "another font is filled";
  EXPECT_DOUBLE_EQ(gstate().FontStrokeWidth, 250.0 / 9);
}

TEST_F(FontSelection, ScaleFontActsInGlyphSpaceAndMakeFontAfterTheFontMatrix) {
  // Scaling by 2 afterwards doubles the axes from 0.001 to 0.002 but leaves the translation at 10,
  // because it applies before the font matrix.
  VX_MAKEFONT(ctx_, 1, 0, 0, 1, 10, 0, nullptr);
  VX_SCALEFONT(ctx_, 2);
  Matrix m{};
  VX_CURRENTFONTMATRIX(ctx_, &m);
  EXPECT_DOUBLE_EQ(m.M.e[0][0], 0.002);
  EXPECT_DOUBLE_EQ(m.M.e[2][0], 10) << "the translation follows the scaling";
  EXPECT_DOUBLE_EQ(m.S.e[0][0], 0.002);

  // These numbers turn by 90 degrees and scale by 3 after the font matrix: the x axis (0.002, 0)
  // becomes (0, 0.006) and the translation (10, 0) becomes (0, 30).
  VX_MAKEFONT(ctx_, 0, 3, -3, 0, 0, 0, nullptr);
  VX_CURRENTFONTMATRIX(ctx_, &m);
  EXPECT_DOUBLE_EQ(m.M.e[0][1], 0.006);
  EXPECT_DOUBLE_EQ(m.M.e[2][1], 30);
  EXPECT_DOUBLE_EQ(m.S.e[0][0], 0.006) << "the twin keeps the axes' lengths";
  EXPECT_DOUBLE_EQ(m.S.e[1][1], 0.006);

  Matrix given{};
  VX_IDENTMATRIX(&given);
  // Setting this matrix makes the twin 5 and multiplying by it again makes 25. M stays at 1, where
  // the nines would have made it 9.
  given.S.e[0][0] = 5;
  VX_SETFONTMATRIX(ctx_, &given);
  VX_MAKEFONT(ctx_, 9, 9, 9, 9, 9, 9, &given);
  VX_CURRENTFONTMATRIX(ctx_, &m);
  EXPECT_EQ(m.M.e[0][0], 1) << "a matrix given replaces the six numbers";
  EXPECT_EQ(m.S.e[0][0], 25);
}

TEST_F(FontSelection, PaintTypeWidthsAreClampedAndKeptForFilledText) {
  struct Case {
    int16_t type;
    double width;
    double stored;
    double reported;
  };
  // The order matters: the last case passes 99 for filled text, which is ignored, so the 12.5
  // stored by the case before it remains while the reported width is 0.
  for (const Case& c :
       {Case{2, -5, 0, 0}, Case{2, 20000, 16000, 16000}, Case{3, 12.5, 12.5, 12.5}, Case{1, 99, 12.5, 0}}) {
    VX_SETFONTPAINTTYPE(ctx_, c.type, c.width);
    int16_t type = 0;
    double width = -1;
    VX_GETFONTPAINTTYPE(ctx_, &type, &width);
    EXPECT_EQ(type, c.type);
    EXPECT_DOUBLE_EQ(gstate().FontStrokeWidth, c.stored) << c.width;
    EXPECT_DOUBLE_EQ(width, c.reported) << c.width;
  }
}

TEST_F(FontSelection, ScaleToFitSizesTheFontToTheWidth) {
  const std::string text = "Glyphora";
  selectAtGlyphUnits("DejaVu Serif");
  const double at1000 = fastWidth(text);
  // Leaves the font that was measured, so the fit has to select it by name as well.
  select(kDefault);
  double size = 0;
  VX_SCALEFONTTOFIT(ctx_, text.data(), static_cast<int16_t>(text.size()), "DejaVu Serif", 12, 300, &size);
  EXPECT_EQ(currentFont(), "DejaVu Serif");
  // Widths grow in proportion to the size: if the text were 4000 wide at size 1000, a width of 300
  // would need size 75.
  EXPECT_DOUBLE_EQ(size, 1000 * 300 / at1000);
  EXPECT_NEAR(fastWidth(text), 300, 1e-9);

  // The length 0 decides, not the three blanks in the string; a width of 0 leaves nothing to
  // divide by.
  VX_SCALEFONTTOFIT(ctx_, "   ", 0, "DejaVu Serif", 12, 300, &size);
  EXPECT_EQ(size, 1) << "no width: the font stays at size 1";
}

TEST_F(FontSelection, RescaleToFitKeepsTheSlant) {
  const std::string text = "Slanted";
  VX_SCALEFONT(ctx_, 20);
  VX_MAKEFONT(ctx_, 1, 0, 0.25, 1, 0, 0, nullptr);
  VX_RESCALEFONTTOFIT(ctx_, text.data(), static_cast<int16_t>(text.size()), 250);
  EXPECT_NEAR(fastWidth(text), 250, 1e-9);
  Matrix m{};
  VX_CURRENTFONTMATRIX(ctx_, &m);
  // Scaling both axes alike keeps the ratio of the slant to the height, whatever size the fit
  // finds.
  EXPECT_DOUBLE_EQ(m.M.e[1][0] / m.M.e[1][1], 0.25);

  VX_RESCALEFONTTOFIT(ctx_, "", 0, 100);
  Matrix after{};
  VX_CURRENTFONTMATRIX(ctx_, &after);
  EXPECT_EQ(after.M.e[0][0], m.M.e[0][0]) << "no width: nothing changes";
}

// ---- Device fonts across saved states ----------------------------------------------

// The font selected into the measuring device now.
plat::HGDIOBJ SelectedFont(vx::EngineContext& c) {
  // SelectObject returns the object it replaces, so the font is found by swapping the saved one in
  // and is put back at once.
  const plat::HGDIOBJ selected = plat::SelectObject(c.MeasuringDevice, c.current().SavedDeviceFont);
  plat::SelectObject(c.MeasuringDevice, selected);
  return selected;
}

std::string MeasuringFace(vx::EngineContext& c) {
  char face[256] = {};
  plat::GetTextFace(c.MeasuringDevice, sizeof face, face);
  return face;
}

TEST_F(FontSelection, RestoringALevelOfAnotherFontMakesItsFontAgain) {
  VX_SETFONTPAINTTYPE(ctx_, 2, 50);
  VX_SCALEFONT(ctx_, 12);
  ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  select("DejaVu Serif");
  EXPECT_EQ(MeasuringFace(context()), "DejaVu Serif");
  ASSERT_EQ(VX_GRESTORE(ctx_), VX_OK);
  EXPECT_EQ(currentFont(), kDefault);
  EXPECT_EQ(MeasuringFace(context()), kDefault);
  EXPECT_EQ(SelectedFont(context()), gstate().DeviceFont);
  // The saved level had paint type 2, but making its font again sets filled text; only the width
  // and the matrix come back as they were saved.
  EXPECT_EQ(FontPaintType(ctx_), 1);
  EXPECT_EQ(gstate().FontStrokeWidth, 50) << "the restored level keeps its width";
  EXPECT_DOUBLE_EQ(CurrentFontMatrix(ctx_).M.e[0][0], 0.012) << "and its matrix";
}

TEST_F(FontSelection, ARestoredLevelAlwaysNamesALiveDeviceFont) {
  const double before = fastWidth("Width");
  ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  select("DejaVu Serif");
  select(kDefault);  // the same name as below, through a new device font
  ASSERT_EQ(VX_GRESTORE(ctx_), VX_OK);
  // A comparison of names alone would miss that the device font was replaced in between, so the
  // handles are compared.
  EXPECT_EQ(SelectedFont(context()), gstate().DeviceFont);
  EXPECT_EQ(MeasuringFace(context()), kDefault);
  EXPECT_EQ(fastWidth("Width"), before);

  ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  const plat::HFONT shared = gstate().DeviceFont;
  ASSERT_EQ(VX_GRESTORE(ctx_), VX_OK);
  EXPECT_EQ(gstate().DeviceFont, shared) << "an untouched level keeps the shared font";
  // A font cannot be deleted while it is selected into a device, so the refusal shows that the
  // handle is still in use.
  EXPECT_FALSE(plat::DeleteObject(shared)) << "it is still selected";
}

// ---- The aspect of the measuring device --------------------------------------------

class Aspect : public TextTest {
 protected:
  void SetUp() override {
    // Set before the base class sets up the context, which takes its aspect from the device at
    // that point.
    device_.logPixelsX = 192;
    TextTest::SetUp();
  }
  AspectDevice device_;
};

TEST_F(Aspect, TrueTypeFontsAreSquaredOnTheMeasuringDevice) {
  Matrix m{};
  VX_CURRENTFONTMATRIX(ctx_, &m);
  // The ratio is 96 / 192, so the usual 0.001 is halved horizontally.
  EXPECT_DOUBLE_EQ(m.M.e[0][0], 0.0005) << "scale(ry / rx, 1) when rx >= ry";
  EXPECT_DOUBLE_EQ(m.M.e[1][1], 0.001);
  const double squashed = fastWidth("Aspect");
  int16_t square = 0;
  // Only the context started next sees the square device; the squashed width was measured before
  // the change.
  device_.logPixelsX = 96;
  ASSERT_EQ(VX_START(&square), VX_OK);
  double width = 0;
  VX_FASTSTRINGWIDTH(square, "Aspect", 6, &width);
  EXPECT_DOUBLE_EQ(squashed, width / 2);
  EXPECT_EQ(VX_QUIT(&square), VX_OK);
}

}  // namespace
}  // namespace text_test
