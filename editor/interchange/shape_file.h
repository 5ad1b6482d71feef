// Shape files (".geo"): one object's path with the size of the page it was drawn on.
//
//   0  12  "GyShapeFile" as a counted string
//  12   4  spare, zeros
//  16   6  page width, Real6
//  22   6  page height, Real6
//  28   2  N: the path bytes that follow
//  30   N  the used prefix of the path block: kind, count, segments, and a Square's frame
#pragma once

#include <cstdint>
#include <vector>

#include "document/records.h"

namespace editor {

constexpr size_t kShapeHeaderBytes = 30;

struct ShapeHeader {
  double pageWidth = 0;
  double pageHeight = 0;
  uint16_t pathBytes = 0;
};

// The path bytes of a path as a shape file holds them: the frame only for a Square.
size_t ShapePathBytes(const PathBlock& path);
// The whole file; empty for a path without segments or with a point that cannot be
// stored.
std::vector<uint8_t> EncodeShapeFile(const PathBlock& path, double pageWidth, double pageHeight);
// False unless the magic matches, both page sizes are above 0 and N lies in 1 … 9,693.
bool DecodeShapeHeader(const uint8_t* data, size_t size, ShapeHeader& header);
// The path of N bytes; false unless N agrees with the count (1 … 255), the kind is 1 … 3
// (a Square with its five segments and frame), every segment kind is known and the path
// starts with a moveto. A lasso region's path comes back as a plain path.
bool DecodeShapePath(const uint8_t* data, size_t size, PathBlock& path);

// Every point the segments use mapped from the page onto a square of side size with its
// lower-left corner at (x, y); a Square's frame goes with them.
void FitShape(PathBlock& path, const ShapeHeader& header, double size, double x, double y);

// The file's page when it is a usable shape file.
bool CheckShapeFile(const char* name, ShapeHeader& header);
// The shape into path, fitted unless size is 0; path is untouched on failure.
bool LoadShapeFile(const char* name, double size, double x, double y, PathBlock& path);
// Replaces the file safely: on failure an existing file stays as it was.
bool SaveShapeFile(const char* name, const PathBlock& path, double pageWidth, double pageHeight);

}  // namespace editor
