#include "scene/runner.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/context.h"
#include "plat/gdi.h"
#include "scene/verbs.h"
#include "vxcore.h"

namespace vx::scene {

namespace {

// An engine context for the life of the object.
class Context {
 public:
  Context() : started_(VX_START(&ctx_) == 0) {}
  ~Context() {
    if (started_) VX_QUIT(&ctx_);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  bool started() const { return started_; }
  int16_t handle() const { return ctx_; }

 private:
  int16_t ctx_ = 0;
  bool started_;
};

IntRect SceneBounds(const Scene& scene) {
  return IntRect{0, 0, static_cast<int16_t>(scene.width), static_cast<int16_t>(scene.height)};
}

}  // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height), memory_(plat::HDC{}, width, height) {
  erase();
}

void Canvas::erase() const { plat::PatBlt(dc(), 0, top_, width_, height_, plat::WHITENESS); }

void Canvas::showRows(int top) {
  top_ = top;
  plat::SetViewportOrgEx(dc(), 0, -top, nullptr);
}

std::unique_ptr<plat::Surface> Canvas::surface() const { return plat::ReadBitmapPixels(dc(), memory_.bitmap()); }

bool Canvas::writeRows(plat::PngStream& png, int rows) const {
  return plat::WriteBitmapRows(png, memory_.bitmap(), rows);
}

namespace {

// The path elements the context's path store has refused so far.
uint32_t RefusedElements(const Runner& runner) {
  return static_cast<const EngineContext*>(VX_GETBACKDOOR(runner.ctx))->RefusedElements;
}

std::string BitmapError(const Scene& scene) {
  return "cannot make a bitmap of " + std::to_string(scene.width) + " x " + std::to_string(scene.height);
}

// "cannot write PATH: <reason>", the reason from errno as the failed write left it.
std::string WriteError(const std::string& path, int error) {
  return "cannot write " + path + ": " + (error != 0 ? std::strerror(error) : "the file could not be written");
}

}  // namespace

bool RunOperations(Runner& runner, const Scene& scene) {
  for (const Operation& op : scene.operations) {
    runner.text = op.text;
    const uint32_t refused = RefusedElements(runner);
    if (op.verb->run) op.verb->run(runner, op.operands.data());
    // The first element a verb could not add ends the run, however many it adds.
    if (runner.error.empty() && RefusedElements(runner) != refused)
      runner.error = std::string("the path is full: '") + op.verb->name + "' does not fit";
    if (!runner.error.empty()) {
      runner.error = "line " + std::to_string(op.line) + ": " + runner.error;
      return false;
    }
  }
  return true;
}

namespace {

// A runner on the started context, set up for the scene's bounds: y up from the
// bottom-left corner, or (keepDeviceAxes) the device's own axes.
bool SetUpRunner(const Context& context, const Scene& scene, int16_t keepDeviceAxes, Runner& runner,
                 std::string& error) {
  if (!context.started()) {
    error = "cannot start an engine context";
    return false;
  }
  runner.ctx = context.handle();
  const IntRect bounds = SceneBounds(scene);
  VX_AUTOSETUP(runner.ctx, plat::HWND{}, plat::HDC{}, 0, 0, keepDeviceAxes, &bounds, 0, 0);
  // initmatrix goes back to this set-up, so it means the same picture in both runs.
  Matrix setUp;
  VX_CURRENTMATRIX(runner.ctx, &setUp);
  VX_SETDEFAULTMATRIX(runner.ctx, &setUp);
  return true;
}

}  // namespace

bool RunOnCanvas(const Scene& scene, const Canvas& canvas, std::string& error) {
  if (!canvas.ready()) {
    error = BitmapError(scene);
    return false;
  }
  Context context;
  Runner runner;
  if (!SetUpRunner(context, scene, 0, runner, error)) return false;
  runner.dc = canvas.dc();
  if (!RunOperations(runner, scene)) {
    error = runner.error;
    return false;
  }
  return true;
}

std::unique_ptr<plat::Surface> RenderSceneSurface(const Scene& scene, std::string& error) {
  try {
    Canvas canvas(scene.width, scene.height);
    if (!RunOnCanvas(scene, canvas, error)) return nullptr;
    auto surface = canvas.surface();
    if (!surface) error = BitmapError(scene);
    return surface;
  } catch (const std::bad_alloc&) {
    error = BitmapError(scene);
    return nullptr;
  }
}

namespace {

// The band's rows as the PNG's next ones, the file begun with the first band.
bool WriteBand(plat::PngStream& png, const Scene& scene, const Canvas& band, int top, int rows,
               const std::string& pngPath) {
  return (top > 0 || png.begin(pngPath.c_str(), scene.width, scene.height)) &&
         band.writeRows(png, std::min(rows, scene.height - top));
}

// The scene run for each band of rows in turn, on two bitmaps by turns: one band is
// drawn while the one before is compressed. The file is begun only once the first band
// has run without an error.
bool WriteBands(const Scene& scene, int bandRows, const std::string& pngPath, std::string& error) {
  Canvas first(scene.width, bandRows);
  std::optional<Canvas> second;
  plat::PngStream png;  // ended before the bitmaps it may be reading go
  for (int top = 0; top < scene.height; top += bandRows) {
    if (top == bandRows) second.emplace(scene.width, bandRows);
    Canvas& band = (top / bandRows) % 2 == 0 ? first : *second;
    if (top > 0) {
      band.showRows(top);
      band.erase();
    }
    if (!RunOnCanvas(scene, band, error)) return false;
    errno = 0;
    if (!WriteBand(png, scene, band, top, bandRows, pngPath)) {
      error = WriteError(pngPath, errno);
      return false;
    }
  }
  errno = 0;
  if (png.finish()) return true;
  error = WriteError(pngPath, errno);
  return false;
}

}  // namespace

// The PNG is written from the band's own pixels: no copy of them is made.
bool RenderScene(const Scene& scene, const std::string& pngPath, std::string& error, int bandRows) {
  bandRows = std::clamp(bandRows, 1, scene.height);
  try {
    if (!pngPath.empty()) return WriteBands(scene, bandRows, pngPath, error);
    const Canvas row(scene.width, 1);
    return RunOnCanvas(scene, row, error);
  } catch (const std::bad_alloc&) {
    error = BitmapError(scene);
    return false;
  }
}

bool WriteSceneEps(const Scene& scene, const std::string& epsPath, int digits, std::string& error) {
  Context context;
  Runner runner;
  // Device space is PostScript's own: one unit per point, y up.
  if (!SetUpRunner(context, scene, 1, runner, error)) return false;
  const IntRect bounds = SceneBounds(scene);
  errno = 0;
  if (VX_OUTPUTEPSFILE(runner.ctx, epsPath.c_str(), 0, 0, 0, bounds.right, bounds.bottom,
                       nullptr, nullptr, nullptr, static_cast<int16_t>(digits)) != 0) {
    error = WriteError(epsPath, errno);
    return false;
  }
  // A scene that fails is not written: the context's end leaves the file as it was.
  if (!RunOperations(runner, scene)) {
    error = runner.error;
    return false;
  }
  errno = 0;
  if (VX_ENDEPSOUTPUT(runner.ctx, 1, 0) != 0) {
    error = WriteError(epsPath, errno);
    return false;
  }
  return true;
}

}  // namespace vx::scene
