// The dialog manager and the controls, driven by the messages a user's actions send.
#include <gtest/gtest.h>

#include <string>

#include "plat/gdi.h"
#include "plat/kernel.h"
#include "recorder.h"
#include "samples/sample_dialogs.h"
#include "testing/session.h"
#include "view/view_api.h"

namespace {

using namespace plat;
using namespace resources::samples;
using user_test::MakeTopLevel;
using user_test::TheRecorder;

// Messages from WM_USER up are free for private use, so these cannot be mistaken for the system
// messages the recorder also sees.
constexpr UINT kPing = WM_USER + 20;
constexpr UINT kPong = WM_USER + 21;
constexpr UINT kDone = WM_USER + 22;

// Registers the dialog templates for each test, so that "SAMPLE" can be opened by name from the
// fixture's module.
class DialogTest : public user_test::RecorderTest {
 protected:
  void SetUp() override {
    RegisterSampleDialogs(module);
  }
};

// The buffer holds 63 characters and the terminator; longer text is cut.
std::string ItemText(HWND dialog, int id) {
  char text[64];
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// What the sample dialog's procedure saw and left.
struct SampleModel {
  bool landscape = false;
  bool redraw = false;
  std::string font;
  std::string name;
  int size = 0;
  std::vector<WORD> scrollCodes;
  int maxTextNotes = 0;
};

// A dialog procedure written the way the application's are: it checks buttons and
// moves the thumb itself.
BOOL SampleProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer arrives only with WM_INITDIALOG, so it is kept for the messages that follow. It
  // serves one dialog at a time. A test that passes 0 must not scroll, choose a font, overfill the
  // name or press OK, because those branches write through it.
  static SampleModel* model = nullptr;
  switch (message) {
    case WM_INITDIALOG: {
      model = reinterpret_cast<SampleModel*>(lParam);
      for (const char* font : {"Times", "arial", "Courier"}) SendDlgItemMessage(dialog, kFont, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font));
      // A start of -1 searches from the top, and the match is by prefix without regard to case, so
      // "cour" selects Courier.
      SendDlgItemMessage(dialog, kFont, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("cour"));
      SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, kNameLimit, 0);
      SetScrollRange(GetDlgItem(dialog, kSize), SB_CTL, 0, 20, FALSE);
      SetScrollPos(GetDlgItem(dialog, kSize), SB_CTL, 5, TRUE);
      CheckRadioButton(dialog, kPortrait, kLandscape, kPortrait);
      SetDlgItemText(dialog, kCarrier, "carrier");
      return TRUE;
    }
    case WM_HSCROLL: {
      const WORD code = LOWORD(wParam);
      model->scrollCodes.push_back(code);
      const HWND bar = HwndFromParam(static_cast<uintptr_t>(lParam));
      int pos = GetScrollPos(bar, SB_CTL);
      if (code == SB_LINEDOWN) ++pos;
      if (code == SB_LINEUP) --pos;
      if (code == SB_PAGEDOWN) pos += 5;
      // The position travels in 16 unsigned bits; the cast brings a negative one back.
      if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) pos = static_cast<int16_t>(HIWORD(wParam));
      SetDlgItemInt(dialog, kSizeValue, static_cast<UINT>(pos), TRUE);
      // While the thumb is dragged only the number beside the bar follows. The bar itself is set
      // by the other codes, such as the final SB_THUMBPOSITION.
      if (code != SB_THUMBTRACK) SetScrollPos(bar, SB_CTL, pos, TRUE);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kPortrait:
        case kLandscape: CheckRadioButton(dialog, kPortrait, kLandscape, LOWORD(wParam)); return TRUE;
        // The check box does not toggle by itself, so the procedure reads its state and sets the
        // opposite.
        case kRedraw: CheckDlgButton(dialog, kRedraw, !IsDlgButtonChecked(dialog, kRedraw)); return TRUE;
        case kName:
          if (HIWORD(wParam) == EN_MAXTEXT) ++model->maxTextNotes;
          return TRUE;
        case kFont:
          // The new choice is already in place when this notification arrives, so CB_GETCURSEL
          // gives the item to copy.
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            char text[32];
            SendDlgItemMessage(dialog, kFont, CB_GETLBTEXT,
                               static_cast<WPARAM>(SendDlgItemMessage(dialog, kFont, CB_GETCURSEL, 0, 0)),
                               reinterpret_cast<LPARAM>(text));
            model->font = text;
          }
          return TRUE;
        case IDOK:
          // The controls are read before EndDialog, while they still exist; the caller sees only
          // what is left in the model.
          model->landscape = IsDlgButtonChecked(dialog, kLandscape) == BST_CHECKED;
          model->redraw = IsDlgButtonChecked(dialog, kRedraw) == BST_CHECKED;
          model->name = ItemText(dialog, kName);
          model->size = GetScrollPos(GetDlgItem(dialog, kSize), SB_CTL);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

