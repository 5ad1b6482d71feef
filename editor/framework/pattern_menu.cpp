/*
 * Carries out the pop-up commands that pick a pattern file or figure, and tells the menus which
 * item to check. The three choosers follow one path: ask for a file, check it, then write its box,
 * name and kinds into the block, or refuse it with a message. A cancelled choice leaves the block
 * as it was. PatternFields says where each value lies, so the same code serves blocks of different
 * layouts.
 */
#include "framework/pattern_menu.h"

#include <algorithm>
#include <cmath>

#include "document/shape_file.h"
#include "framework/file_choice.h"
#include "framework/message_dialogs.h"
#include "framework/plexa_import.h"
#include "framework/stored_values.h"
#include "plat/gdi.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

namespace res = resources;

// Filters are pairs of label and pattern, each ended by a null, with one more null closing the
// list; the literal's own terminator supplies that last one.
constexpr char kShapeFilter[] = "ShpeFiles(*.geo)\0*.geo\0";
constexpr char kBitmapFilter[] = "Bitmaps(*.bmp)\0*.bmp\0";
constexpr char kPlexaFilter[] = "PlexaFiles(*.plx)\0*.plx\0";

bool ChoosePatternFile(plat::HWND owner, ConstBlockBytes block, const PatternFields& fields, const char* filter,
                       const char* extension, plat::UINT title, FileChoice& choice) {
  // The name stored in the block is offered as the starting choice.
  PrepareFileChoice(choice, ReadText(block, fields.file).c_str(), filter, extension);
  return ChooseOpenFile(choice, owner, title);
}

void Refuse(plat::HWND owner, BlockBytes block, const PatternFields& fields, plat::UINT text) {
  // Just the file kind is reset; the name, box and object kind keep their values. The reset comes
  // before the announcement, so the block is already settled while the message is open.
  WriteWord(block, fields.fileKind, kNoPatternFile);
  AnnounceString(owner, text);
}

void UsePatternFile(BlockBytes block, const PatternFields& fields, const char* path, uint16_t objectKind,
                    uint16_t fileKind) {
  WriteText(block, fields.file, path);
  WriteWord(block, fields.objectKind, objectKind);
  WriteWord(block, fields.fileKind, fileKind);
}

// A bitmap keeps its last row and column, at least 1, as top and right.
bool ReadBitmapSize(const char* path, int* width, int* height) {
  // The whole bitmap is loaded merely to learn its size, and the handle is deleted again before
  // returning.
  const plat::HBITMAP bitmap = VX_READBITMAPFILE(path);
  if (!bitmap) return false;
  plat::BITMAP info;
  const bool known = plat::GetObject(bitmap, sizeof info, &info) != 0;
  plat::DeleteObject(bitmap);
  *width = info.bmWidth;
  *height = info.bmHeight;
  return known;
}

}  // namespace

void SetObjectKind(BlockBytes block, const PatternFields& fields, uint16_t kind) {
  WriteWord(block, fields.objectKind, kind);
  // The file kind is left as it is. DrawsPicture also asks for the graphic object kind, and
  // ShowPatternFileInfo stops at an empty name, so a leftover kind has no effect in either.
  WriteZeros(block, fields.file, kTextFieldBytes);
}

void ChooseShapeFile(plat::HWND owner, BlockBytes block, const PatternFields& fields) {
  FileChoice choice;
  if (!ChoosePatternFile(owner, block, fields, kShapeFilter, "Geo", res::kLoadShapeTitle, choice)) return;
  ShapeHeader header;
  if (!CheckShapeFile(choice.fileName, header)) return Refuse(owner, block, fields, res::kNotAShapeFile);
  // The order is bottom, top, right, left: the page becomes a box from the origin to its width and
  // height.
  WriteImportBox(block, fields.importBox, {0, header.pageHeight, header.pageWidth, 0});
  UsePatternFile(block, fields, choice.fileName, fields.shapeKind, kShapePattern);
}

void ChooseBitmapFile(plat::HWND owner, BlockBytes block, const PatternFields& fields) {
  FileChoice choice;
  if (!ChoosePatternFile(owner, block, fields, kBitmapFilter, "bmp", res::kLoadBitmapTitle, choice)) return;
  int width = 0, height = 0;
  if (!ReadBitmapSize(choice.fileName, &width, &height)) return Refuse(owner, block, fields, res::kNotBitmapFile);
  // Read first so that bottom and left keep their stored values when the box is written back. A
  // bitmap 640 wide and 480 high gives right 639 and top 479.
  ImportBox box = ReadImportBox(block, fields.importBox);
  box.top = std::max(height - 1, 1);
  box.right = std::max(width - 1, 1);
  WriteImportBox(block, fields.importBox, box);
  UsePatternFile(block, fields, choice.fileName, fields.graphicKind, kBitmapPattern);
}

void ChoosePlexaFile(plat::HWND owner, BlockBytes block, const PatternFields& fields) {
  FileChoice choice;
  if (!ChoosePatternFile(owner, block, fields, kPlexaFilter, "eps", res::kLoadPlexaTitle, choice)) return;
  ImportBox box;
  double version = 0;
  if (!ReadPlexaHeader(choice.fileName, box, version)) return Refuse(owner, block, fields, res::kNotPlexaFile);
  WriteImportBox(block, fields.importBox, box);
  UsePatternFile(block, fields, choice.fileName, fields.graphicKind, kPlexaPattern);
}

void ShowPatternFileInfo(plat::HWND owner, BlockBytes block, const PatternFields& fields) {
  const uint16_t kind = ReadWord(block, fields.fileKind);
  if (ReadText(block, fields.file).empty() || (kind != kPlexaPattern && kind != kBitmapPattern)) return;
  const ImportBox box = ReadImportBox(block, fields.importBox);
  const bool bitmap = kind == kBitmapPattern;  // a bitmap keeps its last row and column
  const auto size = [bitmap](double stored) {
    // Adding 1 turns the last row or column back into a count, so 479 shows as 480. The upper
    // limit 2e9 lies below the largest int32_t, 2147483647, so the rounded value fits the cast.
    return static_cast<int32_t>(std::lround(DrawableReal(stored + (bitmap ? 1 : 0), 0, 2e9)));
  };
  const ImportInfo info{static_cast<uint16_t>(bitmap ? res::kBitmapFileType : res::kPlexaFileType), size(box.top),
                        size(box.right), 0, ReadWord(block, fields.imageMode)};
  ShowImportInfo(owner, info);
}

bool DrawsKind(ConstBlockBytes block, const PatternFields& fields, uint16_t kind) {
  return ReadWord(block, fields.objectKind) == kind;
}

bool DrawsPicture(ConstBlockBytes block, const PatternFields& fields, uint16_t fileKind) {
  // A bitmap and a Plexa file share one object kind, and the file kind tells them apart.
  return DrawsKind(block, fields, fields.graphicKind) && ReadWord(block, fields.fileKind) == fileKind;
}

}  // namespace editor
