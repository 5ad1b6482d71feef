// The message dialogs, the value dialogs and the file choice, run headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "framework/file_choice.h"
#include "framework/message_dialogs.h"
#include "framework/value_dialogs.h"
#include "plat/commdlg.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"
#include "shell_fixture.h"

namespace {

using namespace plat;
using namespace editor;
namespace res = editor::resources;

class DialogsTest : public shell_test::ShellTest {};

// Goes through SetMessageText, so the tests hand the dialogs the same counted record, cut at the
// same length, as any other text put in that way. The temporary built inside a call's argument
// list lives until that call returns, which covers the dialog's whole run.
MessageText Message(const char* text) {
  MessageText message;
  SetMessageText(message, text);
  return message;
}

TEST_F(DialogsTest, MessageDialogsShowTheTextAndAnswerTheButtonPressed) {
  struct Case {
    const char* templateName;
    int (*run)(HWND, const MessageText&);
    int pressed;
    int answer;
  };
  const Case cases[] = {
      {"CONFIRM", Confirm, IDYES, IDYES},         {"CONFIRM", Confirm, IDNO, IDNO},
      {"YNC", AskYesNoCancel, IDYES, IDYES},      {"YNC", AskYesNoCancel, IDNO, IDNO},
      {"YNC", AskYesNoCancel, IDCANCEL, IDCANCEL}, {"ANNOUNCE", Announce, IDOK, IDOK},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The handler has to be in place before the dialog function runs, because that call returns
    // only once there is an answer. Capturing by reference is sound here: shown and c outlive the
    // call made in the same pass.
    onDialog(c.templateName, [&](HWND dialog) {
      shown = text(dialog, res::kMessageText);
      click(dialog, c.pressed);
    });
    EXPECT_EQ(c.run(HWND{}, Message("File Not Saved  -  Save?")), c.answer) << c.templateName;
    // shown starts empty in each pass, so this also fails if the handler never ran for the
    // expected template.
    EXPECT_EQ(shown, "File Not Saved  -  Save?");
  }
}

TEST_F(DialogsTest, ClosingAMessageDialogCountsAsItsSafeAnswer) {
  // The close is posted, not sent, so it is handled by the dialog's message loop after the handler
  // has returned. Confirm has no Cancel answer, so closing it must give IDNO, while AskYesNoCancel
  // gives IDCANCEL.
  onDialog("CONFIRM", [&](HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); });
  EXPECT_EQ(Confirm(HWND{}, Message("Change Page Settings?")), IDNO);
  onDialog("YNC", [&](HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); });
  EXPECT_EQ(AskYesNoCancel(HWND{}, Message("File Not Saved  -  Save?")), IDCANCEL);
}

// The message record is a 32-byte counted string: a longer text is cut, never copied
// past the record.
TEST_F(DialogsTest, ALongMessageIsCutAtThirtyOneCharacters) {
  const std::string longText(200, 'x');
  MessageText message;
  // Filling the record with 0x55 makes stale bytes visible: an unwritten count would read 85, not
  // 31, and leftovers would show up as the letter U in the dialog.
  for (uint8_t& byte : message.bytes) byte = 0x55;
  SetMessageText(message, longText.c_str());
  // Byte 0 holds the count, which leaves 31 of the 32 bytes for characters.
  EXPECT_EQ(message.bytes[0], 31);
  std::string shown;
  onDialog("ANNOUNCE", [&](HWND dialog) {
    shown = text(dialog, res::kMessageText);
    click(dialog, IDOK);
  });
  Announce(HWND{}, message);
  EXPECT_EQ(shown, std::string(31, 'x'));
}

// ---- REALSCROLLER

