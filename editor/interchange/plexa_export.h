// Plexa export: the whole document written by the engine's EPS output, the page as
// bounding box and page points as coordinates, each object framed by flatness lines.
#pragma once

#include <cstdint>
#include <string>

#include "document/document.h"
#include "plat/types.h"
#include "vxcore.h"

namespace editor {

// "/oldsetflat currentflat def N setflat" and "oldsetflat setflat".
std::string OpeningFlatnessLine(int16_t printSetflat);
constexpr const char* kClosingFlatnessLine = "oldsetflat setflat";

// (0, 0, w, h): the displayed page in points.
IntRect PlexaPageRect(const PageLayout& page);

// Renders every object onto dc (0 while EPS output is active), each from a reset state
// with the context's present matrix, clipped to page, at the print flatness; with
// flatnessLines each object is framed by the two flatness lines. An object that
// cannot be read is left out. The current object and its buffers are not touched.
// With an abort procedure it is called with abortDc after each object, and an answer of
// 0 stops the walk: the result is then false.
bool WritePlexaObjects(int16_t ctx, plat::HDC dc, DocumentState& doc, int16_t printSetflat, bool flatnessLines,
                       const IntRect& page, VxAbortProc abort = nullptr, plat::HDC abortDc = plat::HDC{});

struct PlexaExport {
  int16_t ctx = 0;
  std::string path;
  bool printFile = false;  // ends with "showpage" and the end-of-transmission character
  PageLayout page;
  int16_t printSetflat = 2;
  bool* epsOutput = nullptr;  // the editor's EPS-output flag, set while the export runs
};

// Writes the Plexa file. False when it could not be written whole: then nothing is left
// at the path but what was there before. The context ends at its bottom level, the
// flag and the cursor as they were.
bool ExportPlexaFile(const PlexaExport& job, DocumentState& doc);

}  // namespace editor
