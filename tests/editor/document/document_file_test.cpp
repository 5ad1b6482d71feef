// Document files: the golden documents, the checks of Load, and Save and the work
// file under failing writes, reads and seeks.
#include "document/document_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "document/block_sizes.h"
#include "document/edits.h"
#include "document/undo.h"
#include "document_fixture.h"
#include "support/temp_folder.h"

namespace editor::testing {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::UnderFileSizeLimit;
using testing_support::WriteFileBytes;

// Ends with a slash, so a file name can be appended directly and the whole can be passed to the
// Python tool as a folder.
const std::string kGoldens = std::string(GLYPHORA_FIXTURES) + "/documents/";
const std::string kGyf = std::string(GLYPHORA_SOURCE_DIR) + "/tests/tools/gyf.py";

// Runs an empty Python program. Tests that need the tool are skipped, not failed, where this does
// not succeed.
bool PythonAvailable() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }

// Adds to the document fixture a temporary folder and a way to get the saved bytes, so a test can
// compare or spoil a file without touching the goldens.
class DocumentFiles : public DocumentTest {
 protected:
  std::string Saved() {
    const std::string path = folder.file("saved.gyf");
    EXPECT_TRUE(SaveDocument(doc, path));
    return ReadFileBytes(path);
  }
  TempFolder folder;
};

// The objects, added in this order to an empty document, must reproduce the golden file byte for
// byte.
struct GoldenCase {
  const char* file;
  std::vector<ObjectRecord> objects;
};

class Goldens : public DocumentFiles, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(Goldens, OurWriterMakesTheGoldenBytesAndReadsThemBack) {
  for (const ObjectRecord& object : GetParam().objects) Add(object);
  // Set by hand so that the check after the save proves that saving clears the flag.
  doc.modified = true;
  const std::string golden = ReadFileBytes(kGoldens + GetParam().file);
  // ReadFileBytes returns this text for a file that is not there. Stopping here reports a missing
  // golden as such and not as a difference in bytes.
  ASSERT_NE(golden, "<missing>");
  EXPECT_EQ(Saved(), golden);
  EXPECT_FALSE(doc.modified);

