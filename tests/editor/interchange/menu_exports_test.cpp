// The exports reached through the main menu of the running editor.
#include <gtest/gtest.h>

#include "document/shape_file.h"
#include "editor_fixture.h"
#include "plat/user.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/menus.h"
#include "support/temp_folder.h"

namespace {

using namespace plat;
namespace cmd = editor::resources::cmd;
using testing_support::ReadFileBytes;

class MenuExportsTest : public shell_test::EditorTest {};

// Goes the whole way from menu item to written file, and so covers what the command tests leave
// out: when the items are enabled, and that each one reaches its own export.
TEST_F(MenuExportsTest, ThePlexaFileAndTheClipboardFromTheMenu) {
  ASSERT_EQ(start(), 0);
  constexpr UINT kExports[] = {cmd::kExportPlexa, cmd::kBitmapToFile, cmd::kBitmapToClipboard, cmd::kPathToShapeFile};
  for (const UINT id : kExports) EXPECT_TRUE(menuState(id) & MF_GRAYED) << id << " is grey without objects";
  // One object is enough to enable the four items.
  addTriangle(100);
  for (const UINT id : kExports) EXPECT_FALSE(menuState(id) & MF_GRAYED) << id;
  testing_support::TempFolder out;
  session.nextSaveFile(out.file("menu.plx"));
  onDialog("BTNBOX", [&](HWND dialog) { click(dialog, IDOK); });
  command(cmd::kExportPlexa);
  const std::string plx = ReadFileBytes(out.file("menu.plx"));
  // rfind with position 0 matches at the start alone, so this is a test for a prefix. The box is
  // the page of the new document, 792 by 612 points.
  EXPECT_EQ(plx.rfind("%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: 0 0 792 612\r\n", 0), 0u);
  EXPECT_NE(plx.find(" mt\r\n"), std::string::npos);
  // The flag must be down again once the export is over.
  EXPECT_FALSE(state().epsOutput);

  onDialog("DPICOLOR", [&](HWND dialog) { click(dialog, IDOK); });
  command(cmd::kBitmapToClipboard);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

  session.nextSaveFile(out.file("menu.bmp"));
  onDialog("DPICOLOR", [&](HWND dialog) { click(dialog, IDOK); });
  command(cmd::kBitmapToFile);
  EXPECT_EQ(ReadFileBytes(out.file("menu.bmp")).rfind("BM", 0), 0u);

  session.nextSaveFile(out.file("menu.geo"));
  command(cmd::kPathToShapeFile);
  editor::ShapeHeader page;
  // The header gives the page back, which must be the same 792 by 612 as in the Plexa file's box.
  ASSERT_TRUE(editor::CheckShapeFile(out.file("menu.geo").c_str(), page));
  EXPECT_EQ(page.pageWidth, 792);
  EXPECT_EQ(page.pageHeight, 612);
  editor::PathBlock shape;
  ASSERT_TRUE(editor::LoadShapeFile(out.file("menu.geo").c_str(), 0, 0, 0, shape));
  // The shape read back is compared with the current object's path in the running editor, so the
  // file must carry the path without loss.
  EXPECT_TRUE(editor::SamePath(shape, state().doc.object.path));
}

}  // namespace
