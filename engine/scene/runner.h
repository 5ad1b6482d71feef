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

// A white bitmap of a scene's size, or of a band of its rows, in a memory DC compatible
// with the screen.
class Canvas {
 public:
  Canvas(int width, int height);

  bool ready() const { return memory_.ok(); }
  plat::HDC dc() const { return memory_.dc(); }
  // Makes every pixel white again.
  void erase() const;
  // Draws the page's rows from top on: the page's row top lands on the bitmap's first.
  void showRows(int top);
  // The pixels as a 24-bit surface, read through the DIB interface; null on failure.
  std::unique_ptr<plat::Surface> surface() const;
  // Writes the first rows as the stream's next rows straight from the bitmap; false,
  // errno telling why, on failure.
  bool writeRows(plat::PngStream& png, int rows) const;

 private:
  int width_, height_;
  int top_ = 0;
  plat::MemoryBitmap memory_;
};

// Runs the scene on the canvas with the engine set up for it (one unit per pixel,
// origin at the bottom-left corner, y up); false with a message in error.
bool RunOnCanvas(const Scene& scene, const Canvas& canvas, std::string& error);

// Runs the operations in order; false with runner.error ("line N: ...") on a failure.
bool RunOperations(Runner& runner, const Scene& scene);

// Rows of the page held at once while its PNG is written.
constexpr int kBandRows = 256;

// Renders the scene with the engine set up for it (one unit per pixel, origin at the
// bottom-left corner, y up) on white and writes it as PNG: band by band, the scene run
// once for each band of bandRows rows, so that only two bands are held. An empty path
// skips the picture (the scene is run once, for its errors). False with a message in
// error; memory that runs short is "cannot make a bitmap of W x H".
bool RenderScene(const Scene& scene, const std::string& pngPath, std::string& error, int bandRows = kBandRows);
// The same rendering, of the whole page at once, as a 24-bit surface; null with a
// message in error.
std::unique_ptr<plat::Surface> RenderSceneSurface(const Scene& scene, std::string& error);

// Writes the scene as EPS: one unit per point, bounding box 0 0 width height, the
// coordinates with digits decimals, ended with showpage.
bool WriteSceneEps(const Scene& scene, const std::string& epsPath, int digits, std::string& error);

}  // namespace vx::scene
