#include "scene/scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scene/runner.h"
#include "scene/verbs.h"
#include "support/temp_folder.h"

namespace {

using vx::scene::ParseScene;

TEST(SceneParser, ReadsOperationsAndTheSize) {
  const auto parsed = ParseScene("% comment\n320 200 size\n10 20 mt 30.5 -4e1 ln # tail\n\n  fl\n");
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.scene.width, 320);
  EXPECT_EQ(parsed.scene.height, 200);
  ASSERT_EQ(parsed.scene.operations.size(), 3u);
  EXPECT_STREQ(parsed.scene.operations[1].verb->name, "ln");
  EXPECT_EQ(parsed.scene.operations[1].operands, (std::vector<double>{30.5, -40}));
  EXPECT_EQ(parsed.scene.operations[2].line, 5);
}

struct BadScene {
  const char* text;
  const char* error;
};

class SceneErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneErrors, NameTheLineAndTheFault) { EXPECT_EQ(ParseScene(GetParam().text).error, GetParam().error); }

INSTANTIATE_TEST_SUITE_P(
    Table, SceneErrors,
    ::testing::Values(BadScene{"10 20 mt\n1 2 frob\n", "line 2: unknown verb 'frob'"},
                      BadScene{"10 2O mt\n", "line 1: bad number '2O'"},
                      BadScene{"1e999 0 mt\n", "line 1: bad number '1e999'"},
                      BadScene{"\n\n10 mt\n", "line 3: 'mt' takes 2 numbers, not 1"},
                      BadScene{"0.5 0.5 sg\n", "line 1: 'sg' takes 1 number, not 2"},
                      BadScene{"10 20\nmt\n", "line 1: numbers without a verb at the end of the line"},
                      BadScene{"fl\n400 300 size\n", "line 2: 'size' must come before every other verb"},
                      BadScene{"0 300 size\n", "line 1: size must be whole numbers of pixels from 1 to 16384"},
                      BadScene{"nan 1 mt\n", "line 1: unknown verb 'nan'"}));

TEST(SceneRunner, AFailingOperationStopsTheRunWithItsLine) {
  const auto parsed = ParseScene("10 10 mt\ngr\n");
  ASSERT_EQ(parsed.error, "");
  std::string error;
  EXPECT_FALSE(vx::scene::RenderScene(parsed.scene, "", error));
  EXPECT_EQ(error, "line 2: 'gr' failed with result -12");
}

TEST(SceneRunner, InitmatrixGoesBackToTheSetUpWithYUp) {
  const auto parsed = ParseScene("40 30 size\n3 3 scale initmatrix 0 0 mt 10 0 ln 10 10 ln 0 10 ln fl\n");
  ASSERT_EQ(parsed.error, "");
  std::string error;
  const auto surface = vx::scene::RenderSceneSurface(parsed.scene, error);
  ASSERT_TRUE(surface) << error;
  EXPECT_EQ(plat::ColorFromPixel(surface->at(5, 25)), plat::RGB(0, 0, 0)) << "the square at the bottom-left corner";
  EXPECT_EQ(plat::ColorFromPixel(surface->at(5, 5)), plat::RGB(255, 255, 255));
  EXPECT_EQ(plat::ColorFromPixel(surface->at(15, 25)), plat::RGB(255, 255, 255)) << "at one unit per pixel";
}

// Every committed scene renders exactly to its golden picture: the rendering is
// deterministic. scripts/update-scene-goldens.sh makes the goldens again.
TEST(SceneGoldens, EveryCommittedSceneMatchesItsPicture) {
  const std::filesystem::path folder = std::filesystem::path(GLYPHORA_FIXTURES).parent_path() / "scenes";
  testing_support::TempFolder out;
  int scenes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".scene") continue;
    ++scenes;
    const auto parsed = ParseScene(testing_support::ReadFileBytes(entry.path().string()));
    ASSERT_EQ(parsed.error, "") << entry.path();
    const std::string png = out.file(entry.path().stem().string() + ".png");
    std::string error;
    ASSERT_TRUE(vx::scene::RenderScene(parsed.scene, png, error)) << error;
    auto golden = entry.path();
    golden.replace_extension(".png");
    EXPECT_TRUE(testing_support::ReadFileBytes(png) == testing_support::ReadFileBytes(golden.string()))
        << entry.path().filename() << " differs from its golden picture; see " << png;
  }
  EXPECT_GE(scenes, 5);
}

}  // namespace
