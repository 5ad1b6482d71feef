/*
 * Describes a single dialog built from standard controls and registers it under the name "SAMPLE".
 * The items stand in tab order and take their ids from the header, so a caller can open the dialog
 * by name and reach its parts by id. It has to be registered before it is opened.
 */
#include "samples/sample_dialogs.h"

namespace resources::samples {

namespace {

using namespace plat;

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;

// WS_GROUP on Portrait opens the radio group and WS_GROUP on Redraw ends it, so the arrow keys
// move between Portrait and Landscape only. kCarrier has no size and no WS_VISIBLE: it is a window
// that can hold a text without showing it. The combo box's height of 60 includes the dropped list.
const DialogItemTemplate kSampleItems[] = {
    {kOrientationGroup, "BUTTON", "Orientation", kShown | BS_GROUPBOX, 8, 6, 90, 42},
    {kPortrait, "BUTTON", "Portrait", kShown | BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 18, 70, 10},
    {kLandscape, "BUTTON", "Landscape", kShown | BS_RADIOBUTTON, 16, 32, 70, 10},
    {kRedraw, "BUTTON", "Redraw", kShown | BS_CHECKBOX | WS_GROUP | WS_TABSTOP, 110, 10, 80, 10},
    {kNameLabel, "STATIC", "Name:", kShown | SS_LEFT, 110, 28, 28, 8},
    {kName, "EDIT", "", kShown | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 140, 26, 52, 12},
    {kFontLabel, "STATIC", "Font:", kShown | SS_LEFT, 8, 58, 28, 8},
    {kFont, "COMBOBOX", "", kShown | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 40, 56, 110, 60},
    {kSize, "SCROLLBAR", "", kShown | SBS_HORZ | WS_TABSTOP, 8, 78, 150, 10},
    {kSizeValue, "STATIC", "0", kShown | SS_CENTER, 162, 79, 30, 8},
    {kCarrier, "STATIC", "", WS_CHILD | SS_LEFT, 0, 0, 0, 0},
    {kSwatch, "STATIC", "", kShown | SS_WHITERECT, 8, 96, 60, 28},
    {kDepth, "SCROLLBAR", "", kShown | SBS_VERT | WS_TABSTOP, 180, 94, 10, 32},
    {IDOK, "BUTTON", "OK", kShown | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 40, 132, 50, 14},
    {IDCANCEL, "BUTTON", "Cancel", kShown | BS_PUSHBUTTON | WS_TABSTOP, 110, 132, 50, 14},
};

// The null class selects the standard dialog class, so the sample needs no window class of its
// own.
const DialogTemplate kTemplates[] = {
    {"SAMPLE", "Sample Settings", nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 200, 152,
     kSampleItems, sizeof kSampleItems / sizeof kSampleItems[0]},
};

}  // namespace

void RegisterSampleDialogs(HINSTANCE module) {
  RegisterDialogTemplates(module, kTemplates, sizeof kTemplates / sizeof kTemplates[0]);
}

}  // namespace resources::samples
