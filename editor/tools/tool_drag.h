// What the tools share inside this folder: positions, the click time, the mouse
// capture of a drag and the pending outline on the canvas.
#pragma once

#include "tools/tools.h"

namespace editor {

// The canvas pixel (x, y) in page points, on the grid.
Point PixelToPage(const ToolContext& ctx, double x, double y);
// Page points per device pixel along x: the vector of one pixel to the right.
Point PixelInPage(const ToolContext& ctx, double pixels);
bool ClickTimePassed(const ToolContext& ctx);

// The press's position, page point, keys and time.
void NotePress(ToolContext& ctx, int x, int y, plat::WPARAM keys);
// Tracking on, the capture, the cursor confined to the canvas and the pending outline
// shown.
void BeginDrag(ToolContext& ctx, DragAction action, plat::HCURSOR cursor);
// Tracking off, the outline erased, the capture and the confinement released.
void EndDrag(ToolContext& ctx);

// The pending path inverted on the canvas (shown or erased), then redrawn after a change.
void TogglePending(ToolContext& ctx);
void ReplacePending(ToolContext& ctx, const PathBlock& path);
// The current selection's handle marks inverted.
void ToggleHandles(ToolContext& ctx);
void ToggleHandles(ToolContext& ctx, const Selection& selection);
// An imported graphic's frame, which the tools leave alone.
bool ImportFrame(const ObjectRecord& object);

// The current object's path replaced, with its undo record: a path without a frame
// becomes a plain path. On a failed store nothing changes, the undo record included.
bool ReplaceCurrentPath(ToolContext& ctx, const PathBlock& path);

// The press's keys: MK_CONTROL and MK_SHIFT; none on an empty document.
plat::WPARAM PressKeys(const ToolContext& ctx, plat::WPARAM keys);
// 'X' or 'Y' while that key is down (in that order), else 0.
int SkewKeyDown();

// The engine's current path appended to path, lines that go nowhere left out; false (path as it was) when it does not
// fit whole.
bool AppendEnginePath(int16_t engine, PathBlock& path);

// The shape tools and the Lasso's rectangle.
void ShapePress(ToolContext& ctx, int x, int y, plat::WPARAM keys);
void ShapeMove(ToolContext& ctx, int x, int y);
void ShapeRelease(ToolContext& ctx, int x, int y);
// The Square tool's rectangle from a to b: moveto a, lineto (a.x, b.y), b, (b.x, a.y),
// closepath.
void SetRectangle(PathBlock& path, int first, Point a, Point b);
// A Square or lasso region of the rectangle's corners, A lower left, with its frame.
PathBlock FramedRectangle(const PathBlock& rectangle, int first, uint8_t kind);

// The Arrow and the sub-path tool.
void PickPress(ToolContext& ctx, int x, int y, plat::WPARAM keys);
void PickMove(ToolContext& ctx, int x, int y);
void PickRelease(ToolContext& ctx, int x, int y);

// The Lasso.
void LassoPress(ToolContext& ctx, int x, int y, plat::WPARAM keys);
void LassoMoveTo(ToolContext& ctx, int x, int y);
void LassoRelease(ToolContext& ctx, int x, int y);
// Makes the rectangle drawn the lasso region and lists the points inside it.
void MakeLassoRegion(ToolContext& ctx, const PathBlock& rectangle);

// CharPath: a click.
void CharPathClick(ToolContext& ctx, int x, int y);

}  // namespace editor
