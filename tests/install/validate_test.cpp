// The typed folder: the character rules in both path forms, then an existing folder,
// a new one and one that cannot be made.
#include <sys/stat.h>

#include "install/install_resources.h"
#include "installer_fixture.h"
#include "plat/directories.h"
#include "plat/kernel.h"
#include "support/temp_folder.h"

namespace {

using namespace plat;
using install_tests::InstallerTest;

constexpr const char* kInvalid = "Invalid Directory Name!";
constexpr const char* kExists = "Directory Exists! OverWrite Files?";
constexpr const char* kInstalled = "Glyphora Installed Successfully!";

bool IsFolder(const std::string& path) {
  struct stat st {};
  // A path that is missing and one that names a plain file both give false.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(DirectoryText, FollowsTheCharacterRules) {
  const struct {
    std::string typed;
    const char* accepted;  // null: refused
  } cases[] = {
      {"d:\\gywin\\", "D:\\GYWIN"},
      {"C:\\GYWIN", "C:\\GYWIN"},
      {"c:\\a\\b", "C:\\A\\B"},
      {"D:\\", nullptr},  // two characters once the backslash is dropped
      {"D:", nullptr},
      {"D:\\MY DIR", nullptr},
      {"D:\\MY.DIR", nullptr},
      {"1:\\X", nullptr},
      {"D:X", nullptr},
      {"DD\\X", nullptr},
      {"D:\\A,B", nullptr},
      {"D:\\A+B", nullptr},
      {"D:\\A|B", nullptr},
      {"D:\\A>B", nullptr},
      {"D:\\A<B", nullptr},
      {"D:\\A?B", nullptr},
      {"D:\\A*B", nullptr},
      {"D:\\A(1)", nullptr},  // would break the DDE command and the menu entry
      {"D:\\A[1]", nullptr},
      {"D:\\A\"B", nullptr},
      {"", nullptr},
      {"/home/ada/Glyphora/", "/home/ada/Glyphora"},  // no upper-casing in the Linux form
      {"/opt/gywin", "/opt/gywin"},
      {"/", nullptr},
      {"/x", "/x"},
      {"/home/ada/my dir", nullptr},
      {"/home/ada/.local", nullptr},
      {"/home/ada/(x)", nullptr},
      {"relative/gywin", nullptr},
      {"C:\\" + std::string(250, 'A'), nullptr},        // 253: refused, never cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto got = install::CheckDirectoryText(c.typed);
    EXPECT_EQ(got.has_value(), c.accepted != nullptr);
    // Guards both sides, so a wrong verdict is reported by the check above and no empty value is
    // read here.
    if (got && c.accepted) {
      EXPECT_EQ(*got, c.accepted);
    }
  }
}

TEST(DirectoryText, LongestAcceptedIs252Characters) {
  // 3 characters of "C:\" and 249 letters make 252. With a closing backslash 253 are typed, but it
  // is dropped before the length counts; one more letter makes a true 253 and is refused.
  const std::string dir = "C:\\" + std::string(249, 'A');
  ASSERT_EQ(dir.size(), 252u);
  EXPECT_TRUE(install::CheckDirectoryText(dir).has_value());
  EXPECT_TRUE(install::CheckDirectoryText(dir + "\\").has_value());
  EXPECT_FALSE(install::CheckDirectoryText(dir + "A").has_value());
}

class FolderTest : public InstallerTest {
 protected:
  void SetUp() override {
    writeDistribution("Glyphora 1.0\r\n", {});
    // D: gets a folder inside the private root, so a typed D:\A and path("d/A") name the same
    // place.
    SetDriveFolder('D', path("d"));
    ::mkdir(path("d").c_str(), 0755);
  }
  // The drive mapping is not a member of the fixture and would outlast it, so it is reset while
  // the temporary folder still exists.
  void TearDown() override { SetDriveFolder('D', ""); }
};

TEST_F(FolderTest, NewFolderIsMadeOneLevelDeep) {
  // The same target in both path forms. Its parent A is missing and is not made on the way, so the
  // install is refused with the text for a bad name.
  for (const auto& [typed, made] : {std::pair<std::string, std::string>{"D:\\A\\B", "d/A/B"},
                                    {path("d") + "/A/B", "d/A/B"}}) {
    SCOPED_TRACE(typed);
    freshSession();
    // IDOK closes the message box; the dialog stays open after a refusal, so Exit is needed to end
    // the run.
    EXPECT_EQ(runInstallThenExit(typed, {IDOK}), install::kExitSuccess);
    EXPECT_EQ(texts(), std::vector<std::string>{kInvalid});
    EXPECT_FALSE(IsFolder(path("d/A")));
  }
}

TEST_F(FolderTest, NewFolderUnderAnExistingParent) {
  // The drive form may be typed in small letters, as it is upper-cased to D:\A\B. The Linux form
  // keeps its case and has to be typed as the folder is spelled.
  for (const std::string& typed : {std::string("d:\\a\\b\\"), path("d") + "/A/B"}) {
    SCOPED_TRACE(typed);
    // The second round finds B left by the first. It is removed again, as an existing folder would
    // ask about overwriting; making A a second time just fails, with no effect.
    freshSession();
    ::mkdir(path("d/A").c_str(), 0755);
    ::rmdir(path("d/A/B").c_str());
    EXPECT_EQ(runInstall(typed, {IDOK}, ClearReadmeAndIcon), install::kExitSuccess);
    EXPECT_EQ(texts(), std::vector<std::string>{kInstalled});
    EXPECT_TRUE(IsFolder(path("d/A/B")));
  }
  // Left by the last round: the Linux form is stored as typed, not turned into a drive path.
  EXPECT_EQ(install::TheInstaller().settings.InstallDir, path("d") + "/A/B");
}

TEST_F(FolderTest, ExistingFolderAnsweredNoStaysOpenWithoutMessage) {
  ::mkdir(path("d/OLD").c_str(), 0755);
  EXPECT_EQ(runInstallThenExit("D:\\OLD", {IDNO}), install::kExitSuccess);
  EXPECT_EQ(texts(), std::vector<std::string>{kExists});
  // The refused folder was not stored; the setting still has its starting value.
  EXPECT_EQ(install::TheInstaller().settings.InstallDir, "C:\\GYWIN");
}

TEST_F(FolderTest, ExistingFolderAnsweredYesInstalls) {
  ::mkdir(path("d/OLD").c_str(), 0755);
  const std::string before = DosGetCurrentDirectory();
  // IDYES answers the overwrite question and IDOK the success box, in that order.
  EXPECT_EQ(runInstall("D:\\OLD", {IDYES, IDOK}, ClearReadmeAndIcon), install::kExitSuccess);
  EXPECT_EQ(texts(), (std::vector<std::string>{kExists, kInstalled}));
  EXPECT_EQ(install::TheInstaller().settings.InstallDir, "D:\\OLD");
  // The installer must leave the current directory as it found it.
  EXPECT_EQ(DosGetCurrentDirectory(), before);
}

TEST_F(FolderTest, RefusedTextsNeverTouchTheDisk) {
  // Three ways to the same text: a blank in the name, nothing left after the drive, and a
  // well-formed name on a drive that this fixture gives no folder.
  for (const std::string& typed : {std::string("D:\\MY DIR"), std::string("D:\\"), std::string("E:\\NOWHERE")}) {
    SCOPED_TRACE(typed);
    freshSession();
    EXPECT_EQ(runInstallThenExit(typed, {IDOK}), install::kExitSuccess);
    EXPECT_EQ(texts(), std::vector<std::string>{kInvalid});
  }
  EXPECT_FALSE(IsFolder(path("d/MY DIR")));
}

}  // namespace
