/*
 * Paints the document into one update rectangle, objects in ascending number, then the selection's
 * handle marks on top. To spare reads of the work file, each slot's reach is cached under the
 * slot's stamp, and an object whose box misses the rectangle is passed over unread. The current
 * object is taken from memory and bypasses the cache. Each object sets up the graphics state anew,
 * so it does not depend on the one before.
 */
#include "view/canvas_paint.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "framework/block_fields.h"
#include "framework/common_fields.h"
#include "framework/stored_values.h"
#include "plat/gdi.h"
#include "render/marks.h"
#include "render/object_render.h"

namespace editor {

namespace {

constexpr int16_t kCanvasGBuffer = -1;
constexpr int kPlainStrokeTypes = 4;  // single, double, radial, alternate
constexpr size_t kSecondLineWidth = 70;  // the double stroke's bottom line, the bands' widest pass
constexpr double kMarkPixels = 3;  // point marks reach 2 pixels beyond their point, handle marks 1

// Takes the largest of the three fields whatever the stroke type, so the result may be wider than
// the line drawn. Widths that are not finite are passed over.
double WidestLine(ConstBlockBytes stroke) {
  double widest = 0;
  for (size_t offset : {stroke_field::kTotalWidth, stroke_field::kStrokeWidth, kSecondLineWidth}) {
    const double width = DrawableLineWidth(ReadReal(stroke, offset));
    if (std::isfinite(width)) widest = std::max(widest, width);
  }
  return widest;
}

// The reach of object i, from the cache or worked out from its record.
const ReachEntry* CachedReach(DocumentState& doc, uint32_t i, ReachCache& cache, ObjectRecord& object,
                              bool& read) {
  const WorkFile& work = doc.work;
  const uint32_t slot = work.slotOf(i);
  // Growing may move the entries, so a returned pointer holds only until the next call.
  if (cache.size() < work.slotCount()) cache.resize(work.slotCount());
  ReachEntry& entry = cache[slot];
  if (entry.stamp != work.stampOf(i)) {
    // The record stays in object and read tells the caller so, which saves a second read. On
    // failure the old stamp remains and the next paint tries again.
    read = ReadObject(doc, i, object);
    if (!read) return nullptr;
    entry.stamp = work.stampOf(i);
    // When this answers false the box is left as it was and must not be used.
    entry.bounded = ObjectReach(object, entry.box);
  }
  return &entry;
}

bool Misses(const ViewGeometry& view, const PointBounds& box, const IntRect& update) {
  // An empty box has nothing to draw, so it misses every area.
  if (box.empty) return true;
  const CanvasPoint a = PageToCanvas(view, box.minX, box.minY);
  const CanvasPoint b = PageToCanvas(view, box.maxX, box.maxY);
  // In doubles: a box far off at a high zoom must not wrap round into the area.
  const double left = std::min(a.x, b.x) - kMarkPixels, right = std::max(a.x, b.x) + kMarkPixels;
  const double top = std::min(a.y, b.y) - kMarkPixels, bottom = std::max(a.y, b.y) + kMarkPixels;
  // Touching counts as a hit: a box over pixels 10 to 20 reaches 7 to 23 with its margin, so an
  // area starting at 23 is hit and one starting at 24 is missed.
  return right < update.left || left > update.right || bottom < update.top || top > update.bottom;
}

void DrawObject(const CanvasPaint& paint, const Matrix& view, const ObjectRecord& object,
                const StrokeBlock& wireframe) {
  const int16_t ctx = paint.target.ctx;
  // The reset comes first; the clip, matrix and flatness are then set again for each object.
  VX_GRESTOREALL(ctx);
  VX_INITGRAPHICS(ctx);
  VX_SETGBUFFER(ctx, kCanvasGBuffer);
  VX_SETCLIPRECT(ctx, &paint.update);
  VX_SETMATRIX(ctx, &view);
  VX_SETFLAT(ctx, paint.flatness);
  const MarkSetup marks{view, paint.flatness};
  switch (paint.viewMode) {
    case 101: DrawPathMarks(paint.target, object.path, marks, plat::R2_COPYPEN); break;
    case 102: RenderWireframe(paint.target, object, marks, wireframe); break;
    case 103: RenderObject(paint.target, object, &marks); break;
    default: RenderObject(paint.target, object, nullptr); break;
  }
}

}  // namespace

bool ObjectReach(const ObjectRecord& object, PointBounds& reach) {
  if (object.effectType != 0 || object.strokeType > kPlainStrokeTypes) return false;
  reach = BoundsOfPoints(object.path);
  if (reach.empty || object.strokeType == 0) return true;
  const double grow = WidestLine(object.stroke);
  reach.minX -= grow;
  reach.minY -= grow;
  reach.maxX += grow;
  reach.maxY += grow;
  return true;
}

CanvasPaintCount PaintCanvasObjects(DocumentState& doc, const CanvasPaint& paint, ReachCache& reach,
                                    Matrix& viewMatrix) {
  static const StrokeBlock wireframe = WireframeStrokeBlock();
  viewMatrix = SetUpCanvas(paint.target.ctx, paint.geometry, paint.update);
  CanvasPaintCount count;
  ObjectRecord object;
  // Objects count from 1, which leaves 0 in doc.current to mean that there is none.
  const uint32_t objects = ObjectCount(doc);
  for (uint32_t i = 1; i <= objects; ++i) {
    const bool current = i == doc.current;
    bool read = current;
    if (!current) {
      const ReachEntry* entry = CachedReach(doc, i, reach, object, read);
      if (!entry) continue;  // unreadable: skipped
      if (entry->bounded && Misses(paint.geometry, entry->box, paint.update)) {
        ++count.skipped;
        continue;
      }
      // On a cache hit only the box is known, so the record is read now; after a miss it is
      // already in object.
      if (!read && !ReadObject(doc, i, object)) continue;
    }
    const ObjectRecord& drawn = current ? doc.object : object;
    // An empty path counts neither as drawn nor as skipped.
    if (drawn.path.count == 0) continue;
    DrawObject(paint, viewMatrix, drawn, wireframe);
    ++count.drawn;
  }
  if (paint.viewMode != 104 && doc.current != 0) {
    const Selection& selection = doc.selection;
    // The count is held to 0 to 4 before it becomes the span's size; a negative one would turn
    // into a huge size_t.
    const auto handles = std::span<const Point>(selection.handles.data(),
                                                static_cast<size_t>(std::clamp(selection.handleCount, 0, 4)));
    DrawHandleMarks(paint.target, MarkSetup{viewMatrix, paint.flatness}, handles);
  }
  return count;
}

}  // namespace editor
