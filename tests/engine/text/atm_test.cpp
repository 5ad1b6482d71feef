// ATM: when the engine takes it for running, the fonts it lists from ATM.INI, the
// default font it brings, and its outlines and advances.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/library.h"
#include "plat/kernel.h"
#include "platform/fonts/fake_atm.h"
#include "platform/fonts/pinned_fonts.h"
#include "support/temp_folder.h"
#include "text/font_list.h"
#include "text_fixture.h"

namespace text_test {
namespace {

using testing_support::FakeAtm;
using testing_support::FakeAtmOptions;

// The TrueType fonts come first in the engine's list, so this is also the zero-based index of the
// first ATM font.
constexpr int kTrueTypeFonts = 18;

// What the fixture ATM.INI lists and the fake serves (not Helvetica's italic styles).
FakeAtmOptions ServedFonts() {
  // Each entry is a face name, a weight and an italic flag, the same three values that appear in
  // the questions the fake records.
  FakeAtmOptions o;
  o.fonts = {{"Helvetica", 0, 0},
             {"Helvetica", 700, 0},
             {"Helvetica-Bold", 700, 0},
             {"Times Roman", 700, 1},
             {"Courier", 0, 0}};
  return o;
}

// Each test calls load to restart the engine under the conditions it wants, and TearDown brings
// the ordinary engine back. ctx_ stays 0 until a test starts a context, and that is how TearDown
// knows whether there is one to quit.
class Atm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UsePinnedEngineFonts(); }

  // Reloads the engine with a Windows directory of its own, with or without the
  // fixture ATM.INI, and the fake ATM installed as options say (none: not loaded).
  void load(const FakeAtmOptions* options, bool withSettings = true) {
    // Set before the Windows directory is asked for, so that the path below lies in this test's
    // folder.
    config_ = std::make_unique<testing_support::ScopedEnv>("XDG_CONFIG_HOME", folder_.path());
    const std::string settings = plat::JoinPath(plat::WindowsDirectory(), "ATM.INI");
    // The folder is shared by the loads of one test, so the ATM.INI of an earlier load has to go
    // when this one is to run without it.
    std::remove(settings.c_str());
    if (withSettings) {
      testing_support::WriteFileBytes(settings,
                                      testing_support::ReadFileBytes(testing_support::FontFixture("ATM.INI")));
    }
    // The fake must be in place before the reload, because the engine looks for ATM while it
    // loads.
    if (options) atm_ = std::make_unique<FakeAtm>(*options);
    ReloadEngine();
  }
  // Takes things down in the reverse order of their use: the context, the engine, the fake ATM the
  // engine may hold a load of, then the environment. Only after that is the library loaded again,
  // so that later tests get an engine without ATM and with the usual settings.
  void TearDown() override {
    if (ctx_) {
      EXPECT_EQ(VX_QUIT(&ctx_), VX_OK);
    }
    vx::UnloadLibraryFrame();
    atm_.reset();
    config_.reset();
    ASSERT_TRUE(vx::LoadLibraryFrame());
  }
  int usage() { return plat::GetModuleUsage(plat::FindLoadedModule("ATM")); }
  std::vector<std::string> names() {
    std::vector<std::string> all;
    // Entries are numbered from 1; asking for entry 0 returns how many there are.
    for (int32_t i = 1; i <= VX_FONTDIRECTORY(0, nullptr, 0); ++i) {
      char name[256] = {};
      VX_FONTDIRECTORY(i, name, sizeof name);
      all.push_back(name);
    }
    return all;
  }

  testing_support::TempFolder folder_;
  std::unique_ptr<testing_support::ScopedEnv> config_;
  std::unique_ptr<FakeAtm> atm_;
  int16_t ctx_ = 0;
};

// Seven questions give five fonts: the two italic Helveticas are asked for but not served, and so
// are left out. The style is added to the listed name where the face alone would not tell the
// fonts apart, as in 'Helvetica Bold'; 'Helvetica-Bold' stays as it is.
TEST_F(Atm, ItsFontsFollowTheTrueTypeFontsWithStyledNames) {
  const FakeAtmOptions served = ServedFonts();
  load(&served);
  EXPECT_EQ(atm_->questions(),
            (std::vector<std::string>{"Helvetica/0/0", "Helvetica/700/0", "Helvetica/0/1", "Helvetica/700/1",
                                      "Helvetica-Bold/700/0", "Times Roman/700/1", "Courier/0/0"}));
  const std::vector<std::string> all = names();
  ASSERT_EQ(all.size(), kTrueTypeFonts + 5u);
  EXPECT_EQ(std::vector<std::string>(all.begin() + kTrueTypeFonts, all.end()),
            (std::vector<std::string>{"Helvetica", "Helvetica Bold", "Helvetica-Bold", "Times Roman Bold Italic",
                                      "Courier"}));

  const std::string bytes = testing_support::ReadFileBytes(vx::FontListPath());
  // A record has 518 bytes: two names in fields of 256 bytes, each led by its length, then 6 bytes
  // of numbers. The second ATM font is record 19, so it starts at byte 9842. The weight is stored
  // low byte first: BC 02 is 0x02BC, or 700.
  const size_t bold = (kTrueTypeFonts + 1) * 518;
  EXPECT_EQ(bytes.substr(bold, 10), std::string("\x09Helvetica"));
  EXPECT_EQ(bytes.substr(bold + 256, 15), std::string("\x0EHelvetica Bold"));
  EXPECT_EQ(bytes.substr(bold + 512, 6), std::string("\xBC\x02\x00\x00\x01\x00", 6)) << "700, upright, ATM";
}

