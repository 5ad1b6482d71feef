// Menus, the owner-drawn pop-up, accelerators, input routing and the smaller services.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plat/commdlg.h"
#include "plat/dde.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "recorder.h"
#include "testing/session.h"
#include "support/temp_folder.h"
#include "view/view_api.h"

namespace {

using namespace plat;
using user_test::MakeChild;
using user_test::MakeTopLevel;
using user_test::TheRecorder;

// The items lie flat, depth first: an MF_POPUP entry is followed at once by the items of its
// sub-menu, and MF_END closes the level it stands on. So the MF_END on "&EPS..." ends only Export,
// and the separator after it belongs to File again. "&View" carries both flags: it is the last
// entry of the bar, yet its own two items still follow.
const MenuItemTemplate kBarItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 10, "&Open..."},
    {MF_POPUP, 0, "&Export"},
    {MF_STRING, 11, "&Bitmap..."},
    {MF_STRING | MF_END, 12, "&EPS..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, 13, "E&xit"},
    {MF_POPUP | MF_END, 0, "&View"},
    {MF_STRING | MF_CHECKED, 20, "&Rulers"},
    {MF_STRING | MF_GRAYED | MF_END, 21, "&Zoom"},
};
// The outer level holds a single entry that exists to carry the pop-up, so a test takes
// GetSubMenu(settings, 0) before it can track anything.
const MenuItemTemplate kPopupItems[] = {
    {MF_POPUP | MF_END, 0, "Pop-up"},
    {MF_STRING, 31, "&Left"},
    {MF_STRING | MF_GRAYED | MF_END, 32, "&Right"},
};
const MenuTemplate kMenus[] = {{"BAR", kBarItems, std::size(kBarItems)}, {"SETTINGS", kPopupItems, std::size(kPopupItems)}};
// Each row is flags, key, command. The modifiers must match exactly: Backspace gives 21 only with
// Alt, F gives 26 only with Ctrl, and Delete gives 25 with neither.
const ACCEL kKeys[] = {{FVIRTKEY, VK_DELETE, 25}, {FVIRTKEY | FALT, VK_BACK, 21}, {FVIRTKEY | FCONTROL, 'F', 26}};
const AcceleratorTemplate kAccels[] = {{"KEYS", kKeys, std::size(kKeys)}};

class MenuTest : public user_test::RecorderTest {
 protected:
  // Runs before each test body, so that LoadMenu and LoadAccelerators find these names under the
  // same module handle.
  void SetUp() override {
    RegisterMenuTemplates(module, kMenus, std::size(kMenus));
    RegisterAcceleratorTemplates(module, kAccels, std::size(kAccels));
  }
};

