// The colour lists' dialogs, scripted: the Creator edits a temporary copy that replaces
// the list only on OK, the Selector hands out exactly the colour picked, and failures
// leave the user's file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/interchange/color_list.h"
#include "editor/interchange/color_list_dialogs.h"
#include "framework/color_chooser.h"
#include "framework/colors.h"
#include "framework/editor_module.h"
#include "resources/editor/dialogs.h"
#include "shell_fixture.h"
#include "support/mscompress.h"
#include "support/replace_cases.h"

namespace editor {
namespace {

using namespace plat;
namespace ids = resources::color_list;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int16_t kEngine = 7;

// Built from the byte range and not from a C string, because an encoded record can contain zero
// bytes.
std::string Record(const std::string& name, const ColorStruct& color) {
  const ColorRecordBytes bytes = EncodeColorRecord({name, color});
  return std::string(bytes.begin(), bytes.end());
}

// Gives every index its own colour: Shade(2) is {20, 2.5, 3.25, 0}. The halves and quarters are
// exact in binary, so a colour that passed through a file can be compared with ==.
ColorStruct Shade(int i) { return ColorStruct{10.0 * i, 0.5 + i, 3.25, 0, kModelRgb, kRange255}; }

// A list "T" of colours c1 .. cN.
std::string List(int count, const std::string& title = "T") {
  // Record 0 is the header carrying the title, and the colours follow from record 1. A count of 0
  // therefore leaves the header alone, which the dialogs must reject as a list.
  std::string bytes = Record(title, ColorListHeader(title).color);
  for (int i = 1; i <= count; ++i) bytes += Record("c" + std::to_string(i), Shade(i));
  return bytes;
}

struct ListView {
  std::string title;
  std::vector<ColorListRecord> colors;
};

// Reads a list back through the production reader. A file that cannot be opened, or that
// CheckColorList does not accept, gives an empty view, so the comparison in the test fails instead
// of the helper.
ListView Read(const std::string& path) {
  ListView view;
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return view;
  const int32_t count = CheckColorList(file);
  ColorListRecord record;
  if (count > 0 && ReadListRecord(file, 0, record)) view.title = record.name;
  // Starts at 1 to pass over the title record, and stops at the first record that cannot be read.
  for (int32_t i = 1; i <= count && ReadListRecord(file, i, record); ++i) view.colors.push_back(record);
  _lclose(file);
  return view;
}

// Puts a space after each name, the last included, so expected strings end in a space.
std::string Names(const ListView& view) {
  std::string names;
  for (const ColorListRecord& c : view.colors) names += c.name + " ";
  return names;
}

// Model and range are compared along with the components, since the same numbers mean a different
// colour in another model or range.
bool SameColor(const ColorStruct& a, const ColorStruct& b) {
  return a.c1 == b.c1 && a.c2 == b.c2 && a.c3 == b.c3 && a.c4 == b.c4 && a.model == b.model && a.range == b.range;
}

// Stands in for the engine's chooser: it presses "Load Color..." with the hook it was
// handed, as the engine's dialog does, and OK when the hook gave a colour.
std::vector<ColorStruct> g_handedIn;
// Notes the colour it was given before the hook can change anything. The list of noted colours is
// a global because a plain function pointer cannot carry test state.
int16_t LoadingChooser(HWND owner, ColorStruct* color, LoadColorProc hook, intptr_t data) {
  g_handedIn.push_back(*color);
  // The hook works on a copy, so the caller's colour stays untouched when no colour is picked. A
  // missing hook counts as a cancel as well.
  ColorStruct copy = *color;
  if (!hook || !hook(owner, &copy, data)) return 0;
  *color = copy;
  return 1;
}

// A test queues its dialog scripts and file answers first and then calls the production function,
// which uses them up as it runs. The lists lie in folder while the dialogs' working copies go to
// temp, so workFiles can tell what was left behind. The chooser is global and is reset in the
// destructor, or later tests would still run LoadingChooser.
class ColorListDialogs : public shell_test::ShellTest {
 protected:
  ColorListDialogs() {
    SetColorChooser(LoadingChooser);
    g_handedIn.clear();
  }
  ~ColorListDialogs() override { SetColorChooser(nullptr); }

