// Colour-list files of any bytes: either refused, or every record reads with a name of at
// most 31 characters, and a colour inserted and deleted again leaves the file as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/interchange/color_list.h"
#include "scratch_files.h"

namespace {

using namespace editor;
using namespace plat;

// Compares field by field, so padding inside ColorStruct cannot make equal records differ.
bool SameRecord(const ColorListRecord& a, const ColorListRecord& b) {
  const ColorStruct &x = a.color, &y = b.color;
  return a.name == b.name && x.c1 == y.c1 && x.c2 == y.c2 && x.c3 == y.c3 && x.c4 == y.c4 && x.model == y.model &&
         x.range == y.range;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) std::abort();
  uint8_t chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(f);
  return bytes;
}

// Each whole record decodes to a name that fits and encodes to the same record again.
void CheckRecords(const uint8_t* data, size_t size) {
  // A partial record at the end is skipped. The first record is decoded like the others, whatever
  // CheckColorList later says about the file.
  for (size_t at = 0; at + kColorRecordBytes <= size; at += kColorRecordBytes) {
    const ColorListRecord record = DecodeColorRecord(std::span<const uint8_t, kColorRecordBytes>(data + at, kColorRecordBytes));
    if (record.name.size() > kColorNameChars) std::abort();
    // Decoded records are compared instead of bytes, so input that encodes differently passes as
    // long as it reads the same.
    if (!SameRecord(DecodeColorRecord(EncodeColorRecord(record)), record)) std::abort();
  }
}

void CheckEdits(const std::string& path, const std::vector<uint8_t>& original) {
  const HFILE file = _lopen(path.c_str(), OF_READWRITE);
  if (file == HFILE_ERROR) std::abort();
  const int32_t count = CheckColorList(file);
  if (count < 0 || count > kMostListColors) std::abort();
  if (count > 0) {
    // An accepted file holds one record more than its count: 3 colours take 4 records.
    if (original.size() != (static_cast<size_t>(count) + 1) * kColorRecordBytes) std::abort();
    const ColorListRecord added{"added", ColorStruct{1, 2, 3, 4, 3, 2}};
    // Picks a place near the middle that never exceeds count: 1 gives 1, and 5 gives 3, so the new
    // colour is then read and deleted as record 4.
    const int32_t after = count / 2 + 1;
    ColorListRecord read;
    if (!InsertListRecord(file, count, after, added) || CheckColorList(file) != count + 1) std::abort();
    if (!ReadListRecord(file, after + 1, read) || !SameRecord(read, added)) std::abort();
    // The list has grown by one, so the deletion must be given count + 1; passing the old count
    // would misstate the file's length.
    if (!DeleteListRecord(file, count + 1, after + 1) || CheckColorList(file) != count) std::abort();
  }
  _lclose(file);
  // Compared only after the handle is closed, and over the whole file, so a leftover record at the
  // end or a changed leading record also shows. With a count of zero no edit was made.
  if (count > 0 && FileBytes(path) != original) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzzing::ScratchFolder("colorlist_fuzz") + "/list.clr";
  // Runs on the raw input before any file check, so the record decoder also meets bytes that the
  // list check would refuse.
  CheckRecords(data, size);
  fuzzing::WriteScratchFile(path, data, size);
  CheckEdits(path, std::vector<uint8_t>(data, data + size));
  return 0;
}
