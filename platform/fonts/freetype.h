// The process's FreeType library.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace plat {

// Created on first use; null when FreeType cannot start.
FT_Library FreeTypeLibrary();

}  // namespace plat
