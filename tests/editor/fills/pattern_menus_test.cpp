// The object fill's and the object stroke's pop-ups, scripted: their sub-menus, the
// check mark on the current kind, the figure items and the pattern file items with their
// file choice, refusals and Cancel.
#include <gtest/gtest.h>

#include <string>

#include "apply/settings_host.h"
#include "document/shape_file.h"
#include "fills/pattern_fixtures.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "framework/pattern_objects.h"
#include "render/handlers.h"
#include "resources/editor/dialogs.h"
#include "shell_fixture.h"

namespace editor {
namespace {

using namespace plat;
namespace res = editor::resources;

// The layout of each family's pattern fields and its commands.
struct PatternFamily {
  const char* name;
  // Selects the handler table and the defaults function: fills use code 7, strokes code 5.
  bool fill;
  // Byte offsets into the 512-byte settings block. The file name, its box and its file kind are
  // separate fields, so a test can set or check one without the others.
  size_t file, box, fileKind, kind;
  // Values stored in the kind field. A bitmap and a Plexa file share graphicKind and differ only
  // in the file kind; a shape file has shapeKind to itself.
  uint16_t graphicKind, shapeKind;
  size_t imageMode;
  UINT shapeCommand, plexaCommand, bitmapCommand, infoCommand, squaresCommand;
  int topItems;  // items before the sub-menus
};

// The object fill has 13 items at positions 0 to 12, so its "Object" sub-menu is at 13 and "Import
// Graphic" at 14, 15 entries in all. The values follow the member order of PatternFamily, so a
// member inserted there shifts the numbers of both constants.
const PatternFamily kFill{"object fill", true, 138, 394, 418, 104, 3, 4, 422, 401, 301, 302, 304, 201, 13};
const PatternFamily kStroke{"object stroke", false, 180, 436, 460, 126, 5, 6, 462, 120, 121, 122, 123, 116, 14};

const SettingsMenu& MenuOf(const PatternFamily& f) {
  return f.fill ? *FillHandlers.Find(7)->settings : *StrokeHandlers.Find(5)->settings;
}

// The block starts zeroed, so bytes the defaults do not set are the same in each run and whole
// blocks can be compared.
std::array<uint8_t, 512> Defaults(const PatternFamily& f) {
  std::array<uint8_t, 512> block{};
  const ColorSettings rgb{kModelRgb, kRangeUnit};
  if (f.fill)
    SetFillDefaults(7, block, rgb);
  else
    SetStrokeDefaults(5, block, rgb);
  return block;
}

bool Checked(HMENU popup, UINT command) { return (GetMenuState(popup, command, MF_BYCOMMAND) & MF_CHECKED) != 0; }

std::string MenuText(HMENU menu, UINT position) {
  char text[64] = "";
  GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

class PatternMenus : public shell_test::ShellTest {
 protected:
  // The command is given to the session before EditSettings, because the pop-up runs inside that
  // call and the test gets no turn in between. Pumping afterwards lets pending messages finish
  // before the caller looks at the block. A test that expects a file choice or a dialog must
  // likewise register its answer before calling this.
  void choose(const PatternFamily& f, BlockBytes block, UINT command) {
    session.choosePopup(command);
    EditSettings(HWND{}, HWND{}, MenuOf(f), block);
    session.pumpUntilIdle();
  }
  // The text of the next announcement, answered with OK.
  void expectAnnouncement(std::string* text) {
    // The handler runs later, inside choose(), and writes through the pointer, so the caller's
    // string has to outlive that call.
    onDialog("ANNOUNCE", [this, text](HWND d) {
      *text = this->text(d, res::kMessageText);
      click(d, IDOK);
    });
  }
};

TEST_F(PatternMenus, TheKindItemsStandInTheObjectAndImportGraphicSubMenus) {
  for (const PatternFamily& f : {kFill, kStroke}) {
    auto block = Defaults(f);
    const HMENU popup = BuildSettingsPopup(MenuOf(f), block);
    // The count is asserted before the positions are read, since the lookups below depend on both
    // sub-menus being there.
    ASSERT_EQ(GetMenuItemCount(popup), f.topItems + 2) << f.name;
    EXPECT_EQ(MenuText(popup, static_cast<UINT>(f.topItems)), "Object") << f.name;
    EXPECT_EQ(MenuText(popup, static_cast<UINT>(f.topItems + 1)), "Import Graphic") << f.name;
    const HMENU objects = GetSubMenu(popup, f.topItems);
    // The figures come first and the shape file item right after them: position 3 of 4 items for
    // the fill, position 5 of 6 for the stroke.
    const int figures = f.fill ? 3 : 5;
    ASSERT_EQ(GetMenuItemCount(objects), figures + 1) << f.name;
    EXPECT_EQ(MenuText(objects, static_cast<UINT>(figures)), "Shape File...") << f.name;
    const HMENU pictures = GetSubMenu(popup, f.topItems + 1);
    ASSERT_EQ(GetMenuItemCount(pictures), 3) << f.name;
    EXPECT_EQ(MenuText(pictures, 0), "Plexa (Optimized PostScript) File...") << f.name;
    EXPECT_EQ(MenuText(pictures, 1), "Windows Bitmap...") << f.name;
    EXPECT_EQ(MenuText(pictures, 2), "Graphic File Info...") << f.name;
    DestroyMenu(popup);
  }
}

// The item of the current kind is checked alone, a picture's by its file kind; the
// stroke greys "Object Fill Color..." for the kinds that are never filled.
TEST_F(PatternMenus, ThePopUpChecksTheCurrentKind) {
  struct Case {
    const PatternFamily* family;
    uint16_t kind, fileKind;
    UINT checked;  // 0: none
  };
  // For kind 3 of the fill the file kind decides: 2 checks the bitmap item 302, 1 checks the Plexa
  // item 301, and 0, with no file chosen, checks nothing. The stroke's kind 5 works the same way
  // with 122 and 121. Kinds drawn from a figure need no file kind, so theirs is 0.
  const Case cases[] = {
      {&kFill, 0, 0, 202},   {&kFill, 1, 0, 201},   {&kFill, 2, 0, 203},   {&kFill, 3, 2, 302},
      {&kFill, 3, 1, 301},   {&kStroke, 5, 1, 121},
      {&kFill, 3, 0, 0},     {&kFill, 4, 3, 401},   {&kStroke, 0, 0, 115}, {&kStroke, 1, 0, 116},
      {&kStroke, 2, 0, 117}, {&kStroke, 3, 0, 119}, {&kStroke, 4, 0, 118}, {&kStroke, 5, 2, 122},
      {&kStroke, 6, 3, 120},
  };
  for (const Case& c : cases) {
    const PatternFamily& f = *c.family;
    auto block = Defaults(f);
    WriteWord(block, f.kind, c.kind);
    WriteWord(block, f.fileKind, c.fileKind);
    const HMENU popup = BuildSettingsPopup(MenuOf(f), block);
    const std::string what = std::string(f.name) + " kind " + std::to_string(c.kind);
    // The kind items are the actions that belong to a sub-menu; other actions and the items with
    // dialogs carry no check mark to test here.
    for (const SettingItem& item : MenuOf(f).items)
      if (item.kind == SettingKind::Action && item.submenu) {
        // Comparing for equality on each item catches a missing mark as well as a second one. With
        // 0 expected, no command equals it, so each item has to be unchecked.
        EXPECT_EQ(Checked(popup, item.command), item.command == c.checked) << what << ", item " << item.command;
      }
    if (!f.fill) {
      // Command 113 exists for this purpose in the stroke's menu alone, hence the guard on the
      // family. Kinds 0 and 3 must grey it, and the other stroke kinds must leave it enabled.
      const bool greyed = (GetMenuState(popup, 113, MF_BYCOMMAND) & MF_GRAYED) != 0;
      EXPECT_EQ(greyed, c.kind == 0 || c.kind == 3) << what;
    }
    DestroyMenu(popup);
  }
}

TEST_F(PatternMenus, AFigureItemSetsTheKindAndForgetsThePatternFile) {
  for (const PatternFamily& f : {kFill, kStroke}) {
    auto block = Defaults(f);
    // The block begins as a complete shape pattern, so the test can tell which of its fields the
    // figure item clears.
    WriteText(block, f.file, "/somewhere/shape.geo");
    WriteWord(block, f.kind, f.shapeKind);
    WriteWord(block, f.fileKind, kShapePattern);
    // The expected block is a copy with two edits, so the comparison covers all 512 bytes. It also
    // pins down that the file kind stays kShapePattern: only the name and the kind change.
    auto expected = block;
    WriteWord(expected, f.kind, 1);
    // The whole text field must be zeroed, not just its first byte, or leftover characters of the
    // old name would make the blocks differ.
    WriteZeros(expected, f.file, kTextFieldBytes);
    choose(f, block, f.squaresCommand);
    EXPECT_EQ(block, expected) << f.name;
  }
}

TEST_F(PatternMenus, AShapeFileTheCheckAcceptsBecomesThePatternWithItsPage) {
  const std::string shape = folder.file("wide.geo");
  PathBlock path;
  MakeDefaultShape(path);
  // The page is 600 wide and 300 high. The unequal sides show up a swap: 600 must arrive as the
  // box's right and 300 as its top.
  ASSERT_TRUE(SaveShapeFile(shape.c_str(), path, 600, 300));
  for (const PatternFamily& f : {kFill, kStroke}) {
    auto block = Defaults(f);
    session.nextOpenFile(shape);
    choose(f, block, f.shapeCommand);
    EXPECT_EQ(ReadText(block, f.file), shape) << f.name;
    EXPECT_EQ(ReadWord(block, f.kind), f.shapeKind) << f.name;
    EXPECT_EQ(ReadWord(block, f.fileKind), kShapePattern) << f.name;
    const ImportBox box = ReadImportBox(block, f.box);
    EXPECT_EQ(box.bottom, 0);
    EXPECT_EQ(box.top, 300);
    EXPECT_EQ(box.right, 600);
    EXPECT_EQ(box.left, 0);
    // Checked with ASSERT because back() on an empty list is undefined.
    ASSERT_FALSE(session.fileRequests().empty());
    EXPECT_EQ(session.fileRequests().back().title, "Load Shape File");
  }
}

// A bitmap's last row and column, at least 1, are its box; bottom and left stay.
TEST_F(PatternMenus, ABitmapBecomesThePatternWithItsSize) {
  const std::string wide = folder.file("wide.bmp"), dot = folder.file("dot.bmp");
  // The pixel count must be exactly 5 * 3 = 15, or WriteBitmap refuses and the test stops here.
  ASSERT_TRUE(testing::WriteBitmap(wide, 5, 3, std::vector<uint32_t>(15, 0x808080)));
  ASSERT_TRUE(testing::WriteBitmap(dot, 1, 1, {0}));
  struct Case {
    const std::string& file;
    double top, right;
  };
  for (const PatternFamily& f : {kFill, kStroke})
    for (const Case& c : {Case{wide, 2, 4}, Case{dot, 1, 1}}) {
      auto block = Defaults(f);
      // The order is bottom, top, right, left. Bottom 7 and left 8 are values no bitmap would
      // produce, so finding them afterwards proves that only top and right were written.
      WriteImportBox(block, f.box, {7, 0, 0, 8});
      session.nextOpenFile(c.file);
      choose(f, block, f.bitmapCommand);
      EXPECT_EQ(ReadText(block, f.file), c.file) << f.name;
      EXPECT_EQ(ReadWord(block, f.kind), f.graphicKind) << f.name;
      EXPECT_EQ(ReadWord(block, f.fileKind), kBitmapPattern) << f.name;
      const ImportBox box = ReadImportBox(block, f.box);
      EXPECT_EQ(box.top, c.top) << c.file;
      EXPECT_EQ(box.right, c.right) << c.file;
      EXPECT_EQ(box.bottom, 7) << c.file;
      EXPECT_EQ(box.left, 8) << c.file;
      EXPECT_EQ(session.fileRequests().back().title, "Load Windows Bitmap File");
    }
}

TEST_F(PatternMenus, APlexaFileBecomesThePatternWithItsBoundingBox) {
  const std::string plexa = folder.file("triangle.plx");
  // The fixture's header declares the box 0 0 100 100, which is where the expected top and right
  // of 100 come from.
  ASSERT_TRUE(testing::WritePlexaTriangle(plexa));
  for (const PatternFamily& f : {kFill, kStroke}) {
    auto block = Defaults(f);
    session.nextOpenFile(plexa);
    choose(f, block, f.plexaCommand);
    EXPECT_EQ(ReadText(block, f.file), plexa) << f.name;
    EXPECT_EQ(ReadWord(block, f.kind), f.graphicKind) << f.name;
    EXPECT_EQ(ReadWord(block, f.fileKind), kPlexaPattern) << f.name;
    const ImportBox box = ReadImportBox(block, f.box);
    EXPECT_EQ(box.top, 100);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(session.fileRequests().back().title, "Load Plexa (Eps) File");
  }
}

// IMPORTINFO shows a Plexa file's box and a bitmap's pixels; nothing opens for a shape
// or without a file.
TEST_F(PatternMenus, GraphicFileInfoShowsThePicturesSize) {
  struct Case {
    uint16_t fileKind;
    const char* file;
    const char* type;  // empty: no dialog
    const char* horizontal;
    const char* vertical;
  };
  // The same stored box, 200 wide and 100 high, reads 200 and 100 for a Plexa file but 201 and 101
  // for a bitmap, whose box holds the last column and row counted from 0. The paths need not
  // exist, since the figures come from the block.
  const Case cases[] = {{kPlexaPattern, "/p/a.plx", "Plexa (Optimized Eps) File", "200", "100"},
                        {kBitmapPattern, "/p/a.bmp", "Windows Bitmap File", "201", "101"},
                        {kShapePattern, "/p/a.geo", "", "", ""},
                        {kPlexaPattern, "", "", "", ""}};
  for (const PatternFamily& f : {kFill, kStroke})
    for (const Case& c : cases) {
      auto block = Defaults(f);
      WriteText(block, f.file, c.file);
      WriteWord(block, f.fileKind, c.fileKind);
      WriteImportBox(block, f.box, {0, 100, 200, 0});
      const auto before = block;
      // These stay empty when no dialog opens, which is what the last two cases expect.
      std::string type, horizontal, vertical;
      onDialog("IMPORTINFO", [&](HWND d) {
        type = text(d, 101);
        horizontal = text(d, 102);
        vertical = text(d, 103);
        click(d, IDOK);
      });
      choose(f, block, f.infoCommand);
      EXPECT_EQ(type, c.type) << f.name << " " << c.file;
      EXPECT_EQ(horizontal, c.horizontal) << f.name << " " << c.file;
      EXPECT_EQ(vertical, c.vertical) << f.name << " " << c.file;
      // The item only displays, so the block must come back byte for byte.
      EXPECT_EQ(block, before) << f.name;
    }
}

// A file that is not of its kind is announced and leaves no pattern file; the stored
// name stays. Cancel in the file choice changes nothing.
TEST_F(PatternMenus, AFileOfTheWrongKindIsAnnouncedAndCancelChangesNothing) {
  const std::string junk = folder.file("junk.bin");
  // Seven bytes that none of the three file checks accepts, so one file serves each command.
  ASSERT_TRUE(plat::ReplaceFileWith(junk.c_str(), "neither", 7));
  for (const PatternFamily& f : {kFill, kStroke}) {
    for (const auto& [command, message] : {std::pair{f.shapeCommand, "Not A Shape File"},
                                           std::pair{f.bitmapCommand, "Not A Bitmap File!"},
                                           std::pair{f.plexaCommand, "Not a Plexa File!"}}) {
      auto block = Defaults(f);
      // The earlier pattern is a shape file for each command, so the bitmap and Plexa items are
      // also tested against a file kind that is not theirs.
      WriteText(block, f.file, "/before/pattern.geo");
      WriteWord(block, f.fileKind, kShapePattern);
      const auto before = block;
      // Cancel goes first: as it leaves the block alone, the refusal below starts from the same
      // state and needs no new block.
      session.cancelNextFile();
      choose(f, block, command);
      EXPECT_EQ(block, before) << f.name << ": Cancel";
      std::string announced;
      expectAnnouncement(&announced);
      session.nextOpenFile(junk);
      choose(f, block, command);
      EXPECT_EQ(announced, message) << f.name;
      // The file kind alone marks the pattern as absent after a refusal, so code that uses the
      // pattern cannot go by a non-empty name.
      EXPECT_EQ(ReadWord(block, f.fileKind), kNoPatternFile) << f.name;
      EXPECT_EQ(ReadText(block, f.file), "/before/pattern.geo") << f.name;
    }
  }
}

// The two-way switches ask under their own titles; "Yes" stores 1.
TEST_F(PatternMenus, SwitchesAskUnderTheirOwnTitles) {
  struct Case {
    const PatternFamily* family;
    UINT command;
    size_t field;
    const char* title;
  };
  for (const Case& c : {Case{&kFill, 108, 106, "Offset Odd Rows"}, Case{&kFill, 102, 420, "Fill Path"},
                        Case{&kStroke, 114, 178, "Stay Tangent To CharPath"}}) {
    auto block = Defaults(*c.family);
    // Set to 0 whatever the default is, so that the 1 found at the end must come from the dialog.
    WriteWord(block, c.field, 0);
    std::string caption;
    onDialog("BTNBOX", [&](HWND d) {
      caption = this->caption(d);
      // The choice only takes effect with OK, so both clicks are needed, in this order.
      click(d, res::kFirstChoice);
      click(d, IDOK);
    });
    choose(*c.family, block, c.command);
    EXPECT_EQ(caption, c.title);
    EXPECT_EQ(ReadWord(block, c.field), 1) << c.title;
  }
}

}  // namespace
}  // namespace editor
