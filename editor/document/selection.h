// The selection inside the current object, the handles it shows, the analysis of a
// sub-path and the hit tests on object points.
#pragma once

#include <cstdint>

#include "document/document.h"

namespace editor {

// Page points to device pixels: (a x + c y + tx, b x + d y + ty).
struct ViewMapping {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct SubPathInfo {
  int32_t first = 0;  // the sub-path's moveto
  int32_t last = 0;
  int32_t count = 0;
  bool final = false;   // it ends the path
  bool closed = false;  // it ends with a closepath
  bool mayClose = false;
  bool mayMoveToTop = false;
  bool mayWeld = false;
  bool endsMeet = false;
};

// The sub-path of segment s of the current path; all clear without a current object,
// with an empty path or for s outside 1..count.
SubPathInfo ComputeSubPathInfo(const DocumentState& doc, int32_t s);

// Derives the shown segment and the handles from the selected segment and point.
void ComputeHandles(DocumentState& doc);
// Selects point 1 of segment 1 and computes the handles.
void ResetSelection(DocumentState& doc);
// Selects point 1 of segment s (of the sub-path's moveto when s is a closepath) and
// makes it the dragged point.
void SelectSegment(DocumentState& doc, int32_t s);
// Selects the end point of the path's last drawing segment.
void SelectPathEnd(DocumentState& doc);

constexpr int32_t kHitTolerance = 4;  // device pixels each way

// Finds the topmost object point within the tolerance around the device point (x, y),
// segments from the last down, a curve's p1 before p2 before p3. A hit makes that
// object current and selects the point; without one nothing changes and the answer is
// false.
bool HitTestPoints(DocumentState& doc, const ViewMapping& view, double x, double y,
                   int32_t tolerance = kHitTolerance);
// The same, looking at the last object only.
bool HitTestLastObject(DocumentState& doc, const ViewMapping& view, double x, double y,
                       int32_t tolerance = kHitTolerance);

}  // namespace editor
