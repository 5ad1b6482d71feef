// Page Setup: the PAGESETUP dialog over the nine page and output settings, and the
// confirmation that makes a change stick.
#pragma once

#include <cstdint>

#include "editor/shell/settings.h"
#include "plat/user.h"

namespace editor {

struct PageSize {
  plat::UINT name;  // string id
  int16_t x;
  int16_t y;
};

// The sizes the combo box offers, in its order; the last entry is "Custom Page Size".
constexpr PageSize kPageSizes[] = {
    {96, 612, 792},    {97, 612, 1008},   {98, 396, 612},   {99, 792, 1224},
    {100, 1224, 1584}, {101, 1584, 2448}, {102, 2448, 3168}, {103, 595, 842},
    {104, 499, 709},   {105, 297, 684},   {223, 1000, 1000}, {177, 0, 0},
};
constexpr int kCustomPageEntry = 11;

// The entry of the table whose size is x by y, else the custom entry.
int PageSizeEntry(int x, int y);

enum class PageSetupResult {
  kCancelled,  // Cancel in the dialog
  kUnchanged,  // OK with nothing changed
  kDeclined,   // a change the confirmation turned down: everything put back
  kAccepted,   // a change confirmed and written to the settings file (all but the print mode)
};

// Runs the dialog on settings; they hold the outcome.
PageSetupResult RunPageSetup(plat::HWND owner, Settings& settings);

}  // namespace editor
