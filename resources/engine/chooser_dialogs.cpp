// The templates of the engine's colour and font choosers, in dialog units.
#include "resources/engine/chooser_dialogs.h"

#include <iterator>

namespace vx::resources {

namespace {

using namespace plat;

// A control is created visible only if its style has WS_VISIBLE. The two record texts below use
// WS_CHILD alone and so start hidden.
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// Both choosers share this style, so a change here alters both frames.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// WS_TABSTOP gives each bar its own stop for the Tab key, since a bar can be moved from the
// keyboard.
constexpr DWORD kBar = kShown | SBS_HORZ | WS_TABSTOP;
constexpr DWORD kLabel = kShown | SS_LEFT;
// Right alignment keeps the last digit in place while a value changes its length. SS_NOPREFIX
// shows an ampersand as it is instead of underlining the next letter.
constexpr DWORD kValue = kShown | SS_RIGHT | SS_NOPREFIX;
// BS_RADIOBUTTON is not the automatic kind: a click only sends a notification, and the dialog's
// code has to move the mark. Tab stops are added only on the first radio of a group, and the arrow
// keys reach the others.
constexpr DWORD kRadio = kShown | BS_RADIOBUTTON;
constexpr DWORD kPush = kShown | BS_PUSHBUTTON | WS_TABSTOP;

// An item gives id, class, text, style, x, y, width and height, and the order of items is the tab
// order. Rows at y 37, 51, 66 and 79 make a set of four. Row 122 at y 58 lies midway between 37
// and 79, which makes an even set of three with the outer rows. It overlaps its neighbours (58 +
// 10 = 68, past 66), and the template itself marks all five rows visible. WS_GROUP on "Correct
// Cmyk" ends the group of scale radios.
const DialogItemTemplate kColorBoxItems[] = {
    {kRainbow, kVxRainbowBtnClass, "", kShown, 10, 3, 182, 12},
    {50, kVxColorBtnClass, "", kShown, 10, 18, 14, 12},
    {51, kVxColorBtnClass, "", kShown, 37, 18, 14, 12},
    {52, kVxColorBtnClass, "", kShown, 65, 18, 14, 12},
    {53, kVxColorBtnClass, "", kShown, 93, 18, 14, 12},
    {54, kVxColorBtnClass, "", kShown, 121, 18, 14, 12},
    {55, kVxColorBtnClass, "", kShown, 149, 18, 14, 12},
    {56, kVxColorBtnClass, "", kShown, 178, 18, 14, 12},
    {kColorSample, kVxColorSampleClass, "", kShown, 10, 37, 48, 53},
    // Component rows: label, bar, value text.
    {110, "STATIC", "", kLabel, 66, 38, 30, 8},
    {111, "SCROLLBAR", "", kBar, 98, 37, 66, 10},
    {112, "STATIC", "", kValue, 168, 38, 24, 8},
    {113, "STATIC", "", kLabel, 66, 52, 30, 8},
    {114, "SCROLLBAR", "", kBar, 98, 51, 66, 10},
    {115, "STATIC", "", kValue, 168, 52, 24, 8},
    {122, "STATIC", "", kLabel, 66, 59, 30, 8},
    {123, "SCROLLBAR", "", kBar, 98, 58, 66, 10},
    {124, "STATIC", "", kValue, 168, 59, 24, 8},
    {116, "STATIC", "", kLabel, 66, 67, 30, 8},
    {117, "SCROLLBAR", "", kBar, 98, 66, 66, 10},
    {118, "STATIC", "", kValue, 168, 67, 24, 8},
    {119, "STATIC", "", kLabel, 66, 80, 30, 8},
    {120, "SCROLLBAR", "", kBar, 98, 79, 66, 10},
    {121, "STATIC", "", kValue, 168, 80, 24, 8},
    {kColorSpaceGroup, "BUTTON", " Color Space ", kShown | BS_GROUPBOX, 10, 93, 182, 23},
    {kRgbRadio, "BUTTON", "RGB", kRadio | WS_GROUP | WS_TABSTOP, 24, 102, 36, 10},
    {kCmykRadio, "BUTTON", "CMYK", kRadio, 82, 102, 40, 10},
    {kGrayRadio, "BUTTON", "GrayScale", kRadio, 136, 102, 52, 10},
    {kScaleGroup, "BUTTON", " Scale ", kShown | BS_GROUPBOX, 10, 121, 48, 42},
    {kPercentRadio, "BUTTON", "0.0-100.0", kRadio | WS_GROUP | WS_TABSTOP, 14, 134, 42, 10},
    {kByteRadio, "BUTTON", "0-255", kRadio, 14, 148, 42, 10},
    {kCorrectCmyk, "BUTTON", "Correct Cmyk", kPush | WS_GROUP, 64, 126, 59, 12},
    {kLoadColor, "BUTTON", "Load Color...", kPush, 133, 126, 59, 12},
    {kColorRecordText, "STATIC", "1", WS_CHILD | SS_LEFT, 68, 141, 52, 8},
    {IDOK, "BUTTON", "&OK", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 93, 151, 43, 12},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 149, 151, 43, 12},
};

// Rows of the font matrix and the spacing: label, bar, value text, 12 units apart.
#define VX_FONT_ROW(first, label, y)                                   \
  {first, "STATIC", label, kLabel, 8, (y) + 1, 24, 8},                 \
      {(first) + 1, "SCROLLBAR", "", kBar, 34, y, 70, 10},             \
      {(first) + 2, "STATIC", "0", kValue, 106, (y) + 1, 22, 8}

// VX_FONT_ROW yields three items from one first id. VX_FONT_ROW(101, "Height", 14) makes label 101
// and value 103 at y 15 and bar 102 at y 14, and 102 is kHeightBar. The first id must therefore
// stay one below the bar constant in the header. The combo box's height of 90 includes its dropped
// list, which is why it reaches over the sample that starts at y 22. CBS_SORT orders the fonts by
// name, so a list index does not tell the order in which they were added.
const DialogItemTemplate kTypeBoxItems[] = {
    {kMatrixGroup, "BUTTON", " Font Matrix ", kShown | BS_GROUPBOX, 4, 2, 128, 112},
    VX_FONT_ROW(101, "Height", 14),
    VX_FONT_ROW(104, "Sin", 26),
    VX_FONT_ROW(107, "-Sin", 38),
    VX_FONT_ROW(110, "Width", 50),
    VX_FONT_ROW(113, "Tx", 62),
    VX_FONT_ROW(116, "Ty", 74),
    VX_FONT_ROW(119, "Ax", 86),
    VX_FONT_ROW(122, "Ay", 98),
    {kGenerateGroup, "BUTTON", " Generate ", kShown | BS_GROUPBOX, 4, 118, 128, 46},
    {kFillRadio, "BUTTON", "Type1", kRadio | WS_GROUP | WS_TABSTOP, 10, 130, 40, 10},
    {kStrokeRadio, "BUTTON", "Type2", kRadio, 60, 130, 40, 10},
    VX_FONT_ROW(127, "Width", 146),
    {kFontCombo, "COMBOBOX", "", kShown | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_GROUP | WS_TABSTOP, 137,
     4, 116, 90},
    {kFontSample, kVxFontSampleClass, "", kShown, 137, 22, 116, 98},
    {kChangeColor, "BUTTON", "Change Color", kPush | WS_GROUP, 137, 126, 116, 14},
    {kFontRecordText, "STATIC", "1", WS_CHILD | SS_LEFT, 137, 142, 20, 8},
    {IDOK, "BUTTON", "&Ok", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 137, 150, 54, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 199, 150, 54, 14},
};

#undef VX_FONT_ROW

// std::size counts the items, including those the row macro expands to, so an added control needs
// no count changed by hand. Both templates name kVxDialogClass, and that window class has to exist
// before either dialog is opened.
const DialogTemplate kTemplates[] = {
    {"COLORBOX", "Color Specifier", kVxDialogClass, kDialogStyle, 20, 20, 200, 167, kColorBoxItems,
     std::size(kColorBoxItems)},
    {"TYPEBOX", "Font Attributes", kVxDialogClass, kDialogStyle, 20, 20, 257, 168, kTypeBoxItems,
     std::size(kTypeBoxItems)},
};

// MF_END marks the last entry of a level. The popup carries it as the only entry of the top level,
// and "00" carries it as the last of the tints, so a new tint has to go before that one. Command
// 107 is 5 * 7 = 35 per cent; 120 is 100 per cent, shown with two digits as "00". MF_MENUBREAK on
// 111 starts the second column and leaves ten tints in each.
const MenuItemTemplate kColorMenuItems[] = {
    {MF_POPUP | MF_END, 0, "Colors"},
    {MF_STRING, 101, "05"}, {MF_STRING, 102, "10"}, {MF_STRING, 103, "15"}, {MF_STRING, 104, "20"},
    {MF_STRING, 105, "25"}, {MF_STRING, 106, "30"}, {MF_STRING, 107, "35"}, {MF_STRING, 108, "40"},
    {MF_STRING, 109, "45"}, {MF_STRING, 110, "50"}, {MF_STRING | MF_MENUBREAK, 111, "55"},
    {MF_STRING, 112, "60"}, {MF_STRING, 113, "65"}, {MF_STRING, 114, "70"}, {MF_STRING, 115, "75"},
    {MF_STRING, 116, "80"}, {MF_STRING, 117, "85"}, {MF_STRING, 118, "90"}, {MF_STRING, 119, "95"},
    {MF_STRING | MF_END, 120, "00"},
};

const MenuTemplate kMenus[] = {{"COLORMENU", kColorMenuItems, std::size(kColorMenuItems)}};

}  // namespace

// Hands over tables with static storage, which last as long as the program, so pointers to them
// stay valid after this call returns. It has to run before a chooser or the tint menu is loaded
// from the module by name.
void RegisterChooserTemplates(HINSTANCE module) {
  RegisterDialogTemplates(module, kTemplates, std::size(kTemplates));
  RegisterMenuTemplates(module, kMenus, std::size(kMenus));
}

}  // namespace vx::resources
