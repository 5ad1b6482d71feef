// The Qt views under Qt's offscreen platform: real clicks and actions on the widgets
// reach the procedures as the layer's messages, and views show the layer's state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "gdi/dc.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "menu_bar.h"
#include "qt_backend.h"
#include "recorder.h"
#include "samples/sample_dialogs.h"
#include "testing/session.h"
#include "user/state.h"

namespace {

using namespace plat;
using namespace resources::samples;
using user_test::TheRecorder;

// Qt needs argc and argv to stay valid as long as the application object, so they live outside the
// fixture.
int argc = 1;
char name[] = "platform_qt_tests";
char* argv[] = {name, nullptr};

// Runs each test with a fresh backend and freshly registered classes and dialogs. Teardown goes
// the other way: the hook goes first so that no test code runs while the windows are destroyed,
// and the backend stops last because the views need it.
class QtViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qt::StartBackend(argc, argv));
    module = RegisterModule("qt-test");
    user_test::RegisterRecorderClasses(module);
    RegisterSampleDialogs(module);
  }
  void TearDown() override {
    TheRecorder().hook = nullptr;
    user::ResetAll();
    qt::StopBackend();
  }
  // Dispatches what the views have queued.
  void pump() {
    // Qt events come first, since handling them is what posts messages. The loop then empties the
    // message queue without blocking.
    QCoreApplication::processEvents();
    MSG m;
    while (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  // The sample dialog, modeless and shown, its procedure logging into log.
  HWND showSample(struct Seen* log);
  plat::testing::Session session;
  HINSTANCE module;
};

// What RecordingProc was sent, in order of arrival.
struct Seen {
  std::vector<std::pair<WORD, WORD>> commands;  // id, code
  std::vector<WORD> scrolls;
};
// A dialog procedure has no parameter for a test's own data, so the log is reached through this
// pointer. It must point to a live Seen before a WM_HSCROLL or WM_COMMAND arrives, and each test
// clears it before its local log goes out of scope.
Seen* seen = nullptr;

BOOL RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  // Recorded but still answered with FALSE below, and the position is never set; the scroll bar
  // test relies on that.
  if (message == WM_HSCROLL) seen->scrolls.push_back(LOWORD(wParam));
  if (message != WM_COMMAND) return FALSE;
  seen->commands.push_back({LOWORD(wParam), HIWORD(wParam)});
  // The id given here becomes the result of DialogBox.
  if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
  return TRUE;
}

HWND QtViewTest::showSample(Seen* log) {
  seen = log;
  const HWND dialog = CreateDialog(module, "SAMPLE", HWND{}, RecordingProc);
  ShowWindow(dialog, SW_SHOW);
  return dialog;
}

// With an owner too: the modal loop disables the owner, and Qt must not take the
// dialog's input away with it.
TEST_F(QtViewTest, ARealClickOnAButtonViewReachesTheDialogProcedure) {
  const HWND owner = user_test::MakeTopLevel(module, "owner");
  for (HWND dialogOwner : {HWND{}, owner}) {
    Seen log;
    seen = &log;
    session.onDialog("SAMPLE", [](HWND dialog) {
      // DialogBox does not return until the dialog ends, so the click is left to a timer that
      // fires inside the modal loop.
      QTimer::singleShot(20, [dialog] {
        auto* ok = dynamic_cast<QPushButton*>(qt::ViewOf(GetDlgItem(dialog, IDOK)));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isVisible());
        EXPECT_TRUE(ok->isDefault());
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
      });
      // Should the click go astray, end the dialog rather than wait for ever.
      QTimer::singleShot(5000, [dialog] { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    });
    EXPECT_EQ(DialogBox(module, "SAMPLE", dialogOwner, RecordingProc), IDOK) << "owner " << dialogOwner.id;
    ASSERT_FALSE(log.commands.empty());
    // Only the first command is compared, as that is the one the click must cause.
    EXPECT_EQ(log.commands.front(), (std::pair<WORD, WORD>{IDOK, BN_CLICKED}));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(qt::ViewOf(owner)->isEnabled()) << "the owner is enabled again";
    seen = nullptr;
  }
  DestroyWindow(owner);
}

TEST_F(QtViewTest, AScrollBarViewAsksAndStaysPutUntilTheApplicationSetsIt) {
  Seen log;
  const HWND dialog = showSample(&log);
  const HWND bar = GetDlgItem(dialog, kSize);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SetScrollPos(bar, SB_CTL, 40, TRUE);
  auto* view = dynamic_cast<QScrollBar*>(qt::ViewOf(bar));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->value(), 40);
  // Has the same effect as a click in the trough beside the thumb. The view sends the request as
  // scroll messages and must not keep the value Qt moved to.
  view->triggerAction(QAbstractSlider::SliderPageStepAdd);
  pump();
  EXPECT_EQ(log.scrolls, (std::vector<WORD>{SB_PAGEDOWN, SB_ENDSCROLL}));
  // Nobody answered the request, so both sides still stand at 40; the SetScrollPos below is what
  // moves the view.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
  EXPECT_EQ(view->value(), 40);
  SetScrollPos(bar, SB_CTL, 50, TRUE);
  EXPECT_EQ(view->value(), 50);
  seen = nullptr;
}

