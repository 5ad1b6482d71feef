/*
 * Ties the font tests to the fixture fonts: it points fontconfig at the fixture configuration and
 * gives the full names expected in the catalog.
 */
#include "platform/fonts/pinned_fonts.h"

#include <cstdlib>

#include "fonts/catalog.h"

namespace testing_support {

std::string FontFixture(const std::string& name) { return std::string(GLYPHORA_FONT_FIXTURES) + "/" + name; }

void UsePinnedFonts() {
  ::setenv("FONTCONFIG_FILE", FontFixture("fonts.conf").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", GLYPHORA_FONT_CACHE_HOME, 1);
  // Has to follow both setenv calls, so that the rebuilt catalog sees the new environment. Faces
  // should be opened by name after this point.
  plat::ReloadFontCatalog();
}

const std::vector<std::string>& PinnedFontNames() {
  static const std::vector<std::string> names = {
      "DejaVu Sans",           "DejaVu Sans Bold",
      "DejaVu Sans Mono",      "DejaVu Sans Mono Bold",
      "DejaVu Serif",          "DejaVu Serif Bold",
      "Liberation Mono",       "Liberation Mono Italic",
      "Liberation Mono Bold",  "Liberation Mono Bold Italic",
      "Liberation Sans",       "Liberation Sans Italic",
      "Liberation Sans Bold",  "Liberation Sans Bold Italic",
      "Liberation Serif",      "Liberation Serif Italic",
      "Liberation Serif Bold", "Liberation Serif Bold Italic",
  };
  return names;
}

}  // namespace testing_support