TEST_F(DialogTest, SampleDialogRunsWithEveryControlKindScriptedThroughItsNotifications) {
  const HWND owner = MakeTopLevel(module, "owner");
  // The callback runs inside DialogBoxParam below, so it has to be registered first. The sequence
  // it scripts ends with Enter, which presses OK, and the model then shows what reached the
  // procedure.
  session.onDialog("SAMPLE", [&](HWND dialog) {
    // State after WM_INITDIALOG, before the dialog shows.
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(ItemText(dialog, kFont), "Courier");
    EXPECT_EQ(SendDlgItemMessage(dialog, kFont, CB_GETCOUNT, 0, 0), 3);
    char first[16];
    SendDlgItemMessage(dialog, kFont, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, "arial");  // sorted without regard to case
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kCarrier)));
    EXPECT_EQ(ItemText(dialog, kCarrier), "carrier");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kPortrait));  // first tab stop

    session.clickButton(GetDlgItem(dialog, kLandscape));
    session.clickButton(GetDlgItem(dialog, kRedraw));
    // Sorted, the list is arial, Courier, Times, so index 2 is Times.
    session.chooseComboItem(GetDlgItem(dialog, kFont), 2);
    session.type(GetDlgItem(dialog, kName), "a name far too long");
    const HWND size = GetDlgItem(dialog, kSize);
    session.scroll(size, SB_LINEDOWN, 5);
    // The bar goes from 5 to 6 on the line step, stays there while tracking, and takes 17 only
    // from SB_THUMBPOSITION.
    session.scroll(size, SB_THUMBTRACK, 17);
    session.scroll(size, SB_THUMBPOSITION, 17);
    session.key(WM_KEYDOWN, VK_RETURN);  // the default button
  });
  SampleModel model;
  EXPECT_EQ(DialogBoxParam(module, "SAMPLE", owner, SampleProc, reinterpret_cast<LPARAM>(&model)), IDOK);
  EXPECT_TRUE(model.landscape);
  EXPECT_TRUE(model.redraw);
  EXPECT_EQ(model.font, "Times");
  EXPECT_EQ(model.name, std::string("a name far too long").substr(0, kNameLimit));
  EXPECT_EQ(model.maxTextNotes, 1);
  EXPECT_EQ(model.scrollCodes, (std::vector<WORD>{SB_LINEDOWN, SB_THUMBTRACK, SB_THUMBPOSITION}));
  EXPECT_EQ(model.size, 17);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(session.findDialog("SAMPLE"));
  // No stall means that EndDialog ended the modal loop, and not the loop giving up for want of
  // messages.
  EXPECT_EQ(session.stalls(), 0);
}

TEST_F(DialogTest, TemplatesUseFixedBaseUnitsOfTwoPixelsPerUnit) {
  // Template units are a quarter of the base width and an eighth of the base height: 8 / 4 = 2 and
  // 16 / 8 = 2 pixels. The 400 by 304 client area therefore comes from 200 by 152 units.
  EXPECT_EQ(GetDialogBaseUnits(), static_cast<LONG>(MAKELONG(8, 16)));
  const HWND dialog = CreateDialog(module, "SAMPLE", HWND{}, SampleProc);
  ASSERT_TRUE(dialog);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client, (RECT{0, 0, 400, 304}));
  RECT swatch;
  GetWindowRect(GetDlgItem(dialog, kSwatch), &swatch);
  // GetWindowRect answers in screen coordinates, so the expected swatch is placed relative to the
  // dialog's client origin on the screen.
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  EXPECT_EQ(swatch, (RECT{origin.x + 16, origin.y + 192, origin.x + 136, origin.y + 248}));
  EXPECT_FALSE(IsWindowVisible(dialog));  // the template has no WS_VISIBLE
  DestroyWindow(dialog);
}