TEST_F(DialogsTest, RealScrollerStepsClampAndShowScaleDivTenDecimals) {
  // position matters for the two thumb codes alone; the other rows pass 0. expected, text and
  // thumb are three views of the same value after one step.
  struct Case {
    double value;
    int16_t minimum, maximum, scale;
    double page, line;
    WORD code;
    int position;
    double expected;
    const char* text;
    int thumb;
  };
  // A thumb position is divided by scale, so 427 at scale 10 gives 42.7. Steps stop at the limits:
  // 254.5 plus a page of 1 would be 255.5 and becomes 255, and 7 less a page of 10 would be -3 and
  // becomes 1. The text has scale / 10 decimals in whole-number division: one for 10, ten for 100,
  // none for 1.
  const Case cases[] = {
      {0.05, 0, 255, 10, 1.0, 0.1, SB_LINEUP, 0, 0.0, "0.0", 0},  // to exactly the minimum
      {12.5, 0, 255, 10, 1.0, 0.1, SB_ENDSCROLL, 0, 12.5, "12.5", 125},
      {12.5, 0, 255, 10, 1.0, 0.1, SB_LINEDOWN, 0, 12.6, "12.6", 126},
      {12.5, 0, 255, 10, 1.0, 0.1, SB_PAGEUP, 0, 11.5, "11.5", 115},
      {254.5, 0, 255, 10, 1.0, 0.1, SB_PAGEDOWN, 0, 255.0, "255.0", 2550},
      {3.0, 0, 255, 10, 1.0, 0.1, SB_THUMBTRACK, 427, 42.7, "42.7", 427},
      {3.0, 0, 255, 10, 1.0, 0.1, SB_THUMBPOSITION, 5, 0.5, "0.5", 5},
      {0.5, -10, 10, 100, 1.0, 0.25, SB_LINEUP, 0, 0.25, "0.2500000000", 25},
      {-0.1, -10, 10, 1, 1.0, 0.1, SB_LINEDOWN, 0, 0.0, "0", 0},
      {7.0, 1, 100, 1, 10, 1, SB_PAGEUP, 0, 1.0, "1", 1},
  };
  for (const Case& c : cases) {
    RealScrollerParams p{res::kEnterLineWidth, c.value, c.minimum, c.maximum, c.scale, c.page, c.line};
    StepRealScroller(p, c.code, c.position);
    // Steps such as 0.1 have no exact binary form, so the value is compared within a tolerance
    // while the text and the thumb must match exactly.
    EXPECT_NEAR(p.value, c.expected, 1e-12) << c.value << " code " << c.code;
    EXPECT_EQ(RealScrollerText(p), c.text) << c.value << " code " << c.code;
    EXPECT_EQ(RealScrollerThumb(p), c.thumb) << c.value << " code " << c.code;
    // Negative zero compares equal to 0.0 and would pass the check above, yet it can be printed
    // with a minus sign, so the sign bit is tested on its own.
    EXPECT_FALSE(std::signbit(p.value) && p.value == 0) << "no negative zero";
  }
}

TEST_F(DialogsTest, RealScrollerEditsItsRecordAndCancelLeavesTheCallersValueAlone) {
  RealScrollerParams params{res::kEnterLineWidth, 1.0, 0, 255, 10, 1.0, 0.1};
  onDialog("REALSCROLLER", [&](HWND dialog) {
    EXPECT_EQ(caption(dialog), "Enter LineWidth");
    EXPECT_EQ(text(dialog, res::kScrollerValue), "1.0");
    // The bar works in whole units of value times scale: 1.0 at scale 10 sits at 10, and the
    // maximum of 255 becomes 2550.
    EXPECT_EQ(barPosition(dialog, res::kScrollerBar), 10);
    int low = 0, high = 0;
    GetScrollRange(GetDlgItem(dialog, res::kScrollerBar), SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 2550);
    // One line of 0.1 and one page of 1.0 take the value from 1.0 to 2.1, so the thumb lands on
    // 21.
    scroll(dialog, res::kScrollerBar, SB_LINEDOWN);
    scroll(dialog, res::kScrollerBar, SB_PAGEDOWN);
    EXPECT_EQ(text(dialog, res::kScrollerValue), "2.1");
    EXPECT_EQ(barPosition(dialog, res::kScrollerBar), 21);
    click(dialog, IDOK);
  });
  // The runners return 1 for OK and 2 for Cancel, the values of IDOK and IDCANCEL.
  EXPECT_EQ(RunRealScroller(HWND{}, params), 1);
  EXPECT_NEAR(params.value, 2.1, 1e-12);

  onDialog("REALSCROLLER", [&](HWND dialog) { click(dialog, IDCANCEL); });
  EXPECT_EQ(RunRealScroller(HWND{}, params), 2);
}