  // Loads the golden into a fresh document of each storage kind and saves it again, so neither
  // kind may change the contents or the bytes.
  for (const WorkStorage storage : {WorkStorage::kFile, WorkStorage::kMemory}) {
    DocumentState other;
    ASSERT_TRUE(StartDocument(other, storage));
    ASSERT_TRUE(LoadDocument(other, kGoldens + GetParam().file));
    EXPECT_EQ(other.work.storage, storage) << "the load keeps the document's storage";
    EXPECT_TRUE(SameContents(GetParam().objects, Contents(other)));
    EXPECT_EQ(other.current, ObjectCount(other)) << "the last object is current";
    const std::string again = folder.file("again.gyf");
    ASSERT_TRUE(SaveDocument(other, again));
    EXPECT_EQ(ReadFileBytes(again), golden);
    EndDocument(other);
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, Goldens,
                         ::testing::Values(GoldenCase{"landscape.gyf", {}},
                                           GoldenCase{"line.gyf", {LineObject(100, 100, 300, 200)}},
                                           GoldenCase{"square.gyf", {SquareObject(100, 150, 200, 100)}}),
                         [](const auto& test) {
                           // Test names may hold letters, digits and underscores but no dot, so
                           // line.gyf becomes line.
                           const std::string file = test.param.file;
                           return file.substr(0, file.find('.'));
                         });

TEST(GyfTool, ReadsAndWritesTheGoldensIdentically) {
  if (!PythonAvailable()) GTEST_SKIP() << "python3 is not installed: the independent reader is not run";
  EXPECT_EQ(std::system(("python3 " + kGyf + " goldens " + kGoldens + " --check").c_str()), 0);
}

// Every type code of every family with blocks of random bytes, Squares and curves.
TEST_F(DocumentFiles, TheIndependentReaderReadsWhatWeWriteAndWritesItIdentically) {
  if (!PythonAvailable()) GTEST_SKIP() << "python3 is not installed: the independent reader is not run";
  // The fixed seed gives the same bytes on every run, so a file that the reader rejects can be
  // made again.
  std::mt19937 random(7);
  // The fill takes the codes 0 to 7 as they are. Stroke and effect have the codes 0 to 5, so 6 and
  // 7 wrap round to 0 and 1. Odd codes give Squares, even ones curves.
  for (uint16_t code = 0; code <= 7; ++code) {
    ObjectRecord object = code % 2 ? SquareObject(code * 10, 20, 30, 40) : CurveObject(code * 10, 500);
    object.strokeType = code % 6;
    object.fillType = code;
    object.effectType = code % 6;
    for (auto* block : {object.stroke.data(), object.fill.data()})
      for (size_t i = 0; i < 512; ++i) block[i] = static_cast<uint8_t>(random());
    for (uint8_t& b : object.effect) b = static_cast<uint8_t>(random());
    Add(object);
  }
  const std::string path = folder.file("mixed.gyf");
  ASSERT_TRUE(SaveDocument(doc, path));
  EXPECT_EQ(std::system(("python3 " + kGyf + " roundtrip " + path).c_str()), 0);
}

TEST_F(DocumentFiles, ASquareKeepsItsFrameAndALassoRegionIsNotSaved) {
  ObjectRecord square = SquareObject(10, 20, 30, 40);
  // Rotation and flip get unusual values, since a frame rebuilt from the path alone would
  // otherwise look right.
  square.path.frame.rotation = 15;
  square.path.frame.flipX = -1;
  Add(square);
  ObjectRecord region = SquareObject(0, 0, 5, 5);
  region.path.kind = kLassoPath;
  Add(region);
  const std::string path = folder.file("lasso.gyf");
  ASSERT_TRUE(SaveDocument(doc, path));
  // Loads over the document that still holds the region. The count of 1 therefore comes from the
  // file, where the region was left out.
  ASSERT_TRUE(LoadDocument(doc, path));
  ASSERT_EQ(ObjectCount(doc), 1u);
  EXPECT_EQ(doc.object.path.frame, square.path.frame);
}

TEST_F(DocumentFiles, ThePreparationSeesEveryObjectInOrderAndWhatItMakesIsStored) {
  Add(LineObject(1, 2, 3, 4));
  Add(LineObject(5, 6, 7, 8));
  const std::string path = folder.file("prepared.gyf");
  ASSERT_TRUE(SaveDocument(doc, path));
  std::vector<double> seen;
  // The callback may change the object it is given. It notes the first x of each, 1 and then 5,
  // which shows the order, and changes one effect byte, which shows whether the result is kept.
  ASSERT_TRUE(LoadDocument(doc, path, [&](ObjectRecord& object) {
    seen.push_back(object.path.segment(1).p1.x);
    object.effect[0] = 7;
  }));
  EXPECT_EQ(seen, (std::vector<double>{1, 5}));
  ObjectRecord first;
  // Reads the stored record of the first object, which is not current, so the byte must have
  // reached the work file and not just doc.object.
  ASSERT_TRUE(ReadObject(doc, 1, first));
  EXPECT_EQ(first.effect[0], 7);
  EXPECT_EQ(doc.object.effect[0], 7) << "the current object too";
}

TEST_F(DocumentFiles, LoadTakesThePageFromTheFileAndEmptiesTheUndoRecord) {
  Add(LineObject(1, 2, 3, 4));
  Add(LineObject(5, 6, 7, 8));
  doc.page = {1, 1000, 2000};
  const std::string path = folder.file("page.gyf");
  ASSERT_TRUE(SaveDocument(doc, path));
  // Gives the open document another page, another object, an undo record and a set flag, so that
  // whatever the load failed to replace would show below.
  NewDocument(doc, PageLayout{});
  Add(LineObject(0, 0, 1, 1));
  RecordAddedUndo(doc);
  doc.modified = true;
  ASSERT_TRUE(LoadDocument(doc, path));
  EXPECT_EQ(doc.page.orientation, 1);
  EXPECT_EQ(doc.page.sizeX, 1000);
  EXPECT_EQ(doc.page.sizeY, 2000);
  EXPECT_EQ(ObjectCount(doc), 2u);
  EXPECT_EQ(doc.current, 2u);
  // The point belongs to the second line, which confirms that doc.object holds the last object and
  // not the first.
  EXPECT_EQ(doc.object.path.segment(2).p1, (Point{7, 8}));
  EXPECT_FALSE(UndoAvailable(doc));
  EXPECT_FALSE(doc.modified);
  EXPECT_EQ(doc.selection.segment, 1);
}

// ---- Files that Load refuses -----------------------------------------------------------

// A document of a line and a headline-effect Square: header at 0, the line's record at
// 72 (its path at 72 + 26 + 42 = 140), the Square's at 72 + 26 + 42 + 79 = 219.
std::string BaseDocument(DocumentState& doc, const std::string& path) {
  NewDocument(doc, PageLayout{});
  EXPECT_TRUE(AddObject(doc, LineObject(100, 100, 300, 200)));
  ObjectRecord square = SquareObject(100, 150, 200, 100);
  square.effectType = 1;
  // Byte 290 of the effect block holds the length of the text and the characters follow from 291.
  square.effect[290] = 4;
  std::copy_n("Text", 4, square.effect.begin() + 291);
  EXPECT_TRUE(AddObject(doc, square));
  EXPECT_TRUE(SaveDocument(doc, path));
  return ReadFileBytes(path);
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  // Stores the lowest byte first: 0x1002A becomes 2A 00 01 00.
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// A name for the test and a change to the bytes of BaseDocument. The change is a plain function
// pointer, so its lambda can capture nothing and has to use fixed offsets.
struct MalformedCase {
  const char* name;
  void (*spoil)(std::string& bytes);
};

class MalformedDocument : public DocumentFiles, public ::testing::WithParamInterface<MalformedCase> {};

// Spoils a good document, opens a different one with unsaved work, and then tries the load. A
// refusal must leave the objects, the current one, the page, the undo record and the flag as they
// were.
TEST_P(MalformedDocument, IsRefusedWithTheOpenDocumentUntouched) {
  const std::string path = folder.file("bad.gyf");
  std::string bytes = BaseDocument(doc, path);
  GetParam().spoil(bytes);
  WriteFileBytes(path, bytes);

  NewDocument(doc, {1, 500, 600});
  Add(CurveObject(10, 10));
  Add(LineObject(1, 1, 2, 2));
  RecordAddedUndo(doc);
  doc.object.path.segment(2).p1 = {3, 3};  // unsaved in the work file
  doc.modified = true;
  const std::vector<ObjectRecord> before = Contents(doc);
  // A load that had already swapped in a new work file before refusing would change this path.
  const std::string workFile = doc.work.temp.path;

  EXPECT_FALSE(LoadDocument(doc, path));
  EXPECT_TRUE(SameContents(before, Contents(doc)));
  EXPECT_EQ(doc.current, 2u);
  EXPECT_EQ(doc.work.temp.path, workFile);
  EXPECT_EQ(doc.undo.kind, kUndoAdded);
  EXPECT_TRUE(doc.modified);
  EXPECT_EQ(doc.page.sizeX, 500);
}

// A record opens with 26 bytes that hold the block lengths: stroke at 0, effect at 8, path at 12.
// A path is 3 bytes for kind and count, then 38 for each segment, whose kind is at byte 36. The
// line's two segments thus make 3 + 76 = 79, and a length of 3 + 38 contradicts the count. In
// 0x1002A the low half is the correct 42, so a check of 16 bits would miss it.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedDocument,
    ::testing::Values(
        MalformedCase{"Magic", [](std::string& b) { b[0] = 'X'; }},
        MalformedCase{"Version2", [](std::string& b) { Put32(b, 4, 2); }},
        MalformedCase{"HeaderLength71", [](std::string& b) { Put32(b, 12, 71); }},
        MalformedCase{"ABillionObjectsIn100Bytes",
                      [](std::string& b) {
                        // Keeps the 72 bytes of the header and 28 more, so the claimed count is
                        // far beyond what the file can hold.
                        b.resize(100);
                        Put32(b, 44, 1000000000);
                      }},
        MalformedCase{"StrokeLength513", [](std::string& b) { Put32(b, 72, 513); }},
        MalformedCase{"StrokeLengthWithAHighHalf", [](std::string& b) { Put32(b, 72, 0x1002A); }},
        MalformedCase{"PathLengthAgainstTheCount", [](std::string& b) { Put32(b, 72 + 12, 3 + 38); }},
        MalformedCase{"ThreeHundredSegments",
                      [](std::string& b) {
                        // The count is stored lowest byte first: 0x2C + 0x01 * 256 = 300, while
                        // the path length still fits two segments.
                        b[141] = 0x2C;
                        b[142] = 0x01;
                      }},
        MalformedCase{"PathKind3", [](std::string& b) { b[140] = 3; }},
        MalformedCase{"SegmentKind7", [](std::string& b) { b[140 + 3 + 38 + 36] = 7; }},
        MalformedCase{"FirstSegmentALineto", [](std::string& b) { b[140 + 3 + 36] = 1; }},
        MalformedCase{"PageSize0", [](std::string& b) { Put32(b, 20, 0); }},
        MalformedCase{"PageSizeBeyond32767", [](std::string& b) { Put32(b, 24, 32768); }},
        MalformedCase{"Orientation3", [](std::string& b) { Put32(b, 16, 3); }},
        MalformedCase{"EffectLengthOfNoEffect", [](std::string& b) { Put32(b, 219 + 8, 0); }},
        MalformedCase{"LastRecordCutShort", [](std::string& b) { b.resize(b.size() - 1); }},
        MalformedCase{"CountOneTooMany", [](std::string& b) { Put32(b, 44, 3); }},
        MalformedCase{"Empty", [](std::string& b) { b.clear(); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DocumentFiles, AMissingFileOrNoNameIsRefused) {
  Add(LineObject(1, 1, 2, 2));
  EXPECT_FALSE(LoadDocument(doc, folder.file("missing.gyf")));
  EXPECT_FALSE(LoadDocument(doc, ""));
  EXPECT_FALSE(SaveDocument(doc, ""));
  EXPECT_EQ(ObjectCount(doc), 1u);
}

TEST_F(DocumentFiles, AHeaderCountingNoEffectTypesLeavesEffectCodeZeroAlone) {
  const std::string path = folder.file("zero.gyf");
  std::string bytes = BaseDocument(doc, path);
  // Zeroes the count at offset 48 of the header. The file must still load, with the line keeping
  // code 0 and the Square code 1.
  Put32(bytes, 48, 0);
  WriteFileBytes(path, bytes);
  ASSERT_TRUE(LoadDocument(doc, path));
  ObjectRecord line;
  ASSERT_TRUE(ReadObject(doc, 1, line));
  EXPECT_EQ(line.effectType, 0);
  EXPECT_EQ(doc.object.effectType, 1);
}

TEST_F(DocumentFiles, A255CharacterTextIsCutTo254) {
  const std::string path = folder.file("text.gyf");
  std::string bytes = BaseDocument(doc, path);
  // The Square's record starts at 219. After its 26 bytes of lengths and blocks of 42 and 30
  // bytes, the effect starts at 317, and its text length is 290 bytes further on.
  bytes[219 + 26 + 42 + 30 + 290] = static_cast<char>(255);
  WriteFileBytes(path, bytes);
  ASSERT_TRUE(LoadDocument(doc, path));
  EXPECT_EQ(doc.object.effect[290], 254);
  EXPECT_EQ(doc.object.effect[291], 'T');
}

// ---- Failing writes, reads and seeks ----------------------------------------------------

TEST_F(DocumentFiles, ASaveCutShortByAFileSizeLimitLeavesTheOldFileAndTheFlag) {
  // Forty curves make the document larger than the limit of 4000 bytes set below, so the save
  // fails partway and not at its start.
  for (int i = 0; i < 40; ++i) Add(CurveObject(i, i));
  const std::string path = folder.file("doc.gyf");
  WriteFileBytes(path, "the previous document");
  doc.modified = true;
  EXPECT_TRUE(UnderFileSizeLimit(4000, [&] {
    return !SaveDocument(doc, path) && doc.modified && ReadFileBytes(path) == "the previous document";
  }));
  EXPECT_EQ(ReadFileBytes(path), "the previous document");
  // Counts the entries of the folder. The one left must be the old document, so a partly written
  // temporary file has to be removed when the save fails.
  const auto files = std::distance(std::filesystem::directory_iterator(folder.path()), {});
  EXPECT_EQ(files, 1) << "no sibling file is left behind";
}

TEST_F(DocumentFiles, AWorkFileThatCannotGrowRefusesTheNewObjectAndKeepsTheOthers) {
  for (int i = 1; i <= 3; ++i) Add(LineObject(i, i, 10, 10));
  const std::vector<ObjectRecord> before = Contents(doc);
  // Room for the three slots in use, not for a fourth.
  ASSERT_EQ(doc.work.slotCount(), 3u);
  // The fourth record would end at four times the record size, while the limit lies just 100 bytes
  // past the third. Adding and duplicating both need that slot and must fail without changing the
  // count or the current object.
  EXPECT_TRUE(UnderFileSizeLimit(static_cast<long>(3 * kObjectRecordBytes + 100), [&] {
    const bool refused = !AddObject(doc, LineObject(9, 9, 8, 8)) && !DuplicateObject(doc, 3);
    return refused && ObjectCount(doc) == 3 && doc.current == 3 && SameContents(before, Contents(doc));
  }));
}

TEST_F(DocumentFiles, SavingOntoADeviceIsRefused) {
  Add(LineObject(1, 1, 2, 2));
  doc.modified = true;
  // This device accepts being opened but fails writes as if the disk were full.
  EXPECT_FALSE(SaveDocument(doc, "/dev/full"));
  EXPECT_TRUE(doc.modified);
}

TEST_F(DocumentFiles, AWorkFileOnTheAlwaysFullDeviceRefusesEveryObject) {
  DocumentState full;
  // Sets the work file's handle directly instead of calling StartDocument, so the first write of a
  // record already fails. The handle is closed by hand at the end for the same reason.
  full.work.temp.file = plat::_lopen("/dev/full", plat::OF_READWRITE);
  ASSERT_NE(full.work.temp.file, plat::HFILE_ERROR);
  EXPECT_FALSE(AddObject(full, LineObject(1, 1, 2, 2)));
  EXPECT_EQ(ObjectCount(full), 0u);
  EXPECT_EQ(full.current, 0u);
  plat::_lclose(full.work.temp.file);
}

// Seeks that fail once their budget is spent.
int g_seeksLeft = 0;
int64_t BudgetedSeek(plat::HFILE file, int64_t offset, int origin) {
  // With a budget of 0 the first seek fails. The counter keeps falling below zero, so later seeks
  // fail too until a test sets it again.
  if (g_seeksLeft-- <= 0) return -1;
  return plat::_llseek64(file, offset, origin);
}
const WorkFileRoutines kFailingSeeks = {BudgetedSeek, plat::_lread, plat::_lwrite};

// Writes that stop half-way.
int32_t HalfWrite(plat::HFILE file, const void* bytes, uint32_t count) {
  // Reports the smaller number of bytes and no error, so a caller notices the failure only by
  // comparing the result with the count it asked for.
  return plat::_lwrite(file, bytes, count / 2);
}
const WorkFileRoutines kShortWrites = {plat::_llseek64, plat::_lread, HalfWrite};

// Four lines with different tags, the second current and changed but not yet stored, and an undo
// record. A failed edit could lose any of these, and ExpectUntouched checks for them afterwards.
class FailingWorkFile : public DocumentFiles {
 protected:
  void SetUp() override {
    DocumentFiles::SetUp();
    for (int i = 1; i <= 4; ++i) {
      ObjectRecord object = LineObject(i, i, 10, 10);
      Tag(object, static_cast<uint8_t>(i));
      Add(object);
    }
    ASSERT_TRUE(SwitchToObject(doc, 2));
    doc.object.path.segment(1).p1 = {50, 50};  // unsaved
    RecordUndo(doc);
    before = Contents(doc);
  }
  void ExpectUntouched() {
    // The real routines must return first, because reading the contents goes through the work file
    // and would fail with the broken ones.
    doc.work.routines = &kPlatformFileRoutines;
    EXPECT_TRUE(SameContents(before, Contents(doc)));
    EXPECT_EQ(doc.current, 2u);
    EXPECT_EQ(doc.undo.kind, kUndoPath) << "the record is kept";
  }
  std::vector<ObjectRecord> before;
};

TEST_F(FailingWorkFile, EveryEditFailsWholeWhenASeekFails) {
  // Replaced only now, since the fixture needed working routines to store its objects.
  doc.work.routines = &kFailingSeeks;
  using Edit = bool (*)(DocumentState&, uint32_t);
  // Object 3 has neighbours on both sides and is not the current one, so neither the swaps and
  // moves nor the fetch and switch can succeed without reaching the work file.
  for (Edit edit : {Edit{SwapWithNext}, Edit{SwapWithPrevious}, Edit{MoveToTop}, Edit{MoveToBottom},
                    Edit{DeleteObject}, Edit{DuplicateObject}, Edit{FetchObject}, Edit{SwitchToObject}}) {
    g_seeksLeft = 0;
    EXPECT_FALSE(edit(doc, 3));
  }
  g_seeksLeft = 0;
  // Called apart from the others because it takes no object number.
  EXPECT_FALSE(Undo(doc));
  ExpectUntouched();
}

TEST_F(FailingWorkFile, EveryEditFailsWholeWhenAWriteIsShort) {
  doc.work.routines = &kShortWrites;
  EXPECT_FALSE(SwapWithNext(doc, 2));
  EXPECT_FALSE(DeleteObject(doc, 3));
  EXPECT_FALSE(DuplicateObject(doc, 2));
  EXPECT_FALSE(AddObject(doc, LineObject(0, 0, 1, 1)));
  // Reading still works here, so this fails on a write: the unsaved second object has to be stored
  // before the first can take its place.
  EXPECT_FALSE(SwitchToObject(doc, 1));
  ExpectUntouched();
}

TEST_F(FailingWorkFile, ASaveWhoseFetchFailsLeavesTheOldFile) {
  const std::string path = folder.file("doc.gyf");
  WriteFileBytes(path, "old");
  doc.modified = true;
  doc.work.routines = &kFailingSeeks;
  g_seeksLeft = 0;
  // The objects come from the work file, so the save fails while gathering them, and the old file
  // must not have been replaced by then.
  EXPECT_FALSE(SaveDocument(doc, path));
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_TRUE(doc.modified);
  ExpectUntouched();
}

TEST_F(FailingWorkFile, ALoadWhoseWorkFileFailsKeepsTheOpenDocument) {
  const std::string path = folder.file("good.gyf");
  // Saved while the routines still work, so the file itself is good and the load below can fail
  // only on its new work file.
  ASSERT_TRUE(SaveDocument(doc, path));
  doc.work.routines = &kShortWrites;  // the fresh work file inherits them
  EXPECT_FALSE(LoadDocument(doc, path));
  ExpectUntouched();
}

}  // namespace
}  // namespace editor::testing
