// Fetch and store, the stacking moves, Delete, Duplicate and Undo on whole objects.
#include "document/edits.h"

#include <gtest/gtest.h>

#include "document/selection.h"
#include "document/undo.h"
#include "document_fixture.h"

namespace editor::testing {
namespace {

// Tells objects apart by the tag in stroke byte 100, so that a stacking order can be written as a
// short list of numbers, bottom object first.
class Edits : public DocumentTest {
 protected:
  // Objects 1..n, each a line tagged with its number.
  void AddTagged(int n) {
    for (int i = 1; i <= n; ++i) {
      // Object i is a vertical line at x = 10 * i. The object added last is the current one
      // afterwards.
      ObjectRecord object = LineObject(10 * i, 0, 10 * i, 50);
      Tag(object, static_cast<uint8_t>(i));
      Add(object);
    }
  }
  std::vector<int> Tags() {
    std::vector<int> tags;
    for (const ObjectRecord& object : Contents(doc)) tags.push_back(object.stroke[100]);
    return tags;
  }
};

// Fetching is no error when there is nothing to fetch. The marker byte 0x5A must survive the fetch
// from the empty document, and fetching object 0 clears the current index while the data of object
// 2 stays in memory.
TEST_F(Edits, FetchingObjectZeroOrFromAnEmptyDocumentReadsNothing) {
  doc.object.stroke[0] = 0x5A;
  EXPECT_TRUE(FetchObject(doc, 3));
  EXPECT_EQ(doc.object.stroke[0], 0x5A);
  AddTagged(2);
  EXPECT_TRUE(FetchObject(doc, 0));
  EXPECT_EQ(doc.current, 0u);
  EXPECT_EQ(doc.object.stroke[100], 2);
}

// Two kinds of failure are tried: an index above the object count, and a record that the file no
// longer holds completely. In both cases the current object has to stay as it was.
TEST_F(Edits, AFetchThatFailsChangesNothing) {
  AddTagged(3);
  EXPECT_FALSE(FetchObject(doc, 4));
  // The file ends inside object 2's record, before the end of its blocks.
  plat::_llseek64(doc.work.temp.file, int64_t{11747} * doc.work.order[1] + 1000, plat::FILE_BEGIN);
  // Writing zero bytes with _lwrite sets the end of the file at the current position.
  plat::_lwrite(doc.work.temp.file, "", 0);
  const ObjectRecord before = doc.object;
  EXPECT_FALSE(FetchObject(doc, 2));
  EXPECT_EQ(doc.current, 3u);
  EXPECT_TRUE(SameObject(doc.object, before));
}

// One row of the table below: the move, the object it is applied to, and the expected order and
// position. For a refused move the order is empty and "to" is not looked at.
struct StackingCase {
  const char* name;
  bool (*move)(DocumentState&, uint32_t);
  uint32_t from;
  std::vector<int> order;  // empty: refused
  uint32_t to;
};

class Stacking : public Edits, public ::testing::WithParamInterface<StackingCase> {};

// The same body serves moves that succeed and moves that are refused. A refusal must leave the
// order and the kind of the earlier undo record alone; a success must replace that record with a
// stacking record that Undo can use once.
TEST_P(Stacking, MovesRecordOneUndoAndUndoPutsTheOrderBack) {
  const StackingCase& c = GetParam();
  AddTagged(5);
  ASSERT_TRUE(SwitchToObject(doc, 2));
  RecordUndo(doc);  // an earlier record, kept by a refusal
  const UndoRecord earlier = doc.undo;
  // Making another object current keeps the undo record, so the record for object 2 is still there
  // when the move is tried.
  ASSERT_TRUE(SwitchToObject(doc, c.from));
  if (c.order.empty()) {
    EXPECT_FALSE(c.move(doc, c.from));
    EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(doc.undo.kind, earlier.kind);
    return;
  }
  ASSERT_TRUE(c.move(doc, c.from));
  EXPECT_EQ(Tags(), c.order);
  EXPECT_EQ(doc.current, c.to) << "the moved object stays current";
  // The tag shows that the data in memory belongs to the moved object, not just that the index was
  // updated.
  EXPECT_EQ(doc.object.stroke[100], static_cast<int>(c.from));
  EXPECT_EQ(doc.undo.kind, kUndoStacking);
  EXPECT_EQ(doc.undo.oldIndex, c.from);
  EXPECT_EQ(doc.undo.newIndex, c.to);
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(UndoAvailable(doc));
  EXPECT_TRUE(doc.modified);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Stacking,
    ::testing::Values(StackingCase{"Forward", SwapWithNext, 2, {1, 3, 2, 4, 5}, 3},
                      StackingCase{"ForwardOnTheLast", SwapWithNext, 5, {}, 0},
                      StackingCase{"Backward", SwapWithPrevious, 4, {1, 2, 4, 3, 5}, 3},
                      StackingCase{"BackwardOnTheFirst", SwapWithPrevious, 1, {}, 0},
                      StackingCase{"ToTop", MoveToTop, 1, {2, 3, 4, 5, 1}, 5},
                      StackingCase{"ToTopOfTheLast", MoveToTop, 5, {}, 0},
                      StackingCase{"ToBottom", MoveToBottom, 4, {4, 1, 2, 3, 5}, 1},
                      StackingCase{"ToBottomOfTheFirst", MoveToBottom, 1, {}, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// The changes to object 3 exist only in memory when it is deleted. The undo record has to take
// them from there, because the copy in the work file is out of date.
TEST_F(Edits, UndoOfADeleteBringsTheObjectBackInItsPlaceWithItsAttributes) {
  AddTagged(5);
  ASSERT_TRUE(SwitchToObject(doc, 3));
  doc.object.fillType = 6;
  doc.object.fill[7] = 0x42;  // an unsaved change of the current object
  const ObjectRecord third = doc.object;
  ASSERT_TRUE(DeleteObject(doc, 3));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(doc.current, 4u) << "the last object becomes current";
  EXPECT_EQ(doc.undo.kind, kUndoDeleted);
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 3, 4, 5}));
  ObjectRecord back;
  ASSERT_TRUE(ReadObject(doc, 3, back));
  EXPECT_TRUE(SameObject(back, third));
  EXPECT_EQ(doc.current, 3u);
}

// With no object left, the current index is 0 and no handles remain from the deleted selection.
// Undo must also work from this empty state.
TEST_F(Edits, DeletingTheOnlyObjectLeavesNoneCurrent) {
  AddTagged(1);
  ASSERT_TRUE(DeleteObject(doc, 1));
  EXPECT_EQ(ObjectCount(doc), 0u);
  EXPECT_EQ(doc.current, 0u);
  EXPECT_EQ(doc.selection.handleCount, 0);
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Tags(), std::vector<int>{1});
}

TEST_F(Edits, ADuplicateLandsAboveItsOriginal18PointsRightAndDown) {
  AddTagged(3);
  ObjectRecord square = SquareObject(100, 200, 40, 30);
  Tag(square, 9);
  // Inserting at index 2 pushes the old object 2 up to 3, which gives the tags 1, 9, 2, 3. The
  // duplicate of object 2 then goes in at index 3.
  ASSERT_TRUE(InsertObject(doc, 2, square));
  ASSERT_TRUE(DuplicateObject(doc, 2));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 9, 9, 2, 3}));
  EXPECT_EQ(doc.current, 3u);
  const PathBlock& copy = doc.object.path;
  // The shift is +18 in x and -18 in y, since y grows upwards. The lower left corner goes from
  // (100, 200) to (118, 182), and the upper right from (140, 230) to (158, 212).
  EXPECT_EQ(copy.segment(1).p1, (Point{118, 182}));
  EXPECT_EQ(copy.segment(3).p1, (Point{158, 212}));
  EXPECT_EQ(copy.frame.origin, (Point{118, 182})) << "the frame moves with the corners";
  EXPECT_EQ(copy.frame.width, 40);
  EXPECT_EQ(doc.selection.segment, 1);
  EXPECT_EQ(doc.undo.kind, kUndoDuplicated);
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 9, 2, 3}));
}

