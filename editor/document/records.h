// The stored records of a drawn object and of a document: paths, the box frame of a
// Square, the object record with its three parameter blocks, the document header and
// the compact object record of document files.
//
// In memory points are doubles and blocks are byte arrays; the codecs below write and
// read every field in its stored little-endian form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plat/record.h"

namespace editor {

constexpr size_t kPathSegmentBytes = 38;
constexpr int kMaxSegments = 255;
constexpr size_t kPathBlockBytes = 3 + kMaxSegments * kPathSegmentBytes;  // 9693
constexpr size_t kBoxFrameBytes = 76;
// The frame of a Square or lasso region fills segment slots 6 and 7.
constexpr size_t kBoxFrameOffset = 3 + 5 * kPathSegmentBytes;  // 193
constexpr int kBoxSegments = 5;
constexpr size_t kStrokeBlockBytes = 512;
constexpr size_t kFillBlockBytes = 512;
constexpr size_t kEffectBlockBytes = 1024;
constexpr size_t kObjectRecordBytes = 6 + kStrokeBlockBytes + kFillBlockBytes + kEffectBlockBytes + kPathBlockBytes;
constexpr size_t kDocumentHeaderBytes = 72;
constexpr size_t kCompactHeaderBytes = 26;

enum SegmentKind : uint16_t { kMoveTo = 0, kLineTo = 1, kCurveTo = 2, kClosePath = 3 };
enum PathKind : uint8_t { kEmptyPath = 0, kPlainPath = 1, kSquarePath = 2, kLassoPath = 3 };

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A moveto or lineto uses p1, a curveto p1 and p2 as controls and p3 as its end.
struct PathSegment {
  Point p1, p2, p3;
  uint16_t kind = kMoveTo;
  friend bool operator==(const PathSegment&, const PathSegment&) = default;
};

inline PathSegment MakeSegment(uint16_t kind, Point p1 = {}, Point p2 = {}, Point p3 = {}) {
  PathSegment s;
  s.p1 = p1;
  s.p2 = p2;
  s.p3 = p3;
  s.kind = kind;
  return s;
}

// The corners of a Square are the unit square under translate(origin) . rotate .
// skew-x . skew-y . scale(width, height).
struct BoxFrame {
  Point origin;
  double width = 0;
  double height = 0;
  double skewX = 0;
  double skewY = 0;
  double rotation = 0;
  double flipX = 1;
  double flipY = 1;
  friend bool operator==(const BoxFrame&, const BoxFrame&) = default;
};

struct PathBlock {
  uint8_t kind = kEmptyPath;
  uint16_t count = 0;
  std::array<PathSegment, kMaxSegments> segments{};  // segment i (1-based) at [i - 1]
  BoxFrame frame;  // meaningful for kinds 2 and 3, stored in slots 6 and 7

  PathSegment& segment(int i) { return segments[static_cast<size_t>(i - 1)]; }
  const PathSegment& segment(int i) const { return segments[static_cast<size_t>(i - 1)]; }
  // A Square or lasso region: kind 2 or 3 with its five segments, so that slots 6 and 7
  // hold the frame.
  bool hasFrame() const { return HasFrame(kind, count); }
  static bool HasFrame(uint8_t kind, uint16_t count) {
    return (kind == kSquarePath || kind == kLassoPath) && count == kBoxSegments;
  }
};

// Segments beyond the count and the frame of a framed path do not take part.
bool SamePath(const PathBlock& a, const PathBlock& b);

using StrokeBlock = std::array<uint8_t, kStrokeBlockBytes>;
using FillBlock = std::array<uint8_t, kFillBlockBytes>;
using EffectBlock = std::array<uint8_t, kEffectBlockBytes>;

struct ObjectRecord {
  uint16_t strokeType = 0;
  uint16_t fillType = 0;
  uint16_t effectType = 0;
  StrokeBlock stroke{};
  FillBlock fill{};
  EffectBlock effect{};
  PathBlock path;
};

bool SameObject(const ObjectRecord& a, const ObjectRecord& b);

constexpr uint32_t kHeaderVersion = 1;
constexpr uint32_t kEffectTypeCount = 5;
constexpr uint32_t kBoxEffectTypeCount = 3;
constexpr uint32_t kFillTypeCount = 7;
constexpr uint32_t kStrokeTypeCount = 5;

struct DocumentHeader {
  int32_t orientation = 2;  // 1 portrait, 2 landscape
  int32_t pageSizeX = 612;  // portrait width, points
  int32_t pageSizeY = 792;
  uint32_t objectCount = 0;
  uint32_t effectTypes = kEffectTypeCount;
  uint32_t boxEffectTypes = kBoxEffectTypeCount;
  uint32_t fillTypes = kFillTypeCount;
  uint32_t strokeTypes = kStrokeTypeCount;
  friend bool operator==(const DocumentHeader&, const DocumentHeader&) = default;
};

// The value a stored real reads back as (0 for one that cannot be stored).
double StoredReal(double value);

// ---- Codecs ----------------------------------------------------------------------
// Writers leave the writer's ok() false when a real cannot be stored.

void WritePathSegment(plat::RecordWriter& out, const PathSegment& segment);
PathSegment ReadPathSegment(plat::RecordReader& in);
void WriteBoxFrame(plat::RecordWriter& out, const BoxFrame& frame);
BoxFrame ReadBoxFrame(plat::RecordReader& in);

// The whole 9,693 bytes; slots beyond the count hold zeros.
void WritePathBlock(plat::RecordWriter& out, const PathBlock& path);
// The prefix of a path block a document keeps: the segments, and the frame of a Square.
size_t UsedPathBytes(const PathBlock& path);
void WriteUsedPath(plat::RecordWriter& out, const PathBlock& path);
// Reads a whole path block or its used prefix (size bytes); false for a count above 255
// or a block too short for its count. The segments beyond the count read as zeros.
bool ReadPathBlock(const uint8_t* data, size_t size, PathBlock& path);

// The 11,747-byte record of the work file. Its meaningful bytes lie at its start: the
// three type codes, the used part of each block (the used size of its type) and the
// path's used prefix; then the rest of each block, then zeros.
void WriteObjectRecord(plat::RecordWriter& out, const ObjectRecord& object);
// The leading bytes that hold the type codes, the used parts and the path.
size_t UsedRecordBytes(const ObjectRecord& object);
// False for fewer than 11,747 bytes or a path count above 255; the object is untouched
// then.
bool ReadObjectRecord(const uint8_t* data, size_t size, ObjectRecord& object);

void WriteDocumentHeader(plat::RecordWriter& out, const DocumentHeader& header);
// False unless the magic is "GYWF", the version 1, the reserved word 0 and the header
// length 72.
bool ReadDocumentHeader(const uint8_t* data, size_t size, DocumentHeader& header);

}  // namespace editor
