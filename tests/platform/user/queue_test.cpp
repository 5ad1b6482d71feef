// The queue and painting: posted and sent order, WM_QUIT, paint synthesis, update
// areas, BeginPaint/EndPaint, erasing and window DCs.
#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "recorder.h"
#include "testing/session.h"

namespace {

using namespace plat;
using user_test::MakeChild;
using user_test::MakeTopLevel;
using user_test::TheRecorder;

// WM_USER is 1024, so this is 1034, the number that appears in the trace strings below.
constexpr UINT kPing = WM_USER + 10;
constexpr UINT kPong = WM_USER + 11;

using QueueTest = user_test::RecorderTest;

// When a takes its message, 4 is already waiting for b. The handler posts 1, sends 2 straight
// through and posts 3, so b sees 2 first and then the queue in order: 4, 1, 3.
TEST_F(QueueTest, PostedMessagesArriveInOrderAfterTheSentOneReturns) {
  const HWND a = MakeTopLevel(module, "a");
  const HWND b = MakeTopLevel(module, "b");
  session.pumpUntilIdle();
  TheRecorder().log.clear();
  // While a handles kPing it posts to b and sends to b: the send runs inside,
  // the posts wait for the queue.
  TheRecorder().hook = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (w == a && m == kPing) {
      PostMessage(b, kPong, 1, 0);
      SendMessage(b, kPong, 2, 0);
      PostMessage(b, kPong, 3, 0);
    }
    return false;
  };
  PostMessage(a, kPing, 0, 0);
  PostMessage(b, kPong, 4, 0);
  session.pumpUntilIdle();
  std::vector<WPARAM> order;
  for (const auto& l : TheRecorder().log)
    if (l.message == kPong) order.push_back(l.wParam);
  EXPECT_EQ(order, (std::vector<WPARAM>{2, 4, 1, 3}));
}

TEST_F(QueueTest, SendMessageIsADirectReentrantCallThatReturnsTheResult) {
  const HWND a = MakeTopLevel(module, "a");
  int depth = 0;
  // Returning true claims the message and makes the value in result the return value of
  // SendMessage.
  TheRecorder().hook = [&](HWND w, UINT m, WPARAM wParam, LPARAM, LRESULT* result) {
    if (m != kPing) return false;
    ++depth;
    *result = wParam == 0 ? 1 : 1 + SendMessage(w, kPing, wParam - 1, 0);
    EXPECT_TRUE(InSendMessage());
    return true;
  };
  // The handler calls itself with 4, 3, 2, 1 and 0. The innermost call gives 1 and each outer one
  // adds 1, so both the result and the depth are 5.
  EXPECT_EQ(SendMessage(a, kPing, 4, 0), 5);
  EXPECT_EQ(depth, 5);
  // A handle that names no window is no crash: sending yields 0 and posting reports FALSE.
  EXPECT_EQ(SendMessage(HWND{777}, kPing, 0, 0), 0);
  EXPECT_FALSE(PostMessage(HWND{777}, kPing, 0, 0));
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  const HWND a = MakeTopLevel(module, "a");
  session.pumpUntilIdle();
  // The quit request is made first but held back until the posted messages are gone, so the ping
  // posted after it is still delivered.
  PostQuitMessage(7);
  PostMessage(a, kPing, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, HWND{}, 0, 0));
  EXPECT_EQ(m.message, kPing);
  // GetMessage returns FALSE for WM_QUIT, which is what ends a message loop; the exit code travels
  // in wParam.
  EXPECT_FALSE(GetMessage(&m, HWND{}, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
}

TEST_F(QueueTest, MessagesCarryTheClockTime) {
  const HWND a = MakeTopLevel(module, "a");
  session.pumpUntilIdle();
  // The session's clock moves only by request, so the time stamped on the message can be compared
  // exactly with now() instead of within a tolerance.
  session.advance(250);
  PostMessage(a, kPing, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.time, session.now());
}

TEST_F(QueueTest, PaintIsMadeUpOnlyWhenNothingIsPostedParentsFirst) {
  const HWND main = MakeTopLevel(module, "main");
  MakeChild(module, main, 5, RECT{10, 10, 60, 40});
  session.pumpUntilIdle();
  TheRecorder().log.clear();
  InvalidateRect(main, nullptr, FALSE);
  // The children are invalidated one by one, so the test does not depend on whether the parent's
  // update area reaches them.
  for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    InvalidateRect(child, nullptr, FALSE);
  PostMessage(main, kPing, 0, 0);
  session.pumpUntilIdle();
  // The number behind the colon is the message, and 15 is WM_PAINT. The ping was posted after the
  // invalidation and still comes first.
  EXPECT_EQ(TheRecorder().trace({kPing, WM_PAINT}),
            (std::vector<std::string>{"main:1034", "main:15", "child5:15"}));
}

TEST_F(QueueTest, UpdateAreasAccumulateAndBeginPaintValidates) {
  const HWND main = MakeTopLevel(module, "main");
  session.pumpUntilIdle();
  const RECT first{10, 10, 20, 20};
  const RECT second{30, 5, 40, 15};
  InvalidateRect(main, &first, FALSE);
  InvalidateRect(main, &second, TRUE);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(main, &update, FALSE));
  // The update area is reported as the rectangle around both parts: left 10 and bottom 20 come
  // from the first, top 5 and right 40 from the second.
  EXPECT_EQ(update, (RECT{10, 5, 40, 20}));
  PAINTSTRUCT paint;
  TheRecorder().hook = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m != WM_PAINT) return false;
    BeginPaint(main, &paint);
    EndPaint(main, &paint);
    return true;
  };
  // Delivers WM_PAINT directly, without the queue, so paint is filled in by the time the call
  // returns.
  UpdateWindow(main);
  EXPECT_EQ(paint.rcPaint, (RECT{10, 5, 40, 20}));
  EXPECT_FALSE(paint.fErase);  // the class brush erased it
  // BeginPaint has emptied the update area, so no further WM_PAINT is made up and the pump below
  // finds nothing to do.
  EXPECT_FALSE(GetUpdateRect(main, &update, FALSE));
  EXPECT_EQ(session.pumpUntilIdle(), 0);
}

