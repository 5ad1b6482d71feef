// Ghostscript as an independent PostScript oracle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// True when a gs executable can be run.
bool GhostscriptAvailable();
// Runs a PostScript program without a display and answers the numbers it printed
// (with =), or nothing when gs failed.
std::optional<std::vector<double>> RunGhostscript(const std::string& program);

// An EPS file rendered by Ghostscript: 24-bit pixels 0x00BBGGRR, top row first.
struct GhostscriptPage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  std::string errors;  // what gs wrote on its error output
  int exitCode = -1;
};

// Renders the file cropped to its bounding box at dpi without antialiasing, with the
// centre-of-pixel fill rule and plain (not colour-managed) colour conversions.
GhostscriptPage RenderEpsWithGhostscript(const std::string& epsPath, int dpi);
// The same for any PostScript file, its own page size kept unless epsCrop.
GhostscriptPage RenderWithGhostscript(const std::string& path, int dpi, bool epsCrop);

#define SKIP_WITHOUT_GHOSTSCRIPT()                                                         \
  do {                                                                                     \
    if (!::testing_support::GhostscriptAvailable())                                            \
      GTEST_SKIP() << "Ghostscript (gs) is not installed: the comparison with it is skipped"; \
  } while (0)

}  // namespace testing_support
