/*
 * Draws an object by looking up its effect, fill and stroke renderers and choosing one route. An
 * effect takes over the drawing and receives the fill and stroke as parts; without one, the fill
 * comes first and the stroke after it. Each route starts by building the engine path, and the
 * screen marks come last so that they lie on top.
 */
#include "render/object_render.h"

#include "plat/gdi.h"
#include "render/object_path.h"
#include "vxcore.h"

namespace editor {

namespace {

constexpr int kSingleStrokeCode = 1;
constexpr int kSolidFillCode = 1;

void RenderEffect(const RenderTarget& target, const ObjectRecord& object, EffectRenderer effect, FillRenderer fill,
                  StrokeRenderer stroke, ConstBlockBytes strokeBlock, int16_t drawMode) {
  BuildEnginePath(target.ctx, object.path);
  EffectRun run;
  run.target = target;
  run.effect = object.effect;
  run.path = &object.path;
  run.fill = fill;
  run.fillBlock = object.fill;
  run.stroke = stroke;
  run.strokeBlock = strokeBlock;
  run.drawMode = drawMode;
  effect(run);
}

// The fill covers the box of the flattened path, closed for the fill only. Patterned
// fills draw inside a saved state clipped to the path, which the restore brings back.
void RenderFill(const RenderTarget& target, const ObjectRecord& object, FillRenderer fill, bool stroked) {
  const PathBlock& path = object.path;
  BuildEnginePath(target.ctx, path);
  // Reading the last segment needs a count of at least 1, which RenderObject tests before it
  // calls.
  if (path.segment(path.count).kind != kClosePath) VX_CLOSEPATH(target.ctx);
  const bool patterned = object.fillType != kSolidFillCode;
  if (patterned) {
    if (VX_GSAVE(target.ctx) != 0) return;  // no level left to draw the fill in
    VX_CLIP(target.ctx);
  }
  // Flattened before the box is taken, so that the box encloses the curve itself and not its
  // control points.
  VX_FLATTENPATH(target.ctx);
  double llx = 0, lly = 0, urx = 0, ury = 0;
  VX_PATHBBOX(target.ctx, &llx, &lly, &urx, &ury);
  // The flag is false only for a solid fill on an object that also has a stroke.
  fill(target, CornersOfBox(llx, lly, urx, ury), patterned || !stroked, object.fill);
  if (patterned) VX_GRESTORE(target.ctx);
}

}  // namespace

void RenderObject(const RenderTarget& target, const ObjectRecord& object, const MarkSetup* outline,
                  const HandlerTables& tables) {
  const EffectRenderer effect = RendererOf(tables.effects, object.effectType);
  const FillRenderer fill = RendererOf(tables.fills, object.fillType);
  const StrokeRenderer stroke = RendererOf(tables.strokes, object.strokeType);
  if (effect) {
    RenderEffect(target, object, effect, fill, stroke, object.stroke, kDrawModeNormal);
  } else if (fill && object.path.count > 1 && object.path.count <= kMaxSegments) {
    // A path of one segment encloses no area, so it skips this branch and is only stroked.
    RenderFill(target, object, fill, stroke != nullptr);
    if (stroke) stroke(target, true, object.stroke);
  } else if (stroke) {
    BuildEnginePath(target.ctx, object.path);
    stroke(target, true, object.stroke);
  }
  if (outline) DrawPathMarks(target, object.path, *outline, plat::R2_COPYPEN);
}

// An object without an effect shows just its outline and marks. An effect gets no fill, and the
// single stroke with wireframeStroke in place of the object's own.
void RenderWireframe(const RenderTarget& target, const ObjectRecord& object, const MarkSetup& outline,
                     const StrokeBlock& wireframeStroke, const HandlerTables& tables) {
  const EffectRenderer effect = RendererOf(tables.effects, object.effectType);
  const StrokeRenderer single = RendererOf(tables.strokes, kSingleStrokeCode);
  if (effect) RenderEffect(target, object, effect, nullptr, single, wireframeStroke, kDrawModeOutline);
  DrawPathMarks(target, object.path, outline, plat::R2_COPYPEN);
}

StrokeBlock WireframeStrokeBlock() {
  StrokeBlock block{};
  // The result needs no test, because code 1 has a row in StrokeHandlers.
  SetStrokeDefaults(kSingleStrokeCode, block, ColorSettings{});
  return block;
}

}  // namespace editor
