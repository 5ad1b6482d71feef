// Numbered strings of the editor module.
#include "resources/editor/strings.h"

#include <iterator>

namespace editor::resources {

namespace {

// Holds the editor's texts by number and registers them with the module in one call. The numbers
// are ids, not positions: id 9 sits in the fifth row, and the gaps mean a row can be added or
// removed without shifting the others. Besides messages and captions, the table holds names that
// have to match definitions elsewhere exactly. Entry 27, for instance, repeats kGyDialogClass from
// dialogs.h, and entries such as 18, 151 and 152 spell dialog template names listed there. Such
// entries are identifiers, so rewording or translating them would break the match, while a message
// like 169 can be reworded freely.
const plat::StringEntry kEditorStrings[] = {
    {1, "Glyphora"},
    {2, "Glyphwin"},
    {3, "VIEW"},
    {4, "Memory Allocation Error!"},
    {9, "GyStatusBarWindow"},
    {10, "GyVertRulerWindow"},
    {11, "GyHorzRulerWindow"},
    {12, "GyRulerCornerWindow"},
    {13, "GyScrollerCornerWindow"},
    {14, "GyCanvasWindow"},
    {15, "GyToolBarWindow"},
    {18, "PAGESETUP"},
    {26, "Pointing Device Required!"},
    {27, "GyDialogClass"},
    {28, "ABOUT"},
    {30, "REALSCROLLER"},
    {96, "Letter - 8.5\" x 11\""},
    {97, "Legal - 8.5\" x 14\""},
    {98, "Half - 5.5\" x 8.5\""},
    {99, "Tabloid - 11\" x 17\""},
    {100, "CSheet - 17\" x 22\""},
    {101, "DSheet - 22\" x 34\""},
    {102, "ESheet - 34\" x 44\""},
    {103, "A4 - 21 x 29.7 cm"},
    {104, "B5 - 18.2 x 25.7 cm"},
    {105, "Env #10  - 4 .125\" x 9.25\""},
    {106, "Change Page Settings?"},
    {110, "Enter Text"},
    {111, "Windows 3.1  Required"},
    {112, "GyColorSampleClass"},
    {118, "INTSCROLLER"},
    {121, "TrueType Required"},
    {122, "Vellix Load Error"},
    {128, "GyTypeSampleClass"},
    {131, "Installation"},
    {145, "GyEffectClass"},
    {146, "GyFillClass"},
    {147, "GyStrokeClass"},
    {148, "GyBogusClass"},
    {149, "BOGUS"},
    {150, "Enter LineWidth"},
    {151, "BTNBOX"},
    {152, "EDIT32STRING"},
    {153, "Enter Number Of Graduations"},
    {159, "CONFIRM"},
    {160, "Load Glyphora File"},
    {161, "Save Glyphora File"},
    {165, "GyTypexySampleClass"},
    {166, "- (none)"},
    {167, "YNC"},
    {168, "ANNOUNCE"},
    {169, "Bad File Load"},
    {170, "File Not Saved  -  Save?"},
    {172, "Save Plexa (Eps) File"},
    {177, "Custom Page Size"},
    {178, "PageOrient"},
    {179, "OrigPageSizeX"},
    {180, "OrigPageSizeY"},
    {181, "MappingUnits"},
    {182, "PaintSetflat"},
    {183, "PrintSetflat"},
    {184, "PrintMode"},
    {185, "MouseClkTime"},
    {191, "Save Windows Bitmap File"},
    {192, "ColorMode"},
    {193, "ColorRange"},
    {202, "Yes"},
    {203, "No"},
    {213, "Save Shape File"},
    {223, "Shape - 1000pt x 1000pt"},
    {225, "Make Import File"},
    {226, "Make Print File"},
    {227, "Export Plexa (Eps) File"},
    {240, "Work File Error"},
    {241, "Window Creation Error"},
    {242, "File Save Failed"},
    {243, "Resolution Out Of Range"},
    {244, "Page Too Large For A Bitmap"},
    {250, "Plexa Export Failed"},
    {251, "Bitmap Export Failed"},
};

}  // namespace

// Passes the whole table with its size computed from the array, so a new row is included without
// further edits. The table is static and remains valid after the call.
void RegisterEditorStrings(plat::HINSTANCE module) {
  plat::RegisterStringTable(module, kEditorStrings, std::size(kEditorStrings));
}

}  // namespace editor::resources