TEST_F(MenuTest, TemplatesBuildBarsPopUpsAndSubMenusWithTheirStates) {
  // The template is registered as "BAR"; loading it in lower case shows that the name lookup
  // ignores case.
  const HMENU bar = LoadMenu(module, "bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  const HMENU file = GetSubMenu(bar, 0);
  // Open, Export, the separator and Exit make four. The two items inside Export count for Export,
  // not for File.
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(file, 1), 1), 12u);
  // The separator has command 0, so it is addressed by position; a lookup by command suits only
  // items with an id of their own.
  EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);
  char text[32];
  // A search by command goes down into the sub-menus: 13 sits in File, but the call starts at the
  // bar. The calls for 20 and 21 below rely on the same.
  GetMenuString(bar, 13, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "E&xit");
  EXPECT_EQ(GetMenuState(bar, 20, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  // Both setters return the state from before the call, so this result shows that Rulers was
  // checked and the next one that Zoom was grey. The new state has to be read back separately.
  EXPECT_EQ(CheckMenuItem(bar, 20, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(bar, 21, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(bar, 21, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
  EXPECT_EQ(EnableMenuItem(bar, 99, MF_BYCOMMAND | MF_GRAYED), MF_ERROR);
  const HWND main = CreateWindow("Recorder", "main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, HWND{}, bar, module, nullptr);
  EXPECT_EQ(GetMenu(main), bar);
  DestroyWindow(main);
  EXPECT_FALSE(IsMenu(bar));  // the window's menu goes with it
  EXPECT_FALSE(IsMenu(file));
}

// The command is delivered from inside the tracking call, so a caller may rely on its effects as
// soon as the call returns. The shared list of events proves the order.
TEST_F(MenuTest, TrackPopupMenuDeliversTheCommandBeforeItReturns) {
  const HWND host = MakeTopLevel(module, "host");
  session.pumpUntilIdle();
  const HMENU settings = LoadMenu(module, "SETTINGS");
  const HMENU popup = GetSubMenu(settings, 0);
  std::vector<std::string> events;
  // The hook only watches: returning false leaves the message unclaimed, while true would claim
  // it.
  TheRecorder().hook = [&](HWND, UINT m, WPARAM wParam, LPARAM, LRESULT*) {
    if (m == WM_INITMENUPOPUP) events.push_back("init");
    if (m == WM_COMMAND) events.push_back("command " + std::to_string(LOWORD(wParam)));
    return false;
  };
  // The choice has to be scripted before the call, because TrackPopupMenu does not return until
  // the pop-up is finished. Each scripted choice serves one tracking call.
  session.choosePopup(31);
  EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTBUTTON, 100, 100, 0, host, nullptr));
  events.push_back("returned");
  session.choosePopup(32);  // greyed: nothing is delivered
  EXPECT_FALSE(TrackPopupMenu(popup, TPM_LEFTBUTTON, 100, 100, 0, host, nullptr));
  // Choice 0 stands for no item, so the pop-up closes with a FALSE result and no command.
  session.choosePopup(0);
  EXPECT_FALSE(TrackPopupMenu(popup, TPM_LEFTBUTTON, 100, 100, 0, host, nullptr));
  // Three calls open the pop-up three times, hence three "init" entries, but only the enabled item
  // 31 adds a command, and it comes ahead of "returned".
  EXPECT_EQ(events, (std::vector<std::string>{"init", "command 31", "returned", "init", "init"}));
  // An empty queue rules out a command that was posted and would have arrived late.
  EXPECT_EQ(session.pumpUntilIdle(), 0);
}

// The owner of an owner-drawn pop-up: each item is 30 x 12, drawn with its state.
struct OwnerDraw {
  int measures = 0;
  // This list and rects grow together in the same WM_DRAWITEM branch, so one index names the same
  // drawing step in both.
  std::vector<std::pair<UINT, UINT>> draws;  // item, state
  std::vector<RECT> rects;
};

TEST_F(MenuTest, OwnerDrawnPopUpIsMeasuredOnceDrawnInColumnsAndChosenByClick) {
  const HWND owner = MakeTopLevel(module, "owner");
  session.pumpUntilIdle();
  const HMENU menu = CreatePopupMenu();
  // For an owner-drawn item the text argument is not a string but a value handed back as itemData.
  // Here it is twice the id, so item 104 carries 208. Item 103 also opens a new column and item
  // 101 is grey.
  for (UINT id = 100; id < 106; ++id)
    AppendMenu(menu, MF_OWNERDRAW | (id == 103 ? MF_MENUBREAK : 0) | (id == 101 ? MF_GRAYED : 0), id,
               reinterpret_cast<const char*>(static_cast<uintptr_t>(id * 2)));
  OwnerDraw seen;
  TheRecorder().hook = [&](HWND, UINT m, WPARAM, LPARAM lParam, LRESULT*) {
    if (m == WM_MEASUREITEM) {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // The application's value must come back unchanged with the item it was given for; 100 has
      // to arrive with 200.
      EXPECT_EQ(measure->itemData, measure->itemID * 2);
      measure->itemWidth = 30;
      measure->itemHeight = 12;
      ++seen.measures;
    } else if (m == WM_DRAWITEM) {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      EXPECT_TRUE(draw->hDC);
      seen.draws.push_back({draw->itemID, draw->itemState});
      seen.rects.push_back(draw->rcItem);
    } else {
      // Everything but the two owner-draw messages stays unclaimed, so WM_COMMAND is still logged
      // for the check further down.
      return false;
    }
    return true;
  };
  session.choosePopup(104);
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 50, 60, 0, owner, nullptr));
  EXPECT_EQ(seen.measures, 6);
  // The count is a lower bound, since hovering adds redraws. The first six entries are the first
  // full drawing in item order, which is what makes the fixed indices below valid.
  ASSERT_GE(seen.rects.size(), 6u);
  // Index 2 is item 102, the third row of the first column: its top is 2 * 12 = 24 and its bottom
  // 36, relative to the pop-up and not to the screen position 50, 60.
  EXPECT_EQ(seen.rects[2], (RECT{0, 24, 30, 36}));
  EXPECT_EQ(seen.rects[3], (RECT{30, 0, 60, 12}));  // the break starts a second column
  EXPECT_EQ(seen.draws[1], (std::pair<UINT, UINT>{101, ODS_GRAYED}));
  // Hovering redrew item 104 selected before the click chose it.
  EXPECT_NE(std::find(seen.draws.begin(), seen.draws.end(), std::pair<UINT, UINT>{104, ODS_SELECTED}),
            seen.draws.end());
  // Exactly one command may come out of the click, although item 104 was also drawn as selected on
  // the way.
  const auto commands = TheRecorder().only(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 104);
  // "#32768" is the window class of pop-up menus; finding none shows that the pop-up's window did
  // not outlive the call.
  EXPECT_FALSE(session.findWindowByClass("#32768"));
  // Opening the same menu again must use the sizes kept from the first time, so the counter stays
  // at 6 instead of reaching 12.
  session.choosePopup(0);
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 50, 60, 0, owner, nullptr));
  EXPECT_EQ(seen.measures, 6);  // measured once
  EXPECT_EQ(session.stalls(), 0);
}

