// The catalog of the pinned Debian fonts: its order, enumeration and matching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/catalog.h"
#include "plat/fonts.h"
#include "platform/fonts/pinned_fonts.h"
#include "support/temp_folder.h"

namespace {

using namespace plat;

// Checks the catalog of the pinned fonts and the GDI-style calls that read it: enumeration,
// rasterizer status and matching by name. The suite loads the pinned fonts once and its tests
// share that process-wide catalog, so a test that switches configuration has to load them again
// before it ends. Enumeration results arrive through a callback, which Enumerate gathers into a
// vector for the tests to compare.
class CatalogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::UsePinnedFonts(); }
};

std::vector<std::string> FullNames() {
  std::vector<std::string> names;
  for (const FontCatalogEntry& entry : FontCatalog()) names.push_back(entry.fullName);
  return names;
}

const std::vector<std::string>& kPinnedCatalog = testing_support::PinnedFontNames();

TEST_F(CatalogTest, HoldsThePinnedFontsFamilyByFamilyInAFixedOrder) {
  EXPECT_EQ(FullNames(), kPinnedCatalog);
  // A second build must give the same order, so the order cannot depend on what an earlier build
  // left behind.
  ReloadFontCatalog();
  EXPECT_EQ(FullNames(), kPinnedCatalog);
}

TEST_F(CatalogTest, EntriesCarryTheFontsOwnNamesAndStyle) {
  const FontCatalogEntry* bold = FindCatalogFont("Liberation Sans Bold Italic");
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->familyName, "Liberation Sans");
  EXPECT_EQ(bold->styleName, "Bold Italic");
  EXPECT_EQ(bold->weight, 700);
  EXPECT_TRUE(bold->italic);
  EXPECT_EQ(bold->unitsPerEm, 2048);
  const FontCatalogEntry* plain = FindCatalogFont("DejaVu Serif");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->weight, 400);
  EXPECT_FALSE(plain->italic);
  EXPECT_EQ(FindCatalogFont("dejavu serif"), nullptr);  // names are compared exactly
}

TEST_F(CatalogTest, RasterizerReportsTrueTypeAvailableAndEnabled) {
  RASTERIZER_STATUS status;
  ASSERT_TRUE(GetRasterizerCaps(&status, sizeof status));
  EXPECT_EQ(status.nSize, static_cast<int16_t>(sizeof status));
  EXPECT_EQ(status.wFlags & (TT_AVAILABLE | TT_ENABLED), TT_AVAILABLE | TT_ENABLED);

  RASTERIZER_STATUS partial;
  // The call is given room for nSize alone, so this marker value shows whether anything was
  // written past it.
  partial.wFlags = 77;
  ASSERT_TRUE(GetRasterizerCaps(&partial, sizeof partial.nSize));
  EXPECT_EQ(partial.wFlags, 77);  // only the bytes asked for are written
  EXPECT_FALSE(GetRasterizerCaps(nullptr, sizeof status));
}

// Copies of what the callback was shown, so the tests can look at them after the enumeration has
// ended.
struct Reported {
  std::string face, full, style;
  int weight = 0, italic = 0, type = 0;
  LONG height = 0;
};

// The data value carries the address of the caller's vector. Returning 1 asks for the next font; a
// 0 would end the enumeration.
int Collect(const ENUMLOGFONT* font, const NEWTEXTMETRIC* metrics, int type, intptr_t data) {
  auto& out = *reinterpret_cast<std::vector<Reported>*>(data);
  out.push_back(Reported{font->elfLogFont.lfFaceName, font->elfFullName, font->elfStyle,
                         font->elfLogFont.lfWeight, font->elfLogFont.lfItalic, type, metrics->tmHeight});
  return 1;
}

// A null family lists one entry for each family, and a name lists that family's members. The
// vector outlives the call, so passing its address through the data value holds.
std::vector<Reported> Enumerate(const char* family) {
  std::vector<Reported> out;
  EnumFontFamilies(HDC{}, family, Collect, reinterpret_cast<intptr_t>(&out));
  return out;
}

