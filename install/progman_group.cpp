// The Program Manager group and item, as a DDE conversation of the settings dialog.
#include <algorithm>
#include <cstring>

#include "install/install_resources.h"
#include "install/installer.h"
#include "plat/dde.h"
#include "plat/directories.h"
#include "plat/kernel.h"

namespace install {

namespace {

using namespace plat;
using namespace resources::install;

constexpr const char* kService = "PROGMAN";
constexpr DWORD kShortBlock = 255;
constexpr DWORD kItemBlock = 1024;

// One command and the size of the block it travels in, which must exceed the text's length to hold
// the closing null.
struct ExecuteCommand {
  std::string text;
  DWORD blockSize;
};

std::string ItemProgram(const std::string& dir) {
  return IsDrivePath(dir) ? dir + "\\glyphwin.exe" : dir + "/glyphwin";
}

// The order matters: the group is created and shown before the item is added. The folder has
// passed CheckDirectoryText, which refuses commas, brackets and parentheses, so it cannot end an
// argument or the command early. With a folder of 252 characters the AddItem text reaches 553, too
// long for the short block but well within the item's.
std::vector<ExecuteCommand> Commands(const std::string& dir) {
  const std::string program = ItemProgram(dir);
  return {{"[CreateGroup(Drawing Programs,DRAW.GRP)]", kShortBlock},
          {"[ShowGroup(Drawing Programs,1)]", kShortBlock},
          {"[AddItem(" + program + ",Glyphwin," + program + ",0)]", kItemBlock}};
}

void ReportFailure() { ShowText(kTextProgManError, MB_OK | MB_ICONSTOP); }

// Frees a block only while it is still listed, so a repeated or unknown acknowledgement cannot
// free a handle twice.
void FreeOutstanding(HGLOBAL block) {
  auto& outstanding = TheInstaller().outstanding;
  const auto it = std::find(outstanding.begin(), outstanding.end(), block);
  if (it == outstanding.end()) return;
  outstanding.erase(it);
  GlobalFree(block);
}

void Initiate() {
  Installer& state = TheInstaller();
  const ATOM application = GlobalAddAtom(kService);
  const ATOM topic = GlobalAddAtom(kService);
  // The servers' answers arrive as WM_DDE_ACK while SendMessage is still running. The flag tells
  // DdeAcknowledged to read them as answers to the broadcast, not to a command.
  state.initiating = true;
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, HandleParam(state.dialog), MAKELPARAM(application, topic));
  state.initiating = false;
  GlobalDeleteAtom(application);
  GlobalDeleteAtom(topic);
}

// Posts one command in a block of its own; the block stays ours until its ACK.
bool Execute(const ExecuteCommand& command) {
  Installer& state = TheInstaller();
  if (command.text.size() >= command.blockSize) return false;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, command.blockSize);
  char* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(bytes, command.text.c_str(), command.text.size() + 1);
  GlobalUnlock(block);
  // Listed before posting, so that FreeOutstanding finds the block when the post fails.
  state.outstanding.push_back(block);
  if (PostMessage(state.DdeServer, WM_DDE_EXECUTE, HandleParam(state.dialog), MAKELPARAM(0, block.id))) return true;
  FreeOutstanding(block);
  return false;
}

}  // namespace

// The commands are only posted here; their acknowledgements come through the dialog's messages
// later, possibly after this has returned. A command that fails to post is reported and the next
// one is still tried.
void MakeProgManGroup() {
  Installer& state = TheInstaller();
  if (!state.DdeConnected) Initiate();
  if (!state.DdeConnected) {
    MessageBeep(0);
    ReportFailure();
    return;
  }
  for (const ExecuteCommand& command : Commands(state.settings.InstallDir))
    if (!Execute(command)) ReportFailure();
  // Checked again because a failure message runs a message loop, in which DdeTerminated may have
  // ended the conversation.
  if (state.DdeConnected && state.DdeServer && IsWindow(state.DdeServer)) {
    if (!PostMessage(state.DdeServer, WM_DDE_TERMINATE, HandleParam(state.dialog), 0)) ReportFailure();
    return;
  }
  MessageBeep(0);
  ReportFailure();
}

void DdeAcknowledged(HWND sender, LPARAM lParam) {
  Installer& state = TheInstaller();
  // The two words mean different things: two atoms in an answer to the broadcast, later a status
  // word and the handle of the acknowledged block.
  const auto packed = static_cast<uintptr_t>(lParam);
  if (state.initiating) {
    // An answer to the broadcast: the first server keeps the conversation.
    if (LOWORD(packed)) GlobalDeleteAtom(LOWORD(packed));
    // The atoms in an answer are the receiver's to delete, whether or not the server is kept.
    if (HIWORD(packed)) GlobalDeleteAtom(HIWORD(packed));
    if (!state.DdeConnected) {
      state.DdeServer = sender;
      state.DdeConnected = true;
    } else if (sender != state.DdeServer) {
      PostMessage(sender, WM_DDE_TERMINATE, HandleParam(state.dialog), 0);
    }
    return;
  }
  if (!state.DdeConnected || sender != state.DdeServer) return;
  // Freed before the message, whose loop may bring the next answers.
  FreeOutstanding(HGLOBAL{HIWORD(packed)});
  // A clear DDE_FACK bit means the server did not carry out the command; each such answer brings
  // its own message.
  if (!(LOWORD(packed) & DDE_FACK)) {
    MessageBeep(0);
    ReportFailure();
  }
}

void DdeTerminated(HWND sender) {
  Installer& state = TheInstaller();
  if (!state.DdeConnected || sender != state.DdeServer) return;
  state.DdeConnected = false;
  state.DdeServer = HWND{};
  // With nothing outstanding this is the normal end of the conversation and needs no message.
  if (state.outstanding.empty()) return;
  // The server left before acknowledging every command.
  while (!state.outstanding.empty()) FreeOutstanding(state.outstanding.front());
  MessageBeep(0);
  ReportFailure();
}

}  // namespace install