TEST_F(Atm, HelveticaBoldBecomesTheDefaultFont) {
  const FakeAtmOptions served = ServedFonts();
  load(&served);
  ASSERT_EQ(VX_START(&ctx_), VX_OK);
  char name[256] = {};
  VX_CURRENTFONT(ctx_, name, sizeof name);
  EXPECT_STREQ(name, "Helvetica Bold");
}

TEST_F(Atm, ItCountsOnlyWhenRunningWithBothEntryPointsAndItsSettings) {
  struct Case {
    const char* what;
    int systemUsage;
    bool fontAvailable, getOutline, settings, installed;
    bool available;
  };
  // The first row meets each condition and the others break exactly one, so a failure points at
  // the condition that is no longer checked.
  const Case cases[] = {
      {"running", 1, true, true, true, true, true},
      {"no ATM.INI", 1, true, true, false, true, false},
      {"not loaded", 1, true, true, true, false, false},
      {"loaded by nobody else", 0, true, true, true, true, false},
      {"no ATMFontAvailable", 1, false, true, true, true, false},
      {"no ATMGetOutline", 1, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    FakeAtmOptions o = ServedFonts();
    o.systemUsage = c.systemUsage;
    o.withFontAvailable = c.fontAvailable;
    o.withGetOutline = c.getOutline;
    load(c.installed ? &o : nullptr, c.settings);
    EXPECT_EQ(VX_FONTDIRECTORY(0, nullptr, 0), c.available ? kTrueTypeFonts + 5 : kTrueTypeFonts) << c.what;
    if (c.installed) {
      // The engine keeps a load of its own only when it accepts ATM. In the first row the usage
      // goes from 1 to 2 and returns to 1 on unloading; in the refused rows it must not change.
      EXPECT_EQ(usage(), c.systemUsage + (c.available ? 1 : 0)) << c.what << ": the load kept";
    }
    vx::UnloadLibraryFrame();
    if (c.installed) {
      EXPECT_EQ(usage(), c.systemUsage) << c.what << ": the load released";
    }
    // Restores the engine between cases. The framework calls TearDown once more after the last
    // one, so it has to work twice in a row.
    TearDown();
  }
}

TEST_F(Atm, OutlinesComeThroughTheCallbacksAndAdvancesThroughTheAspect) {
  const FakeAtmOptions served = ServedFonts();
  load(&served);
  AspectDevice device;
  device.logPixelsX = 192;  // pixels half as wide as they are high
  ASSERT_EQ(VX_START(&ctx_), VX_OK);
  const std::string font = "Helvetica Bold";
  VX_FINDFONTSETFONT(ctx_, font.data(), static_cast<int16_t>(font.size()));
  VX_MAKEFONT(ctx_, 1000, 0, 0, 1000, 0, 0, nullptr);
  Matrix m{};
  VX_CURRENTFONTMATRIX(ctx_, &m);
  EXPECT_EQ(m.M.e[0][0], 1) << "no aspect in an ATM font's matrix";

  VX_MOVETO(ctx_, 100, 50);
  VX_CHARPATH(ctx_, "A", 1, 0);
  // The expected points come from the fake itself, asked with the same matrix in 16.16 fixed
  // point, where 1000 is written 1000 << 16. What is tested is thus the way through the callbacks
  // into the path, not the shape of the glyph.
  const std::vector<plat::POINTFX> p =
      FakeAtm::GlyphPoints('A', std::vector<int32_t>{1000 << 16, 0, 0, 1000 << 16, 0, 0}.data());
  // Turns a fixed-point coordinate into a double and adds the start of the text at (100, 50): a
  // value of 3 with a fraction of 32768 gives 103.5.
  const auto x = [&](size_t i) { return 100 + p[i].x.value + p[i].x.fract / 65536.0; };
  const auto y = [&](size_t i) { return 50 + p[i].y.value + p[i].y.fract / 65536.0; };
  std::vector<vx::PathElement> elements;
  vx::Path(*static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx_))).forEach([&](const vx::PathElement& e) {
    elements.push_back(e);
  });
  // Five points make four elements: a move to point 0, a line to point 1, a curve with control
  // points 2 and 3 that ends at point 4, and the close.
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_EQ(elements[0].kind, vx::kMoveTo);
  EXPECT_EQ(elements[0].points[0], (vx::Point{x(0), y(0)}));
  EXPECT_EQ(elements[1].points[0], (vx::Point{x(1), y(1)}));
  EXPECT_EQ(elements[2].kind, vx::kCurveTo);
  EXPECT_EQ(elements[2].points[2], (vx::Point{x(4), y(4)}));
  EXPECT_EQ(elements[3].kind, vx::kClosePath);

  plat::SIZE extent =
      plat::GetTextExtent(static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx_))->MeasuringDevice, "A", 1);
  double cx = 0, cy = 0;
  VX_CURRENTPOINT(ctx_, &cx, &cy);
  // The device measures in its narrow pixels, two to each square one, so an extent of 1400 pixels
  // moves the current point by 700.
  EXPECT_DOUBLE_EQ(cx, 100 + extent.cx / 2.0) << "advances are squared";

  VX_NEWPATH(ctx_);
  VX_MOVETO(ctx_, 0, 0);
  // The length is passed explicitly, so the zero byte counts as one character. With no outline to
  // add, the text must still move the current point by its width.
  VX_CHARPATH(ctx_, "\0", 1, 0);  // the fake has no outline for 0
  double w = 0, h = 0;
  VX_STRINGWIDTH(ctx_, "\0", 1, &w, &h);
  VX_CURRENTPOINT(ctx_, &cx, &cy);
  EXPECT_EQ(cx, w);
  EXPECT_EQ(h, 0);
}

