// Selecting fonts into graphics states: device fonts in the measuring device, the
// font matrix, and the part the font subsystem plays in a context's lifecycle.
#pragma once

#include <string_view>

#include "core/library.h"
#include "text/font_list.h"

namespace vx {

// What VX_START, VX_QUIT and VX_GRESTORE do for fonts.
extern const FontFrame kFontFrame;

// The FontName of a level.
std::string_view FontNameOf(const GState& g);

// Selects the font listed under name into the current level (the default font when
// there is none); when it is current already only its matrix is reset.
void SelectFont(EngineContext& c, std::string_view name);

}  // namespace vx
