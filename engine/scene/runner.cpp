#include "runner.h"

#include <vector>

#include "plat/gdi.h"
#include "verbs.h"
#include "vxcore.h"

namespace vx::scene {

namespace {

// A white bitmap of the scene's size in a memory DC compatible with the screen.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    dc_ = plat::CreateCompatibleDC(plat::HDC{});
    bitmap_ = plat::CreateCompatibleBitmap(plat::HDC{}, width, height);
    if (dc_ && bitmap_) previous_ = plat::SelectObject(dc_, bitmap_);
    plat::PatBlt(dc_, 0, 0, width, height, plat::WHITENESS);
  }
  ~Canvas() {
    if (previous_) plat::SelectObject(dc_, previous_);
    if (bitmap_) plat::DeleteObject(bitmap_);
    if (dc_) plat::DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool ready() const { return static_cast<bool>(previous_); }
  plat::HDC dc() const { return dc_; }

  // The pixels as a 24-bit surface, read through the DIB interface.
  bool writePng(const std::string& path) const {
    plat::BITMAPINFO info{};
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down rows
    info.bmiHeader.biBitCount = 24;
    const size_t stride = (static_cast<size_t>(width_) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> rows(stride * static_cast<size_t>(height_));
    plat::SelectObject(dc_, previous_);
    const int got = plat::GetDIBits(dc_, bitmap_, 0, static_cast<plat::UINT>(height_), rows.data(), &info,
                                    plat::DIB_RGB_COLORS);
    plat::SelectObject(dc_, bitmap_);
    if (got != height_) return false;
    auto surface = plat::MakeSurface(width_, height_, 24, plat::RGB(255, 255, 255));
    for (int y = 0; y < height_; ++y) {
      const uint8_t* p = rows.data() + stride * static_cast<size_t>(y);
      for (int x = 0; x < width_; ++x, p += 3) surface->row(y)[x] = plat::PixelFromColor(plat::RGB(p[2], p[1], p[0]));
    }
    return plat::WriteSurfacePng(*surface, path.c_str());
  }

 private:
  int width_, height_;
  plat::HDC dc_;
  plat::HBITMAP bitmap_;
  plat::HGDIOBJ previous_;
};

}  // namespace

bool RunOperations(Runner& runner, const Scene& scene) {
  for (const Operation& op : scene.operations) {
    if (op.verb->run) op.verb->run(runner, op.operands.data());
    if (!runner.error.empty()) {
      runner.error = "line " + std::to_string(op.line) + ": " + runner.error;
      return false;
    }
  }
  return true;
}

bool RenderScene(const Scene& scene, const std::string& pngPath, std::string& error) {
  Canvas canvas(scene.width, scene.height);
  if (!canvas.ready()) {
    error = "cannot make a bitmap of " + std::to_string(scene.width) + " x " + std::to_string(scene.height);
    return false;
  }
  Runner runner;
  if (VX_START(&runner.ctx) != 0) {
    error = "cannot start an engine context";
    return false;
  }
  runner.dc = canvas.dc();
  const IntRect bounds{0, 0, static_cast<int16_t>(scene.width), static_cast<int16_t>(scene.height)};
  VX_AUTOSETUP(runner.ctx, plat::HWND{}, plat::HDC{}, 0, 0, 0, &bounds, 0, 0);
  const bool ran = RunOperations(runner, scene);
  VX_QUIT(&runner.ctx);
  if (!ran) {
    error = runner.error;
    return false;
  }
  if (!pngPath.empty() && !canvas.writePng(pngPath)) {
    error = "cannot write " + pngPath;
    return false;
  }
  return true;
}

}  // namespace vx::scene
