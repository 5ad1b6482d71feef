// IMPORTEFFECTMENU scripted: loading a Plexa file or a bitmap checks it and fills the
// block, a file that is neither is announced, Cancel changes nothing, and File Info shows
// IMPORTINFO.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "apply/settings_host.h"
#include "framework/block_fields.h"
#include "render/handlers.h"
#include "resources/editor/dialogs.h"
#include "shell_fixture.h"
#include "support/temp_folder.h"

namespace editor {
namespace {

using namespace plat;
namespace info = editor::resources::import_info;

using EffectBytes = std::array<uint8_t, 1024>;

constexpr int kImportGraphic = 5;
// Offsets in the effect block: the box is four reals 6 bytes apart, followed directly by the kind
// word at 877 and the image mode word at 879.
constexpr size_t kGraphicFile = 597, kImportBox = 853, kGraphicKind = 877, kImageMode = 879;
constexpr UINT kLoadPlexa = 101, kLoadBitmap = 102, kFileInfo = 103;

const std::string kBitmap = std::string(GLYPHORA_FIXTURES) + "/bmp/pillow_rgb24.bmp";  // 11 × 5

// The block starts out zeroed, so bytes that the defaults leave alone have a known value and whole
// blocks can be compared.
EffectBytes Defaults() {
  EffectBytes block{};
  SetEffectDefaults(kImportGraphic, block, EffectDefaultsInput{"Liberation Sans", true});
  return block;
}

// The lookup is not checked for null: these tests depend on effect 5 being registered with a
// settings menu.
const SettingsMenu& Menu() { return *EffectHandlers.Find(kImportGraphic)->settings; }

class ImportSettings : public shell_test::ShellTest {
 protected:
  // Scripts one visit to the settings menu. The popup choice is set before EditSettings runs, and
  // so must be the answer to a file dialog or the handler for a dialog that the command will open.
  // Any changes end up in the caller's block.
  void choose(EffectBytes& block, UINT command) {
    session.choosePopup(command);
    EditSettings(HWND{}, HWND{}, Menu(), block);
    session.pumpUntilIdle();
  }
  // Keeps the text of each announcement and presses OK so that the dialog ends and the test can go
  // on. Register it before the choice that should announce something.
  void recordAnnouncements() {
    onDialog("ANNOUNCE", [this](HWND dialog) {
      announced.push_back(text(dialog, resources::kMessageText));
      click(dialog, IDOK);
    });
  }
  // Writes only the start of a Plexa file, with no drawing, which is enough for loading. Each call
  // overwrites the same picture.plx, so the returned path is the same every time.
  std::string plexaFile(const std::string& box) {
    const std::string path = folder.file("picture.plx");
    testing_support::WriteFileBytes(path, "%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: " + box +
                                              "\r\n%Vellix E-ColorHeader Version 1.0 Start\r\n");
    return path;
  }
  testing_support::TempFolder folder;
  std::vector<std::string> announced;
};

TEST_F(ImportSettings, APlexaFileSetsTheBoxAndAFileThatIsNotOneIsAnnounced) {
  EffectBytes block = Defaults();
  const std::string good = plexaFile("0 0 200 100");
  session.nextOpenFile(good);
  choose(block, kLoadPlexa);
  const auto& request = session.fileRequests().back();
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.title, "Load Plexa (Eps) File");
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].label, "PlexaFiles(*.plx)");
  EXPECT_EQ(ReadText(block, kGraphicFile), good);
  EXPECT_EQ(ReadWord(block, kGraphicKind), 1);
  EXPECT_EQ(ReadReal(block, kImportBox + 6), 100) << "top";
  EXPECT_EQ(ReadReal(block, kImportBox + 12), 200) << "right";

  recordAnnouncements();
  // A right edge of −200 lies left of the left edge at 0, so the file is refused although its
  // header lines are otherwise the same as before. Refusal clears the kind but leaves the name.
  session.nextOpenFile(plexaFile("0 0 -200 100"));
  choose(block, kLoadPlexa);
  EXPECT_EQ(announced, std::vector<std::string>{"Not a Plexa File!"});
  EXPECT_EQ(ReadWord(block, kGraphicKind), 0);
  EXPECT_EQ(ReadText(block, kGraphicFile), good) << "the previous file stays";

  // Comparing the whole block shows that Cancel leaves each byte alone, including the kind already
  // cleared by the refused file.
  const EffectBytes before = block;
  session.cancelNextFile();
  choose(block, kLoadPlexa);
  EXPECT_EQ(block, before);
}

