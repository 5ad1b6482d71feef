/*
 * Checks scenes from their text to their pixels. ParseScene turns a text into operations that
 * carry their verb, operands and line number, or into an error; the runner then plays those
 * operations onto a surface, a PNG or an EPS and reports a failure with the line it came from. The
 * tests therefore first require an empty parse error and then look at the run. The later ones
 * compare pictures: a page painted in bands against the same page painted whole, and committed
 * scenes against their golden pictures.
 */
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scene/runner.h"
#include "scene/verbs.h"
#include "support/pictures.h"
#include "support/replace_cases.h"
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

// One row of the table: a scene text and the exact message it must give, line number included.
// Changing the wording of a parser message means changing its row here.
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
                      BadScene{"nan 1 mt\n", "line 1: unknown verb 'nan'"},
                      BadScene{"0x10 1 mt\n", "line 1: bad number '0x10'"},
                      BadScene{"1e 1 mt\n", "line 1: bad number '1e'"},
                      BadScene{". 1 mt\n", "line 1: bad number '.'"},
                      BadScene{"- 1 mt\n", "line 1: bad number '-'"},
                      BadScene{"1 1 mt\x01\n", "line 1: unknown verb 'mt\\x01'"},
                      BadScene{"frobnicate-frobnicate-frobnicate-frobnicate\n",
                               "line 1: unknown verb 'frobnicate-frobnicate-frobnicate-frobnic...'"},
                      BadScene{"1e308 fillkeep\n",
                               "line 1: 'fillkeep' takes a whole number from -32768 to 32767 as number 1, not 1e+308"},
                      BadScene{"1.5 fillkeep\n",
                               "line 1: 'fillkeep' takes a whole number from -32768 to 32767 as number 1, not 1.5"},
                      BadScene{"2 0 0 0 0 32768 0 1 fillstroke\n",
                               "line 1: 'fillstroke' takes a whole number from -32768 to 32767 as number 6, not 32768"},
                      BadScene{"(a) 1 2 3 -32769 circletext\n",
                               "line 1: 'circletext' takes a whole number from -32768 to 32767 as number 4, not -32769"}));

// Decimal numbers only; one below the smallest double is taken as its nearest value.
TEST(SceneParser, NumbersFollowOneDecimalGrammar) {
  // The sign, the digits before the point and the digits after it may each be left out, as in
  // '+.5' and '5.'. 4e-310 is still a double, though a subnormal one, and must survive; 1e-400 is
  // too small for a double and becomes 0. Too large is different: the table above refuses 1e999.
  // -32768 is the lowest whole number taken, one above the -32769 refused there.
  const auto parsed = ParseScene("+.5 5. mt -1.25E+2 4e-310 ln 1e-400 sg -32768 setminint\n");
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.scene.operations[0].operands, (std::vector<double>{0.5, 5}));
  EXPECT_EQ(parsed.scene.operations[1].operands, (std::vector<double>{-125, 4e-310}));
  EXPECT_EQ(parsed.scene.operations[2].operands, (std::vector<double>{0}));
  EXPECT_EQ(parsed.scene.operations[3].operands, (std::vector<double>{-32768}));
}

// The scene is well formed, so the parser accepts it; that 'gr' has no matching 'gs' shows only
// when the operations are run.
TEST(SceneRunner, AFailingOperationStopsTheRunWithItsLine) {
  const auto parsed = ParseScene("10 10 mt\ngr\n");
  ASSERT_EQ(parsed.error, "");
  std::string error;
  EXPECT_FALSE(vx::scene::RenderScene(parsed.scene, "", error));
  EXPECT_EQ(error, "line 2: 'gr' failed: there is no saved graphics state to restore");
}

// Runs a scene that must parse but must fail, and returns the message. The checks are EXPECTs, so
// a scene that unexpectedly succeeds is reported here and the caller's comparison still runs.
std::string RunError(const std::string& text) {
  const auto parsed = ParseScene(text);
  EXPECT_EQ(parsed.error, "");
  std::string error;
  EXPECT_FALSE(vx::scene::RenderScene(parsed.scene, "", error));
  return error;
}