TEST_F(CatalogTest, FamiliesThenTheirMembersGiveTheWholeCatalog) {
  std::vector<std::string> families, members;
  for (const Reported& family : Enumerate(nullptr)) {
    EXPECT_EQ(family.type, TRUETYPE_FONTTYPE);
    families.push_back(family.face);
    // Each inner enumeration starts after the outer one has finished, because Enumerate returns a
    // complete vector.
    for (const Reported& member : Enumerate(family.face.c_str())) {
      // Members are tested for the TrueType bit alone, so other bits may be set, while a family's
      // type must equal it exactly.
      EXPECT_EQ(member.type & TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE);
      EXPECT_EQ(member.face, family.face);
      members.push_back(member.full);
    }
  }
  EXPECT_EQ(families, (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif",
                                                "Liberation Mono", "Liberation Sans", "Liberation Serif"}));
  // The members, joined in family order, must give the catalog's own order with nothing missing or
  // repeated.
  EXPECT_EQ(members, kPinnedCatalog);
}

TEST_F(CatalogTest, MembersReportWeightItalicAndStyle) {
  const std::vector<Reported> members = Enumerate("liberation serif");  // families match in any case
  // The checks below read up to index 3, so a shorter list has to stop the test here.
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[3].full, "Liberation Serif Bold Italic");
  EXPECT_EQ(members[3].style, "Bold Italic");
  EXPECT_EQ(members[3].weight, 700);
  EXPECT_EQ(members[3].italic, 1);
  EXPECT_EQ(members[0].weight, 400);
  EXPECT_EQ(members[0].italic, 0);
  EXPECT_GT(members[0].height, 1000);  // cell of a 1000-unit em
}

TEST_F(CatalogTest, EnumerationStopsWhenTheCallbackSaysSoAndReportsItsResult) {
  int calls = 0;
  // A lambda without captures converts to the plain function pointer the call takes, so the
  // counter has to travel through the data value.
  const auto stop = [](const ENUMLOGFONT*, const NEWTEXTMETRIC*, int, intptr_t data) {
    ++*reinterpret_cast<int*>(data);
    return 0;
  };
  EXPECT_EQ(EnumFontFamilies(HDC{}, nullptr, stop, reinterpret_cast<intptr_t>(&calls)), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Enumerate("No Such Family").empty());
  // Without a callback the result is 0, the same as when a callback stops the enumeration.
  EXPECT_EQ(EnumFontFamilies(HDC{}, nullptr, nullptr, 0), 0);
}

TEST_F(CatalogTest, FontconfigMatchesArialBoldWithLiberationSansBold) {
  char name[64];
  // The result is the length without the terminating zero: "Liberation Sans Bold" has 20
  // characters.
  ASSERT_EQ(MatchFontFullName("Arial", FW_BOLD, FALSE, name, sizeof name), 20);
  EXPECT_STREQ(name, "Liberation Sans Bold");
  ASSERT_GT(MatchFontFullName("Times New Roman", FW_NORMAL, TRUE, name, sizeof name), 0);
  EXPECT_STREQ(name, "Liberation Serif Italic");
  char small[8];
  // Eight bytes hold seven characters and the terminator. The result counts what was written, not
  // the 20 characters of the full name.
  EXPECT_EQ(MatchFontFullName("Arial", FW_BOLD, FALSE, small, sizeof small), 7);
  EXPECT_STREQ(small, "Liberat");
}

TEST_F(CatalogTest, AConfigurationWithoutFontsGivesAnEmptyCatalogAndNoTrueType) {
  testing_support::TempFolder folder;
  // The configured folder holds no font files, so the configuration is valid but finds nothing.
  testing_support::WriteFileBytes(folder.file("empty.conf"),
                                  "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + folder.path() +
                                      "</dir><cachedir>" + folder.file("cache") + "</cachedir></fontconfig>\n");
  {
    // The override ends with this block, before the pinned fonts are loaded again; the other order
    // would leave the empty configuration in force for that load.
    testing_support::ScopedEnv config("FONTCONFIG_FILE", folder.file("empty.conf"));
    ReloadFontCatalog();
    RASTERIZER_STATUS status;
    GetRasterizerCaps(&status, sizeof status);
    EXPECT_EQ(status.wFlags, 0);
    EXPECT_TRUE(Enumerate(nullptr).empty());
    // The buffer starts out filled, so the call is made on a buffer that already holds text.
    char name[64] = "x";
    EXPECT_EQ(MatchFontFullName("Arial", FW_BOLD, FALSE, name, sizeof name), 0);
  }
  testing_support::UsePinnedFonts();
  EXPECT_EQ(FullNames(), kPinnedCatalog);
}

}  // namespace
