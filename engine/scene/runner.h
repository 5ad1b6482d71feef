// Running a scene on an engine context and a device context.
#pragma once

#include <string>

#include "plat/types.h"
#include "scene.h"

namespace vx::scene {

struct Runner {
  int16_t ctx = 0;
  plat::HDC dc;
  std::string error;  // set by a verb that failed; the run stops there
};

// Runs the operations in order; false with runner.error ("line N: ...") on a failure.
bool RunOperations(Runner& runner, const Scene& scene);

// Renders the scene into a white bitmap of its size with the engine set up for it
// (one unit per pixel, origin at the bottom-left corner, y up) and writes it as PNG.
// An empty path skips the picture. False with a message in error.
bool RenderScene(const Scene& scene, const std::string& pngPath, std::string& error);

}  // namespace vx::scene
