// The first-run installation: the nine keys, the three code-0 images read back by
// Pillow, and when a start installs again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apply/installation.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "shell_fixture.h"
#include "support/pillow.h"
#include "support/temp_folder.h"
#include "vxcore.h"

namespace editor {
namespace {

using namespace plat;
namespace fs = std::filesystem;

// Mode, width, height and the number of pixels that are not white.
constexpr const char* kPillowReader = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1]); im.load()
rgb = im.convert('RGB')
dark = sum(1 for p in rgb.getdata() if p != (255, 255, 255))
print(im.mode, im.width, im.height, dark)
)";

// The defaults double as the failure result: an empty mode and zero sizes do not match what the
// tests expect.
struct PillowView {
  std::string mode;
  int width = 0, height = 0, dark = 0;
};

// Each test installs into its own temporary folder and counts the INSTALL dialogs that appear,
// which tells a real installation from a start that skipped it.
class InstallationTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(VX_START(&ctx), 0);
    install.ctx = ctx;
    install.fontName = "Liberation Sans";
    install.folders = DefaultPreviewFolders(folder.path() + "/program/");
    // The script only counts and clicks nothing, so the installation has to finish and close its
    // dialog by itself.
    session.onDialog("INSTALL", [this](HWND) { ++dialogs; });
  }
  void TearDown() override {
    VX_QUIT(&ctx);
    // The screen profile is not part of the fixture, so a test that changed the colour depth would
    // otherwise pass its setting on to the next one.
    SetScreenProfile(TestDisplayProfile());
  }
  // Returns what InstallPreviews reports: true when an installation ran, false when the start had
  // nothing to do.
  bool start() {
    const bool ran = InstallPreviews(HWND{}, install);
    session.pumpUntilIdle();
    return ran;
  }
  std::string image(const char* name) const { return install.folders.data + name; }
  // Runs the Python script through the shell and reads its four values back from a text file.
  // Callers must check PillowPython() first, because a std::string cannot be built from a null
  // pointer. If the command fails, the default view is returned.
  PillowView readWithPillow(const std::string& path) {
    const std::string script = folder.path() + "/read.py", out = folder.path() + "/read.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before Python starts.
    std::ofstream(script) << kPillowReader;
    PillowView view;
    const std::string command =
        std::string(testing_support::PillowPython()) + " " + script + " '" + path + "' > " + out;
    if (std::system(command.c_str()) != 0) return view;
    std::ifstream(out) >> view.mode >> view.width >> view.height >> view.dark;
    return view;
  }

  int16_t ctx = 0;
  InstallSession install;
  int dialogs = 0;
};

const char* const kImages[] = {"0.EMP", "0.FMP", "0.SMP"};

TEST_F(InstallationTest, AFirstStartWritesTheNineKeysAndThreeImagesAndASecondStartShowsNothing) {
  ASSERT_FALSE(fs::exists(settingsPath()));
  EXPECT_TRUE(start());
  EXPECT_EQ(dialogs, 1);
  const std::string ini = settingsText();
  // The first five keys are checked with their values; for the remaining four it is enough that
  // they are present. NumColors is -1 because the display reports no colour count at 24 bits per
  // pixel.
  for (const char* line : {"[Installation]", "HRes=1440", "VRes=1080", "Planes=1", "BitsPixel=24", "NumColors=-1",
                           "AspectX=", "AspectY=", "DialogWidthUnits=", "DialogHeightUnits="})
    EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
  EXPECT_EQ(StoredDisplay(), CurrentDisplay());
  // GTEST_SKIP leaves the test at this point, so the lines below run only where Pillow is
  // installed.
  if (!testing_support::PillowPython()) GTEST_SKIP() << "Pillow is not installed";
  for (const char* name : kImages) {
    const PillowView view = readWithPillow(image(name));
    EXPECT_EQ(view.mode, "RGB") << name;
    EXPECT_EQ(view.width, 128) << name;
    EXPECT_EQ(view.height, 128) << name;
    // A plain white image would give 0, so a count above 100 shows that something was drawn.
    EXPECT_GT(view.dark, 100) << name << ": the word None";
  }
  EXPECT_FALSE(start());
  EXPECT_EQ(dialogs, 1);
}

TEST_F(InstallationTest, AChangedColourDepthInstallsAgainAtTheNewDepth) {
  ASSERT_TRUE(start());
  // Only the depth differs from the stored display, 8 bits instead of 24, and that alone must be
  // enough to install again.
  SetScreenProfile(MakeDisplayProfile(1440, 1080, 96, 8));
  EXPECT_TRUE(NeedsInstallation(install.folders));
  EXPECT_TRUE(start());
  EXPECT_EQ(dialogs, 2);
  EXPECT_FALSE(NeedsInstallation(install.folders));
  if (!testing_support::PillowPython()) GTEST_SKIP() << "Pillow is not installed";
  const PillowView view = readWithPillow(image("0.SMP"));
  // "P" is Pillow's mode for images with a palette, as an 8-bit bitmap has, in contrast to "RGB"
  // above.
  EXPECT_EQ(view.mode, "P");
  EXPECT_EQ(view.width, 128);
}

TEST_F(InstallationTest, AFailedImageWriteLeavesNoImageSoTheNextStartInstallsAgain) {
  // Closing a written file now fails, which stands for a write that breaks off late. The start
  // still reports true because the installation ran, but no half-written image may remain, or the
  // next start would take it as installed.
  session.failWrittenCloses(true);
  EXPECT_TRUE(start());
  session.failWrittenCloses(false);
  for (const char* name : kImages) EXPECT_FALSE(fs::exists(image(name))) << name;
  EXPECT_TRUE(NeedsInstallation(install.folders));
  EXPECT_TRUE(start());
  EXPECT_EQ(dialogs, 2);
}

TEST_F(InstallationTest, ImagesInTheProgramFolderCountAndAMissingOneInstallsAgain) {
  ASSERT_TRUE(start());
  // The program folder has to exist before files can be moved into it. They are moved and not
  // copied, so the data folder no longer helps the search.
  fs::create_directories(install.folders.program);
  for (const char* name : kImages) fs::rename(image(name), install.folders.program + name);
  EXPECT_FALSE(NeedsInstallation(install.folders));
  // Two of the three images are still there, so a single missing one must be enough to ask for an
  // installation.
  fs::remove(install.folders.program + "0.FMP");
  EXPECT_TRUE(NeedsInstallation(install.folders));
}

TEST_F(InstallationTest, AnUnreadableOrOutOfRangeKeyInstallsAgain) {
  ASSERT_TRUE(start());
  for (const char* value : {"abc", "40000", "?", ""}) {
    // Writes a complete, matching note first, so the one key changed next is the only thing that
    // can trigger the installation.
    WriteDisplayNote(CurrentDisplay());
    WritePrivateProfileString("Installation", "DialogHeightUnits", value, "GLYPHWIN.INI");
    EXPECT_TRUE(NeedsInstallation(install.folders)) << "'" << value << "'";
  }
  // Counter-check: with the good note back, no installation is needed, so the results above came
  // from the damaged key and not from the images.
  WriteDisplayNote(CurrentDisplay());
  EXPECT_FALSE(NeedsInstallation(install.folders));
}

}  // namespace
}  // namespace editor
