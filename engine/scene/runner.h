// Running a scene on an engine context and a device context.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "plat/gdi.h"
#include "plat/surface.h"
#include "plat/types.h"
#include "scene/scene.h"

namespace vx::scene {

struct Runner {
  int16_t ctx = 0;
  plat::HDC dc;
  std::string_view text;  // the text of the operation being run
  std::string error;  // set by a verb that failed; the run stops there
};

// A white bitmap of a scene's size in a memory DC compatible with the screen.
class Canvas {
 public:
  Canvas(int width, int height);

  bool ready() const { return memory_.ok(); }
  plat::HDC dc() const { return memory_.dc(); }
  // Makes every pixel white again.
  void erase() const;
  // The pixels as a 24-bit surface, read through the DIB interface; null on failure.
  std::unique_ptr<plat::Surface> surface() const;
  // Writes the pixels as PNG straight from the bitmap; false, errno telling why, on failure.
  bool writePng(const std::string& path) const;

 private:
  int width_, height_;
  plat::MemoryBitmap memory_;
};

// Runs the scene on the canvas with the engine set up for it (one unit per pixel,
// origin at the bottom-left corner, y up); false with a message in error.
bool RunOnCanvas(const Scene& scene, const Canvas& canvas, std::string& error);

// Runs the operations in order; false with runner.error ("line N: ...") on a failure.
bool RunOperations(Runner& runner, const Scene& scene);

// Renders the scene into a white bitmap of its size with the engine set up for it
// (one unit per pixel, origin at the bottom-left corner, y up) and writes it as PNG.
// An empty path skips the picture. False with a message in error; memory that runs
// short is "cannot make a bitmap of W x H".
bool RenderScene(const Scene& scene, const std::string& pngPath, std::string& error);
// The same rendering as a 24-bit surface; null with a message in error.
std::unique_ptr<plat::Surface> RenderSceneSurface(const Scene& scene, std::string& error);

// Writes the scene as EPS: one unit per point, bounding box 0 0 width height, the
// coordinates with digits decimals, ended with showpage.
bool WriteSceneEps(const Scene& scene, const std::string& epsPath, int digits, std::string& error);

}  // namespace vx::scene
