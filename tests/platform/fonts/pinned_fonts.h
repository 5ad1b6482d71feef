// The tests' fonts: fontconfig pointed at the fixture configuration, which names only
// the TrueType files of fonts-dejavu-core and fonts-liberation2, with its cache in the
// build tree.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Sets FONTCONFIG_FILE and XDG_CACHE_HOME for the process and rebuilds the catalog.
void UsePinnedFonts();

// The full names of the pinned catalog, in its order.
const std::vector<std::string>& PinnedFontNames();

// The fixture folder of the font tests (fonts.conf, ATM.INI).
std::string FontFixture(const std::string& name);

}  // namespace testing_support
