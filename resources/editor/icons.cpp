// Decoding the palette-letter pictures of tool_icons.cpp into the layer's icon images.
#include <array>
#include <vector>

#include "resources/editor/tool_icons.h"

namespace editor::resources {

namespace {

// Turns pictures drawn as rows of letters into 32 by 32 pixel buffers and registers them as icons
// and cursors. Each letter is looked up in a 256-entry colour table built once, and the resulting
// images point into buffers that must outlive them.
constexpr int kSide = 32;

// The palette by letter; letters it lacks are transparent.
std::array<uint32_t, 256> ColoursByLetter() {
  std::array<uint32_t, 256> colours{};
  // Walking backwards lets the first palette entry win when a letter occurs twice.
  for (int i = kIconPaletteSize - 1; i >= 0; --i)
    colours[static_cast<unsigned char>(kIconPalette[i].letter)] = kIconPalette[i].argb;
  return colours;
}

// Each image holds a raw pointer into its buffer in pixels. Moving the struct keeps those pointers
// good; a copy's images would still point into the source.
struct Decoded {
  std::vector<std::vector<uint32_t>> pixels;
  std::vector<plat::IconImage> images;
};

Decoded Decode(const IconArt* art, int count) {
  static const std::array<uint32_t, 256> colours = ColoursByLetter();
  Decoded d;
  d.pixels.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::vector<uint32_t>& px = d.pixels[static_cast<size_t>(i)];
    px.resize(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        px[static_cast<size_t>(y * kSide + x)] = colours[static_cast<unsigned char>(art[i].rows[y][x])];
    d.images.push_back(plat::IconImage{art[i].name, kSide, kSide, art[i].hotX, art[i].hotY, px.data()});
  }
  return d;
}

}  // namespace

void RegisterEditorIcons(plat::HINSTANCE module) {
  // Static, so the pixel buffers outlive this call and a repeated call decodes nothing again.
  static const Decoded icons = Decode(kIconArt, kIconArtCount);
  static const Decoded cursors = Decode(kCursorArt, kCursorArtCount);
  plat::RegisterIcons(module, icons.images.data(), icons.images.size());
  plat::RegisterCursors(module, cursors.images.data(), cursors.images.size());
}

}  // namespace editor::resources