// With one 'gs' on each line the line number counts the saves: 31 succeed and the 32nd is refused,
// so the 40 lines written are more than enough.
TEST(SceneRunner, FailuresAreToldInWords) {
  std::string saves;
  for (int i = 0; i < 40; ++i) saves += "gs\n";
  EXPECT_EQ(RunError(saves), "line 32: 'gs' failed: the graphics state stack is full");
  EXPECT_EQ(RunError("5 5 10 10 3 arcto\n"), "line 1: 'arcto' failed: there is no current point");
  EXPECT_EQ(RunError("(No Such Face) 12 selectfont\n"), "line 1: unknown font 'No Such Face'");
}

// The store holds a moveto and 2519 linetos: the next element is refused, not dropped.
TEST(SceneRunner, AnElementBeyondThePathStoreStopsTheRunAtItsLine) {
  std::string full = "0 0 mt\n";
  for (int i = 0; i < 2519; ++i) full += std::to_string(i % 300) + " 5 ln\n";
  EXPECT_EQ(RunError(full + "1 1 ln\nst\n"), "line 2521: the path is full: 'ln' does not fit");
  EXPECT_EQ(RunError(full + "cp\n1 1 mt\n"), "line 2522: the path is full: 'mt' does not fit");
}

// Verbs that add many elements: the store keeps a moveto and 2518 linetos, room for
// one more lineto, so each verb gets part of its elements in and is cut.
TEST(SceneRunner, AVerbCutAtThePathStoreStopsTheRunAtItsLine) {
  std::string nearlyFull = "0 0 mt\n";
  for (int i = 0; i < 2518; ++i) nearlyFull += std::to_string(i % 300) + " 5 ln\n";
  std::string curves = "0 0 mt\n";
  for (int i = 0; i < 800; ++i) curves += "10 40 30 40 " + std::to_string(i % 100) + " 0 ct\n";
  const struct {
    std::string scene, error;
  } cases[] = {
      {nearlyFull + "50 50 20 0 360 arc\nst\n", "line 2520: the path is full: 'arc' does not fit"},
      {nearlyFull + "50 50 20 360 0 arcn\nst\n", "line 2520: the path is full: 'arcn' does not fit"},
      {nearlyFull + "90 5 90 90 20 arcto\nst\n", "line 2520: the path is full: 'arcto' does not fit"},
      {nearlyFull + "clippath\nst\n", "line 2520: the path is full: 'clippath' does not fit"},
      {nearlyFull + "(DejaVu Sans Bold) 12 selectfont\n(HO) charpath\nfl\n",
       "line 2521: the path is full: 'charpath' does not fit"},
      {curves + "flattenpath\nst\n", "line 802: the path is full: 'flattenpath' does not fit"},
  };
  // The expected message doubles as the label, since the scenes themselves run to thousands of
  // lines.
  for (const auto& c : cases) EXPECT_EQ(RunError(c.scene), c.error) << c.error;
}

// Neither output of a failing scene is written: the file before it stays as it was. The
// PNG's bands are 8 rows, so that the scene fails in its first band of several.
TEST(SceneRunner, AFailingSceneLeavesItsFilesAsTheyWere) {
  const auto parsed = ParseScene("40 30 size 10 10 mt 20 20 ln st\ngr\n");
  const struct {
    const char* name;
    // The two writers take different arguments. Lambdas without captures convert to this one
    // pointer type, which lets a single loop check both.
    bool (*write)(const vx::scene::Scene& scene, const std::string& path, std::string& error);
  } outputs[] = {
      {"out.eps", [](const vx::scene::Scene& scene, const std::string& path, std::string& error) {
         return vx::scene::WriteSceneEps(scene, path, 2, error);
       }},
      {"out.png", [](const vx::scene::Scene& scene, const std::string& path, std::string& error) {
         return vx::scene::RenderScene(scene, path, error, 8);
       }},
  };
  for (const auto& output : outputs) {
    // A fresh folder for each output, so that the listing below can be compared with exactly one
    // name.
    testing_support::TempFolder folder;
    const std::string file = folder.file(output.name);
    testing_support::WriteFileBytes(file, "the previous picture");
    std::string error;
    EXPECT_FALSE(output.write(parsed.scene, file, error)) << output.name;
    EXPECT_EQ(error, "line 2: 'gr' failed: there is no saved graphics state to restore") << output.name;
    EXPECT_EQ(testing_support::ReadFileBytes(file), "the previous picture") << output.name;
    // Catches a temporary or partial file left beside the untouched output.
    EXPECT_EQ(testing_support::FolderEntries(folder.path()), std::vector<std::string>{output.name});
  }
}

