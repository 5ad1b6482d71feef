// The Program Manager conversation: scripted servers that answer, refuse, stay silent,
// leave early or come in pairs, and the layer's stand-in writing the menu entry.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "install/install_resources.h"
#include "installer_fixture.h"
#include "plat/dde.h"
#include "plat/kernel.h"
#include "plat/progman.h"
#include "testing/dde_scripts.h"

namespace {

using namespace plat;
using install_tests::InstallerTest;
using plat::testing::DdeAnswer;
using plat::testing::DdeScripts;
using testing_support::ReadFileBytes;

constexpr const char* kInstalled = "Glyphora Installed Successfully!";
constexpr const char* kGroupError = "Error Installing Program Manager Group!";

// Runs an install with only the Program Manager icon asked for.
class GroupTest : public InstallerTest {
 protected:
  // The file list holds a title line and no files, so the runs below come down to the folder, the
  // Program Manager conversation and the message boxes.
  void SetUp() override { writeDistribution("Glyphora\r\n", {}); }
  int install(const std::vector<int>& answers) {
    // The answers are used up in the order the boxes open, so their number and order must match
    // the texts a test expects.
    return runInstall("C:\\GYWIN", answers, [](HWND dialog) {
      // Sent, not posted: the click has taken effect before runInstall presses Ok.
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(resources::install::kViewReadmeBox, BN_CLICKED), 0);
    });
  }
  // The order matters: the group has to exist before it can be shown or take an item. Commas
  // separate the arguments, so AddItem carries the program, its title, the icon file and the icon
  // index.
  std::vector<std::string> expectedCommands() const {
    return {"[CreateGroup(Drawing Programs,DRAW.GRP)]", "[ShowGroup(Drawing Programs,1)]",
            "[AddItem(C:\\GYWIN\\glyphwin.exe,Glyphwin,C:\\GYWIN\\glyphwin.exe,0)]"};
  }
};

// With no server to answer, the group step fails before the success text, yet the run still counts
// as installed. The single beep goes with the error box, not with the success box.
TEST_F(GroupTest, WithoutProgramManagerText4ThenText3) {
  EXPECT_EQ(install({IDOK, IDOK}), install::kExitSuccess);
  EXPECT_EQ(texts(), (std::vector<std::string>{kGroupError, kInstalled}));
  EXPECT_EQ(session.beeps().size(), 1u);
}

