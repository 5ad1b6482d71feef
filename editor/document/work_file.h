// The work file: every object of the open document as an 11,747-byte record.
//
// The file is private to the running program, so its layout serves speed: records sit
// in slots, and an index in memory says which slot holds object i. A record's
// meaningful bytes come first; it is written and read up to its last byte that is not
// zero, the rest reading as zeros. Reordering moves index entries, never records. A
// record is always written into a free slot and the index points at it only once the
// write succeeded, so a failed write leaves every object as it was.
//
// A document that lives only for one export keeps its slots in memory instead, with
// the same records and the same rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/records.h"
#include "plat/kernel.h"

namespace editor {

// The file routines of the work file; tests replace them to inject failures.
struct WorkFileRoutines {
  int64_t (*seek)(plat::HFILE file, int64_t offset, int origin);
  int32_t (*read)(plat::HFILE file, void* buffer, uint32_t count);
  int32_t (*write)(plat::HFILE file, const void* buffer, uint32_t count);
};
extern const WorkFileRoutines kPlatformFileRoutines;

// The page-space box around every point of an object (empty when it has none).
struct PointBounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
};
PointBounds BoundsOfPoints(const PathBlock& path);
void IncludePoint(PointBounds& box, const Point& p);

// A temporary file of the editor, named by the temporary-file service.
struct TempFile {
  std::string path;
  plat::HFILE file = plat::HFILE_ERROR;
};
bool CreateTempFile(TempFile& temp);
// Closes and deletes it.
void RemoveTempFile(TempFile& temp);

// The hit test skips runs of this many places whose joined box misses its point.
constexpr uint32_t kBoundsRun = 512;

// What the index knows of the record a slot holds.
struct SlotEntry {
  PointBounds bounds;  // its points
  uint64_t stamp = 0;  // a number no other write into any slot had
  uint32_t readBytes = kObjectRecordBytes;  // up to its last byte that is not zero
};

enum class WorkStorage { kFile, kMemory };

struct WorkFile {
  TempFile temp;
  const WorkFileRoutines* routines = &kPlatformFileRoutines;
  WorkStorage storage = WorkStorage::kFile;
  std::vector<std::vector<uint8_t>> heldSlots;  // in memory: each slot's written bytes
  std::vector<uint8_t> encoded;  // the record last written; its room serves the next

  std::vector<uint32_t> order;  // the slot of object i at order[i - 1]
  std::vector<SlotEntry> slots;
  std::vector<uint32_t> freeSlots;
  uint64_t lastStamp = 0;
  // The box around the points of each run of kBoundsRun places (objects 1 … 512,
  // 513 … 1024, …), up to date for the runs before staleRun.
  std::vector<PointBounds> runBounds;
  uint32_t staleRun = 0;

  uint64_t bytesRead = 0;
  uint64_t bytesWritten = 0;

  uint32_t count() const { return static_cast<uint32_t>(order.size()); }
  uint32_t slotCount() const { return static_cast<uint32_t>(slots.size()); }
  const PointBounds& boundsOf(uint32_t i) const { return slots[order[i - 1]].bounds; }
  uint32_t slotOf(uint32_t i) const { return order[i - 1]; }
  // Changes whenever object i's record is written, and only then.
  uint64_t stampOf(uint32_t i) const { return slots[order[i - 1]].stamp; }
};

// An empty work file; in memory it makes no file and cannot fail.
bool CreateWorkFile(WorkFile& work, WorkStorage storage = WorkStorage::kFile);
void RemoveWorkFile(WorkFile& work);

// Object i (1..count) into out; out is untouched on failure.
bool ReadWorkObject(WorkFile& work, uint32_t i, ObjectRecord& out);
// Replaces object i (1..count).
bool WriteWorkObject(WorkFile& work, uint32_t i, const ObjectRecord& object);
// Inserts a new object i (1..count + 1); the later objects move up by one.
bool InsertWorkObject(WorkFile& work, uint32_t i, const ObjectRecord& object);
// Removes object i (1..count); the later objects move down by one.
void RemoveWorkObject(WorkFile& work, uint32_t i);
void RemoveAllWorkObjects(WorkFile& work);
// Moves object from to place to (both 1..count); the objects between shift by one.
void MoveWorkObject(WorkFile& work, uint32_t from, uint32_t to);
// The box around the points of the objects of run r (0-based) as stored.
const PointBounds& RunBoundsOf(WorkFile& work, uint32_t run);

}  // namespace editor
