// Ghostscript as the judge of the EPS we write: every committed scene's EPS must run
// cleanly and look like our own device rendering of the scene, within the tolerance of
// support/pictures.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scene/runner.h"
#include "scene/scene.h"
#include "support/ghostscript.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Disagreements;
using testing_support::FromSurface;
using testing_support::Picture;
using testing_support::SavePicture;

// Each scene is parsed once and then goes two ways: onto a surface of our own, and through an EPS
// file into Ghostscript. The ASSERTs end the whole test at the first scene that cannot be parsed,
// rendered or written, while the EXPECTs let the loop go on, so that one run reports several
// differing scenes.
TEST(EpsJudge, EverySceneRendersInGhostscriptLikeOnTheDevice) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  const std::filesystem::path folder = std::filesystem::path(GLYPHORA_FIXTURES).parent_path() / "scenes";
  // Kept outside the TempFolder so that the pictures of a differing scene outlive the test.
  // Nothing here empties it: pictures from an earlier run stay until they are overwritten.
  const std::string keep = (std::filesystem::temp_directory_path() / "glyphora-eps-judge").string();
  std::filesystem::create_directories(keep);
  testing_support::TempFolder work;
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The golden .png pictures lie beside the scenes in the same folder.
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
    // The sizes must agree before the pixels are compared one against the other.
    ASSERT_EQ(page.width, device->width) << name;
    ASSERT_EQ(page.height, device->height) << name;
    const Picture ours = FromSurface(*device), theirs = testing_support::FromGhostscript(page);
    const int bad = Disagreements(ours, theirs);
    if (bad > 0) {
      SavePicture(ours, keep + "/" + name + ".device.png");
      SavePicture(theirs, keep + "/" + name + ".gs.png");
    }
    EXPECT_EQ(bad, 0) << name << ": pixels beyond the tolerance; the pictures are in " << keep;
  }
  // Without this an empty folder would pass, since the loop would check nothing.
  EXPECT_GE(scenes, 5);
}

}  // namespace