  std::string remembered() const {
    char path[256] = "";
    // The default "?" tells a missing entry apart from one stored as an empty string.
    GetPrivateProfileString("ColorFile", "DefaultColorFile", "?", path, sizeof path, kSettingsFile);
    return path;
  }
  void remember(const std::string& path) {
    WritePrivateProfileString("ColorFile", "DefaultColorFile", path.c_str(), kSettingsFile);
  }
  // The temporary files the dialogs left behind.
  std::vector<std::string> workFiles() const {
    std::vector<std::string> left;
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    for (const std::string& name : testing_support::FolderEntries(temp.path()))
      if (name.rfind("gyp", 0) == 0) left.push_back(name);
    return left;
  }
  // One registration answers every confirmation that follows, including the two asked for a list's
  // only colour. A later call changes the answer.
  void confirmAll(int answer) { onDialog("CONFIRM", [this, answer](HWND d) { click(d, answer); }); }
  void editor(std::function<void(HWND)> script) {
    // Clears the flag first, so that opened tells whether the dialog appeared since this call.
    // Selector uses the same flag.
    opened = false;
    onDialog(ids::kEditorTemplate, [this, script = std::move(script)](HWND d) {
      opened = true;
      script(d);
    });
  }
  void selector(std::function<void(HWND)> script) {
    opened = false;
    onDialog(ids::kSelectorTemplate, [this, script = std::move(script)](HWND d) {
      opened = true;
      script(d);
    });
  }
  // Modify Color List on path, the editor run by script.
  void modify(const std::string& path, std::function<void(HWND)> script) {
    // The script and the chosen file must be in place before ModifyColorList, which asks for the
    // file and then opens the editor.
    editor(std::move(script));
    session.nextOpenFile(path);
    ModifyColorList(HWND{}, kEngine);
    session.pumpUntilIdle();
  }

