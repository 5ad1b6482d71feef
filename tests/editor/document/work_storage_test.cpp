// The work file's slots on disk and in memory: the same edits give the same objects,
// a record is written up to its last byte that is not zero, and memory makes no file.
#include "document/work_file.h"

#include <gtest/gtest.h>

#include "document/edits.h"
#include "document/undo.h"
#include "document_fixture.h"

namespace editor::testing {
namespace {

class WorkStorages : public ::testing::TestWithParam<WorkStorage> {
 protected:
  void SetUp() override { ASSERT_TRUE(StartDocument(doc, GetParam())); }
  void TearDown() override { EndDocument(doc); }
  void AddTagged(int n) {
    for (int i = 1; i <= n; ++i) {
      ObjectRecord object = LineObject(10 * i, 0, 10 * i, 50);
      Tag(object, static_cast<uint8_t>(i));
      ASSERT_TRUE(AddObject(doc, object));
    }
  }
  std::vector<int> Tags() {
    std::vector<int> tags;
    for (const ObjectRecord& object : Contents(doc)) tags.push_back(object.effect[1000]);
    return tags;
  }
  DocumentState doc;
};

TEST_P(WorkStorages, EditsMoveReuseAndFreeSlotsAlike) {
  AddTagged(4);
  ObjectRecord longest = LineObject(0, 0, 1, 1);
  for (int i = 3; i <= kMaxSegments; ++i) longest.path.segment(++longest.path.count) = MakeSegment(kLineTo, {1.0 * i, 2});
  Tag(longest, 9);
  // A long record, then a short one into the slot it freed: the short one reads back
  // without the long one's bytes beyond its own.
  ASSERT_TRUE(SwitchToObject(doc, 2));
  doc.object = longest;
  ASSERT_TRUE(SwitchToObject(doc, 3));
  ASSERT_TRUE(SwitchToObject(doc, 2));
  doc.object = LineObject(5, 5, 6, 6);
  ASSERT_TRUE(SwitchToObject(doc, 1));
  ASSERT_TRUE(MoveToTop(doc, 1));
  ASSERT_TRUE(DuplicateObject(doc, 3));
  ASSERT_TRUE(DeleteObject(doc, 2));
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Tags(), (std::vector<int>{0, 3, 4, 4, 1}));
  ObjectRecord bottom;
  ASSERT_TRUE(ReadObject(doc, 1, bottom));
  EXPECT_TRUE(SameObject(bottom, LineObject(5, 5, 6, 6)));
  EXPECT_EQ(bottom.path.segments, LineObject(5, 5, 6, 6).path.segments);
}

// The record's length without its trailing zeros.
uint64_t MeaningfulBytes(const ObjectRecord& object) {
  std::vector<uint8_t> bytes;
  plat::RecordWriter writer(bytes);
  WriteObjectRecord(writer, object);
  while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
  return bytes.size();
}

TEST_P(WorkStorages, ARecordIsWrittenUpToItsLastByteThatIsNotZero) {
  ObjectRecord tagged = SquareObject(5, 5, 20, 10);
  Tag(tagged, 7);  // a byte near the end of the effect block
  const ObjectRecord objects[] = {LineObject(1, 2, 3, 4), SquareObject(5, 5, 20, 10), tagged};
  for (const ObjectRecord& object : objects) {
    const uint64_t before = doc.work.bytesWritten;
    ASSERT_TRUE(InsertWorkObject(doc.work, doc.work.count() + 1, object));
    EXPECT_EQ(doc.work.bytesWritten - before, MeaningfulBytes(object));
    EXPECT_LT(MeaningfulBytes(object), kObjectRecordBytes);
  }
  EXPECT_TRUE(SameContents({std::begin(objects), std::end(objects)}, Contents(doc)));
}

TEST_P(WorkStorages, OnlyTheFileStorageMakesAFile) {
  AddTagged(2);
  const bool file = GetParam() == WorkStorage::kFile;
  EXPECT_EQ(!doc.work.temp.path.empty(), file);
  EXPECT_EQ(doc.work.temp.file != plat::HFILE_ERROR, file);
  EXPECT_EQ(Tags(), (std::vector<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Storages, WorkStorages, ::testing::Values(WorkStorage::kFile, WorkStorage::kMemory),
                         [](const auto& test) { return test.param == WorkStorage::kFile ? "File" : "Memory"; });

}  // namespace
}  // namespace editor::testing