// The square is 10 units wide and sits at the origin. Surface rows count from the top, so on a
// page 30 high row 25 is near the bottom and must be black. Row 5 would be black instead if y ran
// downwards. If the scaling by 3 were still in force the square would reach x 30, and the pixel at
// x 15 would be black too.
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

// Shapes, strokes, text and clips across the edges of bands of every height tried,
// clips painted at each band setting of the clip painting, and an erased page.
constexpr const char* kAcrossBands = R"(200 120 size
0.9 sg 0 0 mt 70 0 ln 70 120 ln 0 120 ln fl
gs 100 60 translate 30 rotate 1 0 0 sr -40 -40 mt 40 -40 ln 40 40 ln -40 40 ln fl gr
0 0 1 sr 7 sl 10 5 mt 190 115 ln 30 110 ln st 1 sl 5 100 mt 195 97 ln st
0 0.5 0 sr (DejaVu Sans Bold) 30 selectfont 20 45 mt (Bands) show
gs -1 setgbuffer 40 60 30 0 360 arc zc newpath 0.5 0 0.5 sr 0 0 mt 80 0 ln 80 120 ln 0 120 ln fl gr
gs 0 setgbuffer 90 60 25 0 360 arc zc newpath 1 0.5 0 sr 5 sl 60 10 mt 120 110 ln st gr
gs 1 setgbuffer 130 30 mt 190 30 ln 190 110 ln 130 110 ln cp 145 45 mt 175 45 ln 175 95 ln 145 95 ln cp ec newpath
  0 0.6 0.6 sr 120 0 mt 200 0 ln 200 120 ln 120 120 ln fl gr
gs 64 setgbuffer 160 60 50 0 360 arc zc newpath 0.2 0.2 0.2 sr (DejaVu Serif) 24 selectfont 110 70 mt (clip) show gr
)";

// The page written band by band is pixel for pixel the page rendered whole, whatever
// the height of the bands.
TEST(SceneBands, BandsOfAnyHeightGiveTheWholePage) {
  // The page is 120 rows high and the heights are chosen around that. 1 makes each row a band; 7,
  // 17 and 119 leave a last band of a single row (17 bands of 7 are 119 rows); 64 leaves one of
  // 56; 120 is exactly one band, and 500 is more than the page.
  const auto parsed = ParseScene(kAcrossBands);
  ASSERT_EQ(parsed.error, "");
  std::string error;
  const auto whole = vx::scene::RenderSceneSurface(parsed.scene, error);
  ASSERT_TRUE(whole) << error;
  const testing_support::Picture expected = testing_support::FromSurface(*whole);
  testing_support::TempFolder out;
  for (const int rows : {1, 7, 8, 17, 64, 119, 120, 500}) {
    const std::string png = out.file("bands-" + std::to_string(rows) + ".png");
    ASSERT_TRUE(vx::scene::RenderScene(parsed.scene, png, error, rows)) << error;
    const testing_support::Picture banded = testing_support::ReadPng(png);
    EXPECT_EQ(banded.width, expected.width) << rows;
    // Comparing inside EXPECT_TRUE keeps the pixel data out of the failure message.
    EXPECT_TRUE(banded.pixels == expected.pixels) << "bands of " << rows << " rows; see " << png;
  }
}

// Every committed scene renders exactly to its golden picture: the rendering is
// deterministic. scripts/update-scene-goldens.sh makes the goldens again.
TEST(SceneGoldens, EveryCommittedSceneMatchesItsPicture) {
  // The golden picture of a scene has the scene's name with the extension .png and lies in the
  // same folder. Fresh renderings go to a temporary folder, so a run never overwrites a golden. A
  // new scene without its picture cannot match here.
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
    EXPECT_TRUE(testing_support::SamePngPixels(png, golden.string()))
        << entry.path().filename() << " differs from its golden picture; see " << png;
  }
  // Fails the test when the folder holds too few scenes, where the loop alone would pass without
  // comparing anything.
  EXPECT_GE(scenes, 5);
}

}  // namespace