  testing_support::TempFolder temp;
  // Declared after temp because its initializer needs that folder's path. Members are destroyed in
  // reverse order, so the variable goes before the folder it names.
  testing_support::ScopedEnv tmpdir{"TMPDIR", temp.path()};
  bool opened = false;
};

TEST_F(ColorListDialogs, ACompressedListIsEditedInItsCopyAndWrittenBackUncompressed) {
  if (!testing_support::MscompressAvailable()) GTEST_SKIP() << "mscompress is not installed (scripts/setup.sh installs it)";
  WriteFileBytes(folder.file("plain.clr"), List(2));
  const std::string compressed = testing_support::Mscompress(folder.file("plain.clr"));
  ASSERT_FALSE(compressed.empty());
  // Guards the fixture: with a file that was never compressed, the check for uncompressed output
  // at the end would prove nothing.
  ASSERT_NE(ReadFileBytes(compressed), List(2)) << "the fixture is compressed";
  modify(compressed, [this](HWND d) {
    EXPECT_EQ(caption(d), "T");
    EXPECT_EQ(text(d, ids::kName), "c1");
    SetDlgItemText(d, ids::kName, "first");
    // New commits the name just typed and inserts behind the current colour, so the new one takes
    // position 2 and c2 moves to 3.
    click(d, ids::kNew);
    EXPECT_EQ(text(d, ids::kName), "Enter Color Name");
    EXPECT_EQ(barPosition(d, ids::kBar), 2);
    click(d, IDOK);
  });
  EXPECT_TRUE(opened);
  const ListView after = Read(compressed);
  EXPECT_EQ(Names(after), "first Enter Color Name c2 ");
  EXPECT_TRUE(SameColor(after.colors[1].color, ColorStruct{0, 0, 0, 0, kModelRgb, kRange255}))
      << "a new colour is black in the model and range of the one before";
  // Four records: the title and three colours.
  EXPECT_EQ(ReadFileBytes(compressed).size(), 4 * kColorRecordBytes) << "written back uncompressed";
  EXPECT_TRUE(workFiles().empty());
}

TEST_F(ColorListDialogs, CancelLeavesTheListByteIdentical) {
  WriteFileBytes(folder.file("list.clr"), List(3));
  modify(folder.file("list.clr"), [this](HWND d) {
    // Both edits reach the working copy, the typed name being committed by New, so Cancel has
    // something to throw away.
    SetDlgItemText(d, ids::kName, "renamed");
    click(d, ids::kNew);
    click(d, IDCANCEL);
  });
  EXPECT_TRUE(opened);
  EXPECT_EQ(ReadFileBytes(folder.file("list.clr")), List(3));
  EXPECT_TRUE(workFiles().empty());
}

TEST_F(ColorListDialogs, FilesThatAreNoListOrCorruptNeverReachTheEditor) {
  // Stays empty when mscompress is not installed, and the loop below then skips that case.
  std::string truncated;
  if (testing_support::MscompressAvailable()) {
    WriteFileBytes(folder.file("whole.clr"), List(40));
    truncated = ReadFileBytes(testing_support::Mscompress(folder.file("whole.clr")));
    // Cutting nine bytes off the end leaves a file that still starts like a compressed list but
    // cannot be expanded completely.
    truncated.resize(truncated.size() - 9);
  }
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"an empty title", List(1, "")}, {"a header alone", List(0)}, {"a truncated compressed list", truncated}};
  for (const auto& [what, bytes] : cases) {
    if (bytes.empty()) continue;
    WriteFileBytes(folder.file("bad.clr"), bytes);
    modify(folder.file("bad.clr"), [this](HWND d) { click(d, IDOK); });
    EXPECT_EQ(ReadFileBytes(folder.file("bad.clr")), bytes) << what;
    EXPECT_TRUE(workFiles().empty()) << what;
  }
  EXPECT_FALSE(session.beeps().empty());
}

TEST_F(ColorListDialogs, NamesAreCommittedCutTo31BeforeEveryMove) {
  WriteFileBytes(folder.file("list.clr"), List(3));
  // 40 characters, of which 31 are kept. The cut shows when the bar comes back to the first colour
  // and the name is read from the record again.
  const std::string longName(40, 'x');
  modify(folder.file("list.clr"), [&](HWND d) {
    SetDlgItemText(d, ids::kName, longName.c_str());
    scroll(d, ids::kBar, SB_LINEDOWN);
    EXPECT_EQ(text(d, ids::kName), "c2");
    SetDlgItemText(d, ids::kName, "second");
    scroll(d, ids::kBar, SB_THUMBPOSITION, 3);
    EXPECT_EQ(text(d, ids::kName), "c3");
    // Page up goes from 3 to 2, a single colour, just as a line step does.
    scroll(d, ids::kBar, SB_PAGEUP);
    EXPECT_EQ(text(d, ids::kName), "second");
    scroll(d, ids::kBar, SB_LINEUP);
    EXPECT_EQ(text(d, ids::kName), std::string(31, 'x'));
    click(d, IDOK);
  });
  EXPECT_EQ(Names(Read(folder.file("list.clr"))), std::string(31, 'x') + " second c3 ");
}

TEST_F(ColorListDialogs, DeletingTheLastColourMakesTheNewLastCurrent) {
  WriteFileBytes(folder.file("list.clr"), List(3));
  confirmAll(IDYES);
  modify(folder.file("list.clr"), [this](HWND d) {
    // Starts on the last colour: after the deletion position 3 no longer exists, so the bar's
    // range shrinks to 2 and c2 becomes current. Deleting at position 1 instead keeps the
    // position, and the follower moves into it.
    scroll(d, ids::kBar, SB_THUMBPOSITION, 3);
    click(d, ids::kDelete);
    EXPECT_EQ(text(d, ids::kName), "c2");
    EXPECT_EQ(barPosition(d, ids::kBar), 2);
    int low = 0, high = 0;
    GetScrollRange(GetDlgItem(d, ids::kBar), SB_CTL, &low, &high);
    EXPECT_EQ(high, 2);
    scroll(d, ids::kBar, SB_THUMBPOSITION, 1);
    click(d, ids::kDelete);
    EXPECT_EQ(text(d, ids::kName), "c2") << "the first deleted, its follower is current";
    EXPECT_EQ(barPosition(d, ids::kBar), 1);
    click(d, IDOK);
  });
  EXPECT_EQ(Names(Read(folder.file("list.clr"))), "c2 ");
}

