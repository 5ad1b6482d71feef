/*
 * Holds the states of the tool buttons, paints them and answers which one lies under the mouse.
 * LoadToolBar must come first: it gives each button its icons and makes its array index, tool
 * number and position the same, which the other functions rely on. Pressing moves the pressed
 * state from one button to another, and a refresh goes back to the Arrow. State changes do not
 * paint, so the caller has to repaint.
 */
#include "view/tool_bar.h"

#include <string>

#include "plat/gdi.h"

namespace editor {

namespace {

using namespace plat;

// These numbers must agree with the tool constants in tools/tools.h.
constexpr int kLasso = 8;
constexpr int kSubPath = 6;
constexpr int kArrow = 0;

ToolButton* ButtonOfTool(ToolBar& bar, int tool) {
  for (ToolButton& b : bar.buttons)
    if (b.tool == tool) return &b;
  return nullptr;
}

}  // namespace

// In the order of the tool numbers. Each name is also part of three icon resource names, such as
// ICON_ARROW_OFF, ICON_ARROW_ON and ICON_ARROW_DIS.
const char* const kToolButtonNames[kToolButtons] = {"ARROW",  "LINETO",   "CURVETO",  "BOX",   "RBOX",
                                                    "CIRCLE", "PATHTOOL", "CHARPATH", "LASSO", "APPLY"};

void LoadToolBar(ToolBar& bar, HINSTANCE module) {
  for (int i = 0; i < kToolButtons; ++i) {
    ToolButton& b = bar.buttons[static_cast<size_t>(i)];
    const std::string icon = std::string("ICON_") + kToolButtonNames[i];
    b.off = LoadIcon(module, (icon + "_OFF").c_str());
    b.on = LoadIcon(module, (icon + "_ON").c_str());
    b.disabled = LoadIcon(module, (icon + "_DIS").c_str());
    b.tool = static_cast<int16_t>(i);
    b.position = static_cast<int16_t>(i);
    // The Lasso and Apply need objects to work on, so they stay disabled until a refresh reports
    // some.
    b.state = i == kLasso || i == kApplyButton ? kButtonDisabled : kButtonEnabled;
  }
  // No button is pressed yet; that takes PressToolButton or a refresh.
  bar.pressed = -1;
  bar.subPathCursor = LoadCursor(module, "PATHTOOLC");
  bar.lassoCursor = LoadCursor(module, "LASSOTOOLC");
}

HICON ButtonIcon(const ToolButton& b) {
  return b.state == kButtonPressed ? b.on : b.state == kButtonEnabled ? b.off : b.disabled;
}

void PaintToolButton(HDC dc, const ToolButton& b, int cellWidth, int cellHeight) {
  const RECT cell{0, b.position * cellHeight, cellWidth, (b.position + 1) * cellHeight};
  // Filled first, so that nothing of the former icon shows through the new one's transparent
  // parts.
  FillRect(dc, &cell, HBRUSH{GetStockObject(LTGRAY_BRUSH)});
  DrawIcon(dc, 0, cell.top, ButtonIcon(b));
}

void PaintToolBar(HDC dc, const ToolBar& bar, int cellWidth, int cellHeight) {
  for (const ToolButton& b : bar.buttons) PaintToolButton(dc, b, cellWidth, cellHeight);
}

int ToolButtonAt(const ToolBar& bar, int y, int cellHeight) {
  // A negative y must go before the division, which rounds towards zero: -5 / 34 is 0 and would
  // hit the first button.
  if (y < 0 || cellHeight <= 0) return -1;
  const int position = y / cellHeight;
  for (const ToolButton& b : bar.buttons)
    if (b.position == position) return position;
  return -1;
}

bool PressToolButton(ToolBar& bar, int position) {
  if (position < 0 || position >= kToolButtons) return false;
  ToolButton& b = bar.buttons[static_cast<size_t>(position)];
  // Refuses a button that is already pressed as well as a disabled one, so true means that the
  // pressed button changed.
  if (b.state != kButtonEnabled) return false;
  if (bar.pressed >= 0 && bar.pressed < kToolButtons) {
    ToolButton& before = bar.buttons[static_cast<size_t>(bar.pressed)];
    // Only a button still pressed is released; one disabled in the meantime stays disabled.
    if (before.state == kButtonPressed) before.state = kButtonEnabled;
  }
  b.state = kButtonPressed;
  bar.pressed = position;
  return true;
}

void SetToolButtonState(ToolBar& bar, int tool, ButtonState state) {
  // Leaves bar.pressed alone, and a tool without a button is ignored.
  if (ToolButton* b = ButtonOfTool(bar, tool)) b->state = state;
}

void RefreshToolBarStates(ToolBar& bar, bool toolsEnabled, bool hasObjects) {
  const ButtonState tools = toolsEnabled ? kButtonEnabled : kButtonDisabled;
  // The tools from 1 to 7 depend on toolsEnabled alone; Apply and the Lasso also need objects.
  for (int tool = 1; tool <= 7; ++tool) SetToolButtonState(bar, tool, tools);
  const ButtonState withObjects = toolsEnabled && hasObjects ? kButtonEnabled : kButtonDisabled;
  SetToolButtonState(bar, kApplyButton, withObjects);
  SetToolButtonState(bar, kLasso, withObjects);
  // Enabled first, because PressToolButton refuses a button in another state. The Arrow therefore
  // ends up pressed even when the tools are disabled.
  SetToolButtonState(bar, kArrow, kButtonEnabled);
  bar.pressed = -1;
  PressToolButton(bar, kArrow);
}

HCURSOR ToolCursor(const ToolBar& bar, int tool) {
  if (tool == kSubPath) return bar.subPathCursor;
  if (tool == kLasso) return bar.lassoCursor;
  // The null instance asks for the system's own arrow, not one from the module.
  return LoadCursor(HINSTANCE{}, IDC_ARROW);
}

}  // namespace editor
