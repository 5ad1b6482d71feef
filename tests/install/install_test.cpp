// Whole runs of the installer: what is copied and expanded, what is refused, what a
// failure leaves behind, the exit codes, the start-up checks and the readme.
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <random>
#include <thread>

#include "install/install_resources.h"
#include "installer_fixture.h"
#include "plat/dde.h"
#include "plat/program.h"
#include "support/mscompress.h"
#include "support/replace_cases.h"

namespace {

using namespace plat;
using install_tests::DistributionFile;
using install_tests::InstallerTest;
using testing_support::FolderEntries;
using testing_support::ReadFileBytes;

// The same text is expected for a bad list, a missing source, a damaged source and a refused name,
// so the tests tell these apart only by what is left on disk.
constexpr const char* kFileError = "File Error! - DiskSpace Ok? - No Write Protect On Diskette Allowed!";
constexpr const char* kInstalled = "Glyphora Installed Successfully!";

// The fixed seed gives the same bytes on every call, so a test can build the expected content
// again. About a third of the bytes are random and the rest are 'g', which leaves the compressor
// both repeats and noise.
std::string Program(size_t size) {
  std::minstd_rand numbers(9);
  // The literal is split because E is a hex digit and would be read as part of the \x7F escape.
  std::string bytes = "\x7F" "ELF";
  while (bytes.size() < size) bytes += (numbers() % 3 == 0) ? static_cast<char>(numbers() & 0xFF) : 'g';
  return bytes;
}

// Skipping in SetUp keeps the test body from running, as writeDistribution needs mscompress for
// each file marked compressed.
class InstallRun : public InstallerTest {
 protected:
  void SetUp() override {
    if (!testing_support::MscompressAvailable()) GTEST_SKIP() << "mscompress is not installed (scripts/setup.sh)";
  }
  // The folder on disk behind C:\GYWIN. It ends in a slash so that tests can append a file name
  // directly.
  std::string target() const { return driveC() + "/GYWIN/"; }
};

TEST_F(InstallRun, CopiesAndExpandsTheListedFiles) {
  const std::string program = Program(300000);
  // NEVER.TXT is named on the skipped first line, under an unknown kind and under a kind in the
  // wrong case. It exists in the distribution, so a wrongly chosen line would copy it and show up
  // as an extra entry in the target.
  writeDistribution(
      "PROGRAM_FILE NEVER.TXT NEVER.TXT\r\n"  // the first line is never read
      "PROGRAM_FILE glyphwin_ glyphwin\r\n"
      "COLOR_FILE SAMPLE.CLR\r\n"
      "SHAPE_FILE SHAPES.GE_ SHAPES.GEO\r\n"
      "SAMPLE_FILE SAMPLE.GY_ My Sample.gyf\r\n"
      "README_FILE NEVER.TXT NEVER.TXT\r\n"
      "program_file NEVER.TXT NEVER.TXT",
      {{"glyphwin_", program, true},
       {"SAMPLE.CLR", "plain colours\r\n"},
       {"SHAPES.GE_", std::string(50000, 's'), true},
       {"SAMPLE.GY_", "a sample document with repeats, repeats, repeats", true},
       {"NEVER.TXT", "x"}});
  ::chmod((distribution() + "glyphwin_").c_str(), 0755);
  // The directory is typed in lower case, yet the files are looked for in GYWIN, so this also
  // checks that the case typed does not matter.
  EXPECT_EQ(runInstall("c:\\gywin", {IDOK}, ClearReadmeAndIcon), install::kExitSuccess);
  EXPECT_EQ(texts(), std::vector<std::string>{kInstalled});
  // The expected names stand in byte order, upper case before lower case, which is why glyphwin
  // comes last.
  EXPECT_EQ(FolderEntries(target()), (std::vector<std::string>{"My Sample.gyf", "SAMPLE.CLR", "SHAPES.GEO", "glyphwin"}));
  // Comparing inside EXPECT_TRUE keeps 300000 bytes of binary out of the failure message.
  EXPECT_TRUE(ReadFileBytes(target() + "glyphwin") == program);
  EXPECT_EQ(ReadFileBytes(target() + "SAMPLE.CLR"), "plain colours\r\n");
  EXPECT_EQ(ReadFileBytes(target() + "SHAPES.GEO"), std::string(50000, 's'));
  EXPECT_EQ(ReadFileBytes(target() + "My Sample.gyf"), "a sample document with repeats, repeats, repeats");
  // The program must end up executable although its source is compressed, and the plain colour
  // file must not.
  EXPECT_EQ(::access((target() + "glyphwin").c_str(), X_OK), 0);
  EXPECT_NE(::access((target() + "SAMPLE.CLR").c_str(), X_OK), 0);
}

TEST_F(InstallRun, ClearedOptionsCopyOnlyProgramFiles) {
  writeDistribution("Glyphora\r\nPROGRAM_FILE A.EX_ A.EXE\r\nCOLOR_FILE C.CLR\r\nSHAPE_FILE S.GEO\r\nSAMPLE_FILE X.GYF\r\n",
                    {{"A.EX_", "program program program", true}, {"C.CLR", "c"}, {"S.GEO", "s"}, {"X.GYF", "x"}});
  const int result = runInstall("C:\\GYWIN", {IDOK}, [](HWND dialog) {
    using namespace resources::install;
    ClearReadmeAndIcon(dialog);
    for (int id : {kColorFilesBox, kShapeLibrariesBox, kSampleFilesBox}) {
      // A click toggles a box that starts ticked, so one click clears it; the next line checks
      // that it did.
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
      EXPECT_EQ(IsDlgButtonChecked(dialog, id), 0u);
    }
  });
  EXPECT_EQ(result, install::kExitSuccess);
  EXPECT_EQ(FolderEntries(target()), std::vector<std::string>{"A.EXE"});
  // The settings remain readable after InstallMain returns, which shows that the clicks reached
  // the installer and not just the boxes on screen.
  const install::InstallSettings& s = install::TheInstaller().settings;
  EXPECT_FALSE(s.InstallColorFiles || s.InstallShapeLibraries || s.InstallSampleFiles || s.ViewReadme ||
               s.InstallProgManIcon);
}

// Covers climbing with both kinds of slash, absolute paths, a drive path, a source that climbs and
// a folder symlink. The target is made beforehand, so each run first asks about overwriting and
// needs IDYES before the error box.
TEST_F(InstallRun, NamesLeadingOutsideFailWithNothingWritten) {
  const char* lines[] = {
      "PROGRAM_FILE A.TXT ..\\..\\ESCAPED", "PROGRAM_FILE A.TXT ../ESCAPED", "PROGRAM_FILE A.TXT /tmp/ESCAPED",
      "PROGRAM_FILE A.TXT C:\\ESCAPED",     "PROGRAM_FILE ..\\c\\SECRET B",  "PROGRAM_FILE A.TXT LINKED\\ESCAPED",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    freshSession();
    ::mkdir(target().c_str(), 0755);
    ::unlink((target() + "LINKED").c_str());
    // The link of the previous round was removed above, since symlink fails when the name already
    // exists.
    ASSERT_EQ(::symlink(path("").c_str(), (target() + "LINKED").c_str()), 0);
    writeDistribution(std::string("Glyphora\r\n") + line + "\r\n", {{"A.TXT", "a"}});
    EXPECT_EQ(runInstall("C:\\GYWIN", {IDYES, IDOK}, ClearReadmeAndIcon), install::kExitFailure);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Directory Exists! OverWrite Files?", kFileError}));
    EXPECT_EQ(FolderEntries(target()), std::vector<std::string>{"LINKED"});
    // These are the places where a followed name would land: LINKED\ESCAPED in the folder the link
    // points to, and ../ESCAPED or C:\ESCAPED directly in the folder behind drive C.
    EXPECT_EQ(ReadFileBytes(path("ESCAPED")), "<missing>");
    EXPECT_EQ(ReadFileBytes(driveC() + "/ESCAPED"), "<missing>");
    EXPECT_EQ(ReadFileBytes(path("dist folder/ESCAPED")), "<missing>");
  }
}

TEST_F(InstallRun, DamagedSourcesKeepTheInstalledFile) {
  // A good install comes first, so that each damaged run has an installed file to lose.
  writeDistribution("Glyphora\r\nPROGRAM_FILE GOOD.DA_ GOOD.DAT\r\n", {{"GOOD.DA_", Program(100000), true}});
  ASSERT_EQ(runInstall("C:\\GYWIN", {IDOK}, ClearReadmeAndIcon), install::kExitSuccess);
  const std::string installed = ReadFileBytes(target() + "GOOD.DAT");
  const std::string packed = ReadFileBytes(distribution() + "GOOD.DA_");
  std::string longer = packed;
  // Byte 10 is the lowest byte of the unpacked length in the compressed header. 100000 is 0x186A0,
  // so A0 becomes A1 without a carry and the header asks for 100001 bytes.
  longer[10] = static_cast<char>(longer[10] + 1);  // the header promises a byte more
  const struct {
    const char* name;
    std::string bytes;
  } damaged[] = {
      {"truncated", packed.substr(0, packed.size() * 2 / 3)},
      {"cut in the header", packed.substr(0, 12)},
      {"length mismatch", longer},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    freshSession();
    testing_support::WriteFileBytes(distribution() + "GOOD.DA_", d.bytes);
    EXPECT_EQ(runInstall("C:\\GYWIN", {IDYES, IDOK}, ClearReadmeAndIcon), install::kExitFailure);
    EXPECT_EQ(texts().back(), kFileError);
    EXPECT_TRUE(ReadFileBytes(target() + "GOOD.DAT") == installed);
    // The single entry also shows that no partial or temporary file stays beside the installed
    // one.
    EXPECT_EQ(FolderEntries(target()), std::vector<std::string>{"GOOD.DAT"});
  }
}

// The shared replacement cases choose the file to be replaced. The callback splits its path at the
// last slash, types the folder as the directory and writes a list whose only entry has the name as
// its destination. It reports true only for a successful exit.
TEST_F(InstallRun, CopiesReplaceTheirFilesSafely) {
  writeDistribution("Glyphora\r\n", {{"BIG.DA_", Program(4000), true}});
  testing_support::ExpectSafeReplacement([this](const std::string& file) {
    const size_t slash = file.rfind('/');
    testing_support::WriteFileBytes(distribution() + install::kFileListName,
                                    "Glyphora\r\nPROGRAM_FILE BIG.DA_ " + file.substr(slash + 1) + "\r\n");
    freshSession();
    return runInstall(file.substr(0, slash), {IDYES, IDOK}, ClearReadmeAndIcon) == install::kExitSuccess;
  });
}

// Each case must leave the target empty. In the cut-line case a valid entry for A.TXT comes before
// the long one, so a copy made before the failure would be seen here.
TEST_F(InstallRun, FileListFailuresEndWithText2) {
  const struct {
    const char* name;
    std::string list;
  } cases[] = {
      {"a source missing", "Glyphora\r\nPROGRAM_FILE MISSING.EXE\r\n"},
      {"a cut line", "Glyphora\r\nPROGRAM_FILE A.TXT\r\nPROGRAM_FILE A.TXT " + std::string(260, 'L') + "\r\n"},
      {"a folder named as a source", "Glyphora\r\nPROGRAM_FILE SUB B\r\n"},
      {"a destination in a folder that does not exist", "Glyphora\r\nPROGRAM_FILE A.TXT NOSUCH\\B\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshSession();
    writeDistribution(c.list, {{"A.TXT", "a"}});
    ::mkdir((distribution() + "SUB").c_str(), 0755);
    ::mkdir(target().c_str(), 0755);
    EXPECT_EQ(runInstall("C:\\GYWIN", {IDYES, IDOK}, ClearReadmeAndIcon), install::kExitFailure);
    EXPECT_EQ(texts().back(), kFileError);
    EXPECT_EQ(FolderEntries(target()), std::vector<std::string>{});
  }
  // The last case has no list at all. The target still exists from the loop, so the overwrite
  // question comes first here too.
  freshSession();
  ::unlink((distribution() + install::kFileListName).c_str());
  EXPECT_EQ(runInstall("C:\\GYWIN", {IDYES, IDOK}, ClearReadmeAndIcon), install::kExitFailure);
  EXPECT_EQ(texts().back(), kFileError);
}

TEST_F(InstallerTest, ExitAndCloseEndWithZeroAndCopyNothing) {
  writeDistribution("Glyphora\r\nPROGRAM_FILE A.TXT\r\n", {{"A.TXT", "a"}});
  // WM_COMMAND carries the Exit button's id and WM_CLOSE needs no parameter. Both are posted, so
  // the dialog handles them after this handler has returned.
  for (UINT message : {WM_COMMAND, WM_CLOSE}) {
    freshSession();
    session.onDialog(resources::install::kSettingsTemplate, [message](HWND dialog) {
      PostMessage(dialog, message, message == WM_COMMAND ? MAKEWPARAM(resources::install::kExitButton, BN_CLICKED) : 0, 0);
    });
    EXPECT_EQ(install::InstallMain(distribution()), install::kExitSuccess);
    EXPECT_TRUE(session.messageBoxes().empty());
  }
  // An empty drive C shows that even the default folder C:\GYWIN is not created unless Ok is
  // pressed.
  EXPECT_EQ(FolderEntries(driveC()), std::vector<std::string>{});
}

TEST_F(InstallerTest, SettingsOpenCentredWithTheDefaults) {
  session.onDialog(resources::install::kSettingsTemplate, [](HWND dialog) {
    using namespace resources::install;
    char text[300];
    GetDlgItemText(dialog, kDirectoryEdit, text, sizeof text);
    EXPECT_STREQ(text, "C:\\GYWIN");
    EXPECT_EQ(SendDlgItemMessage(dialog, kDirectoryEdit, EM_GETLIMITTEXT, 0, 0), kDirectoryEditLimit);
    // The five boxes start ticked, and the helpers that clear boxes with a single click depend on
    // it.
    for (int id : {kColorFilesBox, kShapeLibrariesBox, kSampleFilesBox, kViewReadmeBox, kProgManIconBox})
      EXPECT_EQ(IsDlgButtonChecked(dialog, id), 1u) << id;
    RECT r;
    GetWindowRect(dialog, &r);
    // The halves are taken separately, as integers: on a screen 640 wide a dialog 301 wide starts
    // at 320 - 150 = 170. Halving the difference instead gives 169.
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - (r.right - r.left) / 2);
    EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - (r.bottom - r.top) / 2);
    GetWindowText(dialog, text, sizeof text);
    EXPECT_STREQ(text, "Glyphora - Installer  Ver 1.0");
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, kExitButton), FALSE), GetDlgItem(dialog, kViewReadmeBox));
    // Ends the dialog, without which InstallMain would not return.
    PostMessage(dialog, WM_COMMAND, MAKEWPARAM(kExitButton, BN_CLICKED), 0);
  });
  EXPECT_EQ(install::InstallMain(distribution()), install::kExitSuccess);
}