TEST_F(MenuTest, AcceleratorsBecomeCommandsWithTheirModifiers) {
  const HWND main = MakeTopLevel(module, "main");
  const HACCEL keys = LoadAccelerators(module, "KEYS");
  // Loading a table again gives the same handle rather than a second copy.
  EXPECT_EQ(LoadAccelerators(module, "KEYS"), keys);
  session.pumpUntilIdle();
  struct Case {
    // Pairs of key message and virtual key, fed in this order. A modifier is an event of its own,
    // so Ctrl+F takes four entries.
    std::vector<std::pair<UINT, int>> keys;
    int command;  // 0: none
  };
  // Alt shows in the message itself, WM_SYSKEYDOWN, so plain WM_KEYDOWN with Backspace matches
  // nothing. Ctrl is released at the end of its row; were it left down, the lone F in the last row
  // would count as Ctrl+F.
  const Case cases[] = {
      {{{WM_KEYDOWN, VK_DELETE}}, 25},
      {{{WM_SYSKEYDOWN, VK_BACK}}, 21},
      {{{WM_KEYDOWN, VK_BACK}}, 0},
      {{{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'F'}, {WM_KEYUP, 'F'}, {WM_KEYUP, VK_CONTROL}}, 26},
      {{{WM_KEYDOWN, 'F'}}, 0},
  };
  for (const Case& c : cases) {
    TheRecorder().log.clear();
    SetFocus(main);
    for (const auto& [message, key] : c.keys) session.key(message, key);
    MSG m;
    // The usual message loop: a key that was translated must not be dispatched as well, or the
    // window would get both the command and the key. Taking the messages one at a time also brings
    // the state of Ctrl up to date before F is looked at.
    while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE))
      if (!TranslateAccelerator(main, keys, &m)) DispatchMessage(&m);
    const auto commands = TheRecorder().only(WM_COMMAND);
    if (c.command == 0) {
      EXPECT_TRUE(commands.empty());
    } else {
      ASSERT_EQ(commands.size(), 1u);
      // The low word is the command and the high word 1 marks an accelerator as its source; a
      // choice from a menu has 0 there. Delete therefore gives MAKEWPARAM(25, 1).
      EXPECT_EQ(commands[0].wParam, MAKEWPARAM(static_cast<WORD>(c.command), 1));
    }
  }
}

