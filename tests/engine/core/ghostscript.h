// Ghostscript as an independent PostScript oracle.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine_test {

// True when a gs executable can be run.
bool GhostscriptAvailable();
// Runs a PostScript program without a display and answers the numbers it printed
// (with =), or nothing when gs failed.
std::optional<std::vector<double>> RunGhostscript(const std::string& program);

#define SKIP_WITHOUT_GHOSTSCRIPT()                                                         \
  do {                                                                                     \
    if (!::engine_test::GhostscriptAvailable())                                            \
      GTEST_SKIP() << "Ghostscript (gs) is not installed: the comparison with it is skipped"; \
  } while (0)

}  // namespace engine_test
