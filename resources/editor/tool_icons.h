// The tool bar's icons and the tool cursors (tool_icons.cpp, made by
// icons/make_icons.py), registered with the editor's module.
#pragma once

#include <cstdint>

#include "plat/user.h"

namespace editor::resources {

struct IconPalette {
  char letter;
  uint32_t argb;
};

struct IconArt {
  const char* name;
  int hotX, hotY;
  const char* rows[32];
};

extern const IconPalette kIconPalette[];
extern const int kIconPaletteSize;
extern const IconArt kIconArt[];
extern const int kIconArtCount;
extern const IconArt kCursorArt[];
extern const int kCursorArtCount;

// Decodes the pictures once and registers them as the module's icons and cursors.
void RegisterEditorIcons(plat::HINSTANCE module);

}  // namespace editor::resources
