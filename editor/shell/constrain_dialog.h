// Constrain: the CONSTRAIN dialog that sets the drawing tools' snapping grid.
#pragma once

#include "plat/user.h"
#include "tools/constrain.h"

namespace editor {

// Runs CONSTRAIN on the steps in use: every change is written to them at once, and any
// end but OK puts back the steps the dialog opened with. True when closed with OK.
bool AskConstrain(plat::HWND owner, ConstrainSteps& steps);

}  // namespace editor
