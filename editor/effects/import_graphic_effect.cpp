// ImportGraphic: a Plexa file or a bitmap stretched into a box, over the object's fill as
// its background and under its stroke. The file is read at each rendering; the block
// keeps its name as stored.
#include <algorithm>
#include <cmath>
#include <string>

#include "effects/box_effects.h"
#include "effects/effect_header.h"
#include "effects/effects.h"
#include "framework/default_fields.h"
#include "framework/file_choice.h"
#include "framework/message_dialogs.h"
#include "framework/picture_files.h"
#include "framework/plexa_import.h"
#include "plat/gdi.h"
#include "plat/user.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

// The fields adjoin: 256 bytes of name up to 853, four six-byte reals up to 877, then two words.
constexpr size_t kGraphicFile = 597;
constexpr size_t kImportBox = 853;  // bottom, top, right, left
constexpr size_t kGraphicKind = 877;
constexpr size_t kImageMode = 879;

constexpr uint16_t kNoPicture = 0, kPlexaPicture = 1, kBitmapPicture = 2;
namespace res = resources;

// The import box has no default. While the kind is kNoPicture, neither DrawPicture nor
// ShowFileInfo reads it.
constexpr DefaultField kOwnDefaults[] = {
    ZerosDefault(kGraphicFile, kTextFieldBytes),
    WordDefault(kGraphicKind, kNoPicture),
    WordDefault(kImageMode, 3),
};

void SetDefaults(BlockBytes block, const EffectDefaultsInput& input) {
  if (input.initialiseHeader) WriteEffectHeader(block, kBoxEffectGroup, kDefaultEffectText, input.fontName);
  WriteDefaults(block, kOwnDefaults, ColorSettings{});
}

// The open-file dialog on the block's file name; false on Cancel.
bool ChoosePicture(plat::HWND owner, ConstBlockBytes block, const char* filter, const char* extension,
                   plat::UINT title, FileChoice& choice) {
  PrepareFileChoice(choice, ReadText(block, kGraphicFile).c_str(), filter, extension);
  return ChooseOpenFile(choice, owner, title);
}

void LoadPlexa(plat::HWND owner, BlockBytes block) {
  FileChoice choice;
  // The filter is a list of label and pattern, each ended by a zero; the literal's own final zero
  // closes the list. Cancel leaves the block as it was.
  if (!ChoosePicture(owner, block, "PlexaFiles(*.plx)\0*.plx\0", "eps", res::kLoadPlexaTitle, choice)) return;
  ImportBox box;
  double version = 0;
  if (!ReadPlexaHeader(choice.fileName, box, version)) {
    // Only the kind is cleared. The name and box of an earlier picture stay in the block, but with
    // kNoPicture they are neither drawn nor shown.
    WriteWord(block, kGraphicKind, kNoPicture);
    AnnounceString(owner, res::kNotPlexaFile);
    return;
  }
  // Written only once the header has been read, so that box, name and kind describe the same file.
  WriteImportBox(block, kImportBox, box);
  WriteText(block, kGraphicFile, choice.fileName);
  WriteWord(block, kGraphicKind, kPlexaPicture);
}

// The largest pixel index of a side, 1 for sides below 3.
double LastPixel(int side) { return side < 3 ? 1 : side - 1; }

void LoadBitmap(plat::HWND owner, BlockBytes block) {
  FileChoice choice;
  if (!ChoosePicture(owner, block, "Bitmaps(*.bmp)\0*.bmp\0", "bmp", res::kLoadBitmapTitle, choice)) return;
  // Loaded here only for its size; the block keeps the name, and DrawBitmap reads the file again.
  const plat::HBITMAP bitmap = VX_READBITMAPFILE(choice.fileName);
  plat::BITMAP size{};
  if (!bitmap || !plat::GetObject(bitmap, static_cast<int>(sizeof size), &size)) {
    // GetObject can fail on a handle that exists, and that bitmap still has to be deleted.
    if (bitmap) plat::DeleteObject(bitmap);
    WriteWord(block, kGraphicKind, kNoPicture);
    AnnounceString(owner, res::kNotBitmapFile);
    return;
  }
  plat::DeleteObject(bitmap);
  // Bottom and left are carried over and only the other two sides replaced: a bitmap of 640 by 480
  // gives right 639 and top 479.
  ImportBox box = ReadImportBox(block, kImportBox);
  box.top = LastPixel(size.bmHeight);
  box.right = LastPixel(size.bmWidth);
  WriteImportBox(block, kImportBox, box);
  WriteText(block, kGraphicFile, choice.fileName);
  WriteWord(block, kGraphicKind, kBitmapPicture);
}

// A long has 32 bits on Windows, so lround could not return much more than 2.1e9; limiting the
// value first keeps it in range.
int32_t Rounded(double v) { return static_cast<int32_t>(std::lround(std::clamp(v, -2e9, 2e9))); }

void ShowFileInfo(plat::HWND owner, BlockBytes block) {
  const uint16_t kind = ReadWord(block, kGraphicKind);
  if (ReadText(block, kGraphicFile).empty() || kind == kNoPicture) return;
  const ImportBox box = ReadImportBox(block, kImportBox);
  // A bitmap's box holds last pixel indexes, so a top of 479 is shown as 480 rows; a Plexa box is
  // shown as stored.
  const double extra = kind == kBitmapPicture ? 1 : 0;
  const auto fileType = static_cast<uint16_t>(kind == kBitmapPicture ? res::kBitmapFileType : res::kPlexaFileType);
  const ImportInfo info{fileType, Rounded(box.top + extra), Rounded(box.right + extra), 0, ReadWord(block, kImageMode)};
  ShowImportInfo(owner, info);
}

