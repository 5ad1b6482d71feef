// The mouse tools of the canvas: the five shape tools, the Arrow and the sub-path
// tool, CharPath and the Lasso.
//
// A drag works on a pending path of its own; the stored objects and the current
// object in memory change only when the release commits it, so a paint or a lost
// capture in the middle of a drag damages nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/document.h"
#include "framework/colors.h"
#include "plat/user.h"
#include "render/object_path.h"
#include "tools/constrain.h"
#include "vxcore.h"

namespace editor {

constexpr int kArrowTool = 0;
constexpr int kLineTool = 1;
constexpr int kBezierTool = 2;
constexpr int kSquareTool = 3;
constexpr int kRoundBoxTool = 4;
constexpr int kCircleTool = 5;
constexpr int kSubPathTool = 6;
constexpr int kCharPathTool = 7;
constexpr int kLassoTool = 8;

constexpr double kClickTime = 100;  // milliseconds: a press released sooner is a click
constexpr int kCursorClipInset = 4;  // pixels, the same as the hit tolerance

enum class DragAction : uint8_t {
  kNone,
  kShape,         // a shape tool's rubber band, or the lasso's rectangle
  kMoveScope,     // the whole path (Arrow) or the picked sub-path
  kMovePoint,
  kRotate,        // or skew with 'X' or 'Y'
  kScale,
  kMoveSquare,
  kRotateSquare,
  kScaleSquare,
  kMoveRegion,    // the lasso region, and with it the lassoed points
};

// The tool fields of the editor's state.
struct ToolState {
  bool tracking = false;
  int tool = kArrowTool;  // the tool of the drag in progress
  DragAction action = DragAction::kNone;
  plat::WPARAM pressFlags = 0;  // MK_CONTROL, MK_SHIFT at the press
  Point pressDevice;
  Point pressPage;  // the press in page points, on the grid
  double pressTime = 0;
  double clickTime = kClickTime;
  int skewKey = 0;  // 'X', 'Y' or 0
  ConstrainSteps constrain;  // the grid, set by Constrain
  PathBlock pending;   // the path as the drag has made it
  PathBlock scratch;   // the path at the press
  int shapeStart = 1;  // the pending path's segments from here on are the shape
  bool shown = false;  // the pending outline is inverted on the canvas
  PathScope scope;
  DraggedPoint picked;
  Point pickedPoint;
};

// What the shell does for the tools.
struct ToolHost {
  void (*finish)(void* host);  // Apply and Lasso enabled (with objects), the Arrow current, the menus
  void (*repaint)(void* host);
  void (*updateMenus)(void* host);
  void (*announce)(void* host, plat::UINT text);
};

struct ToolContext {
  DocumentState& doc;
  ToolState& tools;
  int tool;  // the current tool
  int16_t engine;
  plat::HWND canvas;
  Matrix view;          // page points to canvas pixels, set on the engine context
  ViewMapping mapping;  // the same, for hit tests
  double flatness = 8;
  ColorSettings colors;
  std::string_view fontName;
  plat::HCURSOR toolCursor;  // the cursor the current tool shows
  const ToolHost* host;
  void* hostData;
};

// The canvas's WM_LBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP for the current tool.
void ToolMouse(ToolContext& ctx, plat::UINT message, int x, int y, plat::WPARAM keys);
// WM_CANCELMODE: a drag in progress ends as if it had never begun.
void CancelToolDrag(ToolContext& ctx);
// After a canvas paint into dc: the drag's outline and the erased handles as they were
// before the paint.
void RepaintToolDrag(ToolContext& ctx, plat::HDC dc);

// An object with the attributes every new object gets: a Single stroke, no fill and no
// effect, each block with its defaults and the current font in the effect block.
ObjectRecord NewObjectWithDefaults(const PathBlock& path, const ColorSettings& colors, std::string_view fontName);

// The page point on the grid: x to the nearer multiple of stepX (the upper one on a
// tie) after rounding, y the same measured from the page's top edge; 0 = no grid.
Point SnapToGrid(Point p, int32_t stepX, int32_t stepY, double pageHeight);

}  // namespace editor
