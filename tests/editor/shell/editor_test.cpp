// The editor started headless: the start-up checks, the main window, closing with
// changes, the file commands and their failures, the menus and the accelerators.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apply/settings_host.h"
#include "document/document.h"
#include "document/undo.h"
#include "editor/interchange/color_list_dialogs.h"
#include "editor/shell/commands.h"
#include "editor/shell/main_window.h"
#include "framework/editor_module.h"
#include "editor_fixture.h"
#include "plat/kernel.h"
#include "plat/print.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/menus.h"
#include "resources/editor/strings.h"
#include "support/temp_folder.h"
#include "test_objects.h"
#include "view/view_state.h"
#include "vxcore.h"

namespace {

using namespace plat;
using namespace editor;
namespace cmd = editor::resources::cmd;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// SetUp does not start the editor here, because the start-up is what most of these tests examine;
// each test calls start or RunEditor itself, after preparing the failure it wants.
class EditorStartTest : public shell_test::EditorTest {
 protected:
  // Answers the failure box, noting its text and whether it held other windows.
  void expectFailureBox() {
    // A visible top-level window that does not belong to the editor. An ordinary modal box
    // disables its owner only, so this stranger being disabled shows that the box is system-modal.
    witness = CreateWindow("STATIC", "witness", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, HWND{}, HMENU{},
                           HINSTANCE{}, nullptr);
    session.onDialog(MESSAGEBOX_TEMPLATE, [this](HWND box) {
      // Read while the box is still open, since the lock on other windows belongs to the open box.
      witnessHeld = !IsWindowEnabled(witness);
      // Posted rather than sent, so the answer waits in the queue until this handler has returned.
      PostMessage(box, WM_COMMAND, IDOK, 0);
    });
  }
  // Set by expectFailureBox. The tests that loop over several failures destroy it after each
  // round, and the next call makes a fresh one.
  HWND witness;
  // Holds the finding of the latest box; each answered box overwrites it.
  bool witnessHeld = false;
};

// The lowest free descriptor: every one below it is in use, so under this limit the
// process can open nothing new.
long OpenDescriptorLimit() {
  // POSIX has dup return the lowest number not in use, which is what the limit needs.
  const int probe = ::dup(0);
  ::close(probe);
  // RLIMIT_NOFILE is one above the highest number allowed. With 0 to 6 in use the probe is 7, and
  // a limit of 7 permits 0 to 6 only, all of them taken.
  return probe;
}

std::string Lowered(std::string text) {
  // The step through unsigned char is needed because tolower is undefined for negative values,
  // which a plain char above 127 can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// In the version word the low byte is the major and the next byte the minor number, so 3 reads as
// 3.0; 3.1 would be 0x0A03.
DWORD Windows30() { return 3; }
// The call succeeds and reports a rasterizer that is present, but TT_ENABLED is missing. The
// start-up therefore has to look at the flags and not just at the return value.
BOOL NoTrueType(RASTERIZER_STATUS* status, UINT) {
  status->wFlags = TT_AVAILABLE;
  return TRUE;
}
// Only the question about the mouse is answered differently; other metrics stay real, so no other
// check is disturbed.
int NoMouse(int index) { return index == SM_MOUSEPRESENT ? 0 : GetSystemMetrics(index); }
// Fails without touching the handle, so the result code alone must stop the start-up.
int16_t EngineRefuses(int16_t*) { return -9; }
// The counterpart of EngineRefuses: the result code says success and only the zero handle tells
// that there is no engine.
int16_t EngineGivesNoHandle(int16_t* handle) {
  *handle = 0;
  return 0;
}
// Carries the engine's handle from the replaced start function to the test, which needs it after
// the editor state is gone. The test sets it to 0 before each case.
int16_t gStarted = 0;
int16_t EngineNoted(int16_t* handle) {
  // The real engine starts here, so a later check that fails has a live context to end.
  const int16_t result = VX_START(handle);
  gStarted = *handle;
  return result;
}
// The engine starts, then the heap has too little room left for the state record.
int16_t EngineThenNoRoom(int16_t* handle) {
  const int16_t result = EngineNoted(handle);
  // Leaves what is in use now plus 1024 bytes. With a budget of 1,000,000 and a largest free block
  // of 900,000 the new budget is 101,024. The engine has to start first, or it would be the one to
  // run short.
  SetGlobalMemoryBudget(GlobalMemoryBudget() - GlobalCompact(0) + 1024);
  return result;
}

TEST_F(EditorStartTest, EachFailedStartUpCheckShowsItsSystemModalBoxAndEndsWithOne) {
  // Kept because the last case shrinks the budget for the whole process.
  const uint64_t budget = GlobalMemoryBudget();
  struct Case {
    const char* text;
    StartupSystem system;
    bool engineStarted;
  };
  // Each case begins as a copy of the real system and replaces just the functions that bring about
  // its failure, so the checks before that one pass.
  StartupSystem real = RealSystem();
  std::vector<Case> cases = {
      {"TrueType Required", real, false},
      {"Vellix Load Error", real, false},
      {"Vellix Load Error", real, false},
      {"Pointing Device Required!", real, true},
      {"Windows 3.1  Required", real, true},
      {"Memory Allocation Error!", real, true},
  };
  cases[0].system.rasterizerCaps = NoTrueType;
  cases[1].system.startEngine = EngineRefuses;
  cases[2].system.startEngine = EngineGivesNoHandle;
  cases[3].system.systemMetrics = NoMouse;
  // EngineNoted stands in so that the handle is known; the mouse and version checks come after the
  // engine's start and have to end it again.
  cases[3].system.startEngine = EngineNoted;
  cases[4].system.version = Windows30;
  cases[4].system.startEngine = EngineNoted;
  cases[5].system.startEngine = EngineThenNoRoom;
  for (const Case& c : cases) {
    // Cleared so that a handle noted by an earlier case cannot satisfy the check below.
    gStarted = 0;
    expectFailureBox();
    EXPECT_EQ(start(c.system), kExitStartFailed) << c.text;
    // Put back before the first assertion that can leave the test, so a failed case does not
    // starve the tests after it.
    SetGlobalMemoryBudget(budget);
    ASSERT_FALSE(session.messageBoxes().empty());
    EXPECT_EQ(session.messageBoxes().back().text, c.text);
    EXPECT_EQ(session.messageBoxes().back().caption, "Glyphora");
    EXPECT_TRUE(witnessHeld) << c.text << ": the box is system-modal";
    EXPECT_EQ(EditorPointer(), nullptr);
    EXPECT_FALSE(session.findWindowByClass("Glyphwin")) << c.text;
    // These are the cases that go through EngineNoted, directly or by way of EngineThenNoRoom; the
    // others note no handle.
    if (c.engineStarted) {
      // VX_QUIT takes a pointer to the handle, so it gets a copy.
      int16_t again = gStarted;
      EXPECT_NE(again, 0);
      // Ending the context a second time has to fail; a success would mean that the start-up had
      // left it running.
      EXPECT_EQ(VX_QUIT(&again), -1) << c.text << ": the context was ended";
    }
    DestroyWindow(witness);
  }
  // One box for each case: a start-up that went on after its first failure would show more.
  EXPECT_EQ(session.messageBoxes().size(), cases.size());
}

// Without a work file objects would vanish: the start-up stops like the other checks.
TEST_F(EditorStartTest, AWorkFileThatCannotBeMadeStopsTheStartUp) {
  // Replaces the fixture's own TMPDIR with a path whose parent folders do not exist either, so no
  // file can be created there.
  testing_support::ScopedEnv missing("TMPDIR", folder.file("no/such/folder"));
  expectFailureBox();
  EXPECT_EQ(start(), kExitStartFailed);
  ASSERT_EQ(session.messageBoxes().size(), 1u);
  EXPECT_EQ(session.messageBoxes()[0].text, "Work File Error");
  EXPECT_EQ(session.messageBoxes()[0].caption, "Glyphora");
  EXPECT_EQ(EditorPointer(), nullptr);
  EXPECT_FALSE(session.findWindowByClass("Glyphwin"));
}

// A window the system refuses, the main one or any of its panes, stops the start-up
// with its box instead of running without it.
TEST_F(EditorStartTest, AWindowThatCannotBeMadeStopsTheStartUp) {
  // One class for each kind of window: the main window, the canvas and a scroll bar. The later two
  // fail when the main window already exists, which then has to be removed again.
  const std::vector<std::string> classes = {"Glyphwin", EditorString(editor::resources::kCanvasClassName),
                                            "SCROLLBAR"};
  for (const std::string& className : classes) {
    // Holds for one creation only, so it has to be set again in each round, before start.
    session.failNextWindow(className);
    expectFailureBox();
    EXPECT_EQ(start(), kExitStartFailed) << className;
    ASSERT_FALSE(session.messageBoxes().empty());
    EXPECT_EQ(session.messageBoxes().back().text, "Window Creation Error") << className;
    EXPECT_EQ(session.messageBoxes().back().caption, "Glyphora");
    EXPECT_TRUE(witnessHeld) << className << ": the box is system-modal";
    EXPECT_EQ(EditorPointer(), nullptr);
    EXPECT_FALSE(session.findWindowByClass("Glyphwin")) << className;
    DestroyWindow(witness);
  }
  EXPECT_EQ(session.messageBoxes().size(), classes.size());
  // Also shows that the three failed attempts left nothing behind that keeps a later start from
  // succeeding.
  EXPECT_EQ(start(), kExitNormal) << "each failure is injected once";
}

TEST_F(EditorStartTest, TheEditorStartsWithItsWindowsAnUnnamedDocumentAndEndsWithZero) {
  ASSERT_EQ(start(), kExitNormal);
  EXPECT_EQ(title(), "Glyphora - (none)");
  const EditorWindows& w = state().windows;
  // Every pane has to be a child of the main window, including those that the layout may leave
  // hidden.
  for (HWND child : {w.toolBar, w.statusBar, w.horzRuler, w.vertRuler, w.rulerCorner, w.horzScroll, w.vertScroll,
                     w.scrollerCorner, w.canvas})
    EXPECT_TRUE(IsChild(w.main, child));
  RECT canvas, toolBar;
  GetClientRect(w.canvas, &canvas);
  GetClientRect(w.toolBar, &toolBar);
  EXPECT_GT(canvas.right, 100) << "laid out at the first paint";
  EXPECT_EQ(toolBar.right, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(state().view.viewMode, cmd::kPreview);
  EXPECT_NE(std::string(state().programDirectory).find("/bin/"), std::string::npos);
  EXPECT_EQ(state().programDirectory[std::string(state().programDirectory).size() - 1], '/');
  EXPECT_NE(state().currentFont[0], '\0');
  // There is nothing to save yet, while New is offered at once.
  EXPECT_TRUE(menuState(cmd::kSave) & MF_GRAYED);
  EXPECT_FALSE(menuState(cmd::kNew) & MF_GRAYED);
  EXPECT_TRUE(menuState(cmd::kPreview) & MF_CHECKED);
  EXPECT_TRUE(menuState(cmd::kZoomFullPage) & MF_CHECKED);

  // Exit raises no question here because the document has no objects.
  command(cmd::kExit);
  EXPECT_TRUE(session.quitPosted());
  EXPECT_EQ(session.quitCode(), 0);
}

TEST_F(EditorStartTest, TheWholeRunEndsWithZeroAndRemovesItsTemporaryFiles) {
  // Unlike start, this goes through the message loop and the clean-up behind it, so its result is
  // the exit code of the complete program.
  EXPECT_EQ(RunEditor(RealSystem(), nullptr, true), kExitNormal);
  EXPECT_EQ(EditorPointer(), nullptr);
  std::string left;
  // The fixture points TMPDIR at this folder, so temporary files of the run would show up here.
  // The names are collected so that a failure prints them.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().extension() == ".tmp") left += entry.path().filename().string() + " ";
  EXPECT_EQ(left, "") << "the work file and the spare file are deleted";
}

TEST_F(EditorStartTest, TheEndOfTheSessionCleansUpOnceAndTheLoopsEndDoesNotAgain) {
  ASSERT_EQ(start(), kExitNormal);
  // Taken now, because mainWindow reads the editor state, which the next message destroys.
  const HWND main = mainWindow();
  // Sent and not posted, so the clean-up is complete when the call returns and can be checked
  // straight away.
  SendMessage(main, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(EditorPointer(), nullptr);
  EXPECT_FALSE(IsWindow(main));
  // Delivers what is still queued for the destroyed window; none of it may reach the released
  // state.
  session.pumpUntilIdle();
  ShutDownEditor();  // the loop's own clean-up: nothing left to do
  EXPECT_EQ(EditorPointer(), nullptr);
}

// Each test begins with a running editor and an unnamed, modified document of one triangle, which
// is the condition for the question about saving. EditorFileTest builds on the same start.
class EditorCloseTest : public shell_test::EditorTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), kExitNormal);
    addTriangle(100);
  }
  void closeWindow() {
    // Takes the way of the window's close box: a posted system command, then the queue is run
    // until nothing is left, including the question and what follows from it.
    session.post(mainWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    session.pumpUntilIdle();
  }
  // Has to be called before the command that raises the question, because the dialog runs inside
  // that command. A test calls it again to give a different answer the next time.
  void answerQuestion(int answer) {
    onDialog("YNC", [this, answer](HWND dialog) {
      // Counted in the handler, so a test can tell a question that was answered from one that was
      // never asked.
      ++questions;
      EXPECT_EQ(text(dialog, resources::kMessageText), "File Not Saved  -  Save?");
      click(dialog, answer);
    });
  }
  int questions = 0;
};

TEST_F(EditorCloseTest, CancelKeepsTheEditorRunningWithTheDocumentUntouched) {
  answerQuestion(IDCANCEL);
  closeWindow();
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(IsWindow(mainWindow()));
  EXPECT_FALSE(session.quitPosted());
  // The triangle from SetUp is still there.
  EXPECT_EQ(ObjectCount(state().doc), 1u);
  EXPECT_TRUE(state().doc.modified);
}

TEST_F(EditorCloseTest, YesOnAnUnnamedDocumentGoesToSaveAsWhoseCancelKeepsRunning) {
  answerQuestion(IDYES);
  // The Yes leads to a file choice because there is no name yet. Cancelling that choice has to
  // cancel the close as well, or the drawing would be lost.
  session.cancelNextFile();
  closeWindow();
  ASSERT_EQ(session.fileRequests().size(), 1u);
  EXPECT_EQ(session.fileRequests()[0].title, "Save Glyphora File");
  EXPECT_TRUE(session.fileRequests()[0].save);
  EXPECT_TRUE(IsWindow(mainWindow()));
  EXPECT_FALSE(session.quitPosted());

  // The second round shows that the cancelled one left the editor able to ask, save and close.
  answerQuestion(IDYES);
  const std::string saved = folder.file("drawing.gyf");
  session.nextSaveFile(saved);
  closeWindow();
  EXPECT_TRUE(session.quitPosted()) << "saved, so the window closes";
  // ReadFileBytes gives this marker in place of contents when there is no file, so the check
  // proves that one was written.
  EXPECT_NE(ReadFileBytes(saved), "<missing>");
}

TEST_F(EditorCloseTest, NoClosesWithoutSaving) {
  answerQuestion(IDNO);
  closeWindow();
  EXPECT_TRUE(session.quitPosted());
  EXPECT_TRUE(session.fileRequests().empty());
}

TEST_F(EditorCloseTest, ADocumentWithoutObjectsNeverAsks) {
  // Objects are numbered from 1, so this removes the only one.
  ASSERT_TRUE(RemoveObject(state().doc, 1));
  // Set by hand so that the missing objects, and not a cleared flag, are the reason for not
  // asking.
  state().doc.modified = true;
  // If the question came after all, Cancel would keep the editor open and both checks below would
  // fail.
  answerQuestion(IDCANCEL);
  closeWindow();
  EXPECT_EQ(questions, 0);
  EXPECT_TRUE(session.quitPosted());
}

TEST_F(EditorCloseTest, TheEndOfTheSessionAsksTooAndCancelRefusesIt) {
  answerQuestion(IDCANCEL);
  // FALSE tells the system that the session must not end. Only the question is tested here: the
  // editor keeps running after either answer, so the second message can follow.
  EXPECT_EQ(SendMessage(mainWindow(), WM_QUERYENDSESSION, 0, 0), FALSE);
  answerQuestion(IDNO);
  EXPECT_EQ(SendMessage(mainWindow(), WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_EQ(questions, 2);
}

TEST_F(EditorCloseTest, NewAsksOnceAndStartsAnEmptyDocument) {
  answerQuestion(IDNO);
  command(cmd::kNew);
  // The No has to settle the matter for the whole command; clearing the document must not ask
  // again.
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(ObjectCount(state().doc), 0u);
  EXPECT_FALSE(state().doc.modified);
  EXPECT_EQ(title(), "Glyphora - (none)");
}

// ---- Files

class EditorFileTest : public EditorCloseTest {
 protected:
  // The texts of the message boxes in the order they came; an empty list means that nothing was
  // reported.
  std::vector<std::string> announced;
  void SetUp() override {
    // The base class starts the editor and adds the first triangle, so the counts in the tests
    // below include that one.
    EditorCloseTest::SetUp();
    onDialog("ANNOUNCE", [this](HWND dialog) {
      announced.push_back(text(dialog, resources::kMessageText));
      click(dialog, IDOK);
    });
  }
  // Saves the document as path through Save As.
  void saveAs(const std::string& path) {
    // The path is queued first, because the file choice happens inside the command.
    session.nextSaveFile(path);
    command(cmd::kSaveAs);
  }
};

TEST_F(EditorFileTest, SaveAsNamesTheDocumentAndOpenShowsItInWysiwyg) {
  const std::string path = folder.file("Poster.gyf");
  saveAs(path);
  EXPECT_FALSE(state().doc.modified);
  EXPECT_EQ(title(), "Glyphora - " + Lowered(path)) << "the name part in lower case";
  EXPECT_TRUE(menuState(cmd::kSave) & MF_GRAYED) << "saved: Save is grey";
  EXPECT_FALSE(menuState(cmd::kSaveAs) & MF_GRAYED);

  addTriangle(300);
  // With a name known, Save writes at once: no file is queued here and nothing is announced.
  command(cmd::kSave);
  EXPECT_FALSE(state().doc.modified);
  EXPECT_TRUE(announced.empty());

  // The document was just saved, so New clears it without a question and the objects counted below
  // can come only from the file.
  command(cmd::kNew);
  EXPECT_EQ(ObjectCount(state().doc), 0u);
  session.nextOpenFile(path);
  command(cmd::kOpen);
  // The triangle from SetUp and the one at 300.
  EXPECT_EQ(ObjectCount(state().doc), 2u);
  EXPECT_EQ(state().doc.current, 2u) << "the last object is current";
  EXPECT_EQ(state().view.viewMode, cmd::kWysiwyg);
  EXPECT_EQ(std::string(state().fileName), path);
  EXPECT_TRUE(menuState(cmd::kDelete) & MF_GRAYED) << "no editing in WYSIWYG";
}

TEST_F(EditorStartTest, TheSampleDocumentOpensAtStartInWysiwyg) {
  ASSERT_EQ(start(), kExitNormal);
  std::vector<std::string> announced;
  // This class has no handler for the message box, unlike EditorFileTest, so the test brings its
  // own.
  onDialog("ANNOUNCE", [&](HWND dialog) {
    announced.push_back(text(dialog, resources::kMessageText));
    click(dialog, IDOK);
  });
  const std::string sample = std::string(GLYPHORA_SOURCE_DIR) + "/resources/samples/welcome.gyf";
  OpenDocumentAtStart(state(), sample.c_str());
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(ObjectCount(state().doc), 8u);
  EXPECT_EQ(state().view.viewMode, cmd::kWysiwyg);
  EXPECT_FALSE(state().doc.modified);

  // The second call runs with the sample open: a failed load must report itself and must not clear
  // what is there.
  OpenDocumentAtStart(state(), folder.file("missing.gyf").c_str());
  EXPECT_EQ(announced, std::vector<std::string>{"Bad File Load"});
  EXPECT_EQ(ObjectCount(state().doc), 8u) << "the open document stays";
}

// Both ways in give an object without an effect the common header's defaults with the
// editor's font, never the bytes another object left; an object with an effect is kept.
TEST_F(EditorFileTest, OpenedObjectsWithoutEffectGetTheHeaderDefaults) {
  const auto [headline, bare] = editor::testing::HeadlineAndBareObjects();
  ASSERT_TRUE(AddObject(state().doc, headline));
  ASSERT_TRUE(AddObject(state().doc, bare));
  // Three: the triangle from SetUp, then the headline as number 2 and the bare object as number 3.
  const uint32_t count = ObjectCount(state().doc);
  const std::string path = folder.file("effects.gyf");
  saveAs(path);
  ASSERT_NE(std::string(state().currentFont), "");
  // The Open command and the opening at start-up have to give the same objects, so both run
  // through the same checks.
  const std::function<void()> openers[] = {
      [&] {
        session.nextOpenFile(path);
        command(cmd::kOpen);
      },
      [&] { OpenDocumentAtStart(state(), path.c_str()); },
  };
  for (const auto& open : openers) {
    // Empties the document before each way in, so the objects compared are the ones just read.
    command(cmd::kNew);
    open();
    ASSERT_EQ(ObjectCount(state().doc), count);
    editor::ObjectRecord first, second;
    EXPECT_TRUE(ReadObject(state().doc, count - 1, first));
    EXPECT_TRUE(ReadObject(state().doc, count, second));
    // The object with an effect has to come back exactly as it went in, which shows that the
    // defaults are not written over every object.
    EXPECT_TRUE(SameObject(first, headline));
    EXPECT_TRUE(SameObject(second, state().doc.object)) << "the current object is the stored one";
    EXPECT_EQ(second.effect, editor::testing::HeaderDefaults(state().currentFont));
  }
  EXPECT_TRUE(announced.empty());
}

// A cancelled Save As must not leave a named document unnamed.
TEST_F(EditorFileTest, CancellingSaveAsKeepsTheName) {
  const std::string path = folder.file("kept.gyf");
  saveAs(path);
  // The document has a name at this point, so a cancelled choice has something to lose.
  session.cancelNextFile();
  command(cmd::kSaveAs);
  EXPECT_EQ(std::string(state().fileName), path);
  EXPECT_EQ(title(), "Glyphora - " + Lowered(path));
}

// Cancelling the file choice after answering No goes back to the last saved state of the
// document; an unnamed document is cleared.
TEST_F(EditorFileTest, CancellingOpenGoesBackToTheSavedDocument) {
  const std::string path = folder.file("saved.gyf");
  saveAs(path);
  addTriangle(300);
  // The change has to be given up with No before the file choice appears at all.
  answerQuestion(IDNO);
  session.cancelNextFile();
  command(cmd::kOpen);
  EXPECT_EQ(ObjectCount(state().doc), 1u) << "the triangle added after the save is gone";
  EXPECT_EQ(std::string(state().fileName), path);
  EXPECT_FALSE(state().doc.modified);

  // Now the unnamed case. The document went back to its saved state, so New does not ask, and
  // there is no file to go back to: the cancelled choice leaves 0 objects instead of 1.
  command(cmd::kNew);
  addTriangle(50);
  answerQuestion(IDNO);
  session.cancelNextFile();
  command(cmd::kOpen);
  EXPECT_EQ(ObjectCount(state().doc), 0u);
  EXPECT_TRUE(announced.empty()) << "an unnamed document has nothing to report";
}

TEST_F(EditorFileTest, AMalformedFileIsRefusedAndTheOpenDocumentStays) {
  const std::string bad = folder.file("bad.gyf");
  // A hundred equal bytes: the file exists and can be read, so the refusal is about its contents.
  WriteFileBytes(bad, std::string(100, 'x'));
  addTriangle(250);
  answerQuestion(IDNO);
  session.nextOpenFile(bad);
  command(cmd::kOpen);
  EXPECT_EQ(announced, std::vector<std::string>{"Bad File Load"});
  // The triangle from SetUp and the one at 250. Answering No does not discard them before the new
  // file has proved readable.
  EXPECT_EQ(ObjectCount(state().doc), 2u);
  EXPECT_EQ(std::string(state().fileName), "");
  EXPECT_EQ(title(), "Glyphora - (none)");
}

// The save is made to fail where it opens its new file (no descriptor left), where it
// writes (the file-size limit) and where it closes it (a deferred write error): the old
// file stays byte for byte, the user is told, the document stays modified, and Exit
// stops instead of losing the drawing.
TEST_F(EditorFileTest, ASaveThatFailsKeepsTheOldFileTheFlagAndStopsExit) {
  const std::string path = folder.file("old.gyf");
  saveAs(path);
  const std::string original = ReadFileBytes(path);
  // Makes the new file much longer than the old one. The write case allows only 200 bytes more
  // than the old size, so a small change might fit and the save would succeed.
  for (int i = 0; i < 40; ++i) addTriangle(10.0 * i);
  using Attempt = std::function<bool()>;
  const auto underLimit = [](int resource, long limit) {
    // Captured by value, because the returned function is called after this lambda's own
    // parameters are gone.
    return [=](const Attempt& attempt) { return testing_support::UnderResourceLimit(resource, limit, attempt); };
  };
  struct Case {
    const char* what;
    std::function<bool(const Attempt&)> failing;
  };
  // Each entry wraps an attempt in one kind of failure. The descriptor limit is measured as the
  // table is built, so it fits the descriptors open at that time.
  const Case cases[] = {{"create", underLimit(RLIMIT_NOFILE, OpenDescriptorLimit())},
                        {"write", underLimit(RLIMIT_FSIZE, static_cast<long>(original.size()) + 200)},
                        {"close", [&](const Attempt& attempt) {
                           // Switched on around the attempt only, so the reads and checks after it
                           // are not affected.
                           session.failWrittenCloses(true);
                           const bool result = attempt();
                           session.failWrittenCloses(false);
                           return result;
                         }}};
  for (const Case& c : cases) {
    // The findings come back as a single bool, the one thing an attempt can return; c.what then
    // names the case that failed.
    const bool refused = c.failing([&] {
      command(cmd::kSave);
      // Taken before Exit, whose Yes tries the save again and adds another message. The list is
      // not cleared between cases: the close case runs the attempt directly and expects exactly
      // one entry, so a further case of that kind would need to clear it first.
      const bool told = announced == std::vector<std::string>{"File Save Failed"};
      answerQuestion(IDYES);
      command(cmd::kExit);
      return told && state().doc.modified && IsWindow(mainWindow()) && !session.quitPosted();
    });
    EXPECT_TRUE(refused) << c.what;
    EXPECT_EQ(ReadFileBytes(path), original) << c.what;
    std::string left;
    // The work files of the running editor lie in the same folder and end in .tmp, so they are
    // left out along with the document itself.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.is_regular_file() && entry.path().filename() != "old.gyf" && entry.path().extension() != ".tmp")
        left += entry.path().filename().string() + " ";
    EXPECT_EQ(left, "") << c.what << ": no half-written file is left";
  }
}

// ---- Menus, accelerators and the edit commands

TEST_F(EditorCloseTest, EditCommandsReachTheDocumentAndUndoRestores) {
  addTriangle(200);
  ASSERT_EQ(state().doc.current, 2u);
  EXPECT_FALSE(menuState(cmd::kToBottom) & MF_GRAYED);
  EXPECT_TRUE(menuState(cmd::kToTop) & MF_GRAYED) << "already on top";
  // The counts that follow: 2 objects become 3 with Duplicate and 2 again with Undo, the current
  // one moves to place 1, Del leaves 1 and Alt+Backspace brings back 2.
  command(cmd::kDuplicate);
  EXPECT_EQ(ObjectCount(state().doc), 3u);
  EXPECT_FALSE(menuState(cmd::kUndo) & MF_GRAYED);
  command(cmd::kUndo);
  EXPECT_EQ(ObjectCount(state().doc), 2u);
  command(cmd::kToBottom);
  EXPECT_EQ(state().doc.current, 1u);
  // Key messages go to the window with the focus, so the accelerators need it on the main window.
  SetFocus(mainWindow());
  pressKey(VK_DELETE);
  EXPECT_EQ(ObjectCount(state().doc), 1u) << "Del deletes";
  pressKey(VK_BACK, false, true);
  EXPECT_EQ(ObjectCount(state().doc), 2u) << "Alt+Backspace undoes";
}

// In WYSIWYG the editing items are grey, and neither their keys nor a posted command
// reach the document.
TEST_F(EditorCloseTest, GreyCommandsDoNothingByKeyOrByMessage) {
  command(cmd::kWysiwyg);
  EXPECT_TRUE(menuState(cmd::kWysiwyg) & MF_CHECKED);
  EXPECT_TRUE(menuState(cmd::kDelete) & MF_GRAYED);
  EXPECT_TRUE(menuState(cmd::kToolArrow) & MF_GRAYED);
  SetFocus(mainWindow());
  pressKey(VK_DELETE);
  pressKey('D', true);
  // Arrives as a message although the item is grey, so the command itself has to check the state
  // as well.
  command(cmd::kDelete);
  EXPECT_EQ(ObjectCount(state().doc), 1u);
  // The counter-check: the same key works once editing is allowed, so it was the view that stopped
  // it above.
  command(cmd::kPreview);
  pressKey(VK_DELETE);
  EXPECT_EQ(ObjectCount(state().doc), 0u);
}

TEST_F(EditorCloseTest, ApplyFromTheMenuKeepsItsChangeAsOneUndoableStep) {
  // Adding the triangle marked the document and may have left an undo step. Both are cleared so
  // that what is found later comes from Apply alone.
  state().doc.modified = false;
  ClearUndo(state().doc);
  // The state was changed directly and not by a command, so the menus have to be brought up to
  // date by hand.
  UpdateMenus(state());
  const ObjectRecord before = state().doc.object;
  ASSERT_FALSE(menuState(cmd::kApply) & MF_GRAYED);
  onDialog("APPLY", [&](HWND dialog) {
    // The two bars are moved by different steps, a page and a line, so a mix-up of fill and stroke
    // would show in the values below.
    scroll(dialog, resources::apply::kFillBar, SB_PAGEDOWN);
    scroll(dialog, resources::apply::kStrokeBar, SB_LINEDOWN);
    click(dialog, IDOK);
  });
  command(cmd::kApply);
  EXPECT_EQ(state().doc.object.fillType, 5);
  EXPECT_EQ(state().doc.object.strokeType, 2);
  EXPECT_TRUE(state().doc.modified);
  EXPECT_EQ(state().view.tool, kToolArrow) << "Apply is not a tool that stays";
  EXPECT_FALSE(menuState(cmd::kUndo) & MF_GRAYED);
  command(cmd::kUndo);
  // One Undo has to take back both the fill and the stroke change.
  EXPECT_TRUE(SameObject(state().doc.object, before));
}

// What the chooser was handed last; RecordingChooser is a plain function and has no other place to
// keep it.
LoadColorProc g_handedHook = nullptr;
intptr_t g_handedData = 0;
int16_t RecordingChooser(HWND, ColorStruct*, LoadColorProc hook, intptr_t data) {
  g_handedHook = hook;
  g_handedData = data;
  return 0;
}

TEST_F(EditorCloseTest, EveryColourItemHandsTheChooserTheListHook) {
  // A single colour item is enough, since the test looks at what EditSettings passes on and not at
  // the settings.
  static constexpr SettingItem kItems[] = {ColorItem(1, "Fill Color...", 2)};
  std::vector<uint8_t> block(512);
  SetColorChooser(RecordingChooser);
  EditSettings(state().windows.main, HWND{}, SettingsMenu{nullptr, kItems}, block);
  // The chooser is shared by the whole process, so it is reset before the checks.
  SetColorChooser(nullptr);
  EXPECT_EQ(g_handedHook, PickListColor);
  // The hook gets the engine handle as its data.
  EXPECT_EQ(g_handedData, state().engine);
}

TEST_F(EditorCloseTest, TheColourListCommandsRunTheCreatorOnTheChosenList) {
  EXPECT_FALSE(menuState(cmd::kModifyColorList) & MF_GRAYED);
  EXPECT_FALSE(menuState(cmd::kNewColorList) & MF_GRAYED);
  std::vector<std::string> captions;
  // Starts as true, so the false expected at the end also proves that the dialog appeared.
  bool paintAllowedInDialog = true;
  onDialog("NEWCOLOR", [&](HWND dialog) {
    captions.push_back(caption(dialog));
    paintAllowedInDialog = PaintAllowed(*ActivePaintGuard());
    click(dialog, IDOK);
  });
  const std::string list = folder.file("new.clr");
  session.nextSaveFile(list);
  command(cmd::kNewColorList);
  EXPECT_EQ(testing_support::ReadFileBytes(list),
            testing_support::ReadFileBytes(std::string(GLYPHORA_SOURCE_DIR) + "/tests/fixtures/editor/color_lists/new.clr"));
  // The list just written is the input here, so the second command also shows that the editor can
  // read its own file.
  session.nextOpenFile(list);
  command(cmd::kModifyColorList);
  // One caption from each of the two commands.
  EXPECT_EQ(captions, (std::vector<std::string>{"> Click Here To Name Model <", "> Click Here To Name Model <"}));
  EXPECT_FALSE(paintAllowedInDialog) << "the canvas waits for the dialog";
}

TEST_F(EditorCloseTest, PrintSpoolsTheDocumentAndPutsTheFlagsBack) {
  plat::VirtualPrinter printer = plat::RasterPrinter(72, 0);
  session.choosePrinter(&printer);
  ASSERT_FALSE(menuState(cmd::kPrint) & MF_GRAYED);
  command(cmd::kPrint);
  EXPECT_EQ(printer.jobsSent, 1);
  EXPECT_EQ(printer.documentName, "GY-Win ");
  EXPECT_EQ(printer.pages.size(), 1u);
  // Both flags must be back after the job, or later painting would still be treated as output.
  EXPECT_FALSE(state().printing);
  EXPECT_FALSE(state().epsOutput);
  EXPECT_TRUE(IsWindowEnabled(mainWindow()));
  EXPECT_TRUE(session.messageBoxes().empty());
}

TEST_F(EditorCloseTest, TheCanvasWaitsForThePrintJob) {
  plat::VirtualPrinter printer = plat::RasterPrinter(72, 0);
  session.choosePrinter(&printer);
  bool paintAllowedDuringJob = true;
  // The abort dialog exists while the job runs, so its handler can look at the paint guard in the
  // middle of printing.
  onDialog(editor::resources::kAbortTemplate, [&](HWND) {
    paintAllowedDuringJob = PaintAllowed(*ActivePaintGuard());
  });
  command(cmd::kPrint);
  EXPECT_EQ(printer.jobsSent, 1);
  EXPECT_FALSE(paintAllowedDuringJob);
  // The hold must end with the job, or the canvas would stay unpainted.
  EXPECT_TRUE(PaintAllowed(*ActivePaintGuard()));
}

TEST_F(EditorCloseTest, CommandsAndTheEndOfTheSessionWaitForThePrintJob) {
  plat::VirtualPrinter printer = plat::RasterPrinter(72, 0);
  session.choosePrinter(&printer);
  // Kept as a plain handle, because the editor state is gone by the time of the last check.
  const HWND main = mainWindow();
  onDialog(editor::resources::kAbortTemplate, [&](HWND) {
    // Both messages are queued in the middle of the job. Carried out at once, the first would
    // change the document being printed and the second would destroy it.
    session.post(main, WM_COMMAND, cmd::kDuplicate, 0);
    session.post(main, WM_ENDSESSION, TRUE, 0);
  });
  command(cmd::kPrint);
  EXPECT_EQ(printer.jobsSent, 1) << "the job ran to its end";
  EXPECT_EQ(EditorPointer(), nullptr) << "the session's end came after it";
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(EditorCloseTest, AboutShowsTheEngineVersion) {
  std::string version;
  onDialog("ABOUT", [&](HWND dialog) {
    version = text(dialog, resources::kAboutVersion);
    click(dialog, IDOK);
  });
  command(cmd::kAbout);
  double engine = 0;
  // Asked from the engine itself, so the expected text follows the engine in use.
  VX_VERSION(&engine);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Version 1.0 VX:%.2f", engine);
  EXPECT_EQ(version, expected);
}

TEST_F(EditorCloseTest, PageSetupYesChangesThePageAndMarksTheDocument) {
  state().doc.modified = false;
  onDialog("PAGESETUP", [&](HWND dialog) {
    // The entry with index 10 is the page of 1000 by 1000 checked below.
    chooseCombo(dialog, resources::page::kSizeCombo, 10);
    click(dialog, IDOK);
  });
  // The change takes effect after a second dialog, which has to be answered with Yes.
  onDialog("CONFIRM", [&](HWND dialog) { click(dialog, IDYES); });
  command(cmd::kPageSetup);
  EXPECT_EQ(state().doc.page.sizeX, 1000);
  EXPECT_EQ(state().doc.page.sizeY, 1000);
  EXPECT_TRUE(state().doc.modified);
}

}  // namespace
