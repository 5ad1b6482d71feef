// The editor's main menu GY_MENU, its accelerator table GYACCTABLE, and the command
// ids both carry.
#pragma once

#include "plat/user.h"

namespace editor::resources {

using plat::UINT;

constexpr const char* kMainMenuName = "GY_MENU";
constexpr const char* kAcceleratorsName = "GYACCTABLE";
constexpr const char* kMainIconName = "GY_ICON";

namespace cmd {
constexpr UINT kNew = 10;
constexpr UINT kOpen = 11;
constexpr UINT kSave = 12;
constexpr UINT kSaveAs = 13;
constexpr UINT kExportPlexa = 14;
constexpr UINT kPrint = 15;
constexpr UINT kPageSetup = 16;
constexpr UINT kExit = 17;
constexpr UINT kBitmapToFile = 18;
constexpr UINT kBitmapToClipboard = 19;
constexpr UINT kUndo = 21;
constexpr UINT kDelete = 25;
constexpr UINT kForward = 26;
constexpr UINT kBackward = 27;
constexpr UINT kToTop = 28;
constexpr UINT kToBottom = 29;
constexpr UINT kDuplicate = 32;
constexpr UINT kZoomFullPage = 40;  // 40 … 47: Full Page, the six presets, Other Size
constexpr UINT kZoomOther = 47;
constexpr UINT kToggleToolBar = 48;
constexpr UINT kToggleStatusBar = 49;
constexpr UINT kToggleRulers = 50;
constexpr UINT kInches = 52;
constexpr UINT kCentimeters = 53;
constexpr UINT kPicas = 54;
constexpr UINT kModifyColorList = 55;
constexpr UINT kNewColorList = 56;
constexpr UINT kToolArrow = 60;  // 60 … 68: the nine tools, as their tool-bar buttons
constexpr UINT kToolSubPath = 66;
constexpr UINT kToolLasso = 68;
constexpr UINT kApply = 71;
constexpr UINT kCloseSubPath = 72;
constexpr UINT kOpenSubPath = 73;
constexpr UINT kWeldSubPath = 74;
constexpr UINT kDeleteSubPathSegment = 75;
constexpr UINT kMoveSubPathToTop = 76;
constexpr UINT kLineToBezier = 77;
constexpr UINT kBezierToLine = 78;
constexpr UINT kSplitLine = 79;
constexpr UINT kSplitBezier = 80;
constexpr UINT kCombineBeziers = 81;
constexpr UINT kFlipHorizontal = 82;
constexpr UINT kFlipVertical = 83;
constexpr UINT kReversePath = 84;
constexpr UINT kConstrain = 85;
constexpr UINT kSquareToPath = 86;
constexpr UINT kReducePath = 87;
constexpr UINT kPathToShapeFile = 88;
constexpr UINT kAbout = 90;
constexpr UINT kPathsOnly = 101;  // 101 … 104: the view modes
constexpr UINT kWireframe = 102;
constexpr UINT kPreview = 103;
constexpr UINT kWysiwyg = 104;
}  // namespace cmd

// Registers GY_MENU and GYACCTABLE with the module.
void RegisterEditorMenus(plat::HINSTANCE module);

}  // namespace editor::resources