TEST_F(QtViewTest, RadioAndCheckViewsShowOnlyWhatTheApplicationChecked) {
  Seen log;
  const HWND dialog = showSample(&log);
  auto* radio = dynamic_cast<QRadioButton*>(qt::ViewOf(GetDlgItem(dialog, kLandscape)));
  auto* check = dynamic_cast<QCheckBox*>(qt::ViewOf(GetDlgItem(dialog, kRedraw)));
  ASSERT_TRUE(radio && check);
  // On the indicators: a check box takes clicks on its indicator and text only.
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
  pump();
  EXPECT_EQ(log.commands, (std::vector<std::pair<WORD, WORD>>{{kLandscape, BN_CLICKED}, {kRedraw, BN_CLICKED}}));
  // Qt would toggle both buttons on a click. Here the click only sends BN_CLICKED, and the state
  // changes when the application calls the check functions.
  EXPECT_FALSE(radio->isChecked());
  EXPECT_FALSE(check->isChecked());
  CheckRadioButton(dialog, kPortrait, kLandscape, kLandscape);
  CheckDlgButton(dialog, kRedraw, BST_CHECKED);
  EXPECT_TRUE(radio->isChecked());
  EXPECT_TRUE(check->isChecked());
  seen = nullptr;
}

TEST_F(QtViewTest, TypingIntoAnEditViewIsHeldToTheLimit) {
  Seen log;
  const HWND dialog = showSample(&log);
  SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, 5, 0);
  auto* edit = dynamic_cast<QLineEdit*>(qt::ViewOf(GetDlgItem(dialog, kName)));
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "abcdefgh");
  pump();
  char text[16];
  GetDlgItemText(dialog, kName, text, sizeof text);
  // Eight keys were typed; the limit of 5 drops f, g and h.
  EXPECT_STREQ(text, "abcde");
  EXPECT_EQ(log.commands.back(), (std::pair<WORD, WORD>{kName, EN_CHANGE}));
  seen = nullptr;
}

// In the 16-bit form of WM_CTLCOLOR, wParam is the device context and the high word of lParam the
// kind of control. The answer is the brush for the background, and the text colour is set on the
// context. Other messages get FALSE, except WM_INITDIALOG, so the remaining controls keep their
// default colours.
BOOL ColouringProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CTLCOLOR || HIWORD(static_cast<uintptr_t>(lParam)) != CTLCOLOR_STATIC) return message == WM_INITDIALOG;
  SetTextColor(HDC{static_cast<uint16_t>(wParam)}, RGB(200, 0, 0));
  return GetStockObject(LTGRAY_BRUSH).id;
}

TEST_F(QtViewTest, ControlViewsTakeTheColoursTheDialogAnswersToCtlColor) {
  const HWND dialog = CreateDialog(module, "SAMPLE", HWND{}, ColouringProc);
  ShowWindow(dialog, SW_SHOW);
  QWidget* label = qt::ViewOf(GetDlgItem(dialog, kNameLabel));
  QWidget* button = qt::ViewOf(GetDlgItem(dialog, IDOK));
  ASSERT_TRUE(label && button);
  // The light grey stock brush is C0C0C0; the text colour comes from the SetTextColor call in the
  // procedure.
  EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(200, 0, 0));
  EXPECT_NE(button->palette().color(QPalette::ButtonText), QColor(200, 0, 0));  // no answer for buttons
}