TEST_F(QueueTest, InvalidationIsClippedToTheClientArea) {
  const HWND main = MakeTopLevel(module, "main");
  session.pumpUntilIdle();
  const RECT outside{-50, -50, -10, -10};
  InvalidateRect(main, &outside, TRUE);
  // An area wholly outside leaves no update at all, not an empty one that would still cause a
  // paint.
  EXPECT_FALSE(GetUpdateRect(main, nullptr, FALSE));
  RECT client;
  GetClientRect(main, &client);
  // Reaches 50 pixels beyond the right edge; only the 5 columns inside the client area may remain.
  const RECT straddling{client.right - 5, 0, client.right + 50, 10};
  InvalidateRect(main, &straddling, TRUE);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(main, &update, FALSE));
  EXPECT_EQ(update, (RECT{client.right - 5, 0, client.right, 10}));
}

TEST_F(QueueTest, AProcedureThatIgnoresItsPaintIsNotPaintedForever) {
  const HWND main = MakeTopLevel(module, "main");
  session.pumpUntilIdle();
  // Claims WM_PAINT without calling BeginPaint, so the handler itself never validates the area.
  // The pump must still come to an end after one paint.
  TheRecorder().hook = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) { return m == WM_PAINT; };
  TheRecorder().log.clear();
  InvalidateRect(main, nullptr, FALSE);
  session.pumpUntilIdle();
  EXPECT_EQ(TheRecorder().only(WM_PAINT).size(), 1u);
}

TEST_F(QueueTest, HiddenWindowsAreNotPainted) {
  // The last argument creates the window hidden. Its invalid area causes no paint until ShowWindow
  // makes it visible.
  const HWND main = MakeTopLevel(module, "main", false);
  InvalidateRect(main, nullptr, TRUE);
  session.pumpUntilIdle();
  EXPECT_TRUE(TheRecorder().only(WM_PAINT).empty());
  ShowWindow(main, SW_SHOW);
  session.pumpUntilIdle();
  EXPECT_EQ(TheRecorder().only(WM_PAINT).size(), 1u);
}