TEST_F(InstallerTest, ShutdownIsRefusedWithText1) {
  // Starts as TRUE, so a FALSE at the end can only have come from the dialog.
  LRESULT answer = TRUE;
  session.answerMessageBox(IDOK);
  session.onDialog(resources::install::kSettingsTemplate, [&answer](HWND dialog) {
    // The message box opens inside this call, which returns only once the box is closed, so its
    // answer had to be arranged beforehand.
    answer = SendMessage(dialog, WM_QUERYENDSESSION, 0, 0);
    PostMessage(dialog, WM_COMMAND, MAKEWPARAM(resources::install::kExitButton, BN_CLICKED), 0);
  });
  EXPECT_EQ(install::InstallMain(distribution()), install::kExitSuccess);
  EXPECT_EQ(answer, FALSE);
  EXPECT_EQ(texts(), std::vector<std::string>{"Installing... Cant End Windows Session!"});
}

TEST_F(InstallerTest, SecondInstanceIsRefused) {
  // A flock lock belongs to the open file, not to the process, so a lock held here also blocks a
  // second open of the same path within this process. Closing the descriptor releases it.
  const int held = ::open(InstanceLockPath("install").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  session.answerMessageBox(IDOK);
  EXPECT_EQ(install::InstallMain(distribution()), install::kExitFailure);
  EXPECT_EQ(texts(), std::vector<std::string>{"Multiple Sessions Not Allowed!"});
  EXPECT_EQ(session.messageBoxes()[0].caption, "Glyphora - Installation");
  ::close(held);
}

TEST_F(InstallerTest, ReadmeStartsWithAnArgumentVector) {
  writeDistribution("Glyphora\r\n", {{"README.TXT", "read me"}});
  // The shell takes "viewer" as $0, so the count it records covers only what the installer adds.
  // The expected "1|path" would not appear if the path were split at a blank.
  const std::string record = path("readme-args");
  // Stands in for the viewer: writes the one argument it gets (whole, then renamed).
  MapCommand("README.EXE",
             {"/bin/sh", "-c", "printf '%s|%s' \"$#\" \"$1\" > '" + record + ".part' && mv '" + record + ".part' '" + record + "'",
              "viewer"});
  EXPECT_EQ(runInstall("C:\\GYWIN", {IDOK}, [](HWND dialog) {
              // Only the icon box is cleared, which leaves the readme box ticked so that the
              // viewer starts.
              SendMessage(dialog, WM_COMMAND, MAKEWPARAM(resources::install::kProgManIconBox, BN_CLICKED), 0);
            }),
            install::kExitSuccess);
  MapCommand("README.EXE", {"xdg-open"});
  // The viewer runs on its own after InstallMain returns, so its record is awaited for up to 200
  // steps of 10 ms, about two seconds.
  for (int i = 0; i < 200 && ReadFileBytes(record) == "<missing>"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFileBytes(record), "1|" + distribution() + "README.TXT");
}

}  // namespace
