/*
 * Tests the life of an engine context: taking and freeing one of 256 slots, saving and restoring
 * state, clamped settings, and starts that run out of memory. The fixture's own context holds slot
 * 1, so further starts answer 2 and up. A save copies the current path and clip runs behind those
 * of the lower level, so it can be refused by the number of levels or by the size of either store,
 * and a refusal must leave the state as it was. MemoryRoom shrinks the global budget to make a
 * chosen allocation fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/color.h"
#include "core/library.h"
#include "engine_fixture.h"
#include "plat/kernel.h"

namespace engine_test {
namespace {

// Lowers the memory budget so that exactly `room` more bytes can be allocated.
class MemoryRoom {
 public:
  // The bytes in use are the budget less what GlobalCompact reports free. Setting the budget to
  // that sum plus room leaves exactly room bytes, whatever was allocated before.
  explicit MemoryRoom(uint64_t room) : saved_(plat::GlobalMemoryBudget()) {
    const uint64_t used = saved_ - plat::GlobalCompact(0);
    plat::SetGlobalMemoryBudget(used + room);
  }
  // Puts the old budget back at the end of the scope, so free memory can be compared with a figure
  // taken before it.
  ~MemoryRoom() { plat::SetGlobalMemoryBudget(saved_); }
  // A copy would restore the budget a second time, perhaps after another change.
  MemoryRoom(const MemoryRoom&) = delete;
  MemoryRoom& operator=(const MemoryRoom&) = delete;

 private:
  uint64_t saved_;
};

using Contexts = EngineTest;

TEST_F(Contexts, The257thStartIsRefusedAndAQuitSlotIsReused) {
  std::vector<int16_t> handles;
  // With slot 1 taken by the fixture, 255 more starts fill the table.
  for (int i = 2; i <= 256; ++i) {
    int16_t h = -1;
    ASSERT_EQ(VX_START(&h), VX_OK);
    EXPECT_EQ(h, i) << "the first free slot";
    handles.push_back(h);
  }
  // Starts as 77 to show that a refused start writes 0 into the handle.
  int16_t h = 77;
  EXPECT_EQ(VX_START(&h), VX_ERR_NOSLOT);
  EXPECT_EQ(h, 0);

  int16_t freed = 100;
  ASSERT_EQ(VX_QUIT(&freed), VX_OK);
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(VX_START(&h), VX_OK);
  EXPECT_EQ(h, 100);
  for (int16_t& k : handles) {
    // Slot 100 now belongs to h, which is quit by itself below.
    if (k == 100) continue;
    ASSERT_EQ(VX_QUIT(&k), VX_OK);
  }
  EXPECT_EQ(VX_QUIT(&h), VX_OK);
}

TEST_F(Contexts, StartSetsTheDefaults) {
  const vx::EngineContext& c = context();
  // Read straight from the level, since some of these values have no getter that reports them in
  // this state.
  const vx::GState& g = gstate();
  EXPECT_EQ(c.Level, 1);
  // An empty store still holds one header element at byte 0, which is why the stack pointers
  // checked below are 0 and not -1.
  EXPECT_EQ(c.PathStore.bytes[0], vx::kNoElement);
  EXPECT_EQ(static_cast<const vx::ElementStore*>(c.ClipStore.data)->bytes[0], vx::kNoElement);
  EXPECT_EQ(path().lastKind(), vx::kNoElement);
  EXPECT_EQ(g.ClipLastElement, vx::kNoElement);
  EXPECT_EQ(g.Flatness, 12.5);
  EXPECT_EQ(g.Increment, 1);
  EXPECT_EQ(VX_GETMININT(ctx_), -16000);
  EXPECT_EQ(VX_GETMAXINT(ctx_), 16000);
  EXPECT_EQ(VX_CURRENTGBUFFER(ctx_), 64);
  EXPECT_EQ(CurrentLineWidth(ctx_), 1);
  EXPECT_EQ(vx::CurrentColor(g).model, VX_MODEL_RGB);
  EXPECT_EQ(FontPaintType(ctx_), 1);
  // Filled text reports no width, so the kept one is read from the level.
  EXPECT_DOUBLE_EQ(g.FontStrokeWidth, 1000.0 / 36);
  EXPECT_EQ(CurrentFontMatrix(ctx_).M.e[0][0], 0.001);
  EXPECT_EQ(CurrentFontMatrix(ctx_).S.e[1][1], 0.001);
  const IntRect zero{};
  EXPECT_EQ(std::memcmp(&g.ClipRect, &zero, sizeof zero), 0);
  double k = 0;
  g.UcrProc(ctx_, 0.4, &k, g.UcrData);
  EXPECT_EQ(k, 0.4) << "the identity under-colour removal";
  g.BgProc(ctx_, 0.7, &k, g.BgData);
  EXPECT_EQ(k, 0.7);
  EXPECT_EQ(VX_GETGSTACKSIZE(ctx_), 32768);
  EXPECT_EQ(VX_GETCSTACKSIZE(ctx_), 32768);
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 0);
  EXPECT_EQ(c.MeasuringDevice.id, 900);
}

TEST_F(Contexts, TheMeasuringDeviceGivesTheAspectMatrixAndIsDeletedOnQuit) {
  // The screen is set before the start, which is when the resolution is measured.
  FakeDevice::Current().screen = {{vx::LOGPIXELSX, 96}, {vx::LOGPIXELSY, 72}};
  int16_t h = 0;
  ASSERT_EQ(VX_START(&h), VX_OK);
  Matrix aspect = vx::AspectMatrix();
  // The axis with the lower resolution keeps 1 and the other shrinks to match: 72 / 96 is 0.75
  // across here, and 300 / 600 is 0.5 down in the second case.
  EXPECT_DOUBLE_EQ(aspect.M.e[0][0], 0.75);
  EXPECT_DOUBLE_EQ(aspect.M.e[1][1], 1);
  ASSERT_EQ(VX_QUIT(&h), VX_OK);
  // Device 900 belongs to the fixture's context, so only 901, made for this start, may be deleted.
  EXPECT_EQ(FakeDevice::Current().deleted, std::vector<uint16_t>{901});

  FakeDevice::Current().screen = {{vx::LOGPIXELSX, 300}, {vx::LOGPIXELSY, 600}};
  ASSERT_EQ(VX_START(&h), VX_OK);
  aspect = vx::AspectMatrix();
  EXPECT_DOUBLE_EQ(aspect.M.e[0][0], 1);
  EXPECT_DOUBLE_EQ(aspect.M.e[1][1], 0.5);
  ASSERT_EQ(VX_QUIT(&h), VX_OK);
}

TEST_F(Contexts, QuitTwiceAnswersMinusOne) {
  int16_t h = 0;
  ASSERT_EQ(VX_START(&h), VX_OK);
  const int16_t stale = h;
  // A successful quit sets its argument to 0, so the second attempt needs a copy of the old
  // handle.
  int16_t copy = h;
  ASSERT_EQ(VX_QUIT(&h), VX_OK);
  EXPECT_EQ(VX_QUIT(&copy), VX_ERR_NOCONTEXT);
  EXPECT_EQ(copy, stale) << "the handle is kept";
}

// Callbacks that fail the test when reached: a refused handle must stop the call before any point
// is reported.
void NoPoint(int16_t, double, double, void*) { ADD_FAILURE() << "called for a refused handle"; }
void NoCurve(int16_t, double, double, double, double, double, double, void*) { ADD_FAILURE(); }
void NoClose(int16_t, void*) { ADD_FAILURE(); }
void NoIntPoint(int16_t, int32_t, int32_t, void*) { ADD_FAILURE(); }
void NoPlot(int16_t, double, double, double, double, double, double, double, double, int16_t, void*) {
  ADD_FAILURE();
}

// Every export that takes a context refuses the handle without following it.
void ExpectRefused(int16_t h) {
  SCOPED_TRACE(h);
  // Many of these exports return nothing, so their refusal shows only in the outputs. The marks
  // 42, 5 and 1 are compared after the last call, and one overwritten by any of them fails.
  double v = 42;
  Matrix m{};
  m.M.e[0][0] = 5;
  IntRect r{1, 2, 3, 4};
  EXPECT_EQ(VX_GSAVE(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_GRESTORE(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_GRESTOREALL(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_GETMININT(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_GETMAXINT(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_CURRENTGBUFFER(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_GETGSTACKSIZE(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_GETCSTACKSIZE(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_CURRENTGSTACKPTR(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_CURRENTCSTACKPTR(h), VX_ERR_NOCONTEXT);
  EXPECT_EQ(VX_GETBACKDOOR(h), nullptr);
  double xt = 0;
  EXPECT_EQ(VX_ARCTO(h, 1, 0, 1, 1, 0.5, &xt, &xt, &xt, &xt), VX_ERR_NOCONTEXT);
  VX_INITGRAPHICS(h);
  VX_AUTOSETUP(h, plat::HWND{}, plat::HDC{}, 1, 1, 0, &r, 0, 0);
  VX_SETLINEWIDTH(h, 3);
  VX_SETFLAT(h, 3);
  VX_SETINCREMENT(h, 3);
  VX_SETMININT(h, 3);
  VX_SETMAXINT(h, 3);
  VX_SETGBUFFER(h, 3);
  VX_SETCLIPRECT(h, &r);
  VX_CURRENTLINEWIDTH(h, &v);
  VX_CURRENTFLAT(h, &v);
  VX_CURRENTINCREMENT(h, &v);
  VX_GETCLIPRECT(h, &r);
  VX_INITMATRIX(h);
  VX_DEFAULTMATRIX(h, &m);
  VX_CURRENTMATRIX(h, &m);
  VX_SETMATRIX(h, &m);
  VX_SETDEFAULTMATRIX(h, &m);
  VX_TRANSLATE(h, 1, 1, &m);
  VX_SCALE(h, 2, 2, nullptr);
  VX_ROTATE(h, 2, nullptr);
  VX_SKEWX(h, 2, nullptr);
  VX_SKEWY(h, 2, nullptr);
  VX_CONCAT(h, &m);
  VX_TRANSFORM(h, 1, 1, &v, &v, nullptr);
  VX_DTRANSFORM(h, 1, 1, &v, &v, &m);
  VX_ITRANSFORM(h, 1, 1, &v, &v, nullptr);
  VX_IDTRANSFORM(h, 1, 1, &v, &v, nullptr);
  VX_NEWPATH(h);
  VX_MOVETO(h, 1, 1);
  VX_RMOVETO(h, 1, 1);
  VX_LINETO(h, 1, 1);
  VX_RLINETO(h, 1, 1);
  VX_CURVETO(h, 1, 1, 2, 2, 3, 3);
  VX_RCURVETO(h, 1, 1, 2, 2, 3, 3);
  VX_CLOSEPATH(h);
  VX_ARC(h, 0, 0, 1, 0, 90);
  VX_ARCN(h, 0, 0, 1, 0, 90);
  VX_CURRENTPOINT(h, &v, &v);
  VX_PATHFORALL(h, NoPoint, NoPoint, NoCurve, NoClose, nullptr);
  VX_FLATTENPATH(h);
  VX_FLATTENCURVE(h, 0, 0, 1, 1, 2, 2, 3, 3, NoPoint, nullptr);
  VX_FLATTENLINE(h, 0, 0, 3, 3, NoIntPoint, nullptr);
  VX_PLOTPATH(h, NoPlot, nullptr);
  VX_PATHTOPOINTS(h, NoIntPoint, nullptr);
  VX_USERTIME(h, &v);
  EXPECT_EQ(v, 42) << "nothing written";
  EXPECT_EQ(m.M.e[0][0], 5);
  EXPECT_EQ(r.left, 1);
}

TEST_F(Contexts, HandlesNeverStartedOrAlreadyQuitAreRefused) {
  int16_t quit = 0;
  ASSERT_EQ(VX_START(&quit), VX_OK);
  const int16_t stale = quit;
  ASSERT_EQ(VX_QUIT(&quit), VX_OK);
  // Covers zero, a negative number, the first value past the table, the largest handle, a slot in
  // range that was never started, and one that was quit.
  for (int16_t h : {int16_t{0}, int16_t{-3}, int16_t{257}, int16_t{32767}, int16_t{200}, stale}) ExpectRefused(h);
  int16_t none = 0;
  EXPECT_EQ(VX_QUIT(&none), VX_ERR_NOCONTEXT);
  int16_t outside = 300;
  EXPECT_EQ(VX_QUIT(&outside), VX_ERR_NOCONTEXT);
}

// room: bytes left for the start; the context block, then the glyph buffer, then the
// clip store each fail in turn.
class StartWithoutMemory : public EngineTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(StartWithoutMemory, AnswersMinus9AndKeepsNothing) {
  // Taken outside the inner block, because the free figure depends on the budget that MemoryRoom
  // lowers.
  const uint64_t freeBefore = plat::GlobalCompact(0);
  {
    MemoryRoom room(GetParam());
    int16_t h = 5;
    EXPECT_EQ(VX_START(&h), VX_ERR_MEMORY);
    EXPECT_EQ(h, 0);
  }
  EXPECT_EQ(plat::GlobalCompact(0), freeBefore) << "every block of the failed start is freed";
  int16_t h = 0;
  ASSERT_EQ(VX_START(&h), VX_OK);
  EXPECT_EQ(h, 2) << "the slot stayed free";
  EXPECT_EQ(VX_QUIT(&h), VX_OK);
}

// Each value adds 100 bytes to the blocks that should still fit. The first is too small for the
// context, the second holds the context but not the glyph buffer, and the third leaves only 100
// bytes for the clip store.
INSTANTIATE_TEST_SUITE_P(Blocks, StartWithoutMemory,
                         ::testing::Values(100, sizeof(vx::EngineContext) + 100,
                                           sizeof(vx::EngineContext) + vx::kGlyphBufferBytes + 100));

// A quit that fails part way leaves the context unusable but keeps its handle, so the caller can
// call quit again once the block can be freed.
TEST_F(Contexts, AQuitThatCannotFreeABlockKeepsTheHandleAndFinishesLater) {
  const plat::HGLOBAL clips = context().ClipStore.handle;
  ASSERT_NE(plat::GlobalLock(clips), nullptr);  // a second lock: the free fails
  int16_t h = ctx_;
  EXPECT_EQ(VX_QUIT(&h), VX_ERR_MEMORY);
  EXPECT_EQ(h, ctx_);
  EXPECT_EQ(VX_GSAVE(ctx_), VX_ERR_NOCONTEXT) << "a half-quit context is not used";
  plat::GlobalUnlock(clips);
  EXPECT_EQ(VX_QUIT(&h), VX_OK);
  EXPECT_EQ(h, 0);
  // The context is gone, so the fixture must not go on holding its handle.
  ctx_ = 0;
}

TEST(Library, ALoadThatCannotAllocateTheTableLeavesTheEngineRefusing) {
  // This test runs without the fixture and takes the slot table away, so it also has to load it
  // again for the tests that follow.
  vx::UnloadLibraryFrame();
  int16_t h = 3;
  EXPECT_EQ(VX_START(&h), VX_ERR_MEMORY) << "unloaded";
  {
    // 100 bytes are too few for the slot table, so the load fails and starts go on answering the
    // memory error.
    MemoryRoom room(100);
    EXPECT_FALSE(vx::LoadLibraryFrame());
    EXPECT_EQ(VX_START(&h), VX_ERR_MEMORY);
    EXPECT_EQ(h, 0);
  }
  ASSERT_TRUE(vx::LoadLibraryFrame());
  EXPECT_TRUE(vx::LoadLibraryFrame()) << "loading twice changes nothing";
  ASSERT_EQ(VX_START(&h), VX_OK);
  // No fixture context exists here, so the first slot is free.
  EXPECT_EQ(h, 1);
  EXPECT_EQ(VX_QUIT(&h), VX_OK);
}

using Stack = EngineTest;

TEST_F(Stack, ThirtyOneSavesSucceedAndTheThirtySecondIsRefused) {
  // The context starts at level 1, so 31 saves reach level 32, the highest there is.
  for (int i = 0; i < 31; ++i) ASSERT_EQ(VX_GSAVE(ctx_), VX_OK) << i;
  EXPECT_EQ(context().Level, 32);
  // Set on the top level to show that the refused save neither pushes nor loses anything.
  VX_SETLINEWIDTH(ctx_, 7);
  EXPECT_EQ(VX_GSAVE(ctx_), VX_ERR_LIMIT);
  EXPECT_EQ(context().Level, 32);
  EXPECT_EQ(CurrentLineWidth(ctx_), 7);
  EXPECT_EQ(VX_GRESTOREALL(ctx_), VX_OK);
  EXPECT_EQ(context().Level, 1);
  EXPECT_EQ(CurrentLineWidth(ctx_), 1);
}

TEST_F(Stack, RestoreAtLevelOneIsRefusedAndChangesNothing) {
  VX_MOVETO(ctx_, 1, 2);
  // State that a restore acting on level 1 would lose; both calls must refuse and keep it.
  VX_SETLINEWIDTH(ctx_, 3);
  EXPECT_EQ(VX_GRESTORE(ctx_), VX_ERR_RESTORE);
  EXPECT_EQ(VX_GRESTOREALL(ctx_), VX_ERR_RESTORE);
  EXPECT_EQ(context().Level, 1);
  EXPECT_EQ(CurrentLineWidth(ctx_), 3);
  EXPECT_EQ(kinds(), std::vector<uint8_t>{vx::kMoveTo});
}

TEST_F(Stack, RestoreBringsBackTheSavedLevelAndDropsWhatWasBuilt) {
  VX_MOVETO(ctx_, 1, 1);
  VX_LINETO(ctx_, 4, 5);
  VX_SETMININT(ctx_, -100);
  VX_SETGBUFFER(ctx_, -1);
  const IntRect saved{1, 2, 3, 4};
  VX_SETCLIPRECT(ctx_, &saved);
  const int32_t end = VX_CURRENTGSTACKPTR(ctx_);
  ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  // The run takes end + 1 bytes with its header, and so does its copy. Two elements of 13 bytes
  // end at 26, and the copy ends at 53.
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), end + end + 1) << "the copy follows the lower level's run";
  EXPECT_EQ(kinds(), (std::vector<uint8_t>{vx::kMoveTo, vx::kLineTo})) << "the path is copied";
  // From here on the upper level changes the path, limits, buffer, rectangle and matrix, so that
  // each has something to restore.
  VX_LINETO(ctx_, 9, 9);
  VX_CLOSEPATH(ctx_);
  VX_SETMININT(ctx_, -5);
  VX_SETMAXINT(ctx_, 5);
  VX_SETGBUFFER(ctx_, 0);
  const IntRect other{9, 9, 9, 9};
  VX_SETCLIPRECT(ctx_, &other);
  VX_SCALE(ctx_, 3, 3, nullptr);
  ASSERT_EQ(VX_GRESTORE(ctx_), VX_OK);

  // Restoring steps back to the lower run, whose bytes the upper level never wrote to, so the path
  // is intact without copying it back.
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), end);
  const std::vector<vx::PathElement> path = elements();
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[1].points[0], (vx::Point{4, 5}));
  double x = 0, y = 0;
  VX_CURRENTPOINT(ctx_, &x, &y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(VX_GETMININT(ctx_), -100);
  EXPECT_EQ(VX_GETMAXINT(ctx_), 16000);
  EXPECT_EQ(VX_CURRENTGBUFFER(ctx_), -1);
  IntRect r{};
  VX_GETCLIPRECT(ctx_, &r);
  EXPECT_EQ(r.right, 3);
  Matrix ctm{};
  VX_CURRENTMATRIX(ctx_, &ctm);
  EXPECT_EQ(ctm.M.e[0][0], 1);
}

// Builds a level-1 path of moveto + linetos ending at end (a multiple of 13 bytes).
void BuildPathTo(int16_t ctx, int end) {
  VX_MOVETO(ctx, 0, 0);
  // The moveto fills bytes 1 to 13 and each lineto the next 13, so the path has end / 13 elements:
  // 5200 gives 400.
  for (int at = 13; at < end; at += 13) VX_LINETO(ctx, at, 1);
}

TEST_F(Stack, ASaveWhoseCopyWouldReachTheStoreEndIsRefused) {
  BuildPathTo(ctx_, 16380);
  // A closepath takes one byte, which brings the end from 16380 to 16381.
  VX_CLOSEPATH(ctx_);
  ASSERT_EQ(VX_CURRENTGSTACKPTR(ctx_), 16381);
  // 16381 + 16382 + 1 = 32764 < 32767
  ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  // The copy starts at 16382 with its header and ends at 16381 + 16382 = 32763.
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32763);
  ASSERT_EQ(VX_GRESTORE(ctx_), VX_OK);
  // The restored path grows by one lineto of 13 bytes, enough to push the next copy past the end
  // of the store.
  VX_LINETO(ctx_, 5, 5);
  ASSERT_EQ(VX_CURRENTGSTACKPTR(ctx_), 16394);
  // 16394 + 16395 + 1 = 32790
  EXPECT_EQ(VX_GSAVE(ctx_), VX_ERR_LIMIT);
  EXPECT_EQ(context().Level, 1);
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 16394);
}

TEST_F(Stack, TheClipStoreLimitsASaveLikeThePathStore) {
  EXPECT_EQ(VX_CURRENTCSTACKPTR(ctx_), 0);
  ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  EXPECT_EQ(VX_CURRENTCSTACKPTR(ctx_), 1) << "the empty clip path's header is copied";
  ASSERT_EQ(VX_GRESTORE(ctx_), VX_OK);
  // A level-1 clip run of one-byte elements (closepaths and markers).
  vx::ElementStore& clips = context().clips();
  // Written straight into the store, because one-byte elements let the run end on the exact byte
  // wanted. Odd places hold a closepath and even ones the marker 7.
  for (int i = 1; i <= 16383; ++i) clips.bytes[i] = static_cast<uint8_t>(i % 2 ? vx::kClosePath : 7);
  gstate().ClipEnd = 16383;
  EXPECT_EQ(VX_GSAVE(ctx_), VX_ERR_LIMIT) << "16383 + 16384 + 1 reaches 32767";
  // One byte less passes: 16382 + 16383 + 1 is 32766. The run now ends on an even place, so its
  // last byte is a 7.
  gstate().ClipEnd = 16382;
  ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  EXPECT_EQ(VX_CURRENTCSTACKPTR(ctx_), 32765);
  // This byte held a closepath before the save, so finding the header there shows that the copy
  // starts right behind the shortened run.
  EXPECT_EQ(clips.bytes[16383], vx::kNoElement) << "the copy's header";
  // Place 2 of the copy, matching the 7 at place 2 of the run below.
  EXPECT_EQ(clips.bytes[16384 + 1], 7);
  EXPECT_EQ(clips.bytes[32765], 7);
}

TEST_F(Stack, TheStoreLimitHoldsAtHigherLevelsToo) {
  BuildPathTo(ctx_, 5200);  // 400 elements
  int saves = 0;
  while (VX_GSAVE(ctx_) == VX_OK) ++saves;
  // Level k's run ends at k × 5201 - 1; the save from level k needs (k + 1) × 5201 < 32767.
  EXPECT_EQ(saves, 5);
  EXPECT_EQ(context().Level, 6);
  EXPECT_EQ(elements().size(), 400u);
}

using State = EngineTest;

struct ClampCase {
  double maxInt;
  double width;
  double expectedWidth;
};

TEST_F(State, LineWidthAndFlatnessAreClamped) {
  const ClampCase widths[] = {{16000, -5, 0},     {16000, 20000, 16000}, {100, 500, 100},
                              {16000, 12.5, 12.5}, {16000, std::nan(""), 0}};
  for (const ClampCase& c : widths) {
    // Set before the width, because the width is cut to the MaxInt in force when it is set.
    VX_SETMAXINT(ctx_, static_cast<int16_t>(c.maxInt));
    VX_SETLINEWIDTH(ctx_, c.width);
    double w = -1;
    VX_CURRENTLINEWIDTH(ctx_, &w);
    EXPECT_EQ(w, c.expectedWidth) << c.width << " with MaxInt " << c.maxInt;
  }
  // Flatness is held between 0.0000001 and 100. Not-a-number ends at the lower limit and infinity
  // at the upper one.
  const std::pair<double, double> flats[] = {
      {0, 0.0000001}, {250, 100}, {0.5, 0.5}, {-3, 0.0000001}, {std::nan(""), 0.0000001},
      {std::numeric_limits<double>::infinity(), 100}};
  for (const auto& [f, expected] : flats) {
    VX_SETFLAT(ctx_, f);
    double got = -1;
    VX_CURRENTFLAT(ctx_, &got);
    EXPECT_EQ(got, expected) << f;
  }
  VX_SETINCREMENT(ctx_, -2);
  double d = 0;
  VX_CURRENTINCREMENT(ctx_, &d);
  EXPECT_EQ(d, -2) << "unchecked";
}

TEST_F(State, InitGraphicsResetsColourWidthMatrixAndPathsOnly) {
  gstate().ColorModel = 3;
  // Set in several models at once, to show that the reset clears the components of models other
  // than the one it selects.
  gstate().Cyan = gstate().Gray = gstate().Red = 0.5;
  VX_SETLINEWIDTH(ctx_, 4);
  VX_SETFLAT(ctx_, 3);
  VX_SETINCREMENT(ctx_, 0.25);
  VX_SETMININT(ctx_, -7);
  VX_SETMAXINT(ctx_, 7);
  VX_SETGBUFFER(ctx_, 12);
  const IntRect r{1, 2, 3, 4};
  VX_SETCLIPRECT(ctx_, &r);
  Matrix def{};
  VX_SCALE(ctx_, 2, 2, &def);
  // The default matrix scales by 2, so the reset must load it and not the identity, and the
  // rotation added to the current matrix must disappear.
  VX_SETDEFAULTMATRIX(ctx_, &def);
  VX_ROTATE(ctx_, 30, nullptr);
  VX_MOVETO(ctx_, 1, 1);
  gstate().FontName[0] = 3;
  gstate().FontKind = 2;

  VX_INITGRAPHICS(ctx_);
  const vx::GState& g = gstate();
  EXPECT_EQ(CurrentLineWidth(ctx_), 1);
  EXPECT_EQ(vx::CurrentColor(g), (vx::Color{VX_MODEL_RGB, {0, 0, 0}}));
  EXPECT_EQ(g.Cyan + g.Gray, 0);
  EXPECT_EQ(g.CTM.M.e[0][0], 2);
  EXPECT_EQ(g.CTM.M.e[0][1], 0);
  EXPECT_TRUE(path().empty());
  EXPECT_EQ(path().lastKind(), vx::kNoElement);
  EXPECT_EQ(g.Flatness, 3);
  EXPECT_EQ(g.Increment, 0.25);
  EXPECT_EQ(VX_GETMININT(ctx_), -7);
  EXPECT_EQ(VX_GETMAXINT(ctx_), 7);
  EXPECT_EQ(VX_CURRENTGBUFFER(ctx_), 12);
  EXPECT_EQ(g.ClipRect.bottom, 4);
  EXPECT_EQ(g.FontName[0], 3);
  EXPECT_EQ(g.FontKind, 2);
}

TEST(GlobalMemory, AllocateLockAndFree) {
  plat::HGLOBAL h{};
  void* p = nullptr;
  ASSERT_EQ(VX_ALLOCGLOBALMEM(&h, &p, plat::GHND, 5000), VX_OK);
  ASSERT_TRUE(h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(p)[4999], 0);
  // A successful free clears the handle, so the old value is kept to try freeing it twice.
  const plat::HGLOBAL stale = h;
  EXPECT_EQ(VX_DEALLOCGLOBALMEM(&h, &p), VX_OK);
  EXPECT_FALSE(h);
  EXPECT_EQ(p, nullptr);
  // A null handle counts as success, unlike the stale one below, which is an error but is cleared
  // too.
  EXPECT_EQ(VX_DEALLOCGLOBALMEM(&h, &p), VX_OK) << "nothing to free";
  h = stale;
  EXPECT_EQ(VX_DEALLOCGLOBALMEM(&h, &p), VX_ERR_MEMORY) << "already freed";
  EXPECT_FALSE(h);

  // Any pointer that is not null will do: a failed allocation must set it to null.
  p = &h;
  EXPECT_EQ(VX_ALLOCGLOBALMEM(&h, &p, plat::GHND, -1), VX_ERR_MEMORY);
  EXPECT_EQ(p, nullptr);
  // One byte more than is free, capped because the size is passed as a signed 32-bit number.
  const int32_t tooBig = static_cast<int32_t>(std::min<uint64_t>(plat::GlobalCompact(0) + 1, INT32_MAX));
  EXPECT_EQ(VX_ALLOCGLOBALMEM(&h, &p, plat::GHND, tooBig), VX_ERR_MEMORY);
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace engine_test