TEST_F(ColorListDialogs, AFullListTakesNoNewColour) {
  const std::string full = List(kMostListColors);
  WriteFileBytes(folder.file("full.clr"), full);
  modify(folder.file("full.clr"), [this](HWND d) {
    // The last colour is number 32,767, the largest value a signed 16-bit position can hold. New
    // must refuse with one beep and leave the current colour where it is.
    scroll(d, ids::kBar, SB_THUMBPOSITION, kMostListColors);
    EXPECT_EQ(text(d, ids::kName), "c32767");
    click(d, ids::kNew);
    EXPECT_EQ(text(d, ids::kName), "c32767");
    click(d, IDOK);
  });
  EXPECT_EQ(session.beeps().size(), 1u);
  // Compares the whole file, so neither the refused New nor the copying back on OK may have
  // altered a byte.
  EXPECT_EQ(ReadFileBytes(folder.file("full.clr")), full);
}

TEST_F(ColorListDialogs, DeletingTheOnlyColourConfirmedTwiceRemovesTheList) {
  WriteFileBytes(folder.file("list.clr"), List(1));
  confirmAll(IDNO);
  // After No the dialog is still open with its colour, so the script has to close it with Cancel.
  modify(folder.file("list.clr"), [this](HWND d) {
    click(d, ids::kDelete);
    click(d, IDCANCEL);
  });
  EXPECT_EQ(ReadFileBytes(folder.file("list.clr")), List(1)) << "No keeps the colour";
  confirmAll(IDYES);
  // No further click follows, since deleting the only colour ends the dialog by itself. The list
  // file goes with it, and ReadFileBytes reports an absent file as "<missing>".
  modify(folder.file("list.clr"), [this](HWND d) { click(d, ids::kDelete); });
  EXPECT_EQ(ReadFileBytes(folder.file("list.clr")), "<missing>");
  EXPECT_TRUE(workFiles().empty());
}

TEST_F(ColorListDialogs, ADoubleClickOnTheDialogEditsTheTitle) {
  WriteFileBytes(folder.file("list.clr"), List(1));
  // An empty title is replaced by the prompt text, because a file whose title is empty is not
  // accepted as a list and could not be opened again. The second case starts from the list the
  // first one saved.
  const std::vector<std::pair<std::string, std::string>> cases = {{"Autumn", "Autumn"},
                                                                  {"", "> Click Here To Name Model <"}};
  for (const auto& [typed, title] : cases) {
    // Registered before modify, because the double click inside the editor's script opens this
    // second dialog.
    onDialog("EDIT32STRING", [&](HWND d) {
      SetDlgItemText(d, resources::kStringEdit, typed.c_str());
      click(d, IDOK);
    });
    modify(folder.file("list.clr"), [&](HWND d) {
      session.mouse(d, WM_LBUTTONDBLCLK, 4, 4);
      session.pumpUntilIdle();
      EXPECT_EQ(caption(d), title);
      EXPECT_EQ(text(d, ids::kTitle), title);
      click(d, IDOK);
    });
    EXPECT_EQ(Read(folder.file("list.clr")).title, title);
  }
}