TEST_F(GroupTest, ScriptedServers) {
  // In these rows beeps equals the number of group errors among the texts. With a silent server
  // the error comes first, because no conversation begins. With a refusing server "Installed"
  // comes first and one error follows for each of the 3 commands, so success is reported without
  // waiting for the ACKs.
  const struct {
    const char* name;
    std::vector<DdeAnswer> servers;
    std::vector<std::string> texts;
    size_t beeps;
    size_t commandsSeen;  // by the first server
  } cases[] = {
      {"silent", {DdeAnswer::Silent}, {kGroupError, kInstalled}, 1, 0},
      {"positive", {DdeAnswer::Positive}, {kInstalled}, 0, 3},
      {"negative", {DdeAnswer::Negative}, {kInstalled, kGroupError, kGroupError, kGroupError}, 3, 3},
      {"early terminate", {DdeAnswer::EarlyTerminate}, {kInstalled, kGroupError}, 1, 3},
      {"two servers", {DdeAnswer::Positive, DdeAnswer::Positive}, {kInstalled}, 0, 3},
      {"silent, then one that answers", {DdeAnswer::Silent, DdeAnswer::Positive}, {kInstalled}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Texts and beeps must start from nothing in each row. The folder left by the row before goes
    // too, since an existing one would bring up the overwrite question and use up an answer. rmdir
    // takes an empty folder only, which is enough as no files are installed.
    freshSession();
    ::rmdir((driveC() + "/GYWIN").c_str());
    DdeScripts scripts;
    // These point at logs that belong to scripts, so they may be used only while it lives, which
    // is to the end of this row.
    std::vector<const plat::testing::DdeServerLog*> servers;
    for (DdeAnswer answer : c.servers) servers.push_back(&scripts.add(answer));
    // One IDOK for each expected box: the silent row has two texts and so hands over two answers.
    EXPECT_EQ(install(std::vector<int>(c.texts.size(), IDOK)), install::kExitSuccess);
    // Messages may still be queued when the installer returns; the logs and counts below are read
    // after they have been handled.
    session.pumpUntilIdle();
    EXPECT_EQ(texts(), c.texts);
    EXPECT_EQ(session.beeps().size(), c.beeps);
    EXPECT_EQ(servers[0]->initiates, 1);
    EXPECT_EQ(servers[0]->commands.size(), c.commandsSeen);
    // A count of 3 marks the rows where the first server got the whole conversation. The block
    // sizes follow the commands: 255 for CreateGroup, 255 for ShowGroup, 1024 for AddItem.
    if (c.commandsSeen == 3) {
      EXPECT_EQ(servers[0]->commands, expectedCommands());
      EXPECT_EQ(servers[0]->blockSizes, (std::vector<DWORD>{255, 255, 1024}));
    }
    // Every block was freed once and only once: none is still allocated.
    EXPECT_TRUE(install::TheInstaller().outstanding.empty());
    // Both servers hear the initiate and both would accept. The first keeps the conversation, and
    // the second must be ended without having seen a command.
    if (c.servers.size() == 2 && c.servers[0] == DdeAnswer::Positive) {
      EXPECT_EQ(servers[0]->terminates, 1);
      EXPECT_EQ(servers[1]->initiates, 1);
      EXPECT_TRUE(servers[1]->commands.empty());
      EXPECT_EQ(servers[1]->terminates, 1);  // sent away after the first one won
    }
    // The silent server's empty log was checked above; here the commands must have gone to the
    // second one, so silence from one server does not end the search.
    if (c.servers.size() == 2 && c.servers[0] == DdeAnswer::Silent) {
      EXPECT_EQ(servers[1]->commands, expectedCommands());
    }
  }
}

// The shell's exit status is 0 only when the tool is found on the PATH.
bool DesktopFileValidateAvailable() { return std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0; }

// desktop-file-validate's verdict: "" when the file passes, its report otherwise.
std::string Validate(const std::string& path) {
  const std::string report = path + ".report";
  // The quotes keep a path with blanks in one piece, and both output streams go into the report.
  const std::string command = "desktop-file-validate '" + path + "' > '" + report + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string text = ReadFileBytes(report);
  std::remove(report.c_str());
  // Passing takes a zero status and a report without the word "error", so a file that draws mere
  // warnings passes. The number added is what std::system returned, not the exit code: on Linux an
  // exit code of 1 shows as 256.
  return status == 0 && text.find("error") == std::string::npos ? "" : text + "(status " + std::to_string(status) + ")";
}

TEST_F(GroupTest, StandInWritesAValidMenuEntry) {
  StartProgramManager();
  EXPECT_EQ(install({IDOK}), install::kExitSuccess);
  session.pumpUntilIdle();
  StopProgramManager();
  EXPECT_EQ(texts(), std::vector<std::string>{kInstalled});
  const std::string entry = DesktopEntryPath("Glyphwin");
  EXPECT_EQ(entry, path("data/applications/glyphora-glyphwin.desktop"));
  const std::string text = ReadFileBytes(entry);
  EXPECT_NE(text.find("\nName=Glyphwin\n"), std::string::npos) << text;
  // C:\GYWIN\glyphwin.exe has become the host path behind drive C:, without the .exe ending and in
  // quotes; %f stands for the file to open.
  EXPECT_NE(text.find("\nExec=\"" + driveC() + "/GYWIN/glyphwin\" %f\n"), std::string::npos) << text;
  // The group title is lower-cased and hyphenated for the file name, but kept as it is in the Name
  // line.
  EXPECT_NE(ReadFileBytes(path("data/desktop-directories/glyphora-drawing-programs.directory")).find("Name=Drawing Programs"),
            std::string::npos);
  EXPECT_NE(ReadFileBytes(path("config/menus/applications-merged/glyphora-drawing-programs.menu"))
                .find("<Filename>glyphora-glyphwin.desktop</Filename>"),
            std::string::npos);
  // The skip leaves the test at this point, so it stands after the checks that need no outside
  // tool.
  if (!DesktopFileValidateAvailable()) GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup.sh)";
  EXPECT_EQ(Validate(entry), "");
  EXPECT_EQ(Validate(path("data/desktop-directories/glyphora-drawing-programs.directory")), "");
}

