// Painting one object: its effect, or its fill and stroke, in the fixed order, through
// the handler tables. A type code without a row or a renderer skips its family.
#pragma once

#include "document/records.h"
#include "framework/type_rows.h"
#include "render/handlers.h"
#include "render/marks.h"

namespace editor {

// Paints the object; with outline (PreView) its outline and point marks follow, without
// (WYSIWYG and every export) nothing else is drawn. The blocks are only read.
void RenderObject(const RenderTarget& target, const ObjectRecord& object, const MarkSetup* outline,
                  const HandlerTables& tables = DefaultHandlerTables());

// The wireframe view: an effect is drawn in outline mode with no fill and the single
// stroke of wireframeStroke; then the outline and point marks of every object.
void RenderWireframe(const RenderTarget& target, const ObjectRecord& object, const MarkSetup& outline,
                     const StrokeBlock& wireframeStroke, const HandlerTables& tables = DefaultHandlerTables());

// The single stroke's defaults (black, 1.0 wide), made once at start-up.
StrokeBlock WireframeStrokeBlock();

}  // namespace editor