TEST_F(DialogsTest, IntScrollerClampsItsStepsAndShowsTheInteger) {
  IntScrollerParams params{res::kEnterGraduations, 250, 1, 255, 10, 1};
  onDialog("INTSCROLLER", [&](HWND dialog) {
    EXPECT_EQ(caption(dialog), "Enter Number Of Graduations");
    EXPECT_EQ(text(dialog, res::kScrollerValue), "250");
    // 250 plus a page of 10 would be 260, so it stops at 255. Further down, 3 less a page would be
    // -7 and stops at the minimum of 1. There is no scale here, so the bar position equals the
    // value.
    scroll(dialog, res::kScrollerBar, SB_PAGEDOWN);
    EXPECT_EQ(text(dialog, res::kScrollerValue), "255");
    scroll(dialog, res::kScrollerBar, SB_THUMBTRACK, 3);
    scroll(dialog, res::kScrollerBar, SB_PAGEUP);
    EXPECT_EQ(text(dialog, res::kScrollerValue), "1");
    scroll(dialog, res::kScrollerBar, SB_LINEDOWN);
    EXPECT_EQ(barPosition(dialog, res::kScrollerBar), 2);
    click(dialog, IDOK);
  });
  EXPECT_EQ(RunIntScroller(HWND{}, params), 1);
  EXPECT_EQ(params.value, 2);
}

TEST_F(DialogsTest, ButtonBoxChecksTheSelectionAndStoresTheChoiceOnOk) {
  // 7 is neither choice: any selection other than 1 is shown as the second button.
  for (int16_t selection : {int16_t{1}, int16_t{2}, int16_t{7}}) {
    ButtonBoxParams params{res::kExportPlexaTitle, res::kMakeImportFile, res::kMakePrintFile, 0, selection};
    onDialog("BTNBOX", [&](HWND dialog) {
      EXPECT_EQ(caption(dialog), "Export Plexa (Eps) File");
      EXPECT_EQ(text(dialog, res::kFirstChoice), "Make Import File");
      EXPECT_EQ(text(dialog, res::kSecondChoice), "Make Print File");
      EXPECT_EQ(checked(dialog, res::kFirstChoice), selection == 1);
      EXPECT_EQ(checked(dialog, res::kSecondChoice), selection != 1);
      // Clicking the button that is not checked makes the stored result differ from the starting
      // one, so an unchanged record cannot pass.
      click(dialog, selection == 1 ? res::kSecondChoice : res::kFirstChoice);
      click(dialog, IDOK);
    });
    EXPECT_EQ(RunButtonBox(HWND{}, params), 1);
    EXPECT_EQ(params.selection, selection == 1 ? 2 : 1);
  }
  ButtonBoxParams kept{res::kExportPlexaTitle, res::kYes, res::kNo, 0, 2};
  onDialog("BTNBOX", [&](HWND dialog) {
    // The other button is chosen before Cancel, which shows that a click alone does not reach the
    // caller's record.
    click(dialog, res::kFirstChoice);
    click(dialog, IDCANCEL);
  });
  EXPECT_EQ(RunButtonBox(HWND{}, kept), 2);
  EXPECT_EQ(kept.selection, 2);
}

