// The editor's dialog templates, with the control ids shared with the code that runs
// them. Every template uses the private dialog class "GyDialogClass".
#pragma once

#include "plat/user.h"

namespace editor::resources {

constexpr const char* kGyDialogClass = "GyDialogClass";

// CONFIRM, YNC and ANNOUNCE: the message, and the buttons IDYES, IDNO, IDCANCEL or IDOK.
constexpr int kMessageText = 100;

// REALSCROLLER and INTSCROLLER.
constexpr int kScrollerValue = 101;
constexpr int kScrollerBar = 102;

// BTNBOX.
constexpr int kFirstChoice = 101;
constexpr int kSecondChoice = 102;

// EDIT32STRING.
constexpr int kStringEdit = 101;

// ABOUT.
constexpr int kAboutVersion = 102;

// IMPORTINFO.
constexpr const char* kImportInfoTemplate = "IMPORTINFO";
namespace import_info {
constexpr int kFileType = 101;
constexpr int kHorizontalSize = 102;
constexpr int kVerticalSize = 103;
constexpr int kColors = 104;
}  // namespace import_info

// PAGESETUP.
namespace page {
constexpr int kSizeCombo = 100;
constexpr int kFastPrint = 104;        // print mode 1
constexpr int kCompatiblePrint = 105;  // print mode 0
constexpr int kPaintFlatValue = 108;
constexpr int kPaintFlatBar = 109;
constexpr int kPrintFlatValue = 111;
constexpr int kPrintFlatBar = 112;
constexpr int kPortrait = 114;   // orientation 1
constexpr int kLandscape = 115;  // orientation 2
constexpr int kInches = 117;     // unit 72
constexpr int kCentimeters = 118;  // unit 28
constexpr int kPicas = 119;        // unit 12
constexpr int kCustomXValue = 120;
constexpr int kCustomXBar = 121;
constexpr int kCustomYValue = 123;
constexpr int kCustomYBar = 124;
constexpr int kMono = 150;  // colour models 1, 2, 3
constexpr int kRgb = 151;
constexpr int kCmyk = 152;
constexpr int kPercentRange = 155;  // colour range 2
constexpr int kByteRange = 156;     // colour range 1
}  // namespace page

// DPICOLOR: the resolution of a bitmap export and its colour.
constexpr const char* kDpiColorTemplate = "DPICOLOR";
namespace dpi {
constexpr int kBar = 102;
constexpr int kValue = 103;
constexpr int kMono = 104;   // colour mode 1
constexpr int kColor = 105;  // colour mode 2
}  // namespace dpi

// NEWCOLOR and CUSTOMCOLOR: the colour lists' editor and selector. The list's title is
// shown above the sample; a double-click there (or anywhere on the dialog) edits it.
namespace color_list {
constexpr const char* kEditorTemplate = "NEWCOLOR";
constexpr const char* kSelectorTemplate = "CUSTOMCOLOR";
constexpr int kSample = 101;
constexpr int kName = 102;  // an edit field in the editor, a static text in the selector
constexpr int kBar = 103;
constexpr int kDelete = 104;
constexpr int kLoadList = 104;
constexpr int kModify = 105;
constexpr int kNew = 106;
constexpr int kTitle = 107;
}  // namespace color_list

// ABORTDLG: the cancel dialog while printing; its one button is IDCANCEL.
constexpr const char* kAbortTemplate = "ABORTDLG";

// TYPEBOX: the text effects' font, text and glyph geometry, with a sample.
constexpr const char* kTypeBoxTemplate = "TYPEBOX";
namespace type_box {
constexpr int kFontCombo = 102;
constexpr int kTextEdit = 104;
constexpr int kScaleYBar = 107;
constexpr int kScaleYValue = 108;
constexpr int kSkewXBar = 110;
constexpr int kSkewXValue = 111;
constexpr int kSkewYBar = 113;
constexpr int kSkewYValue = 114;
constexpr int kRotateBar = 116;
constexpr int kRotateValue = 117;
constexpr int kHigh = 122;  // "Scroll Resolution"
constexpr int kLow = 123;
constexpr int kSample = 124;  // "GyTypeSampleClass"
}  // namespace type_box

// TYPEBOXXY: CharPath's font, text, size and angles, with a sample.
namespace type_box_xy {
constexpr int kFontCombo = 102;
constexpr int kTextEdit = 104;
constexpr int kHigh = 107;  // "Scroll Resolution"
constexpr int kLow = 108;
constexpr int kWidthBar = 110;
constexpr int kWidthValue = 111;
constexpr int kHeightBar = 113;
constexpr int kHeightValue = 114;
constexpr int kSkewXBar = 116;
constexpr int kSkewXValue = 117;
constexpr int kSkewYBar = 119;
constexpr int kSkewYValue = 120;
constexpr int kRotateBar = 122;
constexpr int kRotateValue = 123;
constexpr int kSample = 125;  // "GyTypexySampleClass"
}  // namespace type_box_xy

// APPLY: family f (1 effect, 2 fill, 3 stroke) has its setting button at 100f + 1, its
// preview at 100f + 2 and its type bar at 100f + 3.
constexpr const char* kApplyTemplate = "APPLY";
namespace apply {
constexpr int kEffectButton = 101;
constexpr int kEffectPreview = 102;
constexpr int kEffectBar = 103;
constexpr int kFillButton = 201;
constexpr int kFillPreview = 202;
constexpr int kFillBar = 203;
constexpr int kStrokeButton = 301;
constexpr int kStrokePreview = 302;
constexpr int kStrokeBar = 303;
constexpr int kRedraw = 901;
}  // namespace apply

// INSTALL: the icon and texts 100 to 102, then the three white sample rectangles.
constexpr const char* kInstallTemplate = "INSTALL";
namespace install {
constexpr int kStrokeSample = 103;
constexpr int kFillSample = 104;
constexpr int kEffectSample = 105;
}  // namespace install

// CONSTRAIN: the drawing tools' grid steps.
namespace constrain {
constexpr int kHorizontalBar = 102;
constexpr int kHorizontalValue = 103;
constexpr int kVerticalBar = 105;
constexpr int kVerticalValue = 106;
}  // namespace constrain

// Registers every template of the editor with the module.
void RegisterEditorDialogs(plat::HINSTANCE module);

}  // namespace editor::resources
