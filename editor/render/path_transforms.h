// Geometric operations on the points of the current path, and the corners of a
// Square or lasso region laid out from its BoxFrame. Angles are degrees.
#pragma once

#include <cstdint>

#include "document/records.h"
#include "render/object_path.h"

namespace editor {

void TranslatePath(PathBlock& path, double dx, double dy, PathScope scope);
// About the page origin.
void ScalePath(PathBlock& path, double sx, double sy, PathScope scope);
// Counter-clockwise about the page origin.
void RotatePath(PathBlock& path, double angle, PathScope scope);
// x := x + y·tan(angle); SkewPathY: y := y + x·tan(angle).
void SkewPathX(PathBlock& path, double angle, PathScope scope);
void SkewPathY(PathBlock& path, double angle, PathScope scope);

// A Square's or lasso region's corners and frame from a new origin, scale factors of
// the frame's size, skews and rotation, computed in page space whatever the context's
// current matrix. Nothing for a path without a frame.
void ApplyBoxFrame(int16_t ctx, PathBlock& path, double x, double y, double sx, double sy, double skewX,
                   double skewY, double rotation);

}  // namespace editor
