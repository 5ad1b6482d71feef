// The canvas paint: every object of the document through the engine in the view mode,
// then the selection's handle marks. The current object comes from memory; the others
// are read from the work file, except those whose drawing is known to stay inside a
// box that misses the area being painted.
#pragma once

#include <cstdint>
#include <vector>

#include "document/document.h"
#include "framework/type_rows.h"
#include "plat/types.h"
#include "view/view_transform.h"
#include "vxcore.h"

namespace editor {

// The page-space box an object's drawing stays inside, per work-file slot, valid while
// the slot's stamp is unchanged.
struct ReachEntry {
  uint64_t stamp = 0;  // 0: not known
  bool bounded = false;  // false: the object may draw anywhere
  PointBounds box;
};
using ReachCache = std::vector<ReachEntry>;

// The box the object's fill, stroke and marks stay inside, grown by its widest line;
// false when its effect or stroke type may draw beyond it.
bool ObjectReach(const ObjectRecord& object, PointBounds& reach);

struct CanvasPaint {
  RenderTarget target;
  ViewGeometry geometry;
  plat::UINT viewMode = 103;
  double flatness = 8;
  IntRect update{};  // canvas pixels to paint; nothing outside it changes
};

struct CanvasPaintCount {
  uint32_t drawn = 0;
  uint32_t skipped = 0;  // known to lie outside the update area
};

// Paints the document into the update area, which the caller has filled white.
// Answers the view matrix in the matrix out parameter.
CanvasPaintCount PaintCanvasObjects(DocumentState& doc, const CanvasPaint& paint, ReachCache& reach,
                                    Matrix& viewMatrix);

}  // namespace editor
