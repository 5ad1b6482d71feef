/*
 * Keeps objects as records in numbered slots, in a temporary file or in memory, and finds object i
 * through order. A write encodes the record, puts it into a free or new slot and only then changes
 * order; the slot it replaces joins freeSlots. A read fetches the slot's readBytes and fills up
 * with zeros. Changes to objects or their order lower staleRun, from which RunBoundsOf rebuilds
 * the joined boxes when next asked.
 */
#include "document/work_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>

namespace editor {

const WorkFileRoutines kPlatformFileRoutines = {plat::_llseek64, plat::_lread, plat::_lwrite};

namespace {

// Widened before multiplying: slot 400,000 starts at byte 4,698,800,000, which 32 bits cannot
// hold.
int64_t SlotOffset(uint32_t slot) { return int64_t{slot} * static_cast<int64_t>(kObjectRecordBytes); }

bool SeekToSlot(WorkFile& work, uint32_t slot) {
  const int64_t offset = SlotOffset(slot);
  return work.routines->seek(work.temp.file, offset, plat::FILE_BEGIN) == offset;
}

// The record's bytes up to the last one that is not zero. The unused part of its path
// block, all zeros, closes every record and is not searched.
uint32_t BytesBeforeTrailingZeros(const std::vector<uint8_t>& bytes, const PathBlock& path) {
  // The search runs backwards and starts in front of the unused path bytes. If the last nonzero
  // byte has index 2,700, the answer is 2,701; a record of zeros alone gives 0.
  const auto unusedPath = static_cast<std::ptrdiff_t>(kPathBlockBytes - UsedPathBytes(path));
  const auto last = std::find_if(bytes.rbegin() + unusedPath, bytes.rend(), [](uint8_t b) { return b != 0; });
  return static_cast<uint32_t>(bytes.rend() - last);
}

// The first count bytes of the slot into bytes; false when they cannot all be read.
bool ReadSlotBytes(WorkFile& work, uint32_t slot, uint8_t* bytes, uint32_t count) {
  if (work.storage == WorkStorage::kMemory) {
    const std::vector<uint8_t>& held = work.heldSlots[slot];
    if (held.size() < count) return false;
    std::copy_n(held.begin(), count, bytes);
    work.bytesRead += count;
    return true;
  }
  if (!SeekToSlot(work, slot)) return false;
  const int32_t got = work.routines->read(work.temp.file, bytes, count);
  if (got > 0) work.bytesRead += static_cast<uint64_t>(got);
  return got == static_cast<int32_t>(count);
}

// Puts count bytes at the slot's start; false when they cannot all be written.
bool WriteSlotBytes(WorkFile& work, uint32_t slot, const uint8_t* bytes, uint32_t count) {
  if (work.storage == WorkStorage::kMemory) {
    try {
      // The copy is made before the slot is touched, and the swap cannot throw, so running out of
      // memory leaves the slot's old bytes in place.
      std::vector<uint8_t> held(bytes, bytes + count);
      if (slot >= work.heldSlots.size()) work.heldSlots.resize(slot + 1);
      work.heldSlots[slot].swap(held);
    } catch (const std::bad_alloc&) {
      return false;
    }
    work.bytesWritten += count;
    return true;
  }
  if (!SeekToSlot(work, slot)) return false;
  const int32_t put = work.routines->write(work.temp.file, bytes, count);
  if (put > 0) work.bytesWritten += static_cast<uint64_t>(put);
  return put == static_cast<int32_t>(count);
}

bool ReadSlot(WorkFile& work, uint32_t slot, ObjectRecord& out) {
  std::array<uint8_t, kObjectRecordBytes> bytes;
  const uint32_t taken = work.slots[slot].readBytes;
  if (!ReadSlotBytes(work, slot, bytes.data(), taken)) return false;
  // The array starts uninitialised, and the file may still hold the tail of a longer record
  // written to this slot earlier, so the rest is zeroed rather than read.
  std::fill(bytes.begin() + taken, bytes.end(), uint8_t{0});
  return ReadObjectRecord(bytes.data(), bytes.size(), out);
}

// Writes the record into a free slot and answers it, or false.
bool WriteFreeSlot(WorkFile& work, const ObjectRecord& object, uint32_t& slot) {
  std::vector<uint8_t>& bytes = work.encoded;
  bytes.clear();
  bytes.reserve(kObjectRecordBytes);
  plat::RecordWriter writer(bytes);
  WriteObjectRecord(writer, object);
  if (!writer.ok()) return false;
  const bool fresh = work.freeSlots.empty();
  // The free slot is only looked at here and taken off the list after the write, so a failed write
  // leaves it free and the index unchanged.
  slot = fresh ? work.slotCount() : work.freeSlots.back();
  const uint32_t used = BytesBeforeTrailingZeros(bytes, object.path);
  if (!WriteSlotBytes(work, slot, bytes.data(), used)) return false;
  if (fresh)
    work.slots.emplace_back();
  else
    work.freeSlots.pop_back();
  work.slots[slot] = SlotEntry{BoundsOfPoints(object.path), ++work.lastStamp, used};
  return true;
}

}  // namespace

void IncludePoint(PointBounds& box, const Point& p) {
  if (box.empty) {
    box = {p.x, p.y, p.x, p.y, false};
    return;
  }
  box.minX = std::min(box.minX, p.x);
  box.minY = std::min(box.minY, p.y);
  box.maxX = std::max(box.maxX, p.x);
  box.maxY = std::max(box.maxY, p.y);
}

// Control points count too: a Bezier curve stays within the hull of its end and control points, so
// the box holds the whole curve, though it may be larger. A closepath adds no point of its own.
PointBounds BoundsOfPoints(const PathBlock& path) {
  PointBounds box;
  for (int i = 1; i <= path.count; ++i) {
    const PathSegment& s = path.segment(i);
    if (s.kind == kClosePath) continue;
    IncludePoint(box, s.p1);
    if (s.kind != kCurveTo) continue;
    IncludePoint(box, s.p2);
    IncludePoint(box, s.p3);
  }
  return box;
}

bool CreateTempFile(TempFile& temp) {
  char name[plat::MAX_PATH];
  // With 0 as its number the service also creates the file, which is why _lopen can open it and
  // why a failed open has to delete it.
  if (plat::GetTempFileName(0, "gyf", 0, name, sizeof name) == 0) return false;
  const plat::HFILE file = plat::_lopen(name, plat::OF_READWRITE);
  if (file == plat::HFILE_ERROR) {
    plat::OpenFile(name, nullptr, plat::OF_DELETE);
    return false;
  }
  temp.path = name;
  temp.file = file;
  return true;
}

void RemoveTempFile(TempFile& temp) {
  if (temp.file != plat::HFILE_ERROR) plat::_lclose(temp.file);
  if (!temp.path.empty()) plat::OpenFile(temp.path.c_str(), nullptr, plat::OF_DELETE);
  temp = TempFile{};
}

bool CreateWorkFile(WorkFile& work, WorkStorage storage) {
  // This drops an old file handle without closing it, so a work file in use goes through
  // RemoveWorkFile first. It also resets routines, so replacements are set after this call.
  work = WorkFile{};
  work.storage = storage;
  return storage == WorkStorage::kMemory || CreateTempFile(work.temp);
}

void RemoveWorkFile(WorkFile& work) {
  RemoveTempFile(work.temp);
  work = WorkFile{};
}

namespace {

// The runs from object i's on no longer know their box.
void MarkStale(WorkFile& work, uint32_t i) { work.staleRun = std::min(work.staleRun, (i - 1) / kBoundsRun); }

void Join(PointBounds& box, const PointBounds& more) {
  if (more.empty) return;
  if (box.empty) {
    box = more;
    return;
  }
  box.minX = std::min(box.minX, more.minX);
  box.minY = std::min(box.minY, more.minY);
  box.maxX = std::max(box.maxX, more.maxX);
  box.maxY = std::max(box.maxY, more.maxY);
}

}  // namespace

bool ReadWorkObject(WorkFile& work, uint32_t i, ObjectRecord& out) {
  if (i < 1 || i > work.count()) return false;
  return ReadSlot(work, work.order[i - 1], out);
}

bool WriteWorkObject(WorkFile& work, uint32_t i, const ObjectRecord& object) {
  if (i < 1 || i > work.count()) return false;
  uint32_t slot = 0;
  if (!WriteFreeSlot(work, object, slot)) return false;
  // The old slot is released only now. Freed before the write, it could be chosen as the target
  // and the object's only good record overwritten.
  work.freeSlots.push_back(work.order[i - 1]);
  work.order[i - 1] = slot;
  MarkStale(work, i);
  return true;
}

bool InsertWorkObject(WorkFile& work, uint32_t i, const ObjectRecord& object) {
  if (i < 1 || i > work.count() + 1) return false;
  uint32_t slot = 0;
  if (!WriteFreeSlot(work, object, slot)) return false;
  work.order.insert(work.order.begin() + (i - 1), slot);
  // Every later object changes place, and one may cross into the next run, so all runs from this
  // one on are stale. Inserting at 513 spares run 0, as (513 - 1) / 512 is 1.
  MarkStale(work, i);
  return true;
}

void RemoveWorkObject(WorkFile& work, uint32_t i) {
  if (i < 1 || i > work.count()) return;
  work.freeSlots.push_back(work.order[i - 1]);
  work.order.erase(work.order.begin() + (i - 1));
  MarkStale(work, i);
}

void RemoveAllWorkObjects(WorkFile& work) {
  work.freeSlots.insert(work.freeSlots.end(), work.order.begin(), work.order.end());
  work.order.clear();
  work.staleRun = 0;
}

void MoveWorkObject(WorkFile& work, uint32_t from, uint32_t to) {
  if (from < 1 || to < 1 || from > work.count() || to > work.count()) return;
  uint32_t* const order = work.order.data();
  const uint32_t slot = order[from - 1];
  // The copy direction follows the overlap, so no entry is overwritten before it is moved. Slots a
  // b c d become b c a d for 1 to 3, and a d b c for 4 to 2.
  if (from < to)
    std::copy(order + from, order + to, order + (from - 1));
  else
    std::copy_backward(order + (to - 1), order + (from - 1), order + from);
  order[to - 1] = slot;
  MarkStale(work, std::min(from, to));
}

// run must be below the number of runs, rounded up: 1,025 objects make 3, the last holding one
// object. The reference lasts until a later call resizes or rebuilds the boxes.
const PointBounds& RunBoundsOf(WorkFile& work, uint32_t run) {
  const uint32_t count = work.count();
  const uint32_t runs = (count + kBoundsRun - 1) / kBoundsRun;
  work.runBounds.resize(runs);
  for (uint32_t r = work.staleRun; r < runs; ++r) {
    PointBounds box;
    for (uint32_t i = r * kBoundsRun + 1; i <= std::min(count, (r + 1) * kBoundsRun); ++i) Join(box, work.boundsOf(i));
    work.runBounds[r] = box;
  }
  work.staleRun = runs;
  return work.runBounds[run];
}

}  // namespace editor