TEST_F(ColorListDialogs, ANewListIsWrittenOnlyOnOk) {
  const std::string kept = List(2, "mine");
  WriteFileBytes(folder.file("chosen.clr"), kept);
  confirmAll(IDYES);
  // Two ways to leave a new list without saving: Cancel, and deleting its only colour, where
  // confirmAll answers both questions with Yes.
  const std::vector<std::function<void(HWND)>> leaving = {
      [this](HWND d) { click(d, IDCANCEL); },
      [this](HWND d) { click(d, ids::kDelete); },  // the only colour, confirmed twice
  };
  for (const auto& leave : leaving) {
    editor([&](HWND d) {
      EXPECT_EQ(caption(d), "> Click Here To Name Model <");
      EXPECT_EQ(text(d, ids::kName), "Enter Color Name");
      leave(d);
    });
    session.nextSaveFile(folder.file("chosen.clr"));
    // Agreeing to replace the file must not touch it yet; its old contents have to survive until
    // OK in the editor.
    session.answerMessageBox(IDYES);  // replace it
    NewColorList(HWND{}, kEngine);
    session.pumpUntilIdle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(ReadFileBytes(folder.file("chosen.clr")), kept) << "an existing file picked for the new list stays";
  }
  editor([this](HWND d) {
    SetDlgItemText(d, ids::kName, "White");
    click(d, IDOK);
  });
  session.nextSaveFile(folder.file("chosen.clr"));
  session.answerMessageBox(IDYES);
  NewColorList(HWND{}, kEngine);
  const ListView made = Read(folder.file("chosen.clr"));
  EXPECT_EQ(made.title, "> Click Here To Name Model <");
  EXPECT_EQ(Names(made), "White ");
  // The first colour of a new list is white, unlike one added with New to an existing list, which
  // starts black.
  EXPECT_TRUE(SameColor(made.colors[0].color, ColorStruct{255, 255, 255, 0, kModelRgb, kRange255}));
  EXPECT_TRUE(workFiles().empty());
}

TEST_F(ColorListDialogs, CopyingBackReplacesTheListSafely) {
  WriteFileBytes(folder.file("work.clr"), List(30));  // beyond the 1 KB the cases need
  testing_support::ExpectSafeReplacement(
      [this](const std::string& path) { return CopyListBack(folder.file("work.clr"), path); });
}

TEST_F(ColorListDialogs, PickListColorAsksForAListWhenNoneIsRemembered) {
  WriteFileBytes(folder.file("list.clr"), List(3));
  ASSERT_EQ(remembered(), "?");
  selector([this](HWND d) {
    EXPECT_EQ(caption(d), "T");
    scroll(d, ids::kBar, SB_LINEDOWN);
    EXPECT_EQ(text(d, ids::kName), "c2");
    click(d, IDOK);
  });
  session.nextOpenFile(folder.file("list.clr"));
  // Starts with another model, range and fourth component than Shade has, so a field that was not
  // copied from the record would show.
  ColorStruct color{1, 1, 1, 1, kModelCmyk, kRangeUnit};
  EXPECT_EQ(PickListColor(HWND{}, &color, kEngine), 1);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(SameColor(color, Shade(2))) << "the record's colour, exactly";
  ASSERT_EQ(session.fileRequests().size(), 1u);
  EXPECT_EQ(session.fileRequests()[0].title, "Load Color File");
  EXPECT_EQ(remembered(), folder.file("list.clr"));

  // No file answer is queued this time. The request count staying at 1 shows that the list was
  // found through the settings.
  selector([this](HWND d) { click(d, IDOK); });
  EXPECT_EQ(PickListColor(HWND{}, &color, kEngine), 1) << "the remembered list opens at once";
  EXPECT_EQ(session.fileRequests().size(), 1u);
  EXPECT_TRUE(SameColor(color, Shade(1)));
}