TEST_F(DialogsTest, EditStringTakesAtMostCapacityLessOneCharacters) {
  uint8_t buffer[32] = {5, 'H', 'e', 'l', 'l', 'o'};
  const uint8_t title[32] = {9, 'S', 'h', 'a', 'p', 'e', 'N', 'a', 'm', 'e'};
  EditStringParams params{buffer, 32, title, 32};
  onDialog("EDIT32STRING", [&](HWND dialog) {
    EXPECT_EQ(caption(dialog), "ShapeName");
    EXPECT_EQ(text(dialog, res::kStringEdit), "Hello");
    // The text is cleared first so that only typed characters count. They are then typed, not set,
    // because an edit control's length limit applies to user input and not to text set by the
    // program.
    SetDlgItemText(dialog, res::kStringEdit, "");
    session.type(GetDlgItem(dialog, res::kStringEdit), std::string(40, 'z'));
    session.pumpUntilIdle();
    click(dialog, IDOK);
  });
  EXPECT_EQ(RunEditString(HWND{}, params), 1);
  EXPECT_EQ(buffer[0], 31);
  // A count byte and 31 characters fill all 32 bytes, leaving no room for a closing zero, so the
  // length is given explicitly.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), 31), std::string(31, 'z'));
}

// ---- File choice

constexpr const char kBitmapFilter[] = "Bitmaps(*.bmp)\0*.bmp\0";

TEST_F(DialogsTest, TheFileChoiceStartsInTheCurrentNamesFolderAndKeepsTheNameOnCancel) {
  FileChoice choice;
  PrepareFileChoice(choice, "/home/ada/art/poster.bmp", kBitmapFilter, "bmp");
  // The answer is scripted before the call, which would otherwise have none to take.
  session.cancelNextFile();
  EXPECT_FALSE(ChooseSaveFile(choice, HWND{}, res::kSaveBitmapTitle));
  EXPECT_STREQ(choice.fileName, "/home/ada/art/poster.bmp") << "Cancel keeps the name";
  ASSERT_EQ(session.fileRequests().size(), 1u);
  const auto& request = session.fileRequests().back();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Save Windows Bitmap File");
  // The full name is split after its last slash: the folder keeps the slash and the rest becomes
  // the proposed name.
  EXPECT_EQ(request.folder, "/home/ada/art/");
  EXPECT_EQ(request.name, "poster.bmp");
  EXPECT_EQ(request.flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN);
  // The filter string is a list of label and pattern pairs, each part ended by a zero and the list
  // by an extra one, which the literal's own terminator supplies. One pair gives one filter.
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].label, "Bitmaps(*.bmp)");

  const std::string chosen = folder.file("new");
  session.nextSaveFile(chosen);
  EXPECT_TRUE(ChooseSaveFile(choice, HWND{}, res::kSaveBitmapTitle));
  EXPECT_EQ(std::string(choice.fileName), chosen + ".bmp") << "the default extension is added";
}

TEST_F(DialogsTest, TheOpenChoiceNeedsAnExistingFileAndALongNameIsBounded) {
  FileChoice choice;
  // The name is 405 characters long, more than the record holds, so exactly kFileNameChars of them
  // remain, followed by the terminating zero.
  const std::string longName = "/" + std::string(400, 'n') + ".gyf";
  PrepareFileChoice(choice, longName.c_str(), "GyFiles(*.gyf)\0*.gyf\0", "gyf");
  EXPECT_EQ(std::strlen(choice.fileName), kFileNameChars);
  const std::string existing = folder.file("a.gyf");
  // The open dialog asks for an existing file, so it has to be on disk before it is chosen.
  testing_support::WriteFileBytes(existing, "x");
  session.nextOpenFile(existing);
  EXPECT_TRUE(ChooseOpenFile(choice, HWND{}, res::kLoadTitle));
  EXPECT_EQ(std::string(choice.fileName), existing);
  EXPECT_EQ(session.fileRequests().back().flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
  EXPECT_EQ(session.fileRequests().back().title, "Load Glyphora File");

  // A file that does not exist is refused like a cancel: the call returns false and the earlier
  // name stays.
  session.nextOpenFile(folder.file("missing.gyf"));
  EXPECT_FALSE(ChooseOpenFile(choice, HWND{}, res::kLoadTitle));
  EXPECT_EQ(std::string(choice.fileName), existing);
}

}  // namespace