TEST_F(QueueTest, EraseUsesTheClassBrushAndNullBrushesLeaveThePixels) {
  const HWND white = MakeTopLevel(module, "white");
  // This class has no background brush, unlike the one behind the white window; the rest of the
  // test turns on that difference.
  const HWND bare = CreateWindow("BareRecorder", "bare", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 50, HWND{}, HMENU{},
                                 module, nullptr);
  session.pumpUntilIdle();
  // Paint both black through DCs taken outside WM_PAINT; the marks stay.
  for (HWND w : {white, bare}) {
    const HDC dc = GetDC(w);
    Surface* surface = gdi::DCSurface(dc);
    // Drawing goes straight to the window's surface and marks nothing as invalid, so the pump
    // after the loop must not repaint over it.
    ASSERT_NE(surface, nullptr);
    surface->fill(0x000000);
    ReleaseDC(w, dc);
  }
  session.pumpUntilIdle();
  EXPECT_EQ(session.pixel(white, 3, 3), 0x000000u);
  bool erasePending = false;
  TheRecorder().hook = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
    // Only the bare window is painted here. The paint of the white one stays unclaimed and takes
    // the usual way.
    if (m != WM_PAINT || w != bare) return false;
    PAINTSTRUCT paint;
    BeginPaint(w, &paint);
    // Has to be read between BeginPaint and EndPaint and copied out, as the structure is local to
    // the handler.
    erasePending = paint.fErase;
    EndPaint(w, &paint);
    return true;
  };
  InvalidateRect(white, nullptr, TRUE);
  InvalidateRect(bare, nullptr, TRUE);
  session.pumpUntilIdle();
  EXPECT_EQ(session.pixel(white, 3, 3), 0xFFFFFFu);
  EXPECT_EQ(session.pixel(bare, 3, 3), 0x000000u);
  EXPECT_TRUE(erasePending);  // no brush: the procedure must erase
}

TEST_F(QueueTest, ThePaintDcIsClippedToTheUpdateArea) {
  const HWND main = MakeTopLevel(module, "main");
  session.pumpUntilIdle();
  RECT clip;
  TheRecorder().hook = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT paint;
    BeginPaint(w, &paint);
    // The clip belongs to the paint DC, which is valid only until EndPaint, so its rectangle is
    // copied out here and compared after the pump.
    clip = gdi::EffectiveClip(*gdi::FindDC(paint.hdc));
    EndPaint(w, &paint);
    return true;
  };
  const RECT area{5, 6, 25, 16};
  InvalidateRect(main, &area, FALSE);
  session.pumpUntilIdle();
  EXPECT_EQ(clip, area);
}

TEST_F(QueueTest, DestroyingAWindowSendsDestroyToItThenItsChildrenAndDropsItsMessages) {
  const HWND main = MakeTopLevel(module, "main");
  const HWND child = MakeChild(module, main, 3, RECT{0, 0, 10, 10});
  session.pumpUntilIdle();
  PostMessage(child, kPing, 0, 0);
  // Clears the log after the post, so a ping found later could only come from a queue that kept
  // messages of a destroyed window.
  TheRecorder().log.clear();
  EXPECT_TRUE(DestroyWindow(main));
  EXPECT_FALSE(IsWindow(child));
  session.pumpUntilIdle();
  std::vector<std::pair<HWND, UINT>> seen;
  for (const auto& l : TheRecorder().log)
    if (l.message == WM_DESTROY || l.message == WM_NCDESTROY || l.message == kPing) seen.push_back({l.window, l.message});
  // WM_DESTROY goes from the parent down, while its children still exist; WM_NCDESTROY comes back
  // from the child up, so the parent's is the last message of all.
  EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{
                      {main, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {main, WM_NCDESTROY}}));
}