TEST_F(ColorListDialogs, PickListColorGivesNothingForAnInvalidFileOrCancel) {
  WriteFileBytes(folder.file("bad.clr"), List(0));
  remember(folder.file("bad.clr"));
  // This script would accept a colour if the selector ever opened, so the cleared flag and the
  // unchanged colour below both show that it did not.
  selector([this](HWND d) { click(d, IDOK); });
  const ColorStruct before{1, 2, 3, 4, kModelCmyk, kRange255};
  ColorStruct color = before;
  // The first call is given the same invalid file again and the second is cancelled. Each call
  // asks once, which makes two requests.
  session.nextOpenFile(folder.file("bad.clr"));
  EXPECT_EQ(PickListColor(HWND{}, &color, kEngine), 0);
  session.cancelNextFile();
  EXPECT_EQ(PickListColor(HWND{}, &color, kEngine), 0);
  EXPECT_EQ(session.fileRequests().size(), 2u) << "an invalid remembered list leads to the file dialog";
  EXPECT_FALSE(opened);
  EXPECT_TRUE(SameColor(color, before));
}

TEST_F(ColorListDialogs, AColourOfAnUnknownModelIsNotHandedOut) {
  // List(0) supplies just the header, and the records are appended by hand so that the first
  // colour can have model 9, which the selector does not know.
  WriteFileBytes(folder.file("odd.clr"), List(0) + Record("odd", ColorStruct{1, 2, 3, 0, 9, 1}) + Record("ok", Shade(4)));
  remember(folder.file("odd.clr"));
  selector([this](HWND d) {
    // OK on the unknown model must leave the dialog open, so the same script can move on to the
    // next colour and finish there.
    click(d, IDOK);
    EXPECT_TRUE(IsWindow(d)) << "OK on it only beeps";
    scroll(d, ids::kBar, SB_LINEDOWN);
    click(d, IDOK);
  });
  ColorStruct color{};
  EXPECT_EQ(PickListColor(HWND{}, &color, kEngine), 1);
  EXPECT_TRUE(SameColor(color, Shade(4)));
  EXPECT_EQ(session.beeps().size(), 1u);
}

TEST_F(ColorListDialogs, LoadNewColorFileSwitchesAndRemembersTheList) {
  WriteFileBytes(folder.file("one.clr"), List(1, "One"));
  WriteFileBytes(folder.file("two.clr"), List(2, "Two"));
  remember(folder.file("one.clr"));
  selector([this](HWND d) {
    // The answer has to be queued before the click, which opens the file dialog while the selector
    // is still showing.
    session.nextOpenFile(folder.file("two.clr"));
    click(d, ids::kLoadList);
    EXPECT_EQ(caption(d), "Two");
    scroll(d, ids::kBar, SB_PAGEDOWN);
    click(d, IDOK);
  });
  ColorStruct color{};
  EXPECT_EQ(PickListColor(HWND{}, &color, kEngine), 1);
  EXPECT_TRUE(SameColor(color, Shade(2)));
  EXPECT_EQ(remembered(), folder.file("two.clr"));
}

TEST_F(ColorListDialogs, ModifyRunsTheChooserWithTheListHook) {
  WriteFileBytes(folder.file("list.clr"), List(2));
  WriteFileBytes(folder.file("other.clr"), List(3, "Other"));
  // With a list already remembered, the chooser's hook opens the selector at once and no file
  // dialog gets in between.
  remember(folder.file("other.clr"));
  selector([this](HWND d) {
    scroll(d, ids::kBar, SB_THUMBPOSITION, 3);
    click(d, IDOK);
  });
  // Modify runs LoadingChooser, whose hook opens the selector on other.clr. The third colour
  // picked there comes back through the chooser into the working copy, and OK writes it to
  // list.clr.
  modify(folder.file("list.clr"), [this](HWND d) {
    click(d, ids::kModify);
    click(d, IDOK);
  });
  ASSERT_EQ(g_handedIn.size(), 1u);
  EXPECT_TRUE(SameColor(g_handedIn[0], Shade(1)));
  const ListView after = Read(folder.file("list.clr"));
  // The hook hands over a colour without its name, so the entry is still called c1 and not c3.
  EXPECT_EQ(Names(after), "c1 c2 ");
  EXPECT_TRUE(SameColor(after.colors[0].color, Shade(3))) << "the colour picked from the other list";
}

}  // namespace
}  // namespace editor
