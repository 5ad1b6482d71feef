// Program Manager's stand-in over the freedesktop menu files.
#include "plat/progman.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "plat/dde.h"
#include "plat/directories.h"
#include "plat/kernel.h"

namespace plat {

namespace {

// Answers DDE conversations for PROGMAN and turns their execute commands into desktop entry and
// menu files. StandInProc acknowledges the initiate, hands an execute block to Execute, which
// parses the whole text before Run carries out the commands one by one, and then reports the
// outcome. CreateGroup sets the current group that AddItem files its entries under, so a group has
// to come before its items. The window, the current group and the entries of each group share one
// StandIn, which starting a new window or stopping resets.
constexpr const char* kClassName = "GyProgramManager";
constexpr const char* kService = "PROGMAN";

struct Command {
  std::string name;
  std::vector<std::string> args;
};

struct StandIn {
  HWND window;
  std::string group;                                      // the current group
  std::map<std::string, std::vector<std::string>> items;  // group -> desktop entry files
};

StandIn& State() {
  static StandIn state;
  return state;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // For two spaces, "ab" and a space, first is 2 and the last match 3, which gives a length of 2.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// "[Name(a,b)][Other(c)]": false when the text is not a list of such commands.
bool ParseCommands(std::string_view text, std::vector<Command>& out) {
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    const size_t open = text.find('(', at);
    // Only a parenthesis directly followed by a bracket ends a command, so an argument may contain
    // a parenthesis of its own.
    const size_t close = text.find(")]", at);
    if (text[at] != '[' || open == std::string_view::npos || close == std::string_view::npos || open > close)
      return false;
    Command command{Trimmed(text.substr(at + 1, open - at - 1)), {}};
    const std::string_view args = text.substr(open + 1, close - open - 1);
    for (size_t start = 0;;) {
      const size_t comma = args.find(',', start);
      // Empty arguments keep their place: "a,,b" gives three with the middle one empty, and "()"
      // gives a single empty one. Without a further comma the count reaches past the end, and
      // substr takes the rest.
      command.args.push_back(Trimmed(args.substr(start, comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    out.push_back(command);
    at = close + 2;
  }
  // Blank text is refused as well. After a failure, out may still hold the commands read before
  // it.
  return !out.empty();
}

// Makes a file name part: letters and digits in lower case, each run of other bytes as one dash,
// and no dash at either end. "My Draw 2.0!" becomes "my-draw-2-0", and a name that leaves nothing
// becomes "item".
std::string Slug(const std::string& name) {
  std::string slug;
  // Unsigned, because std::isalnum and std::tolower are not defined for negative values.
  for (unsigned char c : name) {
    if (std::isalnum(c)) {
      slug += static_cast<char>(std::tolower(c));
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug.empty() ? "item" : slug;
}

// The entry files are line based, so a newline inside a name would start a line of its own;
// callers refuse such text instead of escaping it.
bool HasControl(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// A value of the string types: backslashes doubled.
std::string EscapedValue(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

// One argument of an Exec line, always quoted: the quoting's own escapes, then the
// value's, and "%" doubled so that it is never a field code.
std::string ExecArgument(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c == '%' ? std::string("%%") : std::string(1, c);
  }
  // The value's escaping comes last because a reader undoes it first. A dollar sign thus ends up
  // behind two backslashes: one from the quoting, doubled here.
  return EscapedValue(quoted + "\"");
}

std::string XmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
  // A failure to make the directories is not reported from here; the result of the write alone
  // decides.
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  return ReplaceFileWith(path.c_str(), text.data(), text.size());
}

std::filesystem::path DirectoryEntryPath(const std::string& group) {
  return std::filesystem::path(UserDataHome()) / "desktop-directories" / ("glyphora-" + Slug(group) + ".directory");
}

std::filesystem::path MenuPath(const std::string& group) {
  return std::filesystem::path(UserConfigHome()) / "menus" / "applications-merged" /
         ("glyphora-" + Slug(group) + ".menu");
}

// Writes the complete file anew from the group's list each time, so the list in State must be up
// to date before the call.
bool WriteMenu(const std::string& group) {
  std::string menu =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
      "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" + XmlText(group) + "</Name>\n"
      "    <Directory>" + DirectoryEntryPath(group).filename().string() + "</Directory>\n    <Include>\n";
  // The names were built by Slug with a fixed prefix and suffix, so unlike the group's name they
  // need no XML escaping.
  for (const std::string& entry : State().items[group]) menu += "      <Filename>" + entry + "</Filename>\n";
  menu += "    </Include>\n  </Menu>\n</Menu>\n";
  return WriteWhole(MenuPath(group), menu);
}

// Creating a group a second time keeps the entries it already has, since WriteMenu takes them from
// State.
bool CreateGroup(const Command& c) {
  if (c.args.empty() || c.args[0].empty() || HasControl(c.args[0])) return false;
  State().group = c.args[0];
  const std::string entry = "[Desktop Entry]\nType=Directory\nName=" + EscapedValue(c.args[0]) + "\n";
  return WriteWhole(DirectoryEntryPath(c.args[0]), entry) && WriteMenu(c.args[0]);
}

// Changes nothing and does not switch groups: it succeeds only when the name is exactly that of
// the current group.
bool ShowGroup(const Command& c) { return !c.args.empty() && c.args[0] == State().group; }

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The Linux program a command's path names: "x.exe" stands for "x" when only that exists.
std::string ProgramOf(const std::string& path) {
  std::string program = LinuxPath(path);
  const size_t n = program.size();
  // The length test keeps a bare ".exe" from becoming an empty name. When /opt/draw.exe does not
  // exist, the result is /opt/draw.
  if (n > 4 && !Exists(program) && ::strncasecmp(program.c_str() + n - 4, ".exe", 4) == 0) program.resize(n - 4);
  return program;
}

// The icon beside the program: its name with ".png", when there is one.
std::string IconOf(const std::string& iconFile) {
  std::string icon = ProgramOf(iconFile);
  if (icon.empty()) return {};
  icon += ".png";
  return Exists(icon) ? icon : std::string();
}

// The arguments are the program, the item's name and an optional icon file. The entry file is
// written first, so the menu never lists an item whose entry could not be written.
bool AddItem(const Command& c) {
  if (c.args.size() < 2 || State().group.empty()) return false;
  const std::string program = ProgramOf(c.args[0]);
  const std::string& name = c.args[1];
  if (program.empty() || name.empty() || HasControl(program) || HasControl(name)) return false;
  // The %f stands outside the quoted program, so it remains a field code, which the launcher
  // replaces with the file to open.
  std::string entry = "[Desktop Entry]\nType=Application\nName=" + EscapedValue(name) + "\nExec=" +
                      ExecArgument(program) + " %f\n";
  // An empty or absent icon argument falls back to the program's own path; if no icon is found,
  // the entry has no Icon line.
  if (const std::string icon = IconOf(c.args.size() > 2 && !c.args[2].empty() ? c.args[2] : c.args[0]);
      !icon.empty())
    entry += "Icon=" + EscapedValue(icon) + "\n";
  entry += "Categories=Graphics;VectorGraphics;\nTerminal=false\n";
  if (!WriteWhole(DesktopEntryPath(name), entry)) return false;
  auto& items = State().items[State().group];
  const std::string file = std::filesystem::path(DesktopEntryPath(name)).filename().string();
  // Adding the same item again rewrites its entry but lists it only once.
  if (std::find(items.begin(), items.end(), file) == items.end()) items.push_back(file);
  return WriteMenu(State().group);
}

bool Run(const Command& c) {
  if (::strcasecmp(c.name.c_str(), "CreateGroup") == 0) return CreateGroup(c);
  if (::strcasecmp(c.name.c_str(), "ShowGroup") == 0) return ShowGroup(c);
  if (::strcasecmp(c.name.c_str(), "AddItem") == 0) return AddItem(c);
  return false;
}

bool Execute(HGLOBAL block) {
  const auto* text = static_cast<const char*>(GlobalLock(block));
  if (!text) return false;
  // The block may be larger than its text or lack a terminator, so the search for the end stops at
  // the block's size.
  const std::string_view commands(text, ::strnlen(text, GlobalSize(block)));
  std::vector<Command> parsed;
  bool done = ParseCommands(commands, parsed);
  // The parsed commands own copies of their strings, so the block can be unlocked before they run.
  GlobalUnlock(block);
  // After the first failure the remaining commands are skipped, and none run when parsing failed;
  // what earlier commands wrote stays.
  for (const Command& c : parsed) done = done && Run(c);
  return done;
}

bool NamesService(ATOM atom) {
  char name[64] = {};
  // A zero atom is the DDE wildcard and matches any service or topic.
  return atom == 0 || (GlobalGetAtomName(atom, name, sizeof name) > 0 && ::strcasecmp(name, kService) == 0);
}

LRESULT StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = HwndFromParam(wParam);
  const auto packed = static_cast<uintptr_t>(lParam);
  switch (message) {
    case WM_DDE_INITIATE:
      // Both the application and the topic must match. An initiate is usually broadcast, so one
      // sent by this window itself is ignored.
      if (NamesService(LOWORD(packed)) && NamesService(HIWORD(packed)) && client != window)
        SendMessage(client, WM_DDE_ACK, HandleParam(window), MAKELPARAM(GlobalAddAtom(kService), GlobalAddAtom(kService)));
      return 0;
    case WM_DDE_EXECUTE: {
      const HGLOBAL block{HIWORD(packed)};
      const WORD status = Execute(block) ? DDE_FACK : 0;
      // The block's handle goes back with the status, so that the client knows which execute is
      // answered.
      PostMessage(client, WM_DDE_ACK, HandleParam(window), MAKELPARAM(status, block.id));
      return 0;
    }
    case WM_DDE_TERMINATE:
      PostMessage(client, WM_DDE_TERMINATE, HandleParam(window), 0);
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

HWND StartProgramManager() {
  StandIn& state = State();
  if (IsWindow(state.window)) return state.window;
  WNDCLASS wc;
  wc.lpfnWndProc = StandInProc;
  wc.lpszClassName = kClassName;
  WNDCLASS known;
  // Stopping destroys the window but leaves the class registered, so a restart must not register
  // it again.
  if (!GetClassInfo(HINSTANCE{}, kClassName, &known)) RegisterClass(&wc);
  // The old window may have been destroyed without StopProgramManager, which would leave its
  // groups behind.
  state = StandIn{};
  state.window = CreateWindow(kClassName, "Program Manager", WS_OVERLAPPED, 0, 0, 0, 0, HWND{}, HMENU{}, HINSTANCE{},
                              nullptr);
  return state.window;
}

void StopProgramManager() {
  if (IsWindow(State().window)) DestroyWindow(State().window);
  State() = StandIn{};
}

std::string DesktopEntryPath(const std::string& itemName) {
  return (std::filesystem::path(UserDataHome()) / "applications" / ("glyphora-" + Slug(itemName) + ".desktop")).string();
}

}  // namespace plat
