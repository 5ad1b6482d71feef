// The editor's dialog templates, in dialog units.
#include "resources/editor/dialogs.h"

#include <iterator>

namespace editor::resources {

namespace {

using namespace plat;

// Describes the editor's dialogs as constant tables and hands them to the dialog layer in one
// call. Shared style constants feed arrays of items, each item giving an id, a window class, a
// text, a style and then x, y, width and height. The arrays are wrapped into named templates, and
// the table of templates is registered for a module. Scroll ranges and the texts left empty are
// not set here, so the code that opens a dialog has to supply them. Item order matters, because
// Tab and radio groups follow it.
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// WS_VISIBLE is left out, so creating the window does not show it: a modal call does that itself,
// while a modeless dialog needs ShowWindow.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// DS_SETFOREGROUND brings the window to the front when it is created, so a question does not open
// behind other windows.
constexpr DWORD kMessageStyle = kDialogStyle | DS_SETFOREGROUND;
constexpr DWORD kBar = kShown | SBS_HORZ | WS_TABSTOP;
// Without SS_NOPREFIX an "&" in the text marks a mnemonic instead of being drawn. Items that use
// this style for run-time values add the flag themselves, as the import information does.
constexpr DWORD kLabel = kShown | SS_LEFT;
// SS_NOPREFIX keeps an "&" in a run-time message or title visible.
constexpr DWORD kCentred = kShown | SS_CENTER | SS_NOPREFIX;
constexpr DWORD kValue = kShown | SS_RIGHT | SS_NOPREFIX;
// An automatic radio button clears the others of its group when clicked. The group reaches back to
// the nearest earlier item with WS_GROUP, so this style is only right after a kFirstRadio.
constexpr DWORD kRadio = kShown | BS_AUTORADIOBUTTON;
// WS_GROUP ends the previous set and starts a new one. Page Setup has five sets in one array, each
// opened by this style; if Inches used kRadio, choosing it would clear Portrait. The tab stop lets
// Tab enter the set, and the arrow keys then move inside it.
constexpr DWORD kFirstRadio = kRadio | WS_GROUP | WS_TABSTOP;
constexpr DWORD kPush = kShown | BS_PUSHBUTTON | WS_TABSTOP;
// The default button answers Enter, so a dialog should hold only one item with this style.
constexpr DWORD kDefault = kShown | BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kGroup = kShown | BS_GROUPBOX;

// Builds a template from an item array and takes the count N from the array's type, so adding or
// removing an item needs no second edit: kConfirmItems gives 3, kYncItems 4. The array is passed
// by reference and the template refers to it, so it must live as long as the template; the arrays
// here have static storage.
template <size_t N>
constexpr DialogTemplate Dialog(const char* name, const char* caption, int cx, int cy,
                                const DialogItemTemplate (&items)[N], DWORD style = kDialogStyle) {
  // The two zeros are the x and y position. A dialog that needs another position has to fill in
  // DialogTemplate directly, as the printing one does.
  return DialogTemplate{name, caption, kGyDialogClass, style, 0, 0, cx, cy, items, N};
}

// ---- Messages ----------------------------------------------------------------------

const DialogItemTemplate kConfirmItems[] = {
    {kMessageText, "STATIC", "", kCentred, 8, 10, 164, 10},
    {IDYES, "BUTTON", "&Yes", kDefault, 40, 32, 40, 14},
    {IDNO, "BUTTON", "&No", kPush, 100, 32, 40, 14},
};
// Three buttons of 40 units fill the 180 unit width evenly: 14 margin, 40, 16 gap, 40, 16 gap, 40,
// 14 margin. The message box is 10 units high and a character 8, so there is room for one line of
// text only.
const DialogItemTemplate kYncItems[] = {
    {kMessageText, "STATIC", "", kCentred, 8, 10, 164, 10},
    {IDYES, "BUTTON", "&Yes", kDefault, 14, 32, 40, 14},
    {IDNO, "BUTTON", "&No", kPush, 70, 32, 40, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 126, 32, 40, 14},
};
// A single button, centred by its numbers: (180 - 40) / 2 = 70.
const DialogItemTemplate kAnnounceItems[] = {
    {kMessageText, "STATIC", "", kCentred, 8, 10, 164, 10},
    {IDOK, "BUTTON", "&OK", kDefault, 70, 32, 40, 14},
};

// ---- Values ------------------------------------------------------------------------

const DialogItemTemplate kScrollerItems[] = {
    {kScrollerValue, "STATIC", "", kCentred, 10, 8, 140, 10},
    {kScrollerBar, "SCROLLBAR", "", kBar, 10, 22, 140, 10},
    {IDOK, "BUTTON", "&OK", kDefault, 26, 40, 40, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 94, 40, 40, 14},
};
// Both choices have empty texts for the opener to fill. The first one starts the radio group, so
// it must stay ahead of the second in the array.
const DialogItemTemplate kButtonBoxItems[] = {
    {kFirstChoice, "BUTTON", "", kFirstRadio, 14, 8, 132, 10},
    {kSecondChoice, "BUTTON", "", kRadio, 14, 22, 132, 10},
    {IDOK, "BUTTON", "&OK", kDefault, 26, 40, 40, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 94, 40, 40, 14},
};
// ES_AUTOHSCROLL lets the text grow past the 140 unit box; without it typing would stop at the
// right edge. The template sets no length limit, so any limit must come from the dialog's own
// code.
const DialogItemTemplate kEditStringItems[] = {
    {kStringEdit, "EDIT", "", kShown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 140, 12},
    {IDOK, "BUTTON", "&OK", kDefault, 26, 32, 40, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 94, 32, 40, 14},
};

// ---- About -------------------------------------------------------------------------

const DialogItemTemplate kAboutItems[] = {
    {100, "STATIC", "Glyphora", kCentred, 10, 8, 160, 10},
    {kAboutVersion, "STATIC", "Version 1.0", kCentred, 10, 22, 160, 10},
    {103, "STATIC", "Decorated text and shapes for print", kCentred, 10, 36, 160, 10},
    {IDOK, "BUTTON", "&OK", kDefault, 70, 54, 40, 14},
};

// ---- Imported graphic ----------------------------------------------------------------

const DialogItemTemplate kImportInfoItems[] = {
    {90, "STATIC", "File Type:", kLabel, 10, 8, 70, 8},
    {import_info::kFileType, "STATIC", "", kLabel | SS_NOPREFIX, 84, 8, 110, 8},
    {91, "STATIC", "Horizontal Size:", kLabel, 10, 20, 70, 8},
    {import_info::kHorizontalSize, "STATIC", "", kLabel | SS_NOPREFIX, 84, 20, 110, 8},
    {92, "STATIC", "Vertical Size:", kLabel, 10, 32, 70, 8},
    {import_info::kVerticalSize, "STATIC", "", kLabel | SS_NOPREFIX, 84, 32, 110, 8},
    {93, "STATIC", "Number Of Colors:", kLabel, 10, 44, 70, 8},
    {import_info::kColors, "STATIC", "", kLabel | SS_NOPREFIX, 84, 44, 110, 8},
    {IDOK, "BUTTON", "&OK", kDefault, 80, 60, 40, 14},
};

// ---- Other Size --------------------------------------------------------------------

const DialogItemTemplate kViewItems[] = {
    {99, "STATIC", "Zoom", kLabel, 10, 10, 30, 8},
    {100, "EDIT", "", kShown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 44, 8, 50, 12},
    {101, "SCROLLBAR", "", kBar, 10, 26, 140, 10},
    {IDOK, "BUTTON", "&OK", kDefault, 26, 44, 40, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 94, 44, 40, 14},
};

// ---- Page Setup --------------------------------------------------------------------

const DialogItemTemplate kPageSetupItems[] = {
    {90, "BUTTON", " Page Size ", kGroup, 6, 4, 180, 62},
    {page::kSizeCombo, "COMBOBOX", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 12, 16, 168, 120},
    {91, "STATIC", "Width", kLabel, 12, 34, 26, 8},
    {page::kCustomXBar, "SCROLLBAR", "", kBar, 40, 33, 110, 10},
    {page::kCustomXValue, "STATIC", "", kValue, 152, 34, 28, 8},
    {92, "STATIC", "Height", kLabel, 12, 48, 26, 8},
    {page::kCustomYBar, "SCROLLBAR", "", kBar, 40, 47, 110, 10},
    {page::kCustomYValue, "STATIC", "", kValue, 152, 48, 28, 8},

    {93, "BUTTON", " Orientation ", kGroup, 192, 4, 82, 40},
    {page::kPortrait, "BUTTON", "Portrait", kFirstRadio, 198, 16, 70, 10},
    {page::kLandscape, "BUTTON", "Landscape", kRadio, 198, 28, 70, 10},

    {94, "BUTTON", " Ruler Units ", kGroup, 280, 4, 82, 52},
    {page::kInches, "BUTTON", "Inches", kFirstRadio, 286, 16, 70, 10},
    {page::kCentimeters, "BUTTON", "Centimeters", kRadio, 286, 28, 70, 10},
    {page::kPicas, "BUTTON", "Picas", kRadio, 286, 40, 70, 10},

    {95, "BUTTON", " Flatness ", kGroup, 6, 70, 180, 40},
    {96, "STATIC", "Paint", kLabel, 12, 83, 26, 8},
    {page::kPaintFlatBar, "SCROLLBAR", "", kBar, 40, 82, 110, 10},
    {page::kPaintFlatValue, "STATIC", "", kValue, 152, 83, 28, 8},
    {97, "STATIC", "Print", kLabel, 12, 97, 26, 8},
    {page::kPrintFlatBar, "SCROLLBAR", "", kBar, 40, 96, 110, 10},
    {page::kPrintFlatValue, "STATIC", "", kValue, 152, 97, 28, 8},

    {98, "BUTTON", " Color Model ", kGroup, 192, 48, 82, 52},
    {page::kMono, "BUTTON", "Mono", kFirstRadio, 198, 60, 70, 10},
    {page::kRgb, "BUTTON", "RGB", kRadio, 198, 72, 70, 10},
    {page::kCmyk, "BUTTON", "CMYK", kRadio, 198, 84, 70, 10},

    {99, "BUTTON", " Color Range ", kGroup, 280, 60, 82, 40},
    {page::kPercentRange, "BUTTON", "0.0 - 100.0", kFirstRadio, 286, 72, 70, 10},
    {page::kByteRange, "BUTTON", "0 - 255", kRadio, 286, 84, 70, 10},

    {106, "BUTTON", " Print Mode ", kGroup, 6, 114, 268, 40},
    {page::kFastPrint, "BUTTON", "Fast - Direct To Printer Driver", kFirstRadio, 12, 126, 250, 10},
    {page::kCompatiblePrint, "BUTTON", "Compatible - Use Video Driver", kRadio, 12, 138, 250, 10},

    {IDOK, "BUTTON", "&OK", kDefault, 290, 118, 64, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 290, 138, 64, 14},
};

// ---- Bitmap export -----------------------------------------------------------------

const DialogItemTemplate kDpiColorItems[] = {
    {101, "STATIC", "D.P.I.", kLabel, 10, 10, 26, 8},
    {dpi::kBar, "SCROLLBAR", "", kBar, 38, 9, 110, 10},
    {dpi::kValue, "STATIC", "", kValue, 150, 10, 28, 8},
    {dpi::kMono, "BUTTON", "Mono", kFirstRadio, 14, 28, 150, 10},
    {dpi::kColor, "BUTTON", "", kRadio, 14, 40, 150, 10},
    {IDOK, "BUTTON", "&OK", kDefault, 36, 58, 40, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 110, 58, 40, 14},
};

// ---- Constrain ---------------------------------------------------------------------

const DialogItemTemplate kConstrainItems[] = {
    {101, "STATIC", "Horizontal", kLabel, 10, 10, 40, 8},
    {constrain::kHorizontalBar, "SCROLLBAR", "", kBar, 52, 9, 110, 10},
    {constrain::kHorizontalValue, "STATIC", "", kValue, 164, 10, 20, 8},
    {104, "STATIC", "Vertical", kLabel, 10, 26, 40, 8},
    {constrain::kVerticalBar, "SCROLLBAR", "", kBar, 52, 25, 110, 10},
    {constrain::kVerticalValue, "STATIC", "", kValue, 164, 26, 20, 8},
    {IDOK, "BUTTON", "&OK", kDefault, 40, 44, 40, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 112, 44, 40, 14},
};

// ---- Colour lists ------------------------------------------------------------------

const DialogItemTemplate kColorEditorItems[] = {
    {color_list::kTitle, "STATIC", "", kCentred, 10, 6, 180, 10},
    {color_list::kSample, "GyColorSampleClass", "", kShown, 10, 20, 56, 48},
    {color_list::kName, "EDIT", "", kShown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 74, 20, 116, 12},
    {color_list::kBar, "SCROLLBAR", "", kBar, 74, 38, 116, 10},
    {color_list::kDelete, "BUTTON", "Delete", kPush, 74, 54, 36, 14},
    {color_list::kModify, "BUTTON", "Modify", kPush, 114, 54, 36, 14},
    {color_list::kNew, "BUTTON", "New", kPush, 154, 54, 36, 14},
    {IDOK, "BUTTON", "&OK", kDefault, 74, 76, 50, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 140, 76, 50, 14},
};
// Shares its size, title, sample and bar with the editor's layout above, so changes to those
// belong in both. The name is a static here instead of an edit, and one 116 unit button takes the
// row of Delete, Modify and New, which run from 74 to 190 as well. SS_NOPREFIX keeps an "&" in a
// colour's name visible.
const DialogItemTemplate kColorSelectorItems[] = {
    {color_list::kTitle, "STATIC", "", kCentred, 10, 6, 180, 10},
    {color_list::kSample, "GyColorSampleClass", "", kShown, 10, 20, 56, 48},
    {color_list::kName, "STATIC", "", kShown | SS_LEFT | SS_NOPREFIX, 74, 22, 116, 10},
    {color_list::kBar, "SCROLLBAR", "", kBar, 74, 38, 116, 10},
    {color_list::kLoadList, "BUTTON", ">>> Load New Color File <<<", kPush, 74, 54, 116, 14},
    {IDOK, "BUTTON", "&OK", kDefault, 74, 76, 50, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 140, 76, 50, 14},
};

// ---- Printing ----------------------------------------------------------------------

const DialogItemTemplate kAbortItems[] = {
    {IDCANCEL, "BUTTON", "Cancel", kDefault, 47, 15, 47, 14},
};

// ---- Type ---------------------------------------------------------------------------

const DialogItemTemplate kTypeBoxItems[] = {
    {101, "STATIC", "Font", kLabel, 8, 10, 30, 8},
    {type_box::kFontCombo, "COMBOBOX", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 40, 8, 170, 120},
    {103, "STATIC", "Text", kLabel, 8, 26, 30, 8},
    {type_box::kTextEdit, "EDIT", "", kShown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 24, 238, 12},
    {106, "STATIC", "Scale Y", kLabel, 8, 44, 30, 8},
    {type_box::kScaleYBar, "SCROLLBAR", "", kBar, 40, 43, 110, 10},
    {type_box::kScaleYValue, "STATIC", "", kValue, 152, 44, 28, 8},
    {109, "STATIC", "Skew X", kLabel, 8, 58, 30, 8},
    {type_box::kSkewXBar, "SCROLLBAR", "", kBar, 40, 57, 110, 10},
    {type_box::kSkewXValue, "STATIC", "", kValue, 152, 58, 28, 8},
    {112, "STATIC", "Skew Y", kLabel, 8, 72, 30, 8},
    {type_box::kSkewYBar, "SCROLLBAR", "", kBar, 40, 71, 110, 10},
    {type_box::kSkewYValue, "STATIC", "", kValue, 152, 72, 28, 8},
    {115, "STATIC", "Rotate", kLabel, 8, 86, 30, 8},
    {type_box::kRotateBar, "SCROLLBAR", "", kBar, 40, 85, 110, 10},
    {type_box::kRotateValue, "STATIC", "", kValue, 152, 86, 28, 8},
    {121, "BUTTON", " Scroll Resolution ", kGroup, 8, 100, 96, 40},
    {type_box::kHigh, "BUTTON", "High", kFirstRadio, 14, 112, 80, 10},
    {type_box::kLow, "BUTTON", "Low", kRadio, 14, 124, 80, 10},
    {type_box::kSample, "GyTypeSampleClass", "", kShown | WS_BORDER, 188, 42, 90, 60},
    {IDOK, "BUTTON", "&OK", kDefault, 150, 120, 56, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 222, 120, 56, 14},
};

namespace xy = type_box_xy;

// Follows the type box above with one more bar row: rows are 14 units apart, so the group box
// moves from 100 to 114, the buttons from 120 to 134 and the height from 146 to 160. Bare ids do
// not carry over between the two: 106 is the Scale Y label there and the group box here. The font
// list's height of 120 includes its dropped part; closed, it takes one line and leaves the rows
// below free.
const DialogItemTemplate kTypeBoxXYItems[] = {
    {101, "STATIC", "Font", kLabel, 8, 10, 30, 8},
    {xy::kFontCombo, "COMBOBOX", "", kShown | CBS_DROPDOWNLIST | WS_TABSTOP, 40, 8, 170, 120},
    {103, "STATIC", "Text", kLabel, 8, 26, 30, 8},
    {xy::kTextEdit, "EDIT", "", kShown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 24, 238, 12},
    {109, "STATIC", "Width", kLabel, 8, 44, 30, 8},
    {xy::kWidthBar, "SCROLLBAR", "", kBar, 40, 43, 110, 10},
    {xy::kWidthValue, "STATIC", "", kValue, 152, 44, 28, 8},
    {112, "STATIC", "Height", kLabel, 8, 58, 30, 8},
    {xy::kHeightBar, "SCROLLBAR", "", kBar, 40, 57, 110, 10},
    {xy::kHeightValue, "STATIC", "", kValue, 152, 58, 28, 8},
    {115, "STATIC", "Skew X", kLabel, 8, 72, 30, 8},
    {xy::kSkewXBar, "SCROLLBAR", "", kBar, 40, 71, 110, 10},
    {xy::kSkewXValue, "STATIC", "", kValue, 152, 72, 28, 8},
    {118, "STATIC", "Skew Y", kLabel, 8, 86, 30, 8},
    {xy::kSkewYBar, "SCROLLBAR", "", kBar, 40, 85, 110, 10},
    {xy::kSkewYValue, "STATIC", "", kValue, 152, 86, 28, 8},
    {121, "STATIC", "Rotate", kLabel, 8, 100, 30, 8},
    {xy::kRotateBar, "SCROLLBAR", "", kBar, 40, 99, 110, 10},
    {xy::kRotateValue, "STATIC", "", kValue, 152, 100, 28, 8},
    {106, "BUTTON", " Scroll Resolution ", kGroup, 8, 114, 96, 40},
    {xy::kHigh, "BUTTON", "High", kFirstRadio, 14, 126, 80, 10},
    {xy::kLow, "BUTTON", "Low", kRadio, 14, 138, 80, 10},
    {xy::kSample, "GyTypexySampleClass", "", kShown | WS_BORDER, 188, 42, 90, 72},
    {IDOK, "BUTTON", "&OK", kDefault, 150, 134, 56, 14},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 222, 134, 56, 14},
};

// ---- Apply and the first-run installation ----------------------------------------

constexpr DWORD kCheckBox = kShown | BS_CHECKBOX | WS_TABSTOP;
// The control paints a plain filled rectangle and ignores its text.
constexpr DWORD kWhiteRect = kShown | SS_WHITERECT;

// Three columns, 64 wide and 72 apart (x = 9, 81, 153), each stack a button, a preview and a bar.
// The preview classes must be registered before the dialog is created, since a control of an
// unknown class cannot be made. Redraw is a BS_CHECKBOX, which does not toggle by itself: the
// dialog's code has to set the check on a click. It comes last in the array, so Tab reaches it
// after Cancel although it stands at the left of that row.
const DialogItemTemplate kApplyItems[] = {
    {apply::kEffectButton, "BUTTON", "Effect Setting", kPush, 9, 6, 64, 12},
    {apply::kEffectPreview, "GyEffectClass", "", kShown, 9, 23, 64, 64},
    {apply::kEffectBar, "SCROLLBAR", "", kBar, 9, 93, 64, 9},
    {apply::kFillButton, "BUTTON", "Fill Setting", kPush, 81, 6, 64, 12},
    {apply::kFillPreview, "GyFillClass", "", kShown, 81, 23, 64, 64},
    {apply::kFillBar, "SCROLLBAR", "", kBar, 81, 93, 64, 9},
    {apply::kStrokeButton, "BUTTON", "Stroke Setting", kPush, 153, 6, 64, 12},
    {apply::kStrokePreview, "GyStrokeClass", "", kShown, 153, 23, 64, 64},
    {apply::kStrokeBar, "SCROLLBAR", "", kBar, 153, 93, 64, 9},
    {IDOK, "BUTTON", "&Ok", kDefault, 128, 117, 37, 12},
    {IDCANCEL, "BUTTON", "&Cancel", kPush, 180, 117, 37, 12},
    {apply::kRedraw, "BUTTON", "Redraw", kCheckBox, 9, 117, 60, 12},
};

// For an SS_ICON static the text is the name of an icon resource, not words to show. The three
// samples are offset by 16 units each way and 64 wide, so they overlap on purpose of layout from
// 64 to 96. No item is a button, so the template offers no OK or Cancel.
const DialogItemTemplate kInstallItems[] = {
    {100, "STATIC", "GY_ICON", kShown | SS_ICON, 8, 8, 16, 16},
    {101, "STATIC", "Glyphora - Windows", kCentred, 30, 6, 120, 10},
    {102, "STATIC", "Version 1.0", kCentred, 30, 18, 120, 10},
    {install::kStrokeSample, "STATIC", "", kWhiteRect, 32, 32, 64, 64},
    {install::kFillSample, "STATIC", "", kWhiteRect, 48, 48, 64, 64},
    {install::kEffectSample, "STATIC", "", kWhiteRect, 64, 64, 64, 64},
};

// The first field is the name a dialog is opened by, so renaming one means changing its callers
// too. REALSCROLLER and INTSCROLLER share one item array, and an edit to it changes both. The four
// empty captions are left for the opener. Width and height are not derived from the items: Page
// Setup's reach 362 and 154, inside its 368 by 160. The printing dialog bypasses the helper to sit
// at 18, 18 and to carry WS_VISIBLE, so it appears as soon as it is created.
const DialogTemplate kTemplates[] = {
    Dialog("CONFIRM", "Glyphora", 180, 54, kConfirmItems, kMessageStyle),
    Dialog("YNC", "Glyphora", 180, 54, kYncItems, kMessageStyle),
    Dialog("ANNOUNCE", "Glyphora", 180, 54, kAnnounceItems, kMessageStyle),
    Dialog("REALSCROLLER", "", 160, 62, kScrollerItems),
    Dialog("INTSCROLLER", "", 160, 62, kScrollerItems),
    Dialog("BTNBOX", "", 160, 62, kButtonBoxItems),
    Dialog("EDIT32STRING", "", 160, 54, kEditStringItems),
    Dialog("ABOUT", "About Glyphora", 180, 76, kAboutItems),
    Dialog("VIEW", "Other Size", 160, 66, kViewItems),
    Dialog(kImportInfoTemplate, "Imported Graphic - Information", 200, 80, kImportInfoItems),
    Dialog("PAGESETUP", "Page Setup", 368, 160, kPageSetupItems),
    Dialog(kDpiColorTemplate, "Export Windows Bitmap", 186, 80, kDpiColorItems),
    Dialog("CONSTRAIN", "Constrain (In Printer Points)", 192, 66, kConstrainItems),
    Dialog(color_list::kEditorTemplate, "Custom Color Creator", 200, 98, kColorEditorItems),
    Dialog(color_list::kSelectorTemplate, "Custom Color Selector", 200, 98, kColorSelectorItems),
    Dialog(kTypeBoxTemplate, "Select Font", 286, 146, kTypeBoxItems),
    Dialog("TYPEBOXXY", "Character Path", 286, 160, kTypeBoxXYItems),
    DialogTemplate{kAbortTemplate, "Glyphora - Printing", kGyDialogClass, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                   18, 18, 142, 33, kAbortItems, std::size(kAbortItems)},
    Dialog(kApplyTemplate, "Apply Effect", 224, 133, kApplyItems),
    Dialog(kInstallTemplate, "Installing!", 157, 138, kInstallItems),
};

}  // namespace

// Has to run before one of these dialogs is opened by name, with the same module handle the opener
// will use.
void RegisterEditorDialogs(HINSTANCE module) {
  // The count is in templates, not bytes, and follows the table. The table has static storage, so
  // the pointer stays valid after this call returns.
  RegisterDialogTemplates(module, kTemplates, std::size(kTemplates));
}

}  // namespace editor::resources