// The key of a grey or disabled menu item is swallowed: no command, and the key does not
// reach the focus either. Items the menu does not hold still pass.
TEST_F(MenuTest, AnAcceleratorOfAGreyMenuItemSendsNothing) {
  const HWND main = MakeTopLevel(module, "main");
  const HMENU menu = CreateMenu();
  const HMENU edit = CreatePopupMenu();
  AppendMenu(edit, MF_STRING, 25, "&Delete\tDel");
  AppendMenu(edit, MF_STRING, 21, "Undo\tAlt+BkSp");
  // With MF_POPUP the id argument carries the handle of the sub-menu instead of a command.
  AppendMenu(menu, MF_POPUP, edit.id, "&Edit");
  // The menu must be attached to the window, because translation looks up the command's state in
  // the menu of the window it is given.
  SetMenu(main, menu);
  const HACCEL keys = LoadAccelerators(module, "KEYS");
  session.pumpUntilIdle();
  struct Case {
    UINT flags;
    UINT message;
    int key;
    size_t commands;
  };
  // The flags go to item 25 in every row, whatever key is pressed. The last row therefore presses
  // the key of 21 while 25 is grey and still expects its command, which shows that the state is
  // looked up per command.
  const Case cases[] = {
      {MF_GRAYED, WM_KEYDOWN, VK_DELETE, 0},
      {MF_DISABLED, WM_KEYDOWN, VK_DELETE, 0},
      {MF_ENABLED, WM_KEYDOWN, VK_DELETE, 1},
      {MF_GRAYED, WM_SYSKEYDOWN, VK_BACK, 1},  // 21 stays enabled
  };
  for (const Case& c : cases) {
    // Sets the state afresh each round, so no row inherits the one before it: after MF_DISABLED
    // the third row enables the item again.
    EnableMenuItem(menu, 25, MF_BYCOMMAND | c.flags);
    TheRecorder().log.clear();
    SetFocus(main);
    session.key(c.message, c.key);
    MSG m;
    int translated = 0;
    while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
      // Messages of other kinds are taken from the queue and dropped, so the count covers only the
      // key press under test.
      if (m.message != c.message) continue;
      if (TranslateAccelerator(main, keys, &m)) ++translated;
    }
    // For a grey item the result is still nonzero while no command is sent. A loop that dispatches
    // whatever was not translated thus keeps the key from the focus window.
    EXPECT_EQ(translated, 1) << "the key is taken either way";
    EXPECT_EQ(TheRecorder().only(WM_COMMAND).size(), c.commands) << c.flags << " " << c.key;
  }
}

TEST_F(MenuTest, CaptureRoutesTheMouseAndClipCursorClampsIt) {
  // A bare WS_POPUP has no border or caption, so at 0, 0 its client coordinates equal screen
  // coordinates and the sums below need no offset.
  const HWND main = CreateWindow("Recorder", "main", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND{}, HMENU{}, module,
                                 nullptr);
  const HWND canvas = MakeChild(module, main, 1, RECT{100, 100, 300, 250});
  const HWND other = MakeChild(module, main, 2, RECT{0, 0, 100, 100});
  session.pumpUntilIdle();
  TheRecorder().log.clear();
  SetCapture(canvas);
  RECT confine;
  GetWindowRect(canvas, &confine);
  // Leaves 4 pixels free on each side of the canvas, giving 104, 104 to 296, 246 on the screen.
  // The right and bottom edges are exclusive, so 295 is the largest x the cursor can take.
  confine = RECT{confine.left + 4, confine.top + 4, confine.right - 4, confine.bottom - 4};
  ClipCursor(&confine);
  // Aimed at the other child, but the capture sends it to the canvas. Screen position 10, 10 is
  // clamped to 104, 104, which is 4, 4 in the canvas. Pumping right after keeps this move from
  // merging with the next ones.
  session.mouse(other, WM_MOUSEMOVE, 10, 10, MK_LBUTTON);  // far outside, up and left
  session.pumpUntilIdle();
  session.mouse(canvas, WM_MOUSEMOVE, 500, 50, MK_LBUTTON);  // outside to the right
  session.mouse(canvas, WM_MOUSEMOVE, 400, 50, MK_LBUTTON);  // queued moves merge into the last
  session.mouse(canvas, WM_LBUTTONUP, 50, 60);
  session.pumpUntilIdle();
  // Both the clip and the capture have to go before the last part, which expects a move to reach
  // the window under the cursor again.
  ClipCursor(nullptr);
  ReleaseCapture();
  std::vector<std::pair<HWND, POINT>> seen;
  for (const auto& l : TheRecorder().log)
    if (l.message == WM_MOUSEMOVE || l.message == WM_LBUTTONUP)
      seen.push_back({l.window, POINT{GET_X_LPARAM(l.lParam), GET_Y_LPARAM(l.lParam)}});
  // Four events went in and three come out: the first move, the two queued moves as one, and the
  // button release.
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& s : seen) EXPECT_EQ(s.first, canvas);
  EXPECT_EQ(seen[0].second, (POINT{4, 4}));
  // The x of 400 lies at screen 500 and is clamped to 295; less the canvas origin of 100 that is
  // 195. The y of 50 is within bounds and stays.
  EXPECT_EQ(seen[1].second, (POINT{195, 50}));
  EXPECT_EQ(seen[2].second, (POINT{50, 60}));
  session.mouse(other, WM_MOUSEMOVE, 10, 10);
  session.pumpUntilIdle();
  EXPECT_EQ(TheRecorder().log.back().window, other);
}

