// Plexa files (the engine's own EPS) read back: the header check, the information
// dialog, and the replay of the drawing the file holds into an engine context. The
// files are outside input: every line, number and image size is checked before use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/block_fields.h"
#include "plat/types.h"

namespace editor {

// A picture's box in the order the blocks keep it: bottom (lly), top (ury), right (urx),
// left (llx).
struct ImportBox {
  double bottom = 0, top = 0, right = 0, left = 0;
};
// The box stored at offset of a block, four reals in that order.
ImportBox ReadImportBox(ConstBlockBytes block, size_t offset);
void WriteImportBox(BlockBytes block, size_t offset, const ImportBox& box);

// What IMPORTINFO shows.
struct ImportInfo {
  uint16_t fileType = 0;  // string id of the file type: 174 a Plexa file, 189 a bitmap
  int32_t verticalSize = 0;
  int32_t horizontalSize = 0;
  int32_t colors = 0;     // not shown
  int32_t imageMode = 0;  // not shown
};

// True for a usable Plexa file: the EPSF line first, the bounding box second with its
// lower-left corner at (0, 0) and right and top above 0, and the colour header's
// version line before any other colour-header line. box and version are set from the
// file even when it is refused.
bool ReadPlexaHeader(const char* fileName, ImportBox& box, double& version);

// IMPORTINFO, modally: 1 for OK, 2 for Cancel.
int ShowImportInfo(plat::HWND owner, const ImportInfo& info);

// Draws the file's body into ctx, painting on dc (none: the image bitmaps are made for
// the screen) in the caller's coordinate system, images in imageMode (1 one-bit, 2 grey,
// 3 colour). The file's own "gs" levels are restored at its end and an unmatched "gr"
// is ignored, so the caller's graphics-state level is kept.
void ReplayPlexaFile(int16_t ctx, plat::HDC dc, const char* fileName, int16_t imageMode);

// A Plexa file's body held in memory, for callers that draw it many times in one
// rendering (the cells of a pattern): the lines after the prolog, with the bounding box.
struct PlexaBody {
  std::vector<std::string> lines;
  ImportBox box;
};
// The body of fileName; false when the file cannot be read or its body is larger than
// kPlexaBodyLimit bytes, counting each line's characters and the string that holds it
// (then nothing of it is kept, and ReplayPlexaFile still draws it from the file).
constexpr size_t kPlexaBodyLimit = 64u << 20;
bool ReadPlexaBody(const char* fileName, PlexaBody& body);
// As ReplayPlexaFile, from the body.
void ReplayPlexaBody(int16_t ctx, plat::HDC dc, const PlexaBody& body, int16_t imageMode);

// A number of the engine's EPS text: an optional "-", digits and an optional fraction
// ("12", "-0.5", ".25"); anything else, and a value too large to be finite, is 0.
double PlexaNumber(std::string_view token);

}  // namespace editor
