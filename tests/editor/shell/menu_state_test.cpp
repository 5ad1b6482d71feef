// Which items UpdateMenus greys, enables and checks, by table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/shell/menu_state.h"

namespace {

using namespace editor;
using plat::UINT;

// Turns the bits into a set of ids, so that a failed comparison prints the items and not a row of
// bits.
std::set<UINT> Enabled(const MenuState& s) {
  std::set<UINT> ids;
  for (UINT id = 0; id < kMenuIds; ++id)
    if (s.enabled.test(id)) ids.insert(id);
  return ids;
}

// Both ends are included: Range(60, 67) gives eight ids.
std::set<UINT> Range(UINT first, UINT last) {
  std::set<UINT> ids;
  for (UINT id = first; id <= last; ++id) ids.insert(id);
  return ids;
}

// An id that occurs in several parts is kept once, so overlapping groups do no harm.
std::set<UINT> Join(std::initializer_list<std::set<UINT>> parts) {
  std::set<UINT> ids;
  for (const auto& part : parts) ids.insert(part.begin(), part.end());
  return ids;
}

// Enabled whenever no lasso selection is worked on.
const std::set<UINT> kGeneral = Join({{10, 11, 16, 17, 48, 49, 50, 55, 56, 90, 85}, Range(40, 47), Range(52, 54),
                                      Range(101, 104)});

// A saved document with an empty undo buffer; places count from 1, so Drawing(3, 1) has the bottom
// object current.
MenuInput Drawing(int objects, int current) {
  MenuInput in;
  in.objectCount = objects;
  in.currentIndex = current;
  in.segmentCount = 4;
  return in;
}

TEST(MenuState, AnEmptyDocumentOffersOnlyTheGeneralItemsAndTheTools) {
  const MenuInput in;
  EXPECT_EQ(Enabled(ComputeMenuState(in)), Join({kGeneral, Range(60, 67)}));
  MenuInput modified = in;
  // The modified flag alone must not enable an item while the document has no objects.
  modified.modified = true;
  EXPECT_EQ(Enabled(ComputeMenuState(modified)), Join({kGeneral, Range(60, 67)})) << "no objects, no Save";
}

// Each case compares the complete set of enabled ids, so an item enabled by mistake fails as well
// as a missing one.
TEST(MenuState, ItemsFollowTheDocumentTheToolAndTheSelection) {
  struct Case {
    const char* what;
    MenuInput in;
    std::set<UINT> expected;
  };
  const std::set<UINT> files{13, 14, 15, 18, 19};
  const std::set<UINT> editing{88, 25, 71, 68, 83, 82};
  std::vector<Case> cases;
  {
    MenuInput in = Drawing(1, 1);
    cases.push_back({"one object, saved", in, Join({kGeneral, Range(60, 67), files, editing, {32}})});
  }
  {
    MenuInput in = Drawing(1, 1);
    // Compared with the case before, the modified flag adds 12 and the filled undo buffer adds 21.
    in.modified = true;
    in.undoEmpty = false;
    cases.push_back({"modified with undo", in, Join({kGeneral, Range(60, 67), files, editing, {32, 12, 21}})});
  }
  {
    MenuInput in = Drawing(3, 2);
    in.modified = true;
    in.undoEmpty = false;
    // The tools, the editing group, 32 and the stacking moves drop out, although the object is in
    // the middle of three.
    in.viewMode = 104;
    cases.push_back({"WYSIWYG: no editing item, Undo stays", in, Join({kGeneral, files, {12, 21}})});
  }
  {
    MenuInput in = Drawing(3, 2);
    // 26 and 28 move up, 27 and 29 move down; the next two cases each keep one pair.
    cases.push_back({"middle object: all four stacking moves", in,
                     Join({kGeneral, Range(60, 67), files, editing, {32, 26, 27, 28, 29}})});
  }
  {
    MenuInput in = Drawing(3, 1);
    cases.push_back({"bottom object: up only", in, Join({kGeneral, Range(60, 67), files, editing, {32, 26, 28}})});
  }
  {
    MenuInput in = Drawing(3, 3);
    cases.push_back({"top object: down only", in, Join({kGeneral, Range(60, 67), files, editing, {32, 27, 29}})});
  }
  {
    MenuInput in = Drawing(2, 2);
    in.currentPathKind = kPathSquare;
    in.tool = kToolSquare;
    // The sub-path and anchor values would offer path items on an ordinary path. For a Square they
    // must not count, and 86 takes the place of 32.
    in.subPathMayClose = true;
    in.anchor = 2;
    in.anchorKind = kSegmentLine;
    cases.push_back({"a Square: Square To Path and nothing else of the path items", in,
                     Join({kGeneral, Range(60, 67), files, editing, {86, 27, 29}})});
  }
  {
    MenuInput in = Drawing(1, 1);
    in.tool = kToolSubPath;
    // Closed gives 73 where the open sub-path of the next case gives 72.
    in.subPathClosed = true;
    in.subPathFinal = true;
    in.subPathMayWeld = true;
    in.anchor = 2;
    in.anchorKind = kSegmentLine;
    cases.push_back({"SubPathTool on a closed final sub-path at a line", in,
                     Join({kGeneral, Range(60, 67), files, editing, {32, 84, 73, 74, 75, 77, 79}})});
  }
  {
    MenuInput in = Drawing(1, 1);
    in.tool = kToolSubPath;
    in.subPathMayClose = true;
    in.subPathMayMoveToTop = true;
    // Anchor 3 lies before the last segment, 4, so the curve after it belongs to the same sub-path
    // and 87 and 81 are offered.
    in.anchor = 3;
    in.anchorKind = kSegmentCurve;
    in.successorKind = kSegmentCurve;
    in.subPathLast = 4;
    in.subPathSegments = 4;
    cases.push_back({"SubPathTool, open sub-path at a curve followed by a curve", in,
                     Join({kGeneral, Range(60, 67), files, editing, {84, 72, 76, 78, 80, 87, 81}})});
  }
  {
    MenuInput in = Drawing(1, 1);
    // The anchor is now the last segment itself. The successor is still a curve, but it belongs to
    // another sub-path, so 87 and 81 stay off.
    in.anchor = 4;
    in.anchorKind = kSegmentCurve;
    in.successorKind = kSegmentCurve;
    in.subPathLast = 4;
    in.subPathSegments = 4;
    cases.push_back({"a curve whose successor lies outside the sub-path", in,
                     Join({kGeneral, Range(60, 67), files, editing, {32, 78, 80}})});
  }
  {
    MenuInput in = Drawing(1, 1);
    // Segment 1 is where the path starts and no line leads to it, so none of the line items
    // appears even though the kind says line.
    in.anchor = 1;
    in.anchorKind = kSegmentLine;
    cases.push_back({"the moveto as anchor", in, Join({kGeneral, Range(60, 67), files, editing, {32}})});
  }
  {
    MenuInput in = Drawing(2, 2);
    in.tool = kToolLasso;
    // Both flags are set on purpose: 12 and 21 must stay off while the lasso is at work, and the
    // general items go too.
    in.modified = true;
    in.undoEmpty = false;
    cases.push_back({"lasso at work: tools, Apply and Exit only", in, Join({Range(60, 68), {71, 17}})});
  }
  {
    MenuInput in = Drawing(2, 2);
    in.tool = kToolLasso;
    // Here 21 is on although the undo buffer was not marked as filled; the lasso region itself
    // enables it.
    in.currentPathKind = kPathLasso;
    cases.push_back({"lasso region current: Undo too", in, Join({Range(60, 68), {71, 17, 21}})});
  }
  for (const Case& c : cases) EXPECT_EQ(Enabled(ComputeMenuState(c.in)), c.expected) << c.what;
}

TEST(MenuState, ZoomUnitAndViewModeItemsAreChecked) {
  MenuInput in;
  in.zoomItem = 43;
  // The zoom and the view mode are given as item ids and are checked as they stand, while the
  // units value 28 has to be translated to item 53.
  in.mappingUnits = 28;
  in.viewMode = 102;
  const MenuState s = ComputeMenuState(in);
  std::set<UINT> checked;
  for (UINT id = 0; id < kMenuIds; ++id)
    if (s.checked.test(id)) checked.insert(id);
  // Exactly one item for each of the three groups.
  EXPECT_EQ(checked, (std::set<UINT>{43, 53, 102}));
}

}  // namespace
