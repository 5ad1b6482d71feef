// The ATM seam: a provider installed as the loaded module "ATM", the detection inputs
// a program checks (ATM.INI in the Windows directory, the module, its usage count and
// its two entry points), and the fake driver's outlines through the callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plat/atm.h"
#include "plat/kernel.h"
#include "plat/textfile.h"
#include "platform/fonts/fake_atm.h"
#include "platform/fonts/pinned_fonts.h"
#include "support/temp_folder.h"

namespace {

using namespace plat;
using testing_support::FakeAtm;
using testing_support::FakeAtmOptions;

class AtmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written anew for each test, as one of them deletes it.
    testing_support::WriteFileBytes(JoinPath(WindowsDirectory(), "ATM.INI"),
                                    testing_support::ReadFileBytes(testing_support::FontFixture("ATM.INI")));
  }

  // Must stay above config_, whose initial value is this folder's path.
  testing_support::TempFolder home_;
  testing_support::ScopedEnv config_{"XDG_CONFIG_HOME", home_.path()};
};

// The checks a program makes before it uses ATM; the extra load is kept on success.
struct Detection {
  bool available = false;
  HINSTANCE module;
  ATMFontAvailableProc fontAvailable = nullptr;
  ATMGetOutlineProc getOutline = nullptr;
};

// Goes through the checks in order and stops at the first that fails. From LoadLibrary on, a
// failing path has to give back the extra load; on success that load passes to the caller, who
// owes one FreeLibrary.
Detection DetectAtm() {
  Detection d;
  OFSTRUCT info;
  if (OpenFile(JoinPath(WindowsDirectory(), "ATM.INI").c_str(), &info, OF_EXIST) == HFILE_ERROR) return d;
  const HINSTANCE loaded = FindLoadedModule("ATM");
  if (!loaded) return d;
  char file[MAX_PATH];
  // Loads by the file name the running module reports, so the second load reaches that same module
  // whatever its path is.
  GetModuleFileName(loaded, file, sizeof file);
  d.module = LoadLibrary(file);
  // Values up to 32 are error codes and not modules, so there is nothing to free.
  if (d.module.id <= 32) return Detection{};
  // One use is the load just made, so the driver is in use by someone else only from 2 on. With
  // systemUsage 0 the count is 1 here, and ATM counts as absent.
  if (GetModuleUsage(d.module) < 2) {
    FreeLibrary(d.module);
    return Detection{};
  }
  d.fontAvailable = reinterpret_cast<ATMFontAvailableProc>(GetProcAddress(d.module, kAtmFontAvailableName));
  d.getOutline = reinterpret_cast<ATMGetOutlineProc>(GetProcAddress(d.module, kAtmGetOutlineName));
  if (!d.fontAvailable || !d.getOutline) {
    FreeLibrary(d.module);
    return Detection{};
  }
  d.available = true;
  return d;
}

TEST_F(AtmTest, AnInstalledProviderPassesEveryCheck) {
  FakeAtm atm(FakeAtmOptions{});
  const Detection d = DetectAtm();
  ASSERT_TRUE(d.available);
  EXPECT_GT(d.module.id, 32);
  // The driver's own use and the one kept by DetectAtm; freeing the latter leaves 1.
  EXPECT_EQ(GetModuleUsage(d.module), 2);
  FreeLibrary(d.module);
  EXPECT_EQ(GetModuleUsage(d.module), 1);
  EXPECT_EQ(FindLoadedModule("atm"), d.module);  // module names ignore case
}

TEST_F(AtmTest, EachMissingInputMakesAtmAbsent) {
  // SetUp has written ATM.INI, so the missing module alone decides this case. The blocks below
  // each take one other input away, and a block's driver is gone when the block ends.
  EXPECT_FALSE(DetectAtm().available);  // no driver loaded
  {
    FakeAtmOptions alone;
    alone.systemUsage = 0;  // only this program's load: not ATM running
    FakeAtm atm(alone);
    EXPECT_FALSE(DetectAtm().available);
    EXPECT_EQ(GetModuleUsage(FindLoadedModule("ATM")), 0);  // the extra load was released
  }
  {
    FakeAtmOptions noOutlines;
    noOutlines.withGetOutline = false;
    FakeAtm atm(noOutlines);
    EXPECT_FALSE(DetectAtm().available);
    // Back at the driver's own use: the load made before the entry points were looked up has been
    // released.
    EXPECT_EQ(GetModuleUsage(FindLoadedModule("ATM")), 1);
  }
  {
    FakeAtm atm(FakeAtmOptions{});
    // Comes last because the file is not put back within this test.
    ASSERT_EQ(std::remove(JoinPath(WindowsDirectory(), "ATM.INI").c_str()), 0);
    EXPECT_FALSE(DetectAtm().available);
  }
  EXPECT_EQ(FindLoadedModule("ATM"), HINSTANCE{});
}

TEST_F(AtmTest, LoadingAnotherFileFailsWithACodeOfAtMost32) {
  FakeAtm atm(FakeAtmOptions{});
  EXPECT_LE(LoadLibrary("/opt/atm/OTHER.DRV").id, 32);
  EXPECT_LE(LoadLibrary(nullptr).id, 32);
  char file[8];
  // The name is cut to the buffer: 7 characters and the closing zero fill the 8 bytes.
  EXPECT_EQ(GetModuleFileName(FindLoadedModule("ATM"), file, sizeof file), 7);
  EXPECT_EQ(GetModuleFileName(HINSTANCE{}, file, sizeof file), 0);
  EXPECT_EQ(GetProcAddress(FindLoadedModule("ATM"), "ATMNoSuchEntry"), nullptr);
}