TEST_F(QueueTest, BroadcastReachesEveryTopLevelWindowButNoChild) {
  const HWND a = MakeTopLevel(module, "a");
  const HWND b = MakeTopLevel(module, "b");
  MakeChild(module, a, 9, RECT{0, 0, 5, 5});
  TheRecorder().log.clear();
  SendMessage(HWND_BROADCAST, kPing, 0, 0);
  std::vector<HWND> got;
  for (const auto& l : TheRecorder().only(kPing)) got.push_back(l.window);
  // The comparison is exact: both top-level windows once each, in the order they were made, and
  // the child of a not at all.
  EXPECT_EQ(got, (std::vector<HWND>{a, b}));
}

TEST_F(QueueTest, GeometryIsInParentClientAndScreenCoordinates) {
  const HWND main = CreateWindow("Recorder", "main", WS_OVERLAPPEDWINDOW, 100, 50, 300, 200, HWND{}, HMENU{}, module,
                                 nullptr);
  const HWND child = MakeChild(module, main, 1, RECT{10, 20, 110, 70});
  RECT client;
  GetClientRect(child, &client);
  EXPECT_EQ(client, (RECT{0, 0, 100, 50}));
  RECT window;
  GetWindowRect(child, &window);
  const int border = GetSystemMetrics(SM_CXBORDER);
  // The client area starts below the top border and the caption. The child's position 10, 20
  // counts from that corner, so its screen rectangle adds both offsets.
  const int top = 50 + border + GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(window, (RECT{100 + border + 10, top + 20, 100 + border + 110, top + 70}));
  POINT p{1, 2};
  ClientToScreen(child, &p);
  EXPECT_EQ(p, (POINT{window.left + 1, window.top + 2}));
  ScreenToClient(child, &p);
  EXPECT_EQ(p, (POINT{1, 2}));
  EXPECT_EQ(GetDlgCtrlID(child), 1);
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 1);
  EXPECT_EQ(GetParent(child), main);
}

TEST_F(QueueTest, ClassesRefuseDuplicatesAndUnregisterOnlyWithoutWindows) {
  WNDCLASS c;
  c.lpfnWndProc = user_test::RecorderProc;
  c.hInstance = module;
  c.lpszClassName = "recorder";  // names are case-insensitive
  EXPECT_EQ(RegisterClass(&c), 0);
  const HWND w = MakeTopLevel(module, "w");
  // A class cannot go while a window still uses it; the same call succeeds once w is destroyed.
  EXPECT_FALSE(UnregisterClass("Recorder", module));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("Recorder", module));
  EXPECT_FALSE(CreateWindow("Recorder", "x", 0, 0, 0, 1, 1, HWND{}, HMENU{}, module, nullptr));
}

TEST_F(QueueTest, AClassTableSharesTheRestAndKeepsItsOwnNames) {
  // A writable array, so that it can be changed after registration to show that the class keeps
  // its own copy of the name.
  char name[] = "TableOne";
  // The first row sets style and extra bytes, the second leaves them at their defaults. Its name
  // is already registered by the fixture, in another case.
  const ClassRow rows[] = {{name, user_test::RecorderProc, CS_DBLCLKS, 4}, {"recorder", user_test::RecorderProc}};
  WNDCLASS shared;
  shared.hInstance = module;
  shared.hbrBackground = HBRUSH{GetStockObject(GRAY_BRUSH)};
  shared.lpszMenuName = "Menu";
  // The result is FALSE for the table as a whole, but the rows that could be registered stay so:
  // "TableOne" is found below.
  EXPECT_FALSE(RegisterClassTable(shared, rows)) << "the second name is taken";
  name[0] = 'X';
  WNDCLASS info;
  ASSERT_TRUE(GetClassInfo(module, "TableOne", &info));
  EXPECT_STREQ(info.lpszClassName, "TableOne");
  EXPECT_STREQ(info.lpszMenuName, "Menu");
  EXPECT_EQ(info.style, CS_DBLCLKS);
  EXPECT_EQ(info.cbWndExtra, 4);
  EXPECT_EQ(info.hbrBackground, shared.hbrBackground);
  EXPECT_EQ(info.hInstance, module);
  // The old table cannot be used here, since its name buffer now reads "XableOne"; a fresh row
  // with the registered name is needed.
  const ClassRow registered[] = {{"TableOne", user_test::RecorderProc}};
  UnregisterClassTable(module, registered);
  EXPECT_FALSE(GetClassInfo(module, "TableOne", &info));
}