TEST_F(DialogTest, MissingTemplatesAndClassesFailWithoutLeavingWindows) {
  EXPECT_EQ(DialogBox(module, "NOSUCH", HWND{}, SampleProc), -1);
  // The dialog's own template is valid and only its one control has an unknown class, so the
  // failure comes after the dialog lookup has succeeded.
  const DialogItemTemplate items[] = {{5, "NoSuchClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10}};
  const DialogTemplate broken{"BROKEN", "x", nullptr, WS_POPUP, 0, 0, 50, 50, items, 1};
  EXPECT_EQ(DialogBoxIndirectParam(module, &broken, HWND{}, SampleProc, 0), -1);
  // With both arguments null FindWindow matches any top-level window, so a false result means that
  // no half-built dialog was left.
  EXPECT_FALSE(FindWindow(nullptr, nullptr));
}

TEST_F(DialogTest, EndDialogInsideInitDialogReturnsItsValueWithoutShowing) {
  // The procedure must convert to a plain function pointer, so its lambda cannot capture and uses
  // a static. The static is reset because it outlives a single run of the test.
  static bool shown = false;
  shown = false;
  const auto proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message == WM_SHOWWINDOW) shown = true;
    if (message != WM_INITDIALOG) return FALSE;
    EndDialog(dialog, 42);
    return TRUE;
  };
  EXPECT_EQ(DialogBox(module, "SAMPLE", HWND{}, proc), 42);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(session.findDialog("SAMPLE"));
}

TEST_F(DialogTest, EndDialogInsideTheFirstPaintReturnsItsValue) {
  static int paints = 0;
  paints = 0;
  const auto proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message != WM_PAINT) return message == WM_INITDIALOG;
    ++paints;
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    // The dialog ends between BeginPaint and EndPaint, so its window must last until the procedure
    // is done with it. The count then shows that it was not painted again.
    EndDialog(dialog, 7);
    EndPaint(dialog, &paint);
    return TRUE;
  };
  EXPECT_EQ(DialogBox(module, "SAMPLE", HWND{}, proc), 7);
  EXPECT_EQ(paints, 1);
}

// Main window: kPing opens a nested dialog, kPong ends it, kDone ends the outer one.
struct Nesting {
  HWND main;
  HWND outer;
  HWND inner;
  std::vector<std::string> events;
};
// Plain dialog procedures cannot capture the test's local state, so they reach it through this
// pointer. It must be set before the first dialog opens and is cleared at the end of the test.
Nesting* nesting = nullptr;

BOOL OuterProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  nesting->outer = dialog;
  // Posted, not sent, so that the message is handled later by this dialog's modal loop, after
  // WM_INITDIALOG has returned.
  PostMessage(nesting->main, kPing, 0, 0);
  return TRUE;
}

BOOL InnerProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  nesting->inner = dialog;
  PostMessage(nesting->main, kPong, 0, 0);
  return TRUE;
}

TEST_F(DialogTest, NestedModalLoopsKeepDispatchingPostedMessagesForOtherWindows) {
  Nesting state;
  nesting = &state;
  state.main = MakeTopLevel(module, "main");
  session.pumpUntilIdle();
  // The hook runs for messages the modal loops dispatch. Returning true marks a message as
  // handled; false lets it go on to the usual handling.
  TheRecorder().hook = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == kPing) {
      state.events.push_back(std::string("ping, main enabled ") + (IsWindowEnabled(state.main) ? "yes" : "no"));
      // This call blocks inside the handling of kPing, which the outer loop dispatched. The inner
      // loop must therefore deliver kPong to the main window, or the call would not return. Each
      // box disables its owner, hence the two "no" entries.
      const int inner = DialogBox(HINSTANCE{module}, "SAMPLE", state.outer, InnerProc);
      state.events.push_back("inner returned " + std::to_string(inner));
      // The outer dialog is ended by a further message, once the inner call has unwound, so the
      // events show the order in which the loops finish.
      PostMessage(state.main, kDone, 0, 0);
    } else if (m == kPong) {
      state.events.push_back(std::string("pong, outer enabled ") + (IsWindowEnabled(state.outer) ? "yes" : "no"));
      EndDialog(state.inner, 2);
    } else if (m == kDone) {
      state.events.push_back("done");
      EndDialog(state.outer, 1);
    } else {
      return false;
    }
    return true;
  };
  EXPECT_EQ(DialogBox(module, "SAMPLE", state.main, OuterProc), 1);
  EXPECT_EQ(state.events, (std::vector<std::string>{"ping, main enabled no", "pong, outer enabled no",
                                                    "inner returned 2", "done"}));
  EXPECT_TRUE(IsWindowEnabled(state.main));
  EXPECT_FALSE(IsWindow(state.outer));
  EXPECT_FALSE(IsWindow(state.inner));
  nesting = nullptr;
}

