// What the object fill and the object stroke share: the pattern file fields of their
// blocks, the lookup of a pattern file, the file read once per rendering, and the
// pattern objects drawn from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "document/records.h"
#include "framework/block_fields.h"
#include "framework/plexa_import.h"
#include "framework/type_rows.h"
#include "plat/gdi.h"
#include "vxcore.h"

namespace editor {

// PatternFileKind.
constexpr uint16_t kNoPatternFile = 0, kPlexaPattern = 1, kBitmapPattern = 2, kShapePattern = 3;

// Where a block keeps its pattern file, and the ObjectKind codes of its file kinds.
struct PatternFields {
  size_t file;        // PatternFile, a counted name
  size_t importBox;   // ImportBox: bottom, top, right, left
  size_t fileKind;    // PatternFileKind
  size_t objectKind;  // ObjectKind
  size_t imageMode;   // ImageMode
  uint16_t graphicKind;  // the ObjectKind of an imported graphic
  uint16_t shapeKind;    // the ObjectKind of a shape file
};

// The pattern file of one rendering, read once: a shape's path with the page it is
// mapped from, or a picture. A bitmap is kept as its DIB and made into a device bitmap
// for each object, since the image painting takes the bitmap over. A Plexa body too
// large to hold is replayed from its file.
struct PatternSource {
  std::unique_ptr<PathBlock> shape;  // null unless the object kind draws shapes
  double shapeRight = 0, shapeTop = 0;
  uint16_t pictureKind = kNoPatternFile;  // what was read: a Plexa file or a bitmap
  int16_t imageMode = 3;
  ImportBox pictureBox;  // a Plexa file's, right and top above 0
  PlexaBody plexa;
  bool plexaHeld = false;
  std::string plexaFile;
  DibImage dib{};
  const plat::BITMAPINFOHEADER* dibHeader = nullptr;
  const void* dibBits = nullptr;

  PatternSource() = default;
  ~PatternSource();
  PatternSource(const PatternSource&) = delete;
  PatternSource& operator=(const PatternSource&) = delete;
};

// What the block's object kind draws, read into source: a shape file that cannot be
// found or read gives the closed 1000 x 1000 square; a picture that cannot gives none.
void LoadPatternSource(PatternSource& source, ConstBlockBytes block, const PatternFields& fields);

// The pattern objects, centred on the origin and reaching half to each side, as the
// current path after newpath: the built-in figures, closed, and the shape with its page
// mapped onto the square they fill.
enum class Figure : uint8_t { Circle, Square, Triangle };
void AppendFigure(int16_t ctx, Figure figure, double half);
void AppendPatternShape(int16_t ctx, const PatternSource& source, double half);
// The picture stretched over that square, in a saved state; nothing without one.
void DrawPatternPicture(const RenderTarget& target, const PatternSource& source, double half);

// The pattern object's transform, in the order the objects take it: rotate, skew x,
// skew y, scale; limited to the settings' ranges.
struct ObjectTransform {
  double rotation = 0, skewX = 0, skewY = 0, scaleX = 1, scaleY = 1;
};
// Reads five consecutive reals from offset: rotation, skew x, skew y, scale x, scale y.
ObjectTransform ReadObjectTransform(ConstBlockBytes block, size_t offset);
void ApplyObjectTransform(int16_t ctx, const ObjectTransform& transform);

// The outline colour as VX_FILL_STROKE takes it: fill with the current colour, outline
// with this one; the path is cleared.
void FillAndOutline(const RenderTarget& target, const ColorStruct& outline);

}  // namespace editor
