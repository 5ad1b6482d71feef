// The export commands scripted: the file dialog, the kind of Plexa file, DPICOLOR, and
// the message on failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "document/shape_file.h"
#include "editor/shell/export_commands.h"
#include "editor/shell/settings.h"
#include "export_fixture.h"
#include "resources/editor/dialogs.h"
#include "support/replace_cases.h"
#include "support/temp_folder.h"
#include "test_objects.h"

namespace {

using namespace plat;
using namespace editor;
namespace objects = editor::testing;
namespace res = editor::resources;
using testing_support::ReadFileBytes;

// Runs the commands against scripted dialogs. A test first queues the file dialog's answer and
// sets handlers for the other dialogs, then calls the command, which runs through them before it
// returns.
class ExportCommandsTest : public export_test::ExportTest {
 protected:
  ExportCommandsTest() {
    // Orientation 1 takes width and height as they stand. The page reaches the commands through
    // these settings, not through the page member of the base class.
    settings.pageOrient = 1;
    settings.origPageSizeX = objects::kPageWidth;
    settings.origPageSizeY = objects::kPageHeight;
    add(objects::FixturePages()[3].objects);
  }
  // Carries the addresses of the fixture's document, settings and flag, so a command sees what the
  // test has changed up to then, and the context must not outlive the fixture.
  ExportCommandContext context() { return ExportCommandContext{HWND{}, ctx, &doc, &settings, &epsOutput}; }
  // Records the text of every ANNOUNCE.
  void recordAnnouncements() {
    onDialog("ANNOUNCE", [this](HWND dialog) {
      announced.push_back(text(dialog, res::kMessageText));
      // The handler has to close the dialog itself, or the command that raised it would not come
      // back.
      click(dialog, IDOK);
    });
  }

  Settings settings;
  // A new folder for each test, as the fixture is built anew each time; the checks of its entries
  // rely on that.
  testing_support::TempFolder out;
  // In the order the messages appeared, which AFailureIsAnnounced compares as a whole.
  std::vector<std::string> announced;
};

TEST_F(ExportCommandsTest, PlexaAsksTheNameThenTheKindAndWritesThatKind) {
  for (const int choice : {res::kFirstChoice, res::kSecondChoice}) {
    const std::string path = out.file(choice == res::kFirstChoice ? "import.plx" : "print.plx");
    session.nextSaveFile(path);
    onDialog("BTNBOX", [&](HWND dialog) {
      EXPECT_EQ(caption(dialog), "Export Plexa (Eps) File");
      EXPECT_EQ(text(dialog, res::kFirstChoice), "Make Import File");
      EXPECT_EQ(text(dialog, res::kSecondChoice), "Make Print File");
      // The import file is the preselected kind, so tests that just click OK get that one.
      EXPECT_TRUE(checked(dialog, res::kFirstChoice));
      click(dialog, choice);
      click(dialog, IDOK);
    });
    ASSERT_TRUE(ExportPlexaCommand(context()));
    const std::string bytes = ReadFileBytes(path);
    // The print file ends with the byte 0x04 and the import file does not, which is enough to tell
    // the two kinds apart.
    EXPECT_EQ(bytes.back() == '\x04', choice == res::kSecondChoice) << path;
  }
  ASSERT_FALSE(session.fileRequests().empty());
  const auto& request = session.fileRequests().back();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Save Plexa (Eps) File");
}

TEST_F(ExportCommandsTest, CancelInEitherDialogExportsNothing) {
  // The two commands ask in opposite order. Plexa asks for the name first, so cancelling it needs
  // no BTNBOX handler; the bitmap command asks DPICOLOR first, so its file dialog is reached only
  // after an OK.
  session.cancelNextFile();
  EXPECT_FALSE(ExportPlexaCommand(context()));
  session.nextSaveFile(out.file("kind.plx"));
  onDialog("BTNBOX", [&](HWND dialog) { click(dialog, IDCANCEL); });
  EXPECT_FALSE(ExportPlexaCommand(context()));

  onDialog("DPICOLOR", [&](HWND dialog) { click(dialog, IDCANCEL); });
  EXPECT_FALSE(ExportBitmapFileCommand(context()));
  onDialog("DPICOLOR", [&](HWND dialog) { click(dialog, IDOK); });
  session.cancelNextFile();
  EXPECT_FALSE(ExportBitmapFileCommand(context()));
  // No entry at all: neither an empty target nor a temporary file may be left by a cancelled
  // export.
  EXPECT_EQ(testing_support::FolderEntries(out.path()), std::vector<std::string>{});
}

TEST_F(ExportCommandsTest, TheBitmapFileTakesTheChosenResolutionAndMode) {
  session.nextSaveFile(out.file("page.bmp"));
  onDialog("DPICOLOR", [&](HWND dialog) {
    // 144 dpi is twice the 72 points of an inch, so the bitmap must be twice as many pixels wide
    // as the page is points.
    scroll(dialog, res::dpi::kBar, SB_THUMBPOSITION, 144);
    click(dialog, res::dpi::kMono);
    click(dialog, IDOK);
  });
  ASSERT_TRUE(ExportBitmapFileCommand(context()));
  EXPECT_EQ(session.fileRequests().back().title, "Save Windows Bitmap File");
  const std::string bytes = ReadFileBytes(out.file("page.bmp"));
  ASSERT_GT(bytes.size(), 30u);
  // In a BMP file the width starts at byte 18, low byte first; two of its four bytes do for a page
  // this small. Byte 28 is the low byte of the bits per pixel, 1 for a mono picture.
  EXPECT_EQ(static_cast<uint8_t>(bytes[18]) | static_cast<uint8_t>(bytes[19]) << 8, 2 * objects::kPageWidth);
  EXPECT_EQ(bytes[28], 1);
}

TEST_F(ExportCommandsTest, TheClipboardCommandPutsTheBitmapThere) {
  onDialog("DPICOLOR", [&](HWND dialog) { click(dialog, IDOK); });
  ASSERT_TRUE(ExportBitmapClipboardCommand(context()));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(ExportCommandsTest, PathToShapeFileWritesTheCurrentPathOnThePageOfThePageSetup) {
  const std::string path = out.file("made.geo");
  session.nextSaveFile(path);
  ASSERT_TRUE(PathToShapeFileCommand(context()));
  // Keeps the comparison from passing on an empty path.
  ASSERT_GT(doc.object.path.count, 0);
  const std::string bytes = ReadFileBytes(path);
  // The expected bytes are encoded from the path in memory and the page size of the settings, so a
  // wrong page shows up as well as a wrong segment.
  const std::vector<uint8_t> expected = EncodeShapeFile(doc.object.path, objects::kPageWidth, objects::kPageHeight);
  EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
  const auto& request = session.fileRequests().back();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Save Shape File");
  EXPECT_EQ(request.name, "") << "the dialog starts empty";
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].label, "ShapeFiles(*.geo)");
  EXPECT_EQ(request.filters[0].patterns, std::vector<std::string>{"*.geo"});

