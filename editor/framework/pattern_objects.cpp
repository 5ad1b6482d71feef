/*
 * Reads the pattern a block names and draws it as objects centred on the origin. LoadPatternSource
 * runs once per rendering and fills a PatternSource with a shape path or a picture; the drawing
 * functions then use it for each object without reading the block again. Shapes and pictures are
 * both mapped first onto the unit square and from there onto the square of side 2 half. The
 * PatternSource owns the DIB memory and keeps it locked until it is destroyed.
 */
#include "framework/pattern_objects.h"

#include <cmath>
#include <span>

#include "document/shape_file.h"
#include "framework/colors.h"
#include "framework/engine_path.h"
#include "framework/picture_files.h"
#include "framework/stored_values.h"
#include "plat/gdi.h"
#include "plat/kernel.h"

namespace editor {

namespace {

bool UsableBox(double right, double top) {
  // Both sides are later used as divisors, so zero, negative, infinite and NaN values are all
  // turned away.
  return std::isfinite(right) && std::isfinite(top) && right > 0 && top > 0;
}

constexpr double kMinRotation = 0, kMaxRotation = 360, kMaxSkew = 89, kMaxScale = 10;

// One bit, grey or colour; anything else is colour.
int16_t DrawableImageMode(uint16_t stored) { return stored >= 1 && stored <= 3 ? static_cast<int16_t>(stored) : 3; }

}  // namespace

PatternSource::~PatternSource() {
  // Each block is unlocked before it is freed. The handles and the locked pointers are tested
  // separately, because a load that fails halfway can leave a handle without a lock.
  if (dibHeader) plat::GlobalUnlock(dib.header);
  if (dibBits) plat::GlobalUnlock(dib.bits);
  if (dib.header) plat::GlobalFree(dib.header);
  if (dib.bits) plat::GlobalFree(dib.bits);
}

namespace {

void LoadShape(PatternSource& source, ConstBlockBytes block, const PatternFields& fields) {
  source.shape = std::make_unique<PathBlock>();
  const std::string path = LocatePictureFile(ReadText(block, fields.file));
  const ImportBox box = ReadImportBox(block, fields.importBox);
  // The page size comes from the block's ImportBox, not from the shape file, so an unusable box
  // leads to the default shape even when the file itself could be read.
  if (!path.empty() && UsableBox(box.right, box.top) && LoadShapeFile(path.c_str(), 0, 0, 0, *source.shape)) {
    source.shapeRight = box.right;
    source.shapeTop = box.top;
    return;
  }
  *source.shape = PathBlock{};
  // The path block was emptied just before, so the default square cannot be added to segments left
  // by a load that stopped partway.
  MakeDefaultShape(*source.shape);
  source.shapeRight = source.shapeTop = kShapePageSide;
}

bool LoadBitmap(PatternSource& source, const std::string& path) {
  if (VX_READDIBFILE(path.c_str(), &source.dib.header, &source.dib.bits) != 0) return false;
  const auto* header = static_cast<const plat::BITMAPINFOHEADER*>(plat::GlobalLock(source.dib.header));
  // The size field at the start of the header tells the two formats apart: an OS/2 core header has
  // 12 bytes, a Windows header at least 40.
  const bool core = header && header->biSize == sizeof(plat::BITMAPCOREHEADER);
  // The conversion is given the handle by address, so this lock is released first and the header
  // is locked anew afterwards.
  if (header) plat::GlobalUnlock(source.dib.header);
  if (core && VX_OS2TOWINHEADER(&source.dib.header) != 0) return false;
  // Both locks stay in place for the life of source, since PaintBitmap reads through these
  // pointers for each object. On failure the destructor releases whatever was obtained.
  source.dibHeader = static_cast<const plat::BITMAPINFOHEADER*>(plat::GlobalLock(source.dib.header));
  source.dibBits = plat::GlobalLock(source.dib.bits);
  return source.dibHeader && source.dibBits;
}

// Only a box with right and top above 0 maps the picture onto the cell.
void LoadPlexa(PatternSource& source, const std::string& path, const ImportBox& box) {
  if (!UsableBox(box.right, box.top)) return;
  source.pictureBox = box;
  // False when the body is too large or could not be read to the end; the file name is kept for
  // that case, and ReplayPlexa then goes back to the file.
  source.plexaHeld = ReadPlexaBody(path.c_str(), source.plexa);
  source.plexaFile = path;
  source.pictureKind = kPlexaPattern;
}

void ReplayPlexa(const RenderTarget& target, const PatternSource& source) {
  // Maps the picture's box onto the unit square: a box with right 200 and top 100 is scaled by
  // 0.005 and 0.01, so its corner (200, 100) lands on (1, 1). Left and bottom are taken to be 0.
  VX_SCALE(target.ctx, 1 / source.pictureBox.right, 1 / source.pictureBox.top, nullptr);
  VX_NEWPATH(target.ctx);
  if (source.plexaHeld)
    ReplayPlexaBody(target.ctx, target.dc, source.plexa, source.imageMode);
  else
    ReplayPlexaFile(target.ctx, target.dc, source.plexaFile.c_str(), source.imageMode);
}

void PaintBitmap(const RenderTarget& target, const PatternSource& source) {
  const plat::HBITMAP bitmap =
      plat::CreateDIBitmap(plat::HDC{}, source.dibHeader, plat::CBM_INIT, source.dibBits,
                           reinterpret_cast<const plat::BITMAPINFO*>(source.dibHeader), plat::DIB_RGB_COLORS);
  if (bitmap) VX_IMAGEWINBMP(target.ctx, target.dc, bitmap, source.imageMode, plat::HPALETTE{});
}

void LoadPicture(PatternSource& source, ConstBlockBytes block, const PatternFields& fields) {
  const uint16_t kind = ReadWord(block, fields.fileKind);
  const std::string path = LocatePictureFile(ReadText(block, fields.file));
  if (path.empty()) return;
  source.imageMode = DrawableImageMode(ReadWord(block, fields.imageMode));
  // The kind is set after a successful load, so a bitmap that fails to load leaves kNoPatternFile
  // and nothing is drawn.
  if (kind == kBitmapPattern && LoadBitmap(source, path)) source.pictureKind = kBitmapPattern;
  if (kind == kPlexaPattern) LoadPlexa(source, path, ReadImportBox(block, fields.importBox));
}

}  // namespace

// Expects a newly made source: nothing held from an earlier load is released or reset here. An
// object kind that is neither of the two file kinds leaves source untouched.
void LoadPatternSource(PatternSource& source, ConstBlockBytes block, const PatternFields& fields) {
  const uint16_t objectKind = ReadWord(block, fields.objectKind);
  if (objectKind == fields.shapeKind) LoadShape(source, block, fields);
  if (objectKind == fields.graphicKind) LoadPicture(source, block, fields);
}

void AppendFigure(int16_t ctx, Figure figure, double half) {
  const double h = half;
  // The last side is missing from both lists because VX_CLOSEPATH draws it. With half 5 the
  // triangle has its base from (-5, -5) to (5, -5) and its tip at (0, 5).
  const PagePoint square[] = {{-h, -h}, {-h, h}, {h, h}, {h, -h}};
  const PagePoint triangle[] = {{-h, -h}, {0, h}, {h, -h}};
  VX_NEWPATH(ctx);
  if (figure == Figure::Circle) {
    VX_ARC(ctx, 0, 0, h, 0, 360);
  } else {
    const std::span<const PagePoint> points = figure == Figure::Square ? std::span<const PagePoint>(square) : triangle;
    VX_MOVETO(ctx, points[0].x, points[0].y);
    for (const PagePoint& p : points.subspan(1)) VX_LINETO(ctx, p.x, p.y);
  }
  VX_CLOSEPATH(ctx);
}

namespace {

// The unit square onto the square of side 2 half centred on the origin.
void MapUnitSquare(int16_t ctx, double half) {
  // The translation has to come first: a coordinate u then becomes 2 * half * u - half, so with
  // half 5 the values 0 and 1 land on -5 and 5. The other way round, the shift itself would be
  // scaled.
  VX_TRANSLATE(ctx, -half, -half, nullptr);
  VX_SCALE(ctx, 2 * half, 2 * half, nullptr);
}

}  // namespace

// The mapping stays in force on return, so a caller that needs its own coordinates back must save
// the state before. source must have been loaded for the shape kind, since shapeRight and shapeTop
// start at 0 and are divided by here.
void AppendPatternShape(int16_t ctx, const PatternSource& source, double half) {
  MapUnitSquare(ctx, half);
  VX_SCALE(ctx, 1 / source.shapeRight, 1 / source.shapeTop, nullptr);
  VX_NEWPATH(ctx);
  if (source.shape) AppendPathSegments(ctx, *source.shape);
}

void DrawPatternPicture(const RenderTarget& target, const PatternSource& source, double half) {
  if (source.pictureKind == kNoPatternFile) return;
  // Saved and restored here because the mapping, and whatever state a replayed file sets, must not
  // carry over to the next object.
  VX_GSAVE(target.ctx);
  MapUnitSquare(target.ctx, half);
  if (source.pictureKind == kPlexaPattern)
    ReplayPlexa(target, source);
  else
    PaintBitmap(target, source);
  VX_GRESTORE(target.ctx);
}

ObjectTransform ReadObjectTransform(ConstBlockBytes block, size_t offset) {
  // The reals lie 6 bytes apart, 30 bytes in all, in the layout TransformItems uses for the menu;
  // a change to one has to be made in the other.
  return {DrawableReal(ReadReal(block, offset), kMinRotation, kMaxRotation),
          DrawableReal(ReadReal(block, offset + 6), -kMaxSkew, kMaxSkew),
          DrawableReal(ReadReal(block, offset + 12), -kMaxSkew, kMaxSkew),
          DrawableReal(ReadReal(block, offset + 18), 0, kMaxScale),
          DrawableReal(ReadReal(block, offset + 24), 0, kMaxScale)};
}

void ApplyObjectTransform(int16_t ctx, const ObjectTransform& transform) {
  // The steps do not commute: a skew before an unequal scale gives another figure than one after
  // it, so a reordering would change existing drawings.
  VX_ROTATE(ctx, transform.rotation, nullptr);
  VX_SKEWX(ctx, transform.skewX, nullptr);
  VX_SKEWY(ctx, transform.skewY, nullptr);
  VX_SCALE(ctx, transform.scaleX, transform.scaleY, nullptr);
}

void FillAndOutline(const RenderTarget& target, const ColorStruct& outline) {
  constexpr int16_t kNonZeroWinding = 2;
  VX_FILL_STROKE(target.ctx, target.dc, kNonZeroWinding, outline.c1, outline.c2, outline.c3, outline.c4,
                 outline.model, outline.range == kRange255 ? 1 : 0, 1);
}

}  // namespace editor