TEST_F(DialogTest, CloseBoxAndEscapeCountAsCancel) {
  // SampleProc does not handle WM_CLOSE, so the default handling has to turn it into an IDCANCEL
  // command, which the procedure answers with EndDialog. Escape reaches the same branch.
  session.onDialog("SAMPLE", [&](HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); });
  SampleModel model;
  EXPECT_EQ(DialogBoxParam(module, "SAMPLE", HWND{}, SampleProc, reinterpret_cast<LPARAM>(&model)), IDCANCEL);
  session.onDialog("SAMPLE", [&](HWND) { session.key(WM_KEYDOWN, VK_ESCAPE); });
  EXPECT_EQ(DialogBoxParam(module, "SAMPLE", HWND{}, SampleProc, reinterpret_cast<LPARAM>(&model)), IDCANCEL);
}

TEST_F(DialogTest, ADoubleClickOnTheDialogsSurfaceStandsInForOneOnItsCaption) {
  static std::vector<std::pair<WPARAM, POINT>> caption;
  caption.clear();
  const auto proc = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
    if (message == WM_NCLBUTTONDBLCLK) {
      // Screen coordinates can be negative, for example on a monitor left of the primary one, so
      // both halves are read as signed.
      caption.push_back({wParam, POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))}});
      EndDialog(dialog, 3);
    }
    return message == WM_INITDIALOG || message == WM_NCLBUTTONDBLCLK;
  };
  POINT expected{};
  session.onDialog("SAMPLE", [&](HWND dialog) {
    // The callback runs before the dialog is shown, so it shows the window itself before sending
    // mouse input.
    ShowWindow(dialog, SW_SHOW);
    session.mouse(dialog, WM_LBUTTONDOWN, 9, 4);
    session.mouse(dialog, WM_LBUTTONUP, 9, 4);
    session.pumpUntilIdle();
    // The press and release are fully processed here, so an early caption message would already be
    // in the list.
    EXPECT_TRUE(caption.empty()) << "a single click is no double-click";
    expected = POINT{9, 4};
    ClientToScreen(dialog, &expected);
    session.mouse(dialog, WM_LBUTTONDBLCLK, 9, 4);
  });
  EXPECT_EQ(DialogBox(module, "SAMPLE", HWND{}, proc), 3);
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_EQ(caption[0].first, HTCAPTION);
  EXPECT_EQ(caption[0].second.x, expected.x) << "at the screen point, as a caption's message";
  EXPECT_EQ(caption[0].second.y, expected.y);
}

TEST_F(DialogTest, EnterPressesTheFocusedPushButtonElseTheDefaultOne) {
  session.onDialog("SAMPLE", [&](HWND dialog) {
    // The focus is on Cancel while OK is the default button, so a result of IDCANCEL shows that
    // the focused button wins.
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    session.key(WM_KEYDOWN, VK_RETURN);
  });
  SampleModel model;
  EXPECT_EQ(DialogBoxParam(module, "SAMPLE", HWND{}, SampleProc, reinterpret_cast<LPARAM>(&model)), IDCANCEL);
}

TEST_F(DialogTest, TabMovesThroughTabStopsInTemplateOrderSkippingHiddenAndDisabled) {
  const HWND dialog = CreateDialogParam(module, "SAMPLE", HWND{}, SampleProc, 0);
  ShowWindow(dialog, SW_SHOW);
  EnableWindow(GetDlgItem(dialog, kRedraw), FALSE);
  ShowWindow(GetDlgItem(dialog, kName), SW_HIDE);
  std::vector<int> order;
  for (int i = 0; i < 6; ++i) {
    session.key(WM_KEYDOWN, VK_TAB);
    // There is no modal loop here, so the test pumps the queue. IsDialogMessage must see a message
    // before it is dispatched, because it is what turns Tab into a change of focus.
    MSG m;
    while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE))
      if (!IsDialogMessage(dialog, &m)) DispatchMessage(&m);
    order.push_back(GetDlgCtrlID(GetFocus()));
  }
  // kRedraw is disabled and kName hidden, so neither appears. The sixth Tab wraps from IDCANCEL to
  // kPortrait, the first stop.
  EXPECT_EQ(order, (std::vector<int>{kFont, kSize, kDepth, IDOK, IDCANCEL, kPortrait}));
  DestroyWindow(dialog);
}