// The three points of a curveto all have to move: (10, 30), (40, 30) and (50, 0) become (28, 12),
// (58, 12) and (68, -18). The unused point of the closepath must stay zero.
TEST_F(Edits, ADuplicatedCurveMovesEveryPointItUses) {
  Add(CurveObject(0, 0));
  ASSERT_TRUE(DuplicateObject(doc, 1));
  const PathSegment& curve = doc.object.path.segment(2);
  EXPECT_EQ(curve.p1, (Point{28, 12}));
  EXPECT_EQ(curve.p2, (Point{58, 12}));
  EXPECT_EQ(curve.p3, (Point{68, -18}));
  EXPECT_EQ(doc.object.path.segment(4).p1, (Point{})) << "a closepath has no point";
}

// Undo has to find the added object through its record. Removing the current object instead would
// delete object 2 here.
TEST_F(Edits, UndoOfAnAddRemovesTheAddedObjectEvenWhenAnotherIsCurrent) {
  AddTagged(3);
  ObjectRecord added = LineObject(0, 0, 5, 5);
  Tag(added, 4);
  Add(added);
  RecordAddedUndo(doc);
  ASSERT_TRUE(SwitchToObject(doc, 2));  // an Arrow click makes another object current
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(Undo(doc)) << "a second undo does nothing";
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 3}));
}

