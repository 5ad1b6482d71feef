/*
 * Notes which path points lie in a box and later moves those points by an offset. WriteLassoList
 * fills the spare file with a header of two counts, then one record per object other than the
 * region, each followed by its point records. MoveLassoedPoints reads that list back and applies
 * the offset. Points are named by object index, segment and point number, so the list stops being
 * right once objects are inserted, removed or restacked.
 */
#include "document/lasso_list.h"

#include <algorithm>
#include <vector>

#include "document/edits.h"
#include "plat/record.h"

namespace editor {

namespace {

struct ListedPoint {
  uint32_t segment = 0;
  uint32_t point = 0;  // 1..3; 0 with segment 0: the whole Square
};

// Points on the edge of the box count as inside.
bool Inside(const PointBounds& box, const Point& p) {
  return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

bool Meets(const PointBounds& a, const PointBounds& b) {
  return !a.empty && !b.empty && a.maxX >= b.minX && a.minX <= b.maxX && a.maxY >= b.minY && a.minY <= b.maxY;
}

std::vector<ListedPoint> PointsInside(const PathBlock& path, const PointBounds& box) {
  std::vector<ListedPoint> points;
  if (path.kind == kSquarePath && path.hasFrame()) {
    for (int i = 1; i <= 4; ++i)
      if (Inside(box, path.segment(i).p1)) return {ListedPoint{}};
    return points;
  }
  for (int i = 1; i <= path.count; ++i) {
    const PathSegment& s = path.segment(i);
    if (s.kind == kClosePath) continue;
    const Point* p[3] = {&s.p1, &s.p2, &s.p3};
    const int tried = s.kind == kCurveTo ? 3 : 1;
    for (int k = 0; k < tried; ++k)
      if (Inside(box, *p[k])) points.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(k + 1)});
  }
  return points;
}

// Object and point records share one layout of 16 bytes: index, kind, filler and two numbers. For
// an object a is its number of points; for a point a and b are segment and point.
void WriteRecord(plat::RecordWriter& out, uint32_t index, uint16_t kind, uint32_t a, uint32_t b) {
  out.u32(index);
  out.u16(kind);
  out.u16(0);
  out.u32(a);
  out.u32(b);
}

bool WriteAll(plat::HFILE file, const std::vector<uint8_t>& bytes) {
  if (file == plat::HFILE_ERROR || plat::_llseek(file, 0, 0) != 0) return false;
  return plat::_lwrite(file, bytes.data(), static_cast<uint32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
}

bool ReadAll(plat::HFILE file, std::vector<uint8_t>& bytes) {
  bytes.assign(kLassoRecordBytes, 0);
  if (file == plat::HFILE_ERROR || plat::_llseek(file, 0, 0) != 0) return false;
  if (plat::_lread(file, bytes.data(), kLassoRecordBytes) != static_cast<int32_t>(kLassoRecordBytes)) return false;
  // Added in 64 bits, so two large counts cannot wrap to a small sum. The limit of 2^26 records of
  // 16 bytes is 2^30 bytes, which still fits the signed 32-bit count that _lread returns.
  const uint64_t records = uint64_t{plat::LoadU32(&bytes[0])} + plat::LoadU32(&bytes[4]);
  if (records > (uint64_t{1} << 26)) return false;
  const size_t rest = static_cast<size_t>(records) * kLassoRecordBytes;
  bytes.resize(kLassoRecordBytes + rest);
  return plat::_lread(file, bytes.data() + kLassoRecordBytes, static_cast<uint32_t>(rest)) == static_cast<int32_t>(rest);
}

void MovePoint(PathBlock& path, const ListedPoint& p, double dx, double dy) {
  // A segment number outside the path is skipped and does not count as a failure.
  if (p.segment < 1 || p.segment > path.count) return;
  PathSegment& s = path.segment(static_cast<int>(p.segment));
  Point& q = p.point == 3 ? s.p3 : p.point == 2 ? s.p2 : s.p1;
  q.x += dx;
  q.y += dy;
}

bool MoveObjectPoints(DocumentState& doc, uint32_t index, const std::vector<ListedPoint>& points, double dx,
                      double dy) {
  ObjectRecord object;
  if (index < 1 || index > ObjectCount(doc) || !ReadObject(doc, index, object)) return false;
  for (const ListedPoint& p : points) {
    if (p.segment == 0) TranslatePath(object.path, dx, dy);
    else MovePoint(object.path, p, dx, dy);
  }
  if (index != doc.current) return WriteWorkObject(doc.work, index, object);
  // The copy in memory is the truth for the current index. Writing just the file would leave the
  // old points in memory, and the next store would put them back.
  doc.object = object;
  return StoreObject(doc, index);
}

}  // namespace

bool WriteLassoList(DocumentState& doc, uint32_t region, const PointBounds& box) {
  std::vector<uint8_t> bytes;
  plat::RecordWriter out(bytes);
  // The counts are known after the loop, so the space is held with zeros and overwritten at the
  // end.
  out.zeros(kLassoRecordBytes);  // the header, filled last
  uint32_t pointRecords = 0, objectRecords = 0;
  ObjectRecord object;
  for (uint32_t i = 1; i <= ObjectCount(doc); ++i) {
    if (i == region) continue;
    std::vector<ListedPoint> points;
    const bool current = i == doc.current;
    // A cheap test that spares reading objects far from the box. The current object is measured in
    // memory, since its latest edits may not be in the work file yet.
    if (Meets(current ? BoundsOfPoints(doc.object.path) : doc.work.boundsOf(i), box)) {
      if (!ReadObject(doc, i, object)) return false;
      points = PointsInside(object.path, box);
    }
    const uint16_t kind = current ? doc.object.path.kind : object.path.kind;
    WriteRecord(out, i, kind, static_cast<uint32_t>(points.size()), 0);
    for (const ListedPoint& p : points) WriteRecord(out, i, kind, p.segment, p.point);
    // Three objects, one of them with two points inside, give counts 2 and 3: five records behind
    // the header, which is the sum ReadAll uses for its size.
    pointRecords += static_cast<uint32_t>(points.size());
    ++objectRecords;
  }
  std::vector<uint8_t> header;
  plat::RecordWriter head(header);
  head.u32(pointRecords);
  head.u32(objectRecords);
  std::copy(header.begin(), header.end(), bytes.begin());
  return WriteAll(doc.spare.file, bytes);
}

bool MoveLassoedPoints(DocumentState& doc, double dx, double dy) {
  std::vector<uint8_t> bytes;
  if (!ReadAll(doc.spare.file, bytes)) return false;
  plat::RecordReader in(bytes.data() + kLassoRecordBytes, bytes.size() - kLassoRecordBytes);
  bool ok = true;
  while (in.remaining() >= kLassoRecordBytes) {
    const uint32_t index = in.u32();
    in.skip(4);
    const uint32_t count = in.u32();
    in.skip(4);
    // Checked before the vector is allocated, so a count larger than the rest of the list cannot
    // ask for memory or read past the end.
    if (count > in.remaining() / kLassoRecordBytes) return false;
    std::vector<ListedPoint> points(count);
    for (ListedPoint& p : points) {
      in.skip(8);
      p.segment = in.u32();
      p.point = in.u32();
    }
    // The move stands before "&& ok" so that it still runs after an earlier object failed; the
    // result then stays false. Objects with no points inside are not read or written.
    if (count > 0) ok = MoveObjectPoints(doc, index, points, dx, dy) && ok;
  }
  return ok;
}

}  // namespace editor