TEST_F(MenuTest, KeyStateIsTheStateWhenTheMessageWasTakenFromTheQueue) {
  const HWND main = MakeTopLevel(module, "main");
  SetFocus(main);
  session.pumpUntilIdle();
  std::vector<bool> xDownAtPress;
  TheRecorder().hook = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    // The sign of GetKeyState is the down bit. It is read inside the handler, while the press is
    // being processed, not when the input was queued.
    if (m == WM_LBUTTONDOWN) xDownAtPress.push_back(GetKeyState('X') < 0);
    return false;
  };
  session.key(WM_KEYDOWN, 'X');
  session.mouse(main, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  session.key(WM_KEYUP, 'X');
  session.mouse(main, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  // Four events are waiting, the key press among them, but GetKeyState follows only messages
  // already taken, so X still counts as up.
  EXPECT_GE(GetKeyState('X'), 0);  // nothing taken yet: the old state
  session.pumpUntilIdle();
  EXPECT_EQ(xDownAtPress, (std::vector<bool>{true, false}));
  // The low bit flips on each press and ignores the release, so one press leaves it at 1 although
  // the key is up.
  EXPECT_EQ(GetKeyState('X') & 1, 1);  // toggled once
}

TEST_F(MenuTest, DisabledWindowsGetNoInputAndTheClassCursorIsShownOnlyWhereThereIsOne) {
  WNDCLASS c;
  c.lpfnWndProc = user_test::RecorderProc;
  c.hInstance = module;
  c.hCursor = LoadCursor(HINSTANCE{}, IDC_CROSS);
  c.lpszClassName = "Crossed";
  RegisterClass(&c);
  const HWND main = CreateWindow("Crossed", "main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND{}, HMENU{}, module,
                                 nullptr);
  // Covers only the top left 100 x 100 of the main window, so the move to 200, 150 hits the main
  // window and the one to 20, 20 hits the canvas.
  const HWND canvas = CreateWindow("BareRecorder", "canvas", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, main, HMENU{1},
                                   module, nullptr);
  const HCURSOR tool = LoadCursor(HINSTANCE{}, IDC_WAIT);
  session.pumpUntilIdle();
  session.mouse(main, WM_MOUSEMOVE, 200, 150);
  session.pumpUntilIdle();
  EXPECT_EQ(GetCursor(), c.hCursor);
  EXPECT_EQ(view::SystemCursor(GetCursor()), 32515);
  // Set by hand after the class cursor was shown; the move over the canvas must not replace it.
  SetCursor(tool);
  session.mouse(canvas, WM_MOUSEMOVE, 20, 20);
  session.pumpUntilIdle();
  EXPECT_EQ(GetCursor(), tool);  // no class cursor: the tool's stays
  // Only the parent is disabled. The canvas itself stays enabled, yet a click on it must not
  // arrive, since a disabled ancestor blocks its children too.
  EnableWindow(main, FALSE);
  TheRecorder().log.clear();
  session.mouse(canvas, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  session.pumpUntilIdle();
  EXPECT_TRUE(TheRecorder().only(WM_LBUTTONDOWN).empty());
}

TEST_F(MenuTest, AGreyedSystemCloseKeepsTheWindowOpen) {
  const HWND main = MakeTopLevel(module, "main");
  session.pumpUntilIdle();
  // FALSE asks for the window's own system menu, not for a reset to the default one, so a state
  // set here lasts until the next call changes it.
  EnableMenuItem(GetSystemMenu(main, FALSE), static_cast<UINT>(SC_CLOSE), MF_BYCOMMAND | MF_GRAYED);
  view::CloseRequested(main);
  session.pumpUntilIdle();
  EXPECT_TRUE(IsWindow(main));
  EnableMenuItem(GetSystemMenu(main, FALSE), static_cast<UINT>(SC_CLOSE), MF_BYCOMMAND | MF_ENABLED);
  // The same request as before now destroys the window, so the grey item alone was what held it
  // open.
  view::CloseRequested(main);
  session.pumpUntilIdle();
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(MenuTest, AtomsAreCaseInsensitiveAndCounted) {
  const ATOM a = GlobalAddAtom("PROGMAN");
  // Atoms made from strings start at 0xC000; the values below are left to integer atoms.
  EXPECT_GE(a, 0xC000);
  // Adding the name in another case returns the same atom and raises its count to 2, which is why
  // two deletions are needed further down.
  EXPECT_EQ(GlobalAddAtom("progman"), a);
  EXPECT_EQ(GlobalFindAtom("ProgMan"), a);
  char name[16];
  // The result is the length without the closing zero, and the spelling is that of the first call,
  // not of the later "progman".
  EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 7u);
  EXPECT_STREQ(name, "PROGMAN");
  EXPECT_EQ(GlobalDeleteAtom(a), a);  // one use left
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
  // A name of "#" and digits is an integer atom: its value is the number itself, and no string is
  // stored.
  EXPECT_EQ(GlobalAddAtom("#123"), 123);
  EXPECT_EQ(GlobalAddAtom(""), 0);
  // An atom name may have at most 255 characters, so 300 are refused with 0, just like the empty
  // name above.
  EXPECT_EQ(GlobalAddAtom(std::string(300, 'x').c_str()), 0);
}

TEST_F(MenuTest, DdeInitiateIsAckedBeforeTheBroadcastReturnsAndExecuteAcksArePosted) {
  const HWND client = MakeTopLevel(module, "client");
  const HWND server = MakeTopLevel(module, "server");
  const ATOM app = GlobalAddAtom("PROGMAN");
  // The same name as the application, so both variables hold the same atom and its count is 2.
  const ATOM topic = GlobalAddAtom("PROGMAN");
  std::vector<std::string> events;
  HWND partner;
  TheRecorder().hook = [&](HWND w, UINT m, WPARAM wParam, LPARAM lParam, LRESULT*) {
    const auto packed = static_cast<uintptr_t>(lParam);
    if (w == server && m == WM_DDE_INITIATE && LOWORD(packed) == app) {
      // Sent, not posted, so the client handles the acknowledgement while the broadcast is still
      // running and knows its partner when the call returns.
      SendMessage(HwndFromParam(wParam), WM_DDE_ACK, server.id, MAKELPARAM(app, topic));
    } else if (w == client && m == WM_DDE_ACK) {
      // One message answers two requests, and the high word tells them apart: it is the topic atom
      // after an initiate and the handle of the command memory after an execute.
      events.push_back(HIWORD(packed) == topic ? "ack initiate" : "ack execute");
      partner = HwndFromParam(wParam);
    } else if (w == server && m == WM_DDE_EXECUTE) {
      // Hands the memory handle back in the high word, which tells the client which execute was
      // answered and that it may free the block.
      PostMessage(HwndFromParam(wParam), WM_DDE_ACK, server.id, MAKELPARAM(DDE_FACK, HIWORD(packed)));
    }
    return false;
  };
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client.id, MAKELPARAM(app, topic));
  events.push_back("broadcast returned");
  ASSERT_EQ(partner, server);
  const HGLOBAL commands = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 32);
  PostMessage(server, WM_DDE_EXECUTE, client.id, MAKELPARAM(0, commands.id));
  session.pumpUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"ack initiate", "broadcast returned", "ack execute"}));
  const auto acks = TheRecorder().only(WM_DDE_ACK);
  EXPECT_EQ(HIWORD(static_cast<uintptr_t>(acks.back().lParam)), commands.id);
  EXPECT_TRUE(LOWORD(static_cast<uintptr_t>(acks.back().lParam)) & DDE_FACK);
  // Freed only after the acknowledgement came back; until then the server may still be reading the
  // block.
  GlobalFree(commands);
}

