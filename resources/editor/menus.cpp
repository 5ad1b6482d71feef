// GY_MENU and GYACCTABLE.
#include "resources/editor/menus.h"

#include <iterator>

namespace editor::resources {

namespace {

using namespace plat;

// Describes the main menu and its keyboard shortcuts as constant tables and hands both to the
// platform layer under their resource names. The menu is a flat list in which nesting is expressed
// by flags alone, so the order of the rows is the structure. Menu rows and shortcuts carry the
// same command ids, so either route leads to the same command. This value marks a plain text item
// that is also the last of its level.
constexpr UINT kLast = MF_STRING | MF_END;

// A row with MF_POPUP opens a submenu made of the rows after it, up to the matching row with
// MF_END; the list then resumes one level up. Under File, for example, the clipboard row closes
// Export, the next separator belongs to File again, and Exit closes File. Help carries MF_END
// itself because it is the last top-level entry, and About then closes Help. When adding an item
// at the end of a level, move the end flag to it, or the rows after it land in the wrong menu. The
// literal ids 40 to 47 and 60 to 68 must stay in step with the zoom and tool ranges in menus.h.
const MenuItemTemplate kMainMenu[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, cmd::kNew, "&New"},
    {MF_STRING, cmd::kOpen, "&Open..."},
    {MF_STRING, cmd::kSave, "&Save..."},
    {MF_STRING, cmd::kSaveAs, "Save &As..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_POPUP, 0, "&Export"},
    {MF_STRING, cmd::kExportPlexa, "Plexa (EPS) File..."},
    {MF_STRING, cmd::kBitmapToFile, "Windows Bitmap To File..."},
    {kLast, cmd::kBitmapToClipboard, "Windows Bitmap To Clipboard..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, cmd::kPrint, "&Print..."},
    {MF_STRING, cmd::kPageSetup, "Pa&ge Setup..."},
    {MF_SEPARATOR, 0, nullptr},
    {kLast, cmd::kExit, "E&xit"},

    {MF_POPUP, 0, "&Edit"},
    {MF_STRING, cmd::kUndo, "Undo\tAlt+BkSp"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, cmd::kDelete, "&Delete\tDel"},
    {MF_STRING, cmd::kDuplicate, "Duplicate\tCtrl+D"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, cmd::kForward, "Move Effect &Forward\tCtrl+F"},
    {MF_STRING, cmd::kBackward, "Move Effect &Backward\tCrtl+B"},
    {MF_STRING, cmd::kToTop, "Move Effect To T&op\tCtrl+T"},
    {kLast, cmd::kToBottom, "Move Effect To Botto&m\tCtrl+L"},

    {MF_POPUP, 0, "&View"},
    {MF_STRING, cmd::kPathsOnly, "&Paths Only"},
    {MF_STRING, cmd::kWireframe, "&Wireframe"},
    {MF_STRING, cmd::kPreview, "Pre&View"},
    {MF_STRING, cmd::kWysiwyg, "W&YSIWYG"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_POPUP, 0, "&Zoom"},
    {MF_STRING, 40, "&Full Page"},
    {MF_STRING, 41, "&100%"},
    {MF_STRING, 42, "&200%"},
    {MF_STRING, 43, "&75%"},
    {MF_STRING, 44, "&50%"},
    {MF_STRING, 45, "2&5%"},
    {MF_STRING, 46, "10%"},
    {kLast, 47, "&Other Size"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, cmd::kToggleToolBar, "Toggle &ToolBar"},
    {kLast, cmd::kToggleRulers, "Toggle &Rulers"},

    {MF_POPUP, 0, "&Options"},
    {MF_STRING, cmd::kInches, "&Inches"},
    {MF_STRING, cmd::kCentimeters, "&Centimeters"},
    {MF_STRING, cmd::kPicas, "&Picas"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, cmd::kModifyColorList, "&Modify Color List"},
    {kLast, cmd::kNewColorList, "&New Color List"},

    {MF_POPUP, 0, "&Tools"},
    {MF_STRING, 60, "&Arrow"},
    {MF_STRING, 61, "&Line"},
    {MF_STRING, 62, "&Bezier Curve"},
    {MF_STRING, 63, "&Square"},
    {MF_STRING, 64, "&RoundBox"},
    {MF_STRING, 65, "&Circle"},
    {MF_STRING, 66, "S&ubPath"},
    {MF_STRING, 67, "C&harPath"},
    {MF_STRING, 68, "L&asso"},
    {MF_SEPARATOR, 0, nullptr},
    {kLast, cmd::kApply, "&Apply..."},

    {MF_POPUP, 0, "&Modify"},
    {MF_STRING, cmd::kCloseSubPath, "Close SubPath"},
    {MF_STRING, cmd::kOpenSubPath, "Open SubPath"},
    {MF_STRING, cmd::kWeldSubPath, "Weld SubPath"},
    {MF_STRING, cmd::kDeleteSubPathSegment, "Delete SubPath Segment"},
    {MF_STRING, cmd::kMoveSubPathToTop, "Move SubPath To Top"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, cmd::kLineToBezier, "Line to Bezier"},
    {MF_STRING, cmd::kBezierToLine, "Bezier To Line"},
    {MF_STRING, cmd::kSplitLine, "Split Line"},
    {MF_STRING, cmd::kSplitBezier, "Split Bezier"},
    {MF_STRING, cmd::kCombineBeziers, "Combine Beziers..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, cmd::kFlipHorizontal, "Flip Horizontal"},
    {MF_STRING, cmd::kFlipVertical, "Flip Vertical"},
    {MF_STRING, cmd::kReversePath, "Reverse Path"},
    {MF_STRING, cmd::kSquareToPath, "Square To Path"},
    {MF_STRING, cmd::kReducePath, "Reduce Path"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, cmd::kConstrain, "Constrain..."},
    {kLast, cmd::kPathToShapeFile, "Path To Shape File..."},

    {MF_POPUP | MF_END, 0, "&Help"},
    {kLast, cmd::kAbout, "&About..."},
};

// The shortcut text after the tab in a menu label is only display; these rows make the keys work,
// so change both together. FVIRTKEY makes the key a virtual-key code, which for a letter is its
// capital, so Ctrl+D matches whether or not Shift or Caps Lock would alter the character typed.
const ACCEL kAccelerators[] = {
    {FVIRTKEY, VK_DELETE, cmd::kDelete},
    {FVIRTKEY | FALT, VK_BACK, cmd::kUndo},
    {FVIRTKEY | FCONTROL, 'F', cmd::kForward},
    {FVIRTKEY | FCONTROL, 'B', cmd::kBackward},
    {FVIRTKEY | FCONTROL, 'T', cmd::kToTop},
    {FVIRTKEY | FCONTROL, 'L', cmd::kToBottom},
    {FVIRTKEY | FCONTROL, 'D', cmd::kDuplicate},
};

// The row count is taken from the array itself, so adding menu rows needs no change here.
const MenuTemplate kMenus[] = {{kMainMenuName, kMainMenu, std::size(kMainMenu)}};
const AcceleratorTemplate kTables[] = {{kAcceleratorsName, kAccelerators, std::size(kAccelerators)}};

}  // namespace

// The tables have static storage, so the pointers passed on stay valid after the call.
void RegisterEditorMenus(HINSTANCE module) {
  RegisterMenuTemplates(module, kMenus, std::size(kMenus));
  RegisterAcceleratorTemplates(module, kTables, std::size(kTables));
}

}  // namespace editor::resources
