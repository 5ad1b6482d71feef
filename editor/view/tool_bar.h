// The tool bar: ten buttons in a column of icon cells, each enabled, disabled or drawn
// pressed; one is pressed at a time.
#pragma once

#include "plat/user.h"
#include "view/view_state.h"

namespace editor {

// The names the buttons' icons are made from: "ICON_" + name + "_OFF", "_ON", "_DIS".
extern const char* const kToolButtonNames[kToolButtons];

// The buttons with their icons, Lasso and Apply disabled, and the two tool cursors.
void LoadToolBar(ToolBar& bar, plat::HINSTANCE module);

plat::HICON ButtonIcon(const ToolButton& button);
void PaintToolButton(plat::HDC dc, const ToolButton& button, int cellWidth, int cellHeight);
void PaintToolBar(plat::HDC dc, const ToolBar& bar, int cellWidth, int cellHeight);

// The button whose cell holds y, or −1.
int ToolButtonAt(const ToolBar& bar, int y, int cellHeight);
// Draws the button at position pressed and the one pressed before as enabled; false
// (nothing changes) unless the button is enabled.
bool PressToolButton(ToolBar& bar, int position);
// The state of the button of a tool.
void SetToolButtonState(ToolBar& bar, int tool, ButtonState state);
// After New, Open and a view change: the drawing tools and Apply as toolsEnabled says,
// Apply and Lasso only with objects too; the Arrow pressed.
void RefreshToolBarStates(ToolBar& bar, bool toolsEnabled, bool hasObjects);

// The cursor a tool shows over the canvas: its own for the sub-path tool and the Lasso,
// else the arrow.
plat::HCURSOR ToolCursor(const ToolBar& bar, int tool);

}  // namespace editor
