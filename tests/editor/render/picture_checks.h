// The pixel checks of rendered pages: golden pictures and Ghostscript as the judge.
#pragma once

#include <string>
#include <vector>

#include "test_objects.h"

namespace editor::testing {

// Each page on the device at 72 dpi against its golden picture
// tests/fixtures/editor/<folder>/<name>.png; with GLYPHORA_UPDATE_GOLDENS set the
// pictures are written there instead.
void ExpectGoldenPictures(const std::vector<NamedPage>& pages, const std::string& folder);

// Each page on the device and as EPS rendered by Ghostscript at dpi: gs must succeed
// silently and the pictures agree within their tolerance. The pictures of a page that
// does not are kept in the temporary folder keepName. allowedPerMillion: pixels of a
// page that may still disagree, per million (glyph corners clipped on the device's
// whole pixels against Ghostscript's exact outlines).
void ExpectGhostscriptAgrees(const std::vector<NamedPage>& pages, int dpi, const std::string& keepName,
                             int allowedPerMillion = 0);

}  // namespace editor::testing