// A client of the stand-in that keeps the status of every ACK.
std::vector<WORD> gAcks;

LRESULT ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_ACK) {
    // The low word is the status and the high word the command block coming back. The block
    // belongs to the client again, which frees it here; zero means there is nothing to free.
    const auto packed = static_cast<uintptr_t>(lParam);
    gAcks.push_back(LOWORD(packed));
    if (HIWORD(packed)) GlobalFree(HGLOBAL{HIWORD(packed)});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(InstallerTest, StandInEscapesTheExecLine) {
  WNDCLASS wc;
  wc.lpfnWndProc = ClientProc;
  wc.lpszClassName = "GyTestDdeClient";
  RegisterClass(&wc);
  const HWND client = CreateWindow("GyTestDdeClient", "", WS_OVERLAPPED, 0, 0, 0, 0, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  const HWND server = StartProgramManager();
  // The list is global and outlives a test, so it is emptied before the first command.
  gAcks.clear();
  // The name holds the characters that need care in a quoted Exec value: blank, dollar, double
  // quote, percent, backtick and backslash.
  const std::string program = path("odd $name \"quoted\" 100% `tick` back\\slash/prog");
  const std::string commands[] = {
      "[CreateGroup(Drawing Programs,DRAW.GRP)]",
      "[AddItem(" + program + ",Odd Item,,0)]",
      "[AddItem(relative/prog,Bad,,0)]",   // neither path form
      "[Unknown(x)]",
      "not a command",
  };
  for (const std::string& command : commands) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 1024);
    // A command longer than 1023 characters would be cut here, so the temporary path has to stay
    // well below that.
    std::snprintf(static_cast<char*>(GlobalLock(block)), 1024, "%s", command.c_str());
    GlobalUnlock(block);
    // The block travels in the high word and must not be freed after posting: the server still has
    // to read it, and ClientProc frees it when the ACK brings it back.
    PostMessage(server, WM_DDE_EXECUTE, HandleParam(client), MAKELPARAM(0, block.id));
  }
  session.pumpUntilIdle();
  StopProgramManager();
  // One status per command, in the order posted: the two well-formed ones are accepted; the
  // relative path, the unknown command and the plain text get 0.
  EXPECT_EQ(gAcks, (std::vector<WORD>{DDE_FACK, DDE_FACK, 0, 0, 0}));
  const std::string text = ReadFileBytes(DesktopEntryPath("Odd Item"));
  // Two layers of escaping add up. Quoting turns $ into \$, and the string rules of the file then
  // double that backslash, giving \\$. A single backslash becomes two and then four. A percent
  // sign is doubled, as it would otherwise begin a field code, and blanks need nothing inside the
  // quotes.
  const std::string quoted = "\"" + path("odd \\\\$name \\\\\"quoted\\\\\" 100%% \\\\`tick\\\\` back\\\\\\\\slash/prog") + "\"";
  EXPECT_NE(text.find("\nExec=" + quoted + " %f\n"), std::string::npos) << text;
  if (!DesktopFileValidateAvailable()) GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup.sh)";
  EXPECT_EQ(Validate(DesktopEntryPath("Odd Item")), "");
}

}  // namespace
