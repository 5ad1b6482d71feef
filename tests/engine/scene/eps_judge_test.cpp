// Ghostscript as the judge of the EPS we write: every committed scene's EPS must run
// cleanly and look like our own device rendering of the scene.
//
// Tolerance: a pixel may differ when its colour occurs within 2 pixels in the other
// picture, both ways, with channels within 2 levels. The device rounds every vertex to
// a whole pixel before filling, while Ghostscript fills the exact outline (1 pixel);
// our round pens and flattened curves differ from Ghostscript's stroker and its own
// flattening by up to another pixel. Colours differ only by rounding (Ghostscript
// truncates).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plat/surface.h"
#include "scene/runner.h"
#include "scene/scene.h"
#include "support/ghostscript.h"
#include "support/temp_folder.h"

namespace {

constexpr int kReach = 2;
constexpr int kLevels = 2;

bool Close(plat::COLORREF a, plat::COLORREF b) {
  return std::abs(int(plat::GetRValue(a)) - int(plat::GetRValue(b))) <= kLevels &&
         std::abs(int(plat::GetGValue(a)) - int(plat::GetGValue(b))) <= kLevels &&
         std::abs(int(plat::GetBValue(a)) - int(plat::GetBValue(b))) <= kLevels;
}

struct Picture {
  int width, height;
  std::vector<plat::COLORREF> pixels;
  plat::COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }

  bool hasNear(int x, int y, plat::COLORREF c) const {
    for (int dy = -kReach; dy <= kReach; ++dy)
      for (int dx = -kReach; dx <= kReach; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < width && py < height && Close(at(px, py), c)) return true;
      }
    return false;
  }
};

Picture FromSurface(const plat::Surface& s) {
  Picture p{s.width, s.height, {}};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) p.pixels.push_back(plat::ColorFromPixel(s.at(x, y)));
  return p;
}

void SavePicture(const Picture& p, const std::string& path) {
  auto s = plat::MakeSurface(p.width, p.height, 24, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) s->row(y)[x] = plat::PixelFromColor(p.at(x, y));
  plat::WriteSurfacePng(*s, path.c_str());
}

int Disagreements(const Picture& ours, const Picture& theirs) {
  int bad = 0;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) {
      const plat::COLORREF a = ours.at(x, y), b = theirs.at(x, y);
      if (!Close(a, b) && !(theirs.hasNear(x, y, a) && ours.hasNear(x, y, b))) ++bad;
    }
  return bad;
}

TEST(EpsJudge, EverySceneRendersInGhostscriptLikeOnTheDevice) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  const std::filesystem::path folder = std::filesystem::path(GLYPHORA_FIXTURES).parent_path() / "scenes";
  const std::string keep = (std::filesystem::temp_directory_path() / "glyphora-eps-judge").string();
  std::filesystem::create_directories(keep);
  testing_support::TempFolder work;
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".scene") continue;
    ++scenes;
    const std::string name = entry.path().stem().string();
    const auto parsed = vx::scene::ParseScene(testing_support::ReadFileBytes(entry.path().string()));
    ASSERT_EQ(parsed.error, "") << name;
    std::string error;
    const auto device = vx::scene::RenderSceneSurface(parsed.scene, error);
    ASSERT_TRUE(device) << error;
    const std::string eps = work.file(name + ".eps");
    ASSERT_TRUE(vx::scene::WriteSceneEps(parsed.scene, eps, 2, error)) << error;

    const testing_support::GhostscriptPage page = testing_support::RenderEpsWithGhostscript(eps, 72);
    EXPECT_EQ(page.exitCode, 0) << name;
    EXPECT_EQ(page.errors, "") << name;
    ASSERT_EQ(page.width, device->width) << name;
    ASSERT_EQ(page.height, device->height) << name;
    const Picture ours = FromSurface(*device), theirs{page.width, page.height, page.pixels};
    const int bad = Disagreements(ours, theirs);
    if (bad > 0) {
      SavePicture(ours, keep + "/" + name + ".device.png");
      SavePicture(theirs, keep + "/" + name + ".gs.png");
    }
    EXPECT_EQ(bad, 0) << name << ": pixels beyond the tolerance; the pictures are in " << keep;
  }
  EXPECT_GE(scenes, 5);
}

}  // namespace
