// Message boxes: a dialog made up from the text and the type, run by DialogBox on
// the layer's own loop, and beeps.
#include <algorithm>
#include <string>
#include <vector>

#include "plat/codepage.h"
#include "user/state.h"
#include "view/backend.h"

namespace plat::user {

namespace {

// Builds a dialog template in memory from the text and the type flags and runs it modally.
// MessageBox lays everything out in dialog units, icon and text above a centred row of buttons,
// and passes a BoxInfo on its own stack along with the template. MessageBoxProc gets that pointer
// at WM_INITDIALOG, keeps it as a window property and reads it back when a command arrives, so the
// BoxInfo has to outlive the dialog; the blocking call sees to that.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0xFFFE;
// Dialog units.
constexpr int kMargin = 8;
constexpr int kIconSize = 16;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;
constexpr int kCharWidth = 4;
constexpr int kLineHeight = 8;

struct Choice {
  int id;
  const char* text;
};

// The order of the list is the order on screen and also what the default-button bits of the type
// index. An unknown type gets a single OK button.
std::vector<Choice> ChoicesOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

const char* IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

struct Extent {
  int columns = 0;
  int lines = 1;
};

// The width is that of the longest line; text is never wrapped, a carriage return takes no column,
// and empty text still counts as one line. For "ab", CR, LF, "abc" the result is 3 columns and 2
// lines.
Extent Measure(const std::string& text) {
  Extent e;
  int column = 0;
  for (char c : text) {
    if (c == '\n') {
      ++e.lines;
      column = 0;
    } else if (c != '\r') {
      e.columns = std::max(e.columns, ++column);
    }
  }
  return e;
}

// What the message box procedure needs to know.
struct BoxInfo {
  UINT type = 0;
  bool hasCancel = false;
};

BOOL MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetProp(dialog, "MessageBoxInfo", reinterpret_cast<void*>(lParam));
      const auto* info = reinterpret_cast<const BoxInfo*>(lParam);
      if (const char* icon = IconOf(info->type))
        SendDlgItemMessage(dialog, kIconId, STM_SETICON, LoadIcon(HINSTANCE{}, icon).id, 0);
      return TRUE;
    }
    case WM_COMMAND: {
      const auto* info = static_cast<const BoxInfo*>(GetProp(dialog, "MessageBoxInfo"));
      int id = LOWORD(wParam);
      if (id == IDCANCEL && !info->hasCancel) {
        // Esc and the close box answer an OK-only box; other boxes without Cancel ignore them.
        if ((info->type & MB_TYPEMASK) != MB_OK) return TRUE;
        id = IDOK;
      }
      EndDialog(dialog, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

}  // namespace plat::user

namespace plat {

using namespace user;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  // The template holds only pointers to the characters, so the converted strings stay in locals
  // until the dialog has ended.
  const std::string body = Cp1252ToUtf8(text ? text : "");
  const std::string title = Cp1252ToUtf8(caption ? caption : "Error");
  const std::vector<Choice> choices = ChoicesOf(type);
  const Extent extent = Measure(body);
  const bool icon = IconOf(type) != nullptr;
  const int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
  const int textWidth = std::max(extent.columns * kCharWidth, 1);
  const int textHeight = std::max(extent.lines * kLineHeight, icon ? kIconSize : 0);
  // No gap follows the last button: three buttons take 3 * 46 - 6 = 132 units.
  const int buttonsWidth = static_cast<int>(choices.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  const int width = std::max(textLeft + textWidth + kMargin, buttonsWidth + 2 * kMargin);
  const int buttonsTop = kMargin + textHeight + kMargin;
  const int height = buttonsTop + kButtonHeight + kMargin;

  // The default-button bits start at bit 8, so MB_DEFBUTTON2 (0x100) gives index 1. A position
  // beyond the last button falls back to the last one.
  const size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, choices.size() - 1);
  std::vector<DialogItemTemplate> items;
  if (icon) items.push_back({kIconId, "STATIC", "", SS_ICON | WS_VISIBLE, kMargin, kMargin, kIconSize, kIconSize});
  items.push_back({kTextId, "STATIC", body.c_str(), SS_LEFT | SS_NOPREFIX | WS_VISIBLE, textLeft, kMargin,
                   textWidth, textHeight});
  int x = (width - buttonsWidth) / 2;
  for (size_t i = 0; i < choices.size(); ++i) {
    // WS_GROUP on the first button alone keeps the row one group, through which the arrow keys
    // move.
    const DWORD style = (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_VISIBLE |
                        (i == 0 ? WS_GROUP : 0);
    items.push_back({choices[i].id, "BUTTON", choices[i].text, style, x, buttonsTop, kButtonWidth, kButtonHeight});
    x += kButtonWidth + kButtonGap;
  }
  const int screenW = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int screenH = GetSystemMetrics(SM_CYSCREEN) / 4;
  DialogTemplate box;
  box.name = MESSAGEBOX_TEMPLATE;
  box.caption = title.c_str();
  box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  box.x = owner ? 16 : std::max(0, (screenW - 2 * width) / 2);
  box.y = owner ? 16 : std::max(0, (screenH - 2 * height) / 2);
  box.cx = width;
  box.cy = height;
  box.items = items.data();
  box.count = items.size();

  BoxInfo info;
  info.type = type;
  // Taken from the buttons themselves, so the procedure's handling of IDCANCEL follows whatever
  // ChoicesOf returned.
  info.hasCancel = std::any_of(choices.begin(), choices.end(), [](const Choice& c) { return c.id == IDCANCEL; });

  // Without an owner a task- or system-modal box holds every other window.
  std::vector<HWND> held;
  if (!owner && (type & (MB_SYSTEMMODAL | MB_TASKMODAL)))
    for (HWND top : TopLevelWindows())
      if (IsWindowEnabled(top)) {
        EnableWindow(top, FALSE);
        // Only windows that were enabled are remembered, so one that was disabled before the box
        // stays disabled after it.
        held.push_back(top);
      }
  const int answer = DialogBoxIndirectParam(HINSTANCE{}, &box, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&info));
  for (HWND top : held) EnableWindow(top, TRUE);
  return answer;
}

void MessageBeep(UINT type) { view::Current().beep(type); }

}  // namespace plat
