// Memory that runs out anywhere: each allocation of a call is made to fail in turn,
// and the call must end with its clear failure, never an exception or a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "failing_new.h"
#include "paint_fixture.h"
#include "scene/runner.h"
#include "scene/scene.h"
#include "support/replace_cases.h"
#include "support/temp_folder.h"

namespace engine_test {
namespace {

// Runs call once with each of its allocations failing in turn, until a run makes no
// more; prepare comes before each run and check(what call answered) after it. The
// number of runs.
template <class Prepare, class Call, class Check>
long ForEachFailingAllocation(Prepare&& prepare, Call&& call, Check&& check) {
  for (long n = 1;; ++n) {
    prepare();
    FailAllocation(n);
    const bool result = call();
    const bool failed = AllocationFailed();
    FailAllocation(0);
    check(result);
    if (!failed) return n;
  }
}

void Nothing() {}
void Anything(bool) {}

class ShortMemory : public PaintTest {
 protected:
  void paintClipped() {
    rectangle(5, 5, 40, 40);
    VX_CLIP(ctx_);
    VX_NEWPATH(ctx_);
    VX_SETLINEWIDTH(ctx_, 3);
    VX_MOVETO(ctx_, 1, 1);
    VX_CURVETO(ctx_, 60, 2, 50, 50, 2, 45);
    VX_FILL_STROKE(ctx_, dc_, 2, 1, 0, 0, 0, 2, 0, 0);
    VX_STROKE(ctx_, dc_);
    VX_INITCLIP(ctx_);
  }
  testing_support::TempFolder folder_;
};

TEST_F(ShortMemory, DevicePaintingPaintsOrNot) {
  const long runs = ForEachFailingAllocation(Nothing, [&] { return paintClipped(), true; }, Anything);
  EXPECT_GT(runs, 5);
}

// The file is the whole picture, or the previous one with nothing beside it.
TEST_F(ShortMemory, EpsOutputIsWrittenWholeOrNotAtAll) {
  const std::string path = folder_.file("out.eps");
  const auto write = [&] {
    if (VX_OUTPUTEPSFILE(ctx_, path.c_str(), 0, 0, 0, 64, 48, "title", nullptr, nullptr, 2) != 0) return false;
    VX_COMMENT(ctx_, "%a comment");
    paintClipped();
    return VX_ENDEPSOUTPUT(ctx_, 1, 0) == 0;
  };
  ASSERT_TRUE(write());
  const std::string whole = testing_support::ReadFileBytes(path);
  const long runs = ForEachFailingAllocation([&] { testing_support::WriteFileBytes(path, "the previous picture"); },
                                             write, [&](bool written) {
                                               EXPECT_EQ(testing_support::ReadFileBytes(path),
                                                         written ? whole : "the previous picture");
                                               EXPECT_EQ(testing_support::FolderEntries(folder_.path()),
                                                         std::vector<std::string>{"out.eps"});
                                             });
  EXPECT_GT(runs, 10);
}

// Text from a font of the font list through the system's outline service.
class ShortMemoryText : public ShortMemory {
 protected:
  void start() {
    VX_NEWPATH(ctx_);
    VX_MOVETO(ctx_, 4, 10);
  }
  // Through another face first: the face's device font is made anew, its outlines
  // not yet read.
  void selectFont() {
    VX_FINDFONTSETFONT(ctx_, kOtherFace, static_cast<int16_t>(std::strlen(kOtherFace)));
    VX_FINDFONTSETFONT(ctx_, kFace, static_cast<int16_t>(std::strlen(kFace)));
    VX_SCALEFONT(ctx_, 20);
  }
  // What a text call left: the level, the path's end and the current point.
  struct State {
    int level;
    int16_t pathEnd;
    vx::Point currentPoint;
    bool operator==(const State&) const = default;
  };
  State state() { return {context().Level, gstate().PathEnd, gstate().CurrentPoint}; }

  static constexpr const char* kFace = "DejaVu Sans Bold";
  static constexpr const char* kOtherFace = "DejaVu Serif";
  static constexpr const char* kText = "Hog";
};

// Shown whole, or not at all with the saved level given back and the path kept.
TEST_F(ShortMemoryText, ShowingTextPaintsOrLeavesTheContextAsItWas) {
  start();
  const State before = state();
  selectFont();
  VX_SHOW(ctx_, dc_, kText, 3);
  const State shown = state();
  ASSERT_NE(shown, before);
  const long runs = ForEachFailingAllocation(
      [&] { start(), selectFont(); }, [&] { return VX_SHOW(ctx_, dc_, kText, 3), true; },
      [&](bool) {
        const State after = state();
        EXPECT_TRUE(after == shown || after == before) << after.pathEnd << " " << after.currentPoint.x;
      });
  EXPECT_GT(runs, 1);
}

// The whole outline in the path, or the path as it was. TrueType outlines come
// through the outline service without a C++ allocation today: one run may be all.
TEST_F(ShortMemoryText, CharpathAddsTheWholeOutlineOrNothing) {
  start();
  const State before = state();
  selectFont();
  VX_CHARPATH(ctx_, kText, 3, 0);
  const State outlined = state();
  ASSERT_GT(outlined.pathEnd, before.pathEnd);
  const long runs = ForEachFailingAllocation(
      [&] { start(), selectFont(); }, [&] { return VX_CHARPATH(ctx_, kText, 3, 0), true; },
      [&](bool) {
        const State after = state();
        EXPECT_TRUE(after == outlined || after == before) << after.pathEnd << " " << after.currentPoint.x;
      });
  EXPECT_GE(runs, 1);
}

// The face asked for, or the one before it; the outlines are those of the face taken.
TEST_F(ShortMemoryText, SelectingAFontTakesItOrKeepsTheFaceBefore) {
  const auto face = [&] {
    char name[256] = {};
    VX_CURRENTFONT(ctx_, name, sizeof name);
    return std::string(name);
  };
  const auto select = [&](const char* name) { VX_FINDFONTSETFONT(ctx_, name, static_cast<int16_t>(std::strlen(name))); };
  const long runs = ForEachFailingAllocation(
      [&] { select(kOtherFace), start(); }, [&] { return select(kFace), true; },
      [&](bool) {
        const std::string taken = face();
        EXPECT_TRUE(taken == kFace || taken == kOtherFace) << taken;
        VX_CHARPATH(ctx_, kText, 3, 0);
        EXPECT_GT(gstate().PathEnd, 13) << "no outline from " << taken;
      });
  EXPECT_GT(runs, 1);
}

// vxscene's rendering: the picture, or the error it gives when no bitmap can be had.
TEST_F(ShortMemory, AScenesPictureIsMadeOrTheBitmapErrorGiven) {
  const auto parsed = vx::scene::ParseScene("120 80 size 10 10 mt 100 70 ln 5 sl st 0 0 1 sr 60 40 30 0 360 arc fl\n");
  ASSERT_EQ(parsed.error, "");
  const std::string png = folder_.file("scene.png");
  std::string error;
  const long runs = ForEachFailingAllocation(
      [&] { error.clear(); }, [&] { return vx::scene::RenderScene(parsed.scene, png, error); },
      [&](bool rendered) {
        if (rendered) return;
        EXPECT_TRUE(error == "cannot make a bitmap of 120 x 80" || error.rfind("cannot write " + png + ": ", 0) == 0)
            << error;
      });
  EXPECT_GT(runs, 10);
}

}  // namespace
}  // namespace engine_test
