#include "platform/fonts/pinned_fonts.h"

#include <cstdlib>

#include "fonts/catalog.h"

namespace testing_support {

std::string FontFixture(const std::string& name) { return std::string(GLYPHORA_FONT_FIXTURES) + "/" + name; }

void UsePinnedFonts() {
  ::setenv("FONTCONFIG_FILE", FontFixture("fonts.conf").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", GLYPHORA_FONT_CACHE_HOME, 1);
  plat::ReloadFontCatalog();
}

}  // namespace testing_support