bool IsPlexa(ConstBlockBytes block) { return ReadWord(block, kGraphicKind) == kPlexaPicture; }
bool IsBitmap(ConstBlockBytes block) { return ReadWord(block, kGraphicKind) == kBitmapPicture; }

constexpr SettingItem kItems[] = {
    ActionItem(101, "Load Plexa (Optimized Eps) File...", LoadPlexa, IsPlexa),
    ActionItem(102, "Load Windows Bitmap File...", LoadBitmap, IsBitmap),
    ActionItem(103, "File Info...", ShowFileInfo),
};
constexpr SettingsMenu kMenu{"IMPORTEFFECTMENU", kItems};

// ---- Rendering ---------------------------------------------------------------------

void StrokeOrClear(const EffectRun& run) {
  // Called last, so the stroke lies over the picture. Without a stroke the path is cleared, so
  // that it is not left over for later drawing.
  if (run.stroke)
    run.stroke(run.target, true, run.strokeBlock);
  else
    VX_NEWPATH(run.target.ctx);
}

// The object's fill inside its path, in the box's axes at one unit a point.
void DrawBackground(const EffectRun& run, const BoxFrame& frame) {
  const int16_t ctx = run.target.ctx;
  // A failed save costs only the background; the picture and the stroke still follow.
  if (!run.fill || VX_GSAVE(ctx) != 0) return;
  // Undoes the stretching to the box: a width of 200 scales by 0.005, so x = 200 lands on 1, the
  // far side of the unit box.
  VX_SCALE(ctx, 1 / frame.width, 1 / frame.height, nullptr);
  VX_CLIP(ctx);
  run.fill(run.target, CornersOfBox(0, 0, frame.width, frame.height), true, run.fillBlock);
  // Brings back the path and the unit axes, which the picture and the stroke still need.
  VX_GRESTORE(ctx);
}

void DrawPlexa(const EffectRun& run, const std::string& file, const ImportBox& box) {
  // Negated so that a size that is not a number is turned away together with zero and negative
  // ones, before the divisions below.
  if (!(box.right > 0) || !(box.top > 0)) return;
  const int16_t ctx = run.target.ctx;
  VX_SCALE(ctx, 1 / box.right, 1 / box.top, nullptr);
  // The object's path must not run into the file's own drawing; the restore in Render brings it
  // back for the stroke.
  VX_NEWPATH(ctx);
  ReplayPlexaFile(ctx, run.target.dc, file.c_str(), static_cast<int16_t>(ReadWord(run.effect, kImageMode)));
}

// While EPS output runs the image is written as EPS data; its bitmap is the screen's.
void DrawBitmap(const EffectRun& run, const std::string& file) {
  const plat::HBITMAP bitmap = VX_READBITMAPFILE(file.c_str());
  if (!bitmap) return;
  // No device context means EPS output. The screen's is then borrowed for the image call, and only
  // a borrowed one is released below.
  const bool toEps = !run.target.dc;
  const plat::HDC dc = toEps ? plat::GetDC(plat::HWND{}) : run.target.dc;
  VX_IMAGEWINBMP(run.target.ctx, dc, bitmap, static_cast<int16_t>(ReadWord(run.effect, kImageMode)), plat::HPALETTE{});
  if (toEps) plat::ReleaseDC(plat::HWND{}, dc);
}

void DrawPicture(const EffectRun& run, const BoxFrame& frame) {
  // When no file is located only the picture is missing; the background and the stroke are drawn
  // all the same.
  const std::string file = LocatePictureFile(ReadText(run.effect, kGraphicFile));
  if (file.empty()) return;
  // Applied after the background, so the flips turn the picture alone.
  ApplyBoxFlips(run.target.ctx, frame, 1);
  switch (ReadWord(run.effect, kGraphicKind)) {
    case kPlexaPicture: DrawPlexa(run, file, ReadImportBox(run.effect, kImportBox)); break;
    case kBitmapPicture: DrawBitmap(run, file); break;
    default: break;
  }
}

void Render(EffectRun& run) {
  const int16_t ctx = run.target.ctx;
  run.glyphIndex = 1;
  // Without a drawable box there are no axes to stretch a picture into, so the fill and the
  // picture are left out and only the stroke remains.
  if (!run.path || !IsDrawableBox(*run.path)) return StrokeOrClear(run);
  run.stringBox = CurrentDeviceBox(ctx);
  // Printing skips the clip test. VX_GSAVE stands last, so a state is saved only when drawing goes
  // ahead and this exit has nothing to restore.
  if ((!run.target.printing && !MeetsClipRect(ctx, run.stringBox)) || VX_GSAVE(ctx) != 0) {
    VX_NEWPATH(ctx);
    return;
  }
  const BoxFrame& frame = run.path->frame;
  // The order of the calls is the layering: background, then picture, then, after the restore, the
  // stroke on the original axes.
  ApplyBoxAxes(ctx, frame);
  DrawBackground(run, frame);
  DrawPicture(run, frame);
  VX_GRESTORE(ctx);
  StrokeOrClear(run);
}

}  // namespace

const EffectType kImportGraphicEffect{"ImportGraphic", SetDefaults, Render, &kMenu};

}  // namespace editor