TEST_F(QueueTest, ExtraBytesAndPropertiesAreKeptPerWindow) {
  WNDCLASS c;
  c.lpfnWndProc = user_test::RecorderProc;
  c.hInstance = module;
  c.cbWndExtra = 6;
  c.lpszClassName = "Extra";
  ASSERT_NE(RegisterClass(&c), 0);
  const HWND w = CreateWindow("Extra", "", 0, 0, 0, 10, 10, HWND{}, HMENU{}, module, nullptr);
  // The word fills bytes 0 and 1 and the long at offset 2 fills 2 to 5, which uses up all 6 extra
  // bytes. A long at 4 would need bytes up to 7, so reading it gives 0.
  SetWindowWord(w, 0, 0xBEEF);
  SetWindowLong(w, 2, 0x12345678);
  EXPECT_EQ(GetWindowWord(w, 0), 0xBEEF);
  EXPECT_EQ(GetWindowLong(w, 2), 0x12345678);
  EXPECT_EQ(GetWindowLong(w, 4), 0);  // would run past the extra bytes
  int value = 5;
  SetProp(w, "Data", &value);
  // Property names ignore case. The window keeps just the pointer, so value has to outlive the
  // property.
  EXPECT_EQ(GetProp(w, "DATA"), &value);
  EXPECT_EQ(RemoveProp(w, "data"), &value);
  EXPECT_EQ(GetProp(w, "Data"), nullptr);
}

TEST_F(QueueTest, TakingTheCaptureAwaySendsCancelModeToItsHolderOnce) {
  const HWND a = MakeTopLevel(module, "a");
  const HWND b = MakeTopLevel(module, "b");
  session.pumpUntilIdle();
  TheRecorder().log.clear();
  HWND holderSeen{};
  TheRecorder().hook = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    // Records who holds the capture at the moment the message arrives, since afterwards the new
    // holder would already be in place.
    if (m == WM_CANCELMODE) holderSeen = GetCapture();
    return false;
  };
  SetCapture(a);
  SetCapture(a);
  EXPECT_TRUE(TheRecorder().only(WM_CANCELMODE).empty()) << "taking it again is no loss";
  // Now a really loses the capture and is told so once, while b, the new holder, gets no message.
  SetCapture(b);
  ASSERT_EQ(TheRecorder().only(WM_CANCELMODE).size(), 1u);
  EXPECT_EQ(TheRecorder().only(WM_CANCELMODE)[0].window, a);
  EXPECT_EQ(holderSeen, HWND{}) << "released before the holder hears of it";
  EXPECT_EQ(GetCapture(), b);

  // The capture is taken away from outside, with no new holder; b is told just as if another
  // window had taken it.
  session.loseCapture();
  EXPECT_EQ(GetCapture(), HWND{});
  ASSERT_EQ(TheRecorder().only(WM_CANCELMODE).size(), 2u);
  EXPECT_EQ(TheRecorder().only(WM_CANCELMODE)[1].window, b);
  session.loseCapture();
  ReleaseCapture();
  EXPECT_EQ(TheRecorder().only(WM_CANCELMODE).size(), 2u) << "nothing held, nothing sent";

  // A modal box takes the capture from the window that had it.
  SetCapture(a);
  // The answer must be queued first, because MessageBox returns only once the box is closed.
  session.answerMessageBox(IDOK);
  MessageBox(a, "text", "caption", MB_OK);
  ASSERT_EQ(TheRecorder().only(WM_CANCELMODE).size(), 3u);
  EXPECT_EQ(TheRecorder().only(WM_CANCELMODE)[2].window, a);
  // Closing the box does not give the capture back; a would have to call SetCapture again.
  EXPECT_EQ(GetCapture(), HWND{});
}

}  // namespace
