// Shape files (".geo"): one object's path with the size of the page it was drawn on.
//
//   0  12  "GyShapeFile" as a counted string
//  12   4  spare, zeros
//  16   6  page width, Real6
//  22   6  page height, Real6
//  28   2  N: the path bytes that follow
//  30   N  the used prefix of the path block: kind, count, segments, and a Square's frame
//
// Loading goes into a buffer the caller gives; its contents are undefined when a load
// fails, so callers copy the shape out of it only on success.
#pragma once

#include <cstdint>
#include <vector>

#include "document/records.h"

namespace editor {

constexpr size_t kShapeHeaderBytes = 30;
// The page of the default shape, and of the page setup's shape page.
constexpr double kShapePageSide = 1000;

struct ShapeHeader {
  double pageWidth = 0;
  double pageHeight = 0;
  uint16_t pathBytes = 0;
};

// The path bytes of a path as a shape file holds them: the frame only for a Square.
size_t ShapePathBytes(const PathBlock& path);
// The whole file; empty for a path without segments or with a point that cannot be
// stored. A path of kind 2 without its five segments is written as a plain path.
std::vector<uint8_t> EncodeShapeFile(const PathBlock& path, double pageWidth, double pageHeight);
// Whether the bytes of a whole file make a usable shape file: the magic matches, both
// page sizes are above 0, N lies in 1 … 9,693, the N path bytes are there, and the path's
// count (1 … 255) and kind (1 … 3; kinds 2 and 3 with five segments) agree with N.
bool DecodeShapeHeader(const uint8_t* data, size_t size, ShapeHeader& header);
// The path of N bytes into scratch; false unless its head agrees with N as above, every
// segment kind is known and the path starts with a moveto. A lasso region's path comes
// back as a plain path.
bool DecodeShapePath(const uint8_t* data, size_t size, PathBlock& scratch);

// Every point the segments use mapped from the page onto a square of side size with its
// lower-left corner at (x, y); a Square's frame goes with them.
void FitShape(PathBlock& path, const ShapeHeader& header, double size, double x, double y);

// The file's page when it is a usable shape file; false also when it cannot be read.
bool CheckShapeFile(const char* name, ShapeHeader& header);
// The shape into scratch, fitted unless size is 0; false when the file cannot be read or
// is not a whole, valid shape file.
bool LoadShapeFile(const char* name, double size, double x, double y, PathBlock& scratch);
// Replaces the file safely: on failure an existing file stays as it was.
bool SaveShapeFile(const char* name, const PathBlock& path, double pageWidth, double pageHeight);

// The shape used when no usable shape file is found: the closed square of the
// kShapePageSide page, as a plain path of five segments.
void MakeDefaultShape(PathBlock& path);

}  // namespace editor