TEST_F(AtmTest, TheSettingsFileIsReadAsTextFromTheWindowsDirectory) {
  TextFile text;
  ASSERT_TRUE(TextReset(text, JoinPath(WindowsDirectory(), "ATM.INI").c_str()));
  char line[kTextLineMax + 1];
  std::vector<std::string> fontLines;
  bool inFonts = false;
  // A negative length ends the file; an empty line has length 0 and keeps the loop going.
  for (int length; (length = TextReadLine(text, line)) >= 0;) {
    // The upper-case copy is for comparing only. The lines are kept as read, so the checks below
    // see the original case and blanks.
    std::string upper(line, static_cast<size_t>(length));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!inFonts) {
      inFonts = upper.find("[FONTS]") != std::string::npos;
      continue;
    }
    // The next section header ends the list; lines without an equals sign, such as blank ones, are
    // passed over.
    if (upper.find_first_of("[]") != std::string::npos) break;
    if (upper.find('=') != std::string::npos) fontLines.emplace_back(line, static_cast<size_t>(length));
  }
  TextClose(text);
  ASSERT_EQ(fontLines.size(), 8u);
  EXPECT_EQ(fontLines[1].substr(0, 15), "Helvetica,BOLD=");
  EXPECT_EQ(fontLines[5].substr(0, 16), "   Times Roman ,");
}

TEST_F(AtmTest, TheFakeAnswersForTheFontsItServes) {
  FakeAtmOptions options;
  // A font counts as served only if its name and both numbers match: Helvetica with 700 and 0 is
  // there, with 700 and 1 it is not.
  options.fonts = {{"Helvetica", 700, 0}, {"Helvetica", 0, 0}};
  FakeAtm atm(options);
  const Detection d = DetectAtm();
  ASSERT_TRUE(d.available);
  int16_t flag = 0;
  EXPECT_NE(d.fontAvailable("Helvetica", 700, 0, 0, 0, &flag), 0);
  EXPECT_EQ(d.fontAvailable("Helvetica", 700, 1, 0, 0, &flag), 0);
  EXPECT_EQ(d.fontAvailable("Courier", 0, 0, 0, 0, &flag), 0);
  // Questions answered with no are recorded as well, in the order they were asked.
  EXPECT_EQ(atm.questions(), (std::vector<std::string>{"Helvetica/700/0", "Helvetica/700/1", "Courier/0/0"}));
  FreeLibrary(d.module);
}

// One letter per callback, and the points in the order they came: a move or a line adds one, a
// curve three, a close none.
struct Recorded {
  std::string calls;
  std::vector<POINTFX> points;
};

// The pointer is the last argument given to getOutline, which hands it on to each callback; it
// must point at a Recorded.
Recorded& Of(void* data) { return *static_cast<Recorded*>(data); }

int16_t RecordMove(const POINTFX* p, void* data) {
  Of(data).calls += "m";
  Of(data).points.push_back(*p);
  return 1;
}
int16_t RecordLine(const POINTFX* p, void* data) {
  Of(data).calls += "l";
  Of(data).points.push_back(*p);
  return 1;
}
int16_t RecordCurve(const POINTFX* a, const POINTFX* b, const POINTFX* c, void* data) {
  Of(data).calls += "c";
  Of(data).points.insert(Of(data).points.end(), {*a, *b, *c});
  return 1;
}
int16_t RecordClose(void* data) {
  Of(data).calls += "z";
  return 1;
}

// The fraction counts in 65536ths and is added to the whole part: 350 and 32768 give 350.5, while
// -1 and 32768 give -0.5.
double Value(FIXED f) { return f.value + f.fract / 65536.0; }

TEST_F(AtmTest, TheFakeOutlineComesThroughTheCallbacksInTheRequestedEm) {
  FakeAtm atm(FakeAtmOptions{});
  const Detection d = DetectAtm();
  ASSERT_TRUE(d.available);
  // Shifting by 16 puts 1000 into the same fixed-point form, so the em is scaled to 1000 units
  // both ways, with no slant and no offset.
  const int32_t em1000[6] = {1000 << 16, 0, 0, 1000 << 16, 0, 0};
  Recorded r;
  EXPECT_EQ(d.getOutline(HDC{}, 'A', em1000, RecordMove, RecordLine, RecordCurve, RecordClose, &r), 0);
  EXPECT_EQ(r.calls, "mlcz");
  // One point from the move, one from the line and three from the curve.
  ASSERT_EQ(r.points.size(), 5u);
  // 'A' is 65 and 65 % 8 is 1, so 0.3 + 0.05 = 0.35 of an em of 1000, which is 350.
  EXPECT_NEAR(Value(r.points[1].x), 350, 1e-3);  // 0.3 + ('A' % 8) * 0.05 of the em
  EXPECT_NEAR(Value(r.points[4].y), 700, 1e-3);
  Recorded none;
  // Character 0 has no outline here: the result is not zero and no callback may have run, so a
  // caller is not left with half a shape.
  EXPECT_NE(d.getOutline(HDC{}, 0, em1000, RecordMove, RecordLine, RecordCurve, RecordClose, &none), 0);
  EXPECT_EQ(none.calls, "");
  FreeLibrary(d.module);
}

}  // namespace