// Undo must first go back to object 2, because object 1 is current by then. It restores the path
// and the selected segment, while the fill byte changed after the record was made keeps its new
// value.
TEST_F(Edits, UndoOfAPathChangePutsThePathAndSelectionBack) {
  AddTagged(3);
  ASSERT_TRUE(SwitchToObject(doc, 2));
  SelectSegment(doc, 2);
  const ObjectRecord before = doc.object;
  RecordUndo(doc);
  doc.object.path.segment(2).p1 = {999, 999};
  doc.object.fill[3] = 7;  // not part of a path record
  ASSERT_TRUE(SwitchToObject(doc, 1));
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(doc.current, 2u);
  EXPECT_TRUE(SamePath(doc.object.path, before.path));
  EXPECT_EQ(doc.object.fill[3], 7);
  EXPECT_EQ(doc.selection.segment, 2);
}

TEST_F(Edits, UndoOfAttributesPutsBlocksAndTypesBack) {
  AddTagged(2);
  const ObjectRecord before = doc.object;
  RecordUndoObject(doc, kUndoAttributes);
  doc.object.effectType = 1;
  doc.object.effect[0] = 2;
  doc.object.strokeType = 0;
  ASSERT_TRUE(Undo(doc));
  EXPECT_TRUE(SameObject(doc.object, before));
}

// The record refers to object 5, but only three objects are left. Undo returns false and gives the
// record up, so a later Undo cannot apply it to some other object.
TEST_F(Edits, ARecordWhoseObjectIsGoneIsDroppedWithoutTouchingAnything) {
  AddTagged(5);
  RecordUndo(doc);  // about object 5
  ASSERT_TRUE(RemoveObject(doc, 5));
  ASSERT_TRUE(RemoveObject(doc, 4));
  EXPECT_FALSE(Undo(doc));
  EXPECT_FALSE(UndoAvailable(doc));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Edits, EveryNewRecordEndsAPendingLassoMove) {
  AddTagged(1);
  doc.lasso = {true, 5, 5};
  RecordUndo(doc);
  EXPECT_FALSE(doc.lasso.pending);
}

// The lasso region sits in the object list like any other object and counts in ObjectCount, but
// SavedObjectCount leaves it out.
TEST_F(Edits, ALassoRegionIsNotCountedForSaving) {
  AddTagged(2);
  ObjectRecord region = SquareObject(0, 0, 10, 10);
  region.path.kind = kLassoPath;
  Add(region);
  EXPECT_EQ(ObjectCount(doc), 3u);
  EXPECT_EQ(SavedObjectCount(doc), 2u);
}

