// Screen-only drawing of the current path: its thin outline, a mark on every point,
// and the handle marks of the selection. Marks are pixel inversions, so drawing them
// twice with the inverting raster operation leaves the screen as it was.
#pragma once

#include <cstdint>
#include <span>

#include "document/records.h"
#include "framework/type_rows.h"

namespace editor {

// What the marks need from the view: the matrix that maps page points to the device,
// and the screen flatness.
struct MarkSetup {
  Matrix view;
  double flatness = 8;
};

// The outline with raster operation rop (a hairline in black), then the point marks.
void DrawPathMarks(const RenderTarget& target, const PathBlock& path, const MarkSetup& setup, int rop);
// The marks first, then the outline, both inverting.
void EraseDrawPathMarks(const RenderTarget& target, const PathBlock& path, const MarkSetup& setup);
// Inverts a 5 × 5 square and then the 3 × 3 square inside it, centred on the point's
// device position: a one-pixel ring.
void MarkPoint(const RenderTarget& target, const MarkSetup& setup, Point point);
// Inverts a 3 × 3 square centred on each handle; the number of handles.
int DrawHandleMarks(const RenderTarget& target, const MarkSetup& setup, std::span<const Point> handles);

}  // namespace editor