// A modeless dialog whose procedure records scroll requests and never moves a thumb.
struct ScrollLog {
  std::vector<std::pair<WORD, int>> requests;
  std::vector<HWND> bars;
};
ScrollLog* scrollLog = nullptr;

BOOL RecordScrollProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_HSCROLL && message != WM_VSCROLL) return message == WM_INITDIALOG;
  // -500 travels as 0xFE0C in the high word and would read as 65036 without the signed cast.
  scrollLog->requests.push_back({LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam))});
  scrollLog->bars.push_back(HwndFromParam(static_cast<uintptr_t>(lParam)));
  return TRUE;
}

TEST_F(DialogTest, AScrollBarStaysPutUntilTheApplicationSetsIt) {
  ScrollLog log;
  scrollLog = &log;
  const HWND dialog = CreateDialogParam(module, "SAMPLE", HWND{}, RecordScrollProc, 0);
  const HWND bar = GetDlgItem(dialog, kSize);
  SetScrollRange(bar, SB_CTL, -1000, 1000, FALSE);
  SetScrollPos(bar, SB_CTL, 10, TRUE);
  session.scroll(bar, SB_PAGEDOWN, 10);
  session.scroll(bar, SB_THUMBTRACK, -500);
  session.scroll(bar, SB_THUMBPOSITION, -500);
  session.scroll(bar, SB_ENDSCROLL, 10);
  session.pumpUntilIdle();
  EXPECT_EQ(log.requests, (std::vector<std::pair<WORD, int>>{
                              {SB_PAGEDOWN, 10}, {SB_THUMBTRACK, -500}, {SB_THUMBPOSITION, -500}, {SB_ENDSCROLL, 10}}));
  EXPECT_EQ(log.bars, std::vector<HWND>(4, bar));
  // Four requests came in and the procedure set nothing, so the bar is still where the test put
  // it.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
  // SetScrollPos returns the position before the call, here 10, and not the clamped new one.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 2000, TRUE), 10);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1000);  // clamped to the range
  // Narrowing the range pulls the position along, from 1000 to the new upper end.
  SetScrollRange(bar, SB_CTL, 0, 288, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 288);
  int low = 0;
  int high = 0;
  GetScrollRange(bar, SB_CTL, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 288);
  // A vertical bar reports WM_VSCROLL; keys on a focused bar ask as well.
  const HWND depth = GetDlgItem(dialog, kDepth);
  SetFocus(depth);
  session.key(WM_KEYDOWN, VK_HOME);
  session.pumpUntilIdle();
  EXPECT_EQ(log.requests.back().first, SB_TOP);
  EXPECT_EQ(log.bars.back(), depth);
  DestroyWindow(dialog);
  scrollLog = nullptr;
}

TEST_F(DialogTest, RadioAndCheckButtonsChangeOnlyWhenTheApplicationSetsThem) {
  const HWND dialog = CreateDialogParam(module, "SAMPLE", HWND{}, RecordScrollProc, 0);
  TheRecorder().log.clear();
  // RecordScrollProc ignores WM_COMMAND, so the clicks are reported but nobody sets a check mark.
  session.clickButton(GetDlgItem(dialog, kLandscape));
  session.clickButton(GetDlgItem(dialog, kRedraw));
  session.pumpUntilIdle();
  EXPECT_EQ(IsDlgButtonChecked(dialog, kLandscape), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRedraw), BST_UNCHECKED);
  // Checks the last argument and clears the other buttons from kPortrait to kLandscape.
  CheckRadioButton(dialog, kPortrait, kLandscape, kLandscape);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kPortrait), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kLandscape), BST_CHECKED);
  // An automatic check box toggles by itself.
  const HWND automatic = CreateWindow("BUTTON", "auto", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 50, 10, dialog,
                                      HMENU{300}, module, nullptr);
  session.clickButton(automatic);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 300), BST_CHECKED);
  DestroyWindow(dialog);
}

