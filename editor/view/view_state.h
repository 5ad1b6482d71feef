// The view's part of the editor's state: zoom, scrolling, the bars shown, the view
// mode, the ruler markers, the tool bar and the paint guard.
#pragma once

#include <array>
#include <cstdint>

#include "framework/dialog_guard.h"
#include "plat/user.h"
#include "vxcore.h"

namespace editor {

constexpr plat::UINT kViewPathsOnly = 101;
constexpr plat::UINT kViewWireframe = 102;
constexpr plat::UINT kViewPreview = 103;
constexpr plat::UINT kViewWysiwyg = 104;

constexpr int kToolButtons = 10;
constexpr int kApplyButton = 9;

enum ButtonState : uint8_t { kButtonDisabled = 0, kButtonEnabled = 1, kButtonPressed = 2 };

struct ToolButton {
  uint8_t state = kButtonDisabled;
  int16_t tool = 0;  // 0 Arrow … 8 Lasso, 9 Apply
  plat::HICON off, on, disabled;
  int16_t position = 0;  // from the top, in cells
};

struct ToolBar {
  std::array<ToolButton, kToolButtons> buttons{};
  int pressed = -1;  // the position drawn pressed
  plat::HCURSOR subPathCursor, lassoCursor;
};

struct ViewState {
  int16_t scrollX = 0;
  int16_t scrollY = 0;
  double zoom = 1.0;
  bool fullPage = true;
  double deviceScaleX = 1.0;  // screen pixels per point
  double deviceScaleY = 1.0;
  int pageWidthPx = 0;
  int pageHeightPx = 0;
  int areaWidth = 0;  // the room the bars and rulers leave for the canvas
  int areaHeight = 0;
  Matrix viewMatrix{};  // page points → canvas pixels, rebuilt at every canvas paint
  plat::UINT viewMode = kViewPreview;
  bool rulersShown = true;
  bool statusBarShown = false;
  bool toolBarShown = true;
  int tool = 0;  // 0 Arrow … 8 Lasso
  int16_t lastMarkerX = -2;  // canvas position of the ruler markers drawn last
  int16_t lastMarkerY = -2;
  int horzLineStep = 1, horzPageStep = 1, vertLineStep = 1, vertPageStep = 1;
  int horzMaximum = 0, vertMaximum = 0;
  bool horzBarShown = false, vertBarShown = false;
  ToolBar toolBar;
  PaintGuard guard;
};

}  // namespace editor