TEST_F(ImportSettings, ABitmapSetsItsLastPixelsAndAFileThatIsNotOneIsAnnounced) {
  EffectBytes block = Defaults();
  session.nextOpenFile(kBitmap);
  choose(block, kLoadBitmap);
  EXPECT_EQ(session.fileRequests().back().title, "Load Windows Bitmap File");
  EXPECT_EQ(ReadWord(block, kGraphicKind), 2);
  EXPECT_EQ(ReadText(block, kGraphicFile), kBitmap);
  EXPECT_EQ(ReadReal(block, kImportBox + 6), 4) << "top: the height less 1";
  EXPECT_EQ(ReadReal(block, kImportBox + 12), 10) << "right: the width less 1";

  recordAnnouncements();
  // A valid Plexa file serves as the wrong input here, so the bitmap command must judge the
  // content for itself.
  session.nextOpenFile(plexaFile("0 0 200 100"));
  choose(block, kLoadBitmap);
  EXPECT_EQ(announced, std::vector<std::string>{"Not A Bitmap File!"});
  EXPECT_EQ(ReadWord(block, kGraphicKind), 0);
}

TEST_F(ImportSettings, TheLoadedKindIsCheckedInTheMenu) {
  EffectBytes block = Defaults();
  for (const uint16_t kind : {uint16_t{0}, uint16_t{1}, uint16_t{2}}) {
    // The kind is written straight into the block, so the check marks are shown to come from the
    // block and not from an earlier load. Kind 0 must leave both items unchecked.
    WriteWord(block, kGraphicKind, kind);
    const HMENU popup = BuildSettingsPopup(Menu(), block);
    EXPECT_EQ((GetMenuState(popup, kLoadPlexa, MF_BYCOMMAND) & MF_CHECKED) != 0, kind == 1) << kind;
    EXPECT_EQ((GetMenuState(popup, kLoadBitmap, MF_BYCOMMAND) & MF_CHECKED) != 0, kind == 2) << kind;
    DestroyMenu(popup);
  }
}

TEST_F(ImportSettings, FileInfoShowsTheKindAndSizeOfTheLoadedPicture) {
  const struct {
    const char* file;
    const char* type;
    const char* horizontal;
    const char* vertical;
  } cases[] = {{"plexa", "Plexa (Optimized Eps) File", "200", "100"}, {"bitmap", "Windows Bitmap File", "11", "5"}};
  for (const auto& c : cases) {
    EffectBytes block = Defaults();
    // The Plexa size is fractional to show rounding: 199.6 by 99.5 appears as 200 by 100. A
    // bitmap's box holds its last pixel, 10 and 4, so the dialog has to add 1 to show 11 by 5.
    session.nextOpenFile(c.file == std::string("plexa") ? plexaFile("0 0 199.6 99.5") : kBitmap);
    choose(block, c.file == std::string("plexa") ? kLoadPlexa : kLoadBitmap);
    // Mode 2 must read "RGB Colors" for both kinds of picture.
    WriteWord(block, kImageMode, 2);
    std::string shown[5];
    // The texts are copied out while the dialog is open and compared after it has closed. The
    // handler holds references to locals of this pass, so the choice has to be made within the
    // same pass.
    onDialog(resources::kImportInfoTemplate, [&](HWND dialog) {
      shown[0] = caption(dialog);
      shown[1] = text(dialog, info::kFileType);
      shown[2] = text(dialog, info::kHorizontalSize);
      shown[3] = text(dialog, info::kVerticalSize);
      shown[4] = text(dialog, info::kColors);
      click(dialog, IDOK);
    });
    const EffectBytes before = block;
    choose(block, kFileInfo);
    EXPECT_EQ(shown[0], "Imported Graphic - Information");
    EXPECT_EQ(shown[1], c.type);
    EXPECT_EQ(shown[2], c.horizontal);
    EXPECT_EQ(shown[3], c.vertical);
    EXPECT_EQ(shown[4], "RGB Colors");
    EXPECT_EQ(block, before);
  }
  EffectBytes empty = Defaults();
  bool opened = false;
  onDialog(resources::kImportInfoTemplate, [&](HWND dialog) {
    opened = true;
    // OK is pressed even though no dialog is expected, so one that did open would close again and
    // fail the check below instead of waiting for input.
    click(dialog, IDOK);
  });
  choose(empty, kFileInfo);
  EXPECT_FALSE(opened) << "no picture: nothing to show";
}

}  // namespace
}  // namespace editor
