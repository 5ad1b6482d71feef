// The first-run installation: the display the code-0 preview images were made for,
// noted in the settings file, and the INSTALL dialog that draws every sample as a show
// and writes the three images again when the display changed or an image is missing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "apply/samples.h"
#include "framework/colors.h"
#include "plat/user.h"

namespace editor {

constexpr int kInstallationKeyCount = 9;
// HRes, VRes, Planes, BitsPixel, NumColors, AspectX, AspectY of the screen, then the
// dialog base units' width and height.
using DisplayNote = std::array<int, kInstallationKeyCount>;

DisplayNote CurrentDisplay();
// The keys as stored: -1 for a key that is absent, unreadable or outside ±32759.
DisplayNote StoredDisplay();
void WriteDisplayNote(const DisplayNote& note);

// True when the display differs from the note or one of the three images is missing.
bool NeedsInstallation(const PreviewFolders& folders);

struct InstallSession {
  int16_t ctx = 0;
  std::string fontName;
  ColorSettings colors;
  PreviewFolders folders;
};

// At the first paint of the main window: when needed, INSTALL runs modally with owner
// and the keys are noted. True when it ran.
bool InstallPreviews(plat::HWND owner, const InstallSession& session);

}  // namespace editor
