// Which menu items are enabled and checked, computed from the editor's state alone.
#pragma once

#include <bitset>
#include <cstdint>

#include "plat/user.h"

namespace editor {

constexpr int kToolArrow = 0;
constexpr int kToolSquare = 3;
constexpr int kToolSubPath = 6;
constexpr int kToolLasso = 8;

constexpr int kPathPlain = 1;
constexpr int kPathSquare = 2;
constexpr int kPathLasso = 3;

constexpr uint16_t kSegmentLine = 1;
constexpr uint16_t kSegmentCurve = 2;

// What the menus depend on. The sub-path fields describe the selected segment's
// sub-path of the current object.
struct MenuInput {
  int tool = kToolArrow;
  plat::UINT viewMode = 103;  // 101 … 104
  plat::UINT zoomItem = 40;   // 40 … 47
  int mappingUnits = 72;
  bool undoEmpty = true;
  bool modified = false;
  int objectCount = 0;
  int currentIndex = 0;
  int currentPathKind = kPathPlain;
  int segmentCount = 0;  // of the current object's path
  int anchor = 0;        // the shown segment, 1-based
  uint16_t anchorKind = 0;
  uint16_t successorKind = 0;  // of segment anchor + 1
  int subPathLast = 0;         // the sub-path's last segment index
  int subPathSegments = 0;
  bool subPathClosed = false;
  bool subPathFinal = false;  // the sub-path ends the path
  bool subPathMayClose = false;
  bool subPathMayWeld = false;
  bool subPathMayMoveToTop = false;
};

constexpr int kMenuIds = 128;

struct MenuState {
  std::bitset<kMenuIds> enabled;
  std::bitset<kMenuIds> checked;
};

MenuState ComputeMenuState(const MenuInput& input);

// Greys, enables and checks every item of the main menu that the state decides.
void ApplyMenuState(plat::HMENU menu, const MenuState& state);

}  // namespace editor
