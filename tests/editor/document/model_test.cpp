// Random edits against a plain list of objects: after every step the document holds
// exactly what the list holds, and Undo brings back the list as it was before the last
// recorded edit.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "document/block_sizes.h"
#include "document/document_file.h"
#include "document/edits.h"
#include "document/selection.h"
#include "document/undo.h"
#include "document_fixture.h"
#include "support/temp_folder.h"

namespace editor::testing {
namespace {

using Model = std::vector<ObjectRecord>;

// Rounds after the addition, so that the model holds the value a record would hold.
void ShiftPoint(Point& p, double dx, double dy) {
  p.x = StoredReal(p.x + dx);
  p.y = StoredReal(p.y + dy);
}

// Computes the expected duplicate without calling the document code. Closepath segments are
// skipped since they have no point, and a Square's frame origin moves along with its corners.
ObjectRecord Shifted(ObjectRecord object, double dx, double dy) {
  PathBlock& path = object.path;
  for (int i = 1; i <= path.count; ++i) {
    PathSegment& s = path.segment(i);
    if (s.kind == kMoveTo || s.kind == kLineTo) ShiftPoint(s.p1, dx, dy);
    if (s.kind == kCurveTo) {
      ShiftPoint(s.p1, dx, dy);
      ShiftPoint(s.p2, dx, dy);
      ShiftPoint(s.p3, dx, dy);
    }
  }
  if (path.kind == kSquarePath) ShiftPoint(path.frame.origin, dx, dy);
  return object;
}

// What a document file keeps of an object: the used part of each block.
template <size_t N>
void KeepUsed(std::array<uint8_t, N>& block, BlockFamily family, uint16_t code) {
  // Type 0 has a used size of 0, so a block without a type is cleared completely.
  std::fill(block.begin() + static_cast<long>(UsedBlockSize(family, code)), block.end(), 0);
}

ObjectRecord Saved(ObjectRecord object) {
  KeepUsed(object.stroke, BlockFamily::kStroke, object.strokeType);
  KeepUsed(object.fill, BlockFamily::kFill, object.fillType);
  KeepUsed(object.effect, BlockFamily::kEffect, object.effectType);
  return object;
}

// Applies each random step to the document and to a plain list. "undone" holds the list as it was
// before the last recorded edit, and is empty when Undo has nothing to do.
class RandomEdits : public DocumentTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  ObjectRecord RandomObject() {
    const double x = Uniform(0, 500);
    const double y = Uniform(0, 500);
    ObjectRecord object;
    switch (Pick(3)) {
      case 0:
        object = LineObject(x, y, Uniform(0, 500), Uniform(0, 500));
        break;
      case 1:
        object = SquareObject(x, y, Uniform(1, 100), Uniform(1, 100));
        break;
      default:
        object = CurveObject(x, y);
        break;
    }
    Tag(object, static_cast<uint8_t>(Pick(256)));
    return object;
  }
  // n must not be 0, because n - 1 would wrap around to the largest 32-bit value. PickIndex
  // therefore needs a document with at least one object.
  uint32_t Pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random); }
  uint32_t PickIndex() { return 1 + Pick(ObjectCount(doc)); }
  // Values that a record stores exactly.
  double Uniform(double a, double b) { return StoredReal(std::uniform_real_distribution<double>(a, b)(random)); }

  // One random step on both the document and the model.
  void Step() {
    const uint32_t n = ObjectCount(doc);
    // An empty document can only be added to. Otherwise op runs from 0 to 10, and 10 falls through
    // to the save and load in the default case.
    const uint32_t op = n == 0 ? 0 : Pick(11);
    const Model before = model;
    lastOp = op;
    bool recorded = false;
    switch (op) {
      case 0: {
        const ObjectRecord object = RandomObject();
        ASSERT_TRUE(AddObject(doc, object));
        RecordAddedUndo(doc);
        model.push_back(object);
        recorded = true;
        break;
      }
      case 1: {
        const uint32_t i = PickIndex();
        ASSERT_TRUE(DeleteObject(doc, i));
        model.erase(model.begin() + (i - 1));
        recorded = true;
        break;
      }
      case 2:
      case 3:
      case 4:
      case 5: {
        const uint32_t i = PickIndex();
        // The position the object should end up in. For i = 1 a backward move gives 0 and for i =
        // n a forward move gives n + 1; both are out of range, so the document must refuse them.
        const uint32_t to = op == 2 ? i + 1 : op == 3 ? i - 1 : op == 4 ? n : 1;
        bool (*const moves[])(DocumentState&, uint32_t) = {SwapWithNext, SwapWithPrevious, MoveToTop, MoveToBottom};
        const bool allowed = to >= 1 && to <= n && to != i;
        ASSERT_EQ(moves[op - 2](doc, i), allowed) << "move " << op << " of " << i << " in " << n;
        if (!allowed) break;
        const ObjectRecord moved = model[i - 1];
        // Erasing first makes the insert position simply to - 1. Moving object 2 of 1, 2, 3, 4, 5
        // to position 3 leaves 1, 3, 4, 5 and then gives 1, 3, 2, 4, 5.
        model.erase(model.begin() + (i - 1));
        model.insert(model.begin() + (to - 1), moved);
        recorded = true;
        break;
      }
      case 6: {
        const uint32_t i = PickIndex();
        ASSERT_TRUE(DuplicateObject(doc, i));
        // Offset i in the list is object i + 1, directly above the original.
        model.insert(model.begin() + i, Shifted(model[i - 1], 18, -18));
        recorded = true;
        break;
      }
      case 7: {  // a path edit of the current object (an Arrow click first)
        ASSERT_TRUE(SwitchToObject(doc, PickIndex()));
        // Must come before the change, since the record has to hold the old path.
        RecordUndo(doc);
        PathSegment& s = doc.object.path.segment(1 + static_cast<int>(Pick(doc.object.path.count)));
        s.p1 = {Uniform(0, 500), Uniform(0, 500)};
        model[doc.current - 1] = doc.object;
        recorded = true;
        break;
      }
      case 8:  // an Arrow click: another object current, the record kept
        ASSERT_TRUE(SwitchToObject(doc, PickIndex()));
        break;
      case 9:
        // Undo works once per recorded edit. Without a pending record it must return false and
        // change nothing, which the comparison after the step confirms.
        if (undone) {
          EXPECT_TRUE(Undo(doc));
          model = *undone;
          undone.reset();
        } else {
          EXPECT_FALSE(Undo(doc));
        }
        break;
      default:
        SaveAndLoad();
        break;
    }
    // Refused moves and plain switches do not get here with "recorded" set, so the earlier list
    // stays valid for Undo.
    if (recorded) undone = before;
  }

  // Loading makes the last object current and ends the undo. The file keeps just the used part of
  // each block, so the model's objects lose their tags here too.
  void SaveAndLoad() {
    const std::string path = folder.file("model.gyf");
    ASSERT_TRUE(SaveDocument(doc, path));
    ASSERT_TRUE(LoadDocument(doc, path));
    EXPECT_EQ(doc.current, ObjectCount(doc));
    EXPECT_FALSE(UndoAvailable(doc));
    undone.reset();
    for (ObjectRecord& object : model) object = Saved(object);
  }

  std::mt19937 random{GetParam()};
  uint32_t lastOp = 0;
  Model model;
  std::optional<Model> undone;  // the list before the recorded edit
  testing_support::TempFolder folder;
};

TEST_P(RandomEdits, TheWorkFileAlwaysDecodesToTheModel) {
  for (int step = 0; step < 400; ++step) {
    // An ASSERT inside Step only returns from Step. This wrapper is what stops the test at the
    // step that failed.
    ASSERT_NO_FATAL_FAILURE(Step()) << "step " << step;
    ASSERT_TRUE(SameContents(model, Contents(doc))) << "step " << step << " op " << lastOp;
    ASSERT_EQ(UndoAvailable(doc), undone.has_value()) << "step " << step;
    if (ObjectCount(doc) > 0) {
      ASSERT_GE(doc.current, 1u);
    }
  }
  // What the work file holds, with nothing in memory taking its place.
  ASSERT_TRUE(StoreObject(doc, doc.current));
  for (uint32_t i = 1; i <= ObjectCount(doc); ++i) {
    ObjectRecord stored;
    ASSERT_TRUE(ReadWorkObject(doc.work, i, stored));
    EXPECT_TRUE(SameObject(stored, model[i - 1])) << i;
  }
}

// The upper bound is exclusive: seeds 1 to 12, with 400 steps each.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Range(1u, 13u));

}  // namespace
}  // namespace editor::testing