// A menu tree laid out flat: a pop-up entry is followed by its items, and MF_END marks the last
// item of each level. The bar thus has four titles: 0 File and 1 Edit open pop-ups, while 2 Run
// and 3 Halt are plain commands, Halt being grey. The tests use these indexes.
const MenuItemTemplate kBar[] = {{MF_POPUP, 0, "&File"},   {MF_STRING, 10, "&Open"},
                                  {MF_STRING | MF_GRAYED | MF_END, 11, "&Save"},
                                  {MF_POPUP, 0, "&Edit"},   {MF_STRING | MF_END, 20, "&Undo"},
                                  {MF_STRING, 30, "&Run"},  {MF_STRING | MF_GRAYED | MF_END, 31, "&Halt"}};
// The 7 is the number of entries in kBar and must follow it.
const MenuTemplate kMenus[] = {{"BAR", kBar, 7}};

// Adds a main window with the menu above to the base fixture and finds the view of its bar. Tests
// click titles by index and read back the command ids that reached the window.
class QtMenuBarTest : public QtViewTest {
 protected:
  void SetUp() override {
    QtViewTest::SetUp();
    RegisterMenuTemplates(module, kMenus, 1);
    main = CreateWindow("Recorder", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, HWND{},
                        LoadMenu(module, "BAR"), module, nullptr);
    pump();
    for (QWidget* child : qt::ViewOf(main)->findChildren<QWidget*>())
      if (auto* found = dynamic_cast<qt::MenuBarView*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    // Drops the messages of window creation, so that the tests see only what they cause
    // themselves.
    TheRecorder().log.clear();
  }
  void TearDown() override {
    // A test that stopped early may have left a pop-up open, so it is closed while its window
    // still exists.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
    QtViewTest::TearDown();
  }
  void clickTitle(size_t index) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->titleRect(index).center()); }
  // A click on a title while a pop-up is open: the pop-up has the mouse.
  void clickTitleThrough(QMenu* popup, size_t index) {
    // The event goes to the pop-up in the pop-up's own coordinates, hence the way from the bar
    // through global coordinates; the point lies outside the pop-up, over the title.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->mapFromGlobal(bar->mapToGlobal(bar->titleRect(index).center())));
  }
  static QMenu* openMenu() { return dynamic_cast<QMenu*>(QApplication::activePopupWidget()); }
  // Reading empties the log, so each call gives only the commands sent since the one before.
  std::vector<UINT> commands() {
    pump();
    std::vector<UINT> ids;
    for (const auto& m : TheRecorder().only(WM_COMMAND)) ids.push_back(LOWORD(m.wParam));
    TheRecorder().log.clear();
    return ids;
  }
  HWND main;
  qt::MenuBarView* bar = nullptr;
};

TEST_F(QtMenuBarTest, TitlesOpenTheirPopUpsAndSendTheirCommandsUnlessGrey) {
  clickTitle(0);
  QMenu* file = openMenu();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->actions().size(), 2);
  EXPECT_TRUE(file->actions()[0]->isEnabled());
  EXPECT_FALSE(file->actions()[1]->isEnabled());
  // trigger sends the command without closing the pop-up, so the next click on a title still has
  // to go through it.
  file->actions()[0]->trigger();
  EXPECT_EQ(commands(), std::vector<UINT>{10});
  clickTitleThrough(file, 1);
  QMenu* edit = openMenu();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->actions()[0]->text(), "&Undo");
  clickTitleThrough(edit, 1);  // the open pop-up's own title closes it
  EXPECT_EQ(openMenu(), nullptr);
  clickTitle(2);
  EXPECT_EQ(commands(), std::vector<UINT>{30});
  clickTitle(3);
  // Halt is grey and has no pop-up: a click sends nothing and opens nothing.
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(openMenu(), nullptr);
}

