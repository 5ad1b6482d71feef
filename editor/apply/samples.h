// The small samples of the Apply dialog's previews and of the first-run installation:
// each family's sample path drawn with one type, in the user space of a preview
// control (its client area, origin at the bottom left, y up, aspect corrected).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/records.h"
#include "framework/type_rows.h"
#include "plat/user.h"

namespace editor {

enum class Family { kEffect = 1, kFill = 2, kStroke = 3 };

// The control's width and height in user units.
struct SampleExtent {
  double x = 0;
  double y = 0;
};

// VX_AUTOSETUP on the control and the device context that paints it.
SampleExtent SetUpSample(int16_t ctx, plat::HWND control, plat::HDC dc);

// The word "None" in the font, from x = 20 to X - 20, its baseline a third of its size
// below the middle: the code-0 sample of every family.
void DrawNoneSample(const RenderTarget& target, SampleExtent extent, std::string_view fontName);
// A curve from (20, 10) with its controls on the right edge, stroked with the code.
void DrawStrokeSample(const RenderTarget& target, SampleExtent extent, int code, ConstBlockBytes stroke);
// The whole control filled with the code.
void DrawFillSample(const RenderTarget& target, SampleExtent extent, int code, ConstBlockBytes fill);
// The object's effect with its fill and stroke: a text effect shows "H" on a baseline 20
// units up, a box effect draws in a box 10 units inside the control. Nothing of the
// object changes; the target is taken as printing, so the effects skip their clip test.
void DrawEffectSample(const RenderTarget& target, SampleExtent extent, const ObjectRecord& object);

// Whether the effect code is one of the last kBoxEffectCount, for box objects only.
bool IsBoxEffect(int code);
// A Square: kind 2 with its five segments.
bool IsBoxObject(const PathBlock& path);

// Where the code-0 images live: written to the per-user data folder, looked up there
// and then in the program's own folder.
struct PreviewFolders {
  std::string data;     // ends with a separator
  std::string program;  // ends with a separator, or empty
};
PreviewFolders DefaultPreviewFolders(std::string programDirectory);
// "0.EMP", "0.FMP" or "0.SMP".
std::string NoneImageName(Family family);
std::string NoneImageToWrite(const PreviewFolders& folders, Family family);
// The first of the two places holding the image, "" when neither does.
std::string FindNoneImage(const PreviewFolders& folders, Family family);

// Copies the image to the top-left corner of the device; a missing or unreadable image
// leaves the client area white.
void PaintNoneImage(plat::HDC dc, int width, int height, const std::string& path);

}  // namespace editor