// An ATM whose outlines are scripted per character: 'e' an empty contour, 'f' a line
// and then a failure; it serves every font.
int16_t ServesAll(const char*, int16_t, plat::BYTE, plat::BYTE, plat::BYTE, int16_t*) { return 1; }
// Returns 0 for a finished outline and 1 for a failure. A character other than 'e' has already
// sent a move and a line when it fails, so the engine has something to undo.
int16_t ScriptedOutline(plat::HDC, plat::BYTE ch, const int32_t*, plat::ATMMoveToProc moveTo,
                        plat::ATMLineToProc lineTo, plat::ATMCurveToProc, plat::ATMClosePathProc closePath,
                        void* data) {
  const plat::POINTFX p{{0, 100}, {0, 200}};
  moveTo(&p, data);
  if (ch == 'e') {
    closePath(data);
    return 0;
  }
  lineTo(&p, data);
  return 1;
}

TEST_F(Atm, AnEmptyContourKeepsItsMoveAndAFailedOutlineLeavesNothingButTheAdvance) {
  const plat::AtmProvider scripted{FakeAtm::kFileName, 1, ServesAll, ScriptedOutline};
  // Sets up the settings without the usual fake. The scripted provider is installed afterwards and
  // needs a second reload for the engine to find it.
  load(nullptr);
  plat::InstallAtmProvider(&scripted);
  ReloadEngine();
  ASSERT_EQ(VX_START(&ctx_), VX_OK);
  VX_FINDFONTSETFONT(ctx_, "Courier", 7);
  // Makes sure Courier was found as an ATM font; otherwise the outlines below would not come from
  // the script.
  ASSERT_EQ(static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx_))->current().FontKind, 1);
  VX_MAKEFONT(ctx_, 1000, 0, 0, 1000, 0, 0, nullptr);
  const auto kinds = [&] {
    std::vector<uint8_t> k;
    vx::Path(*static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx_))).forEach([&](const vx::PathElement& e) {
      k.push_back(e.kind);
    });
    return k;
  };
  VX_MOVETO(ctx_, 0, 0);
  VX_CHARPATH(ctx_, "e", 1, 0);
  EXPECT_EQ(kinds(), (std::vector<uint8_t>{vx::kMoveTo}));
  VX_NEWPATH(ctx_);
  VX_MOVETO(ctx_, 0, 0);
  VX_CHARPATH(ctx_, "f", 1, 0);
  EXPECT_EQ(kinds(), (std::vector<uint8_t>{vx::kMoveTo})) << "the partial outline is discarded";
  // A path of one move has a box of a single point, which shows where that move went: at the width
  // of 'f', not at the start of the text. The -1 values would show up if the box were never filled
  // in.
  double llx = -1, lly = -1, urx = -1, ury = -1;
  VX_PATHBBOX(ctx_, &llx, &lly, &urx, &ury);
  double w = 0, h = 0;
  VX_STRINGWIDTH(ctx_, "f", 1, &w, &h);
  EXPECT_EQ(llx, w) << "only the move to the advance";
  EXPECT_EQ(lly, 0);
  // The provider is a local variable, so the context and the engine that use it must be gone, and
  // the provider removed, before the test returns. TearDown runs too late for that.
  EXPECT_EQ(VX_QUIT(&ctx_), VX_OK);
  vx::UnloadLibraryFrame();
  plat::InstallAtmProvider(nullptr);
}

}  // namespace
}  // namespace text_test
