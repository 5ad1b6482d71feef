// The stroke types, one file each; the renderer's StrokeHandlers gathers them by code.
#pragma once

#include "framework/type_rows.h"

namespace editor {

extern const StrokeType kSingleStroke;     // 1
extern const StrokeType kDoubleStroke;     // 2
extern const StrokeType kRadialStroke;     // 3
extern const StrokeType kAlternateStroke;  // 4
extern const StrokeType kObjectStroke;     // 5

// The most objects the object stroke strings along one path, the end object aside: a
// path too long for its spacing gets them spread further apart.
constexpr int kMaxStrokeObjects = 32767;

}  // namespace editor