TEST_F(DialogTest, ButtonNotificationsArePostedToTheParentWithIdCodeAndControl) {
  const HWND main = MakeTopLevel(module, "main");
  const HWND button = CreateWindow("BUTTON", "Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 60, 20, main,
                                   HMENU{77}, module, nullptr);
  session.pumpUntilIdle();
  // Cleared after the queue is drained, so messages from creating the windows are not counted.
  TheRecorder().log.clear();
  session.mouse(button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  session.mouse(button, WM_LBUTTONUP, 10, 10);
  session.mouse(button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  // The button is 60 pixels wide, so x = 500 lies outside it. A click needs both press and release
  // inside, which leaves one WM_COMMAND from the two presses.
  session.mouse(button, WM_LBUTTONUP, 500, 10);  // released outside: no click
  session.pumpUntilIdle();
  const auto commands = TheRecorder().only(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 77);
  EXPECT_EQ(HIWORD(commands[0].wParam), BN_CLICKED);
  EXPECT_EQ(HwndFromParam(static_cast<uintptr_t>(commands[0].lParam)), button);
  EnableWindow(button, FALSE);
  session.clickButton(button);
  session.pumpUntilIdle();
  EXPECT_EQ(TheRecorder().only(WM_COMMAND).size(), 1u);  // a disabled button does not click
}

TEST_F(DialogTest, ComboListsSearchFromTheTopAndNotifyOnlyTheUsersChoice) {
  const HWND main = MakeTopLevel(module, "main");
  const HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 100, 80,
                                  main, HMENU{9}, module, nullptr);
  for (const char* s : {"Beta", "alpha", "Gamma", "beta two"})
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(view::ComboItems(combo), (std::vector<std::string>{"alpha", "Beta", "beta two", "Gamma"}));
  struct Case {
    WPARAM start;
    const char* text;
    LRESULT found;
  };
  // The search begins after the start index and wraps. From 1, "beta" first meets "beta two" at 2;
  // from 2 it passes Gamma and alpha and finds "Beta" at 1. A start of -1 begins with item 0.
  const Case cases[] = {{static_cast<WPARAM>(-1), "BETA", 1}, {1, "beta", 2}, {2, "beta", 1},
                        {static_cast<WPARAM>(-1), "gam", 3}, {static_cast<WPARAM>(-1), "delta", CB_ERR}};
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, c.start, reinterpret_cast<LPARAM>(c.text)), c.found) << c.text;
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("gam")), 3);
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zzz")), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);  // a failed search keeps the selection
  // An index past the end clears the selection as well as returning CB_ERR, unlike a search that
  // finds nothing.
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 10, 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), -1);
  session.pumpUntilIdle();
  TheRecorder().log.clear();
  session.chooseComboItem(combo, 0);
  session.pumpUntilIdle();
  const auto commands = TheRecorder().only(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(HIWORD(commands[0].wParam), CBN_SELCHANGE);
  char text[16];
  // The returned length leaves out the terminator.
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_STREQ(text, "alpha");
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text)), CB_ERR);
}

TEST_F(DialogTest, EditLimitsHoldForTypingButNotForTheApplicationsText) {
  const HWND main = MakeTopLevel(module, "main");
  const HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, main, HMENU{4}, module, nullptr);
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  session.type(edit, "abcdefgh");
  char text[32];
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "abcde");
  SetWindowText(edit, "longer than five");
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "longer than five");
  // The size of 4 includes the terminator, which leaves room for three characters.
  EXPECT_EQ(GetWindowText(edit, text, 4), 3);  // cut to the buffer
  EXPECT_STREQ(text, "lon");
  // Typing replaces the longer text set before. The two bytes C3 A9 become the single byte E9, so
  // the result is four characters and within the limit of 5.
  session.type(edit, "caf\xc3\xa9");  // UTF-8 from the view, Windows-1252 inside
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "caf\xe9");
  BOOL ok = FALSE;
  SetWindowText(edit, " -42 ");
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(main, 4, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  // Read as unsigned, the minus sign makes the text invalid, which is reported through ok.
  GetDlgItemInt(main, 4, &ok, FALSE);
  EXPECT_FALSE(ok);
}