TEST_F(MenuTest, TheClipboardOwnsWhatIsPutThere) {
  const HWND main = MakeTopLevel(module, "main");
  const HBITMAP first = CreateBitmap(4, 3, 1, 24, nullptr);
  const HBITMAP second = CreateBitmap(2, 2, 1, 24, nullptr);
  // A refused call takes no ownership, so the bitmap is still the test's and can be offered again
  // below.
  EXPECT_FALSE(SetClipboardData(CF_BITMAP, first.id));  // not open
  ASSERT_TRUE(OpenClipboard(main));
  // Refused even for the window that already has it open; there is no nesting, so one
  // CloseClipboard is enough.
  EXPECT_FALSE(OpenClipboard(main));
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_BITMAP, first.id), first.id);
  // A second bitmap of the same format replaces the first and causes its deletion. After a
  // successful call the test must not delete either handle itself.
  EXPECT_EQ(SetClipboardData(CF_BITMAP, second.id), second.id);
  EXPECT_TRUE(CloseClipboard());
  BITMAP info;
  EXPECT_EQ(GetObject(first, sizeof info, &info), 0);  // replaced: deleted by the clipboard
  view::ClipboardImage image;
  ASSERT_TRUE(view::ClipboardBitmap(&image));
  EXPECT_EQ(image.width, 2);
  // One entry per pixel: 2 x 2 gives 4, with no padding counted.
  EXPECT_EQ(image.pixels.size(), 4u);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(MenuTest, FileDialogsApplyTheRequestsRules) {
  testing_support::TempFolder folder;
  const std::string existing = folder.file("art.gyf");
  testing_support::WriteFileBytes(existing, "x");
  char file[MAX_PATH] = "";
  char title[64] = "";
  OPENFILENAME request;
  request.hwndOwner = MakeTopLevel(module, "main");
  // Pairs of label and pattern list, each ended by a zero. The zero the compiler adds to the
  // literal supplies the second one that closes the whole list.
  request.lpstrFilter = "GyFiles(*.gyf)\0*.gyf;*.GYF\0All\0*.*\0";
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  request.lpstrFileTitle = title;
  request.nMaxFileTitle = sizeof title;
  request.lpstrDefExt = "gyf";
  request.lpstrTitle = "Save Document";
  request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;

  // The default extension is added; replacing an existing file is asked first, and a
  // "No" asks for another name.
  session.nextSaveFile(folder.file("art"));
  // The script runs in order inside one GetSaveFileName call: "art" becomes "art.gyf", which
  // exists, the answer No rejects it, and "new" is taken from the next entry. It must be complete
  // before the call starts.
  session.answerMessageBox(IDNO);
  session.nextSaveFile(folder.file("new"));
  ASSERT_TRUE(GetSaveFileName(&request));
  EXPECT_EQ(std::string(file), folder.file("new.gyf"));
  EXPECT_STREQ(title, "new.gyf");
  // Both offsets count characters from the start of the full path: the first leads to the name,
  // the second to the text behind the dot.
  EXPECT_EQ(std::string(file + request.nFileOffset), "new.gyf");
  EXPECT_EQ(std::string(file + request.nFileExtension), "gyf");
  ASSERT_EQ(session.messageBoxes().size(), 1u);
  EXPECT_NE(session.messageBoxes()[0].text.find("already exists"), std::string::npos);
  const auto& asked = session.fileRequests().front();
  EXPECT_TRUE(asked.save);
  EXPECT_EQ(asked.title, "Save Document");
  ASSERT_EQ(asked.filters.size(), 2u);
  // The pattern list is split at the semicolons, so one filter can hold several patterns.
  EXPECT_EQ(asked.filters[0].patterns, (std::vector<std::string>{"*.gyf", "*.GYF"}));

  // Open: a missing file is refused with a message; Cancel leaves no error.
  request.Flags = OFN_FILEMUSTEXIST;
  session.nextOpenFile(folder.file("missing.gyf"));
  session.answerMessageBox(IDOK);
  // After the refusal the dialog asks again, so a further step is needed to end it, and Cancel
  // does. The FALSE result with error 0 is how a caller tells a cancel from a failure.
  session.cancelNextFile();
  EXPECT_FALSE(GetOpenFileName(&request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  session.nextOpenFile(existing);
  EXPECT_TRUE(GetOpenFileName(&request));
  EXPECT_EQ(std::string(file), existing);

  // Room for three characters and the closing zero, so no full path fits. The call must then fail
  // with an error code, unlike a cancel.
  char tiny[4] = "";
  request.lpstrFile = tiny;
  request.nMaxFile = sizeof tiny;
  session.nextOpenFile(existing);
  EXPECT_FALSE(GetOpenFileName(&request));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

}  // namespace