  session.cancelNextFile();
  EXPECT_FALSE(PathToShapeFileCommand(context()));
  // The entry is the file of the first call; the cancelled second one has added nothing.
  EXPECT_EQ(testing_support::FolderEntries(out.path()), std::vector<std::string>{"made.geo"});
}

TEST_F(ExportCommandsTest, AFailureIsAnnounced) {
  recordAnnouncements();
  // A folder in the target's place makes the save fail whatever rights the user running the tests
  // has, which a read-only file would not do for root.
  ASSERT_EQ(::mkdir(out.file("folder.plx").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(out.file("folder.bmp").c_str(), 0700), 0);
  // An answer is queued ahead of each command, because the name exists already and the question
  // whether to replace it comes up before the write is tried.
  session.answerMessageBox(IDYES);  // replace it
  session.nextSaveFile(out.file("folder.plx"));
  onDialog("BTNBOX", [&](HWND dialog) { click(dialog, IDOK); });
  EXPECT_FALSE(ExportPlexaCommand(context()));
  onDialog("DPICOLOR", [&](HWND dialog) { click(dialog, IDOK); });
  session.answerMessageBox(IDYES);
  session.nextSaveFile(out.file("folder.bmp"));
  EXPECT_FALSE(ExportBitmapFileCommand(context()));
  ASSERT_EQ(::mkdir(out.file("folder.geo").c_str(), 0700), 0);
  session.answerMessageBox(IDYES);
  session.nextSaveFile(out.file("folder.geo"));
  EXPECT_FALSE(PathToShapeFileCommand(context()));
  EXPECT_EQ(announced, (std::vector<std::string>{"Plexa Export Failed", "Bitmap Export Failed", "Shape File Save Failed"}));
  // The folders are still there under their names, and no half-written file lies beside them.
  EXPECT_EQ(testing_support::FolderEntries(out.path()),
            (std::vector<std::string>{"folder.bmp", "folder.geo", "folder.plx"}));
  EXPECT_FALSE(epsOutput);
}

}  // namespace