TEST_F(DialogTest, MessageBoxesRunOnTheLayersLoop) {
  const HWND main = MakeTopLevel(module, "main");
  session.pumpUntilIdle();
  bool boxWasUp = false;
  TheRecorder().hook = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == kPing) boxWasUp = bool(session.findDialog(MESSAGEBOX_TEMPLATE));
    return false;
  };
  // Posted before the box opens, so only the box's own loop can deliver it; the hook then finds
  // the box on screen. The answer below is also arranged first, because MessageBox blocks until it
  // is given.
  PostMessage(main, kPing, 0, 0);
  session.answerMessageBox(IDNO);
  EXPECT_EQ(MessageBox(main, "Save changes?", "Glyphora", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_TRUE(boxWasUp);
  ASSERT_EQ(session.messageBoxes().size(), 1u);
  EXPECT_EQ(session.messageBoxes()[0].text, "Save changes?");
  EXPECT_EQ(session.messageBoxes()[0].caption, "Glyphora");
  EXPECT_TRUE(IsWindowEnabled(main));
  // Esc answers an OK-only box with OK.
  session.onDialog(MESSAGEBOX_TEMPLATE, [&](HWND) { session.key(WM_KEYDOWN, VK_ESCAPE); });
  EXPECT_EQ(MessageBox(HWND{}, "Done.", nullptr, MB_OK), IDOK);
  // A null caption is shown as "Error".
  EXPECT_EQ(session.messageBoxes()[1].caption, "Error");
}

TEST_F(DialogTest, TheDialogProcedureChoosesItsBackgroundThroughCtlColor) {
  const auto proc = [](HWND, UINT message, WPARAM, LPARAM lParam) -> BOOL {
    // The high word of lParam tells which kind of surface asks for a brush. The brush's id goes
    // back through the BOOL result, so the procedure must not return a plain TRUE for this
    // message.
    if (message == WM_CTLCOLOR && HIWORD(static_cast<uintptr_t>(lParam)) == CTLCOLOR_DLG)
      return GetStockObject(DKGRAY_BRUSH).id;
    return message == WM_INITDIALOG;
  };
  const HWND dialog = CreateDialogParam(module, "SAMPLE", HWND{}, proc, 0);
  ShowWindow(dialog, SW_SHOW);
  session.pumpUntilIdle();
  EXPECT_EQ(session.pixel(dialog, 2, 2), 0x404040u);
  const HWND plain = CreateDialogParam(module, "SAMPLE", HWND{}, RecordScrollProc, 0);
  ShowWindow(plain, SW_SHOW);
  session.pumpUntilIdle();
  EXPECT_EQ(session.pixel(plain, 2, 2), 0xC0C0C0u);  // the dialog class's light grey
}

TEST_F(DialogTest, TheSessionEndsOnlyWhenNoWindowRefuses) {
  const HWND a = MakeTopLevel(module, "a");
  const HWND b = MakeTopLevel(module, "b");
  bool refuse = true;
  // Only b can refuse; a is left to the default handling, which agrees.
  TheRecorder().hook = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT* result) {
    if (m != WM_QUERYENDSESSION || w != b) return false;
    *result = refuse ? FALSE : TRUE;
    return true;
  };
  EXPECT_FALSE(view::EndSessionRequested());
  refuse = false;
  EXPECT_TRUE(view::EndSessionRequested());
  std::vector<std::pair<HWND, WPARAM>> ends;
  for (const auto& l : TheRecorder().only(WM_ENDSESSION)) ends.push_back({l.window, l.wParam});
  // WM_ENDSESSION goes to both windows after each request, with 0 when the session goes on and 1
  // when it ends. So a window that had agreed also learns that another one refused.
  EXPECT_EQ(ends, (std::vector<std::pair<HWND, WPARAM>>{{a, 0}, {b, 0}, {a, 1}, {b, 1}}));
}

TEST_F(DialogTest, AModalLoopThatNothingCanEndGivesUpInsteadOfHanging) {
  // No answer is arranged, so no message can ever end the box. The loop gives up with -1 and
  // counts one stall, which lets a test with a forgotten answer fail instead of hanging.
  EXPECT_EQ(MessageBox(HWND{}, "Nobody answers", "x", MB_YESNO), -1);
  EXPECT_EQ(session.stalls(), 1);
}

}  // namespace