TEST_F(QtMenuBarTest, AltAndAMnemonicOpensAPopUpAndTheArrowsMoveAlongThePopUpTitles) {
  QWidget* view = qt::ViewOf(main);
  view->activateWindow();
  // Key events depend on the active window, and activation arrives asynchronously.
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  QTest::keyClick(view, Qt::Key_E, Qt::AltModifier);
  QMenu* edit = openMenu();
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->actions().size(), 1);
  EXPECT_EQ(edit->activeAction(), edit->actions()[0]);  // opened by key: its first item is lit
  // Right from Edit skips Run and Halt, which have no pop-up, and wraps round to File.
  QTest::keyClick(edit, Qt::Key_Right);  // past the two command titles, round to File
  QMenu* file = openMenu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->actions()[0]->text(), "&Open");
  // Left from File wraps the other way, over the same two titles, back to Edit.
  QTest::keyClick(file, Qt::Key_Left);
  ASSERT_NE(openMenu(), nullptr);
  EXPECT_EQ(openMenu()->actions()[0]->text(), "&Undo");
  // Return picks the lit item, Undo, with id 20, and closes the pop-up.
  QTest::keyClick(openMenu(), Qt::Key_Return);
  EXPECT_EQ(commands(), std::vector<UINT>{20});
  EXPECT_EQ(openMenu(), nullptr);
}

// The title under the mouse is lit while its window is active and goes dark while
// another window (a dialog) is.
TEST_F(QtMenuBarTest, TheTitleUnderTheMouseIsLitOnlyWhileItsWindowIsActive) {
  QWidget* view = qt::ViewOf(main);
  view->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view));
  // Two pixels in from the corner lies on the title's background and not on its text, so the
  // colour read there is the fill.
  const QPoint inside = bar->titleRect(2).topLeft() + QPoint(2, 2);
  const QColor lit = bar->palette().color(QPalette::Highlight);
  QTest::mouseMove(bar, bar->titleRect(2).center());
  EXPECT_EQ(QColor(bar->grab().toImage().pixel(inside)), lit);
  // A second top-level window takes the activation while the mouse stays where it was, so only the
  // loss of activation can darken the title.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_NE(QColor(bar->grab().toImage().pixel(inside)), lit);
}

// Darkest ink inside a title's rectangle.
int DarkestInk(const QImage& image, const QRect& rect) {
  // Starts at white; qGray runs from 0 for black to 255 for white, so the smallest value found is
  // the darkest pixel. Taking the minimum makes the result independent of where the letters fall.
  int darkest = 255;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

TEST_F(QtMenuBarTest, TheBarDrawsItsTitlesAndGreyOnesFaint) {
  const QImage shown = bar->grab().toImage();
  // Enabled titles need nearly black text, below 60, while grey Halt must stay above 100; the gap
  // leaves room for differences in fonts and smoothing.
  EXPECT_LT(DarkestInk(shown, bar->titleRect(0)), 60);
  EXPECT_LT(DarkestInk(shown, bar->titleRect(2)), 60);
  EXPECT_GT(DarkestInk(shown, bar->titleRect(3)), 100);
  EXPECT_GE(bar->height(), bar->sizeHint().height());
}

TEST_F(QtViewTest, ASurfaceWidgetShowsTheWindowsSurface) {
  const HWND main = CreateWindow("Recorder", "main", WS_POPUP | WS_VISIBLE, 20, 20, 120, 80, HWND{}, HMENU{}, module,
                                 nullptr);
  pump();
  const HDC dc = GetDC(main);
  Surface* surface = gdi::DCSurface(dc);
  ASSERT_NE(surface, nullptr);
  // Paints the block from x 30 to 49 and y 10 to 19 straight into the surface memory, one 32-bit
  // value per pixel with red in the third byte. The point (35, 15) read below lies inside it, (5,
  // 5) outside.
  for (int y = 10; y < 20; ++y)
    for (int x = 30; x < 50; ++x) surface->row(y)[x] = 0x00336699;
  ReleaseDC(main, dc);
  // Lets the view repaint from the changed surface before it is grabbed.
  pump();
  const QImage shown = qt::ViewOf(main)->grab().toImage();
  // The mask removes the alpha byte, which the surface value leaves at zero.
  EXPECT_EQ(shown.pixel(35, 15) & 0xFFFFFF, 0x336699u);
  EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);  // erased by the class brush
}

}  // namespace