// A store writes to a free slot and then points the order entry at it, so a failed write leaves
// the old record in use. Object 2 first moves to a third slot, and the second store moves it back
// to the slot just freed.
TEST_F(Edits, StoringIntoAFreeSlotKeepsTheOldRecordUntilTheWriteSucceeded) {
  AddTagged(2);
  const uint32_t slot = doc.work.order[1];
  doc.object.stroke[100] = 77;
  ASSERT_TRUE(StoreObject(doc, 2));
  EXPECT_NE(doc.work.order[1], slot);
  EXPECT_EQ(doc.work.slotCount(), 3u) << "the freed slot is reused next";
  ASSERT_TRUE(StoreObject(doc, 2));
  EXPECT_EQ(doc.work.order[1], slot);
  EXPECT_EQ(Tags(), (std::vector<int>{1, 77}));
}

TEST_F(Edits, AReadTakesTheUsedBytesOfARecordWhateverItsSlotHeldBefore) {
  AddTagged(2);
  ASSERT_TRUE(SwitchToObject(doc, 1));
  ObjectRecord tagged = doc.object;  // bytes beyond the used part of each block
  ObjectRecord line = LineObject(1, 2, 3, 4);
  ObjectRecord longest = line;
  // Adds segments 3 to 255 to the two of the line, which gives the longest path a record can hold.
  for (int i = 3; i <= kMaxSegments; ++i) longest.path.segment(++longest.path.count) = MakeSegment(kLineTo, {1.0 * i, 2});
  ObjectRecord square = SquareObject(5, 5, 20, 10);
  ObjectRecord stale = longest;
  // Reads start from this record, so a path segment or tag that the read fails to overwrite shows
  // up as a difference.
  Tag(stale, 99);
  // Each store takes the slot the one before it freed: long and short records follow
  // each other in the same two slots.
  for (const ObjectRecord* stored : {&longest, &line, &tagged, &square, &longest, &tagged, &line}) {
    doc.object = *stored;
    ASSERT_TRUE(StoreObject(doc, 1));
    ObjectRecord read = stale;
    const uint64_t before = doc.work.bytesRead;
    ASSERT_TRUE(ReadWorkObject(doc.work, 1, read));
    // The tagged object is left out because its tags lie beyond the used bytes, so reading it has
    // to go further.
    if (stored != &tagged) {
      EXPECT_LE(doc.work.bytesRead - before, UsedRecordBytes(*stored)) << "nothing beyond the used bytes";
    }
    EXPECT_TRUE(SameObject(read, *stored));
    // Compares the whole segment array, including the slots beyond the path's count.
    EXPECT_EQ(read.path.segments, stored->path.segments);
  }
  EXPECT_EQ(doc.work.slotCount(), 3u);
}

// Slot 200000 starts at 200000 * 11747 = 2,349,400,000, above the signed 32-bit limit of
// 2,147,483,647. Offsets therefore have to be computed and passed on in 64 bits.
TEST_F(Edits, SlotsBeyondTwoGibibytesAreReached) {
  AddTagged(1);
  doc.work.slots.resize(200000);  // as if 200,000 slots were in use
  ObjectRecord far = LineObject(1, 2, 3, 4);
  Tag(far, 42);
  Add(far);
  ASSERT_EQ(doc.work.slotCount(), 200001u);
  EXPECT_EQ(plat::_llseek64(doc.work.temp.file, 0, plat::FILE_END),
            int64_t{200000} * 11747 + doc.work.slots[200000].readBytes);
  // Contents takes the current object from memory. Switching to object 1 forces object 2 to be
  // read from its far slot.
  ASSERT_TRUE(SwitchToObject(doc, 1));
  EXPECT_EQ(Tags(), (std::vector<int>{1, 42}));
}

}  // namespace
}  // namespace editor::testing
