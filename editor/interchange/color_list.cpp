/*
 * Encodes, checks and edits colour lists made of fixed 60-byte records, directly in an open file.
 * Every access by index seeks to its own record first, so callers need not care where the file
 * position was left. Inserting and deleting shift the tail of the file through MoveRecords and
 * take the current colour count from the caller, who must keep it in step afterwards.
 * CheckColorList should accept a file before its records are used.
 */
#include "editor/interchange/color_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/colors.h"
#include "plat/record.h"

namespace editor {

namespace {

using namespace plat;

constexpr size_t kNameField = 32;
constexpr ColorStruct kSignature{1.0, 2.0, 3.0, 4.0, 5, 6};

// Widened before multiplying, so the product is computed in 64 bits.
int64_t RecordOffset(int32_t index) { return static_cast<int64_t>(index) * kColorRecordBytes; }

bool SeekRecord(HFILE file, int32_t index) {
  return _llseek64(file, RecordOffset(index), FILE_BEGIN) == RecordOffset(index);
}

bool ReadRecords(HFILE file, int32_t first, int32_t count, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(count) * kColorRecordBytes);
  if (count == 0) return true;
  return SeekRecord(file, first) &&
         _lread(file, out.data(), static_cast<uint32_t>(out.size())) == static_cast<int32_t>(out.size());
}

bool WriteBytesAt(HFILE file, int32_t index, const uint8_t* bytes, size_t size) {
  // An empty write must not reach _lwrite, which cuts the file at the current position when given
  // zero bytes; DeleteListRecord uses exactly that.
  if (size == 0) return true;
  return SeekRecord(file, index) &&
         _lwrite(file, bytes, static_cast<uint32_t>(size)) == static_cast<int32_t>(size);
}

// Moves the records first .. last (1-based run in the file) by places records.
bool MoveRecords(HFILE file, int32_t first, int32_t last, int32_t places) {
  if (last < first) return true;
  std::vector<uint8_t> run;
  // The whole run is in memory before anything is written, so the old and new places may overlap
  // in either direction.
  return ReadRecords(file, first, last - first + 1, run) && WriteBytesAt(file, first + places, run.data(), run.size());
}

void AppendColorRecord(std::vector<uint8_t>& out, const ColorListRecord& record) {
  RecordWriter writer(out);
  // The name field is a length byte and 31 characters, 32 bytes in all, which leaves 28 for the
  // colour.
  writer.countedString(std::string_view(record.name).substr(0, kColorNameChars), kNameField - 1);
  vx::WriteColorStruct(writer, record.color);
}

uint8_t Channel(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace

ColorRecordBytes EncodeColorRecord(const ColorListRecord& record) {
  std::vector<uint8_t> out;
  AppendColorRecord(out, record);
  // Starts zeroed and copies no more than fits, so the result is a full record whatever length the
  // writer produced.
  ColorRecordBytes bytes{};
  std::memcpy(bytes.data(), out.data(), std::min(out.size(), bytes.size()));
  return bytes;
}

ColorListRecord DecodeColorRecord(std::span<const uint8_t, kColorRecordBytes> bytes) {
  ColorListRecord record;
  const size_t length = std::min<size_t>(bytes[0], kColorNameChars);
  record.name.assign(reinterpret_cast<const char*>(bytes.data() + 1), length);
  RecordReader in(bytes.data() + kNameField, kColorRecordBytes - kNameField);
  record.color = vx::ReadColorStruct(in);
  return record;
}

ColorListRecord ColorListHeader(std::string_view title) {
  return ColorListRecord{std::string(title.substr(0, kColorNameChars)), kSignature};
}

bool IsColorListHeader(const ColorListRecord& record) {
  const ColorStruct& c = record.color;
  // Exact comparison works because small whole numbers have exact floating-point forms. Model 5
  // and range 6 also lie outside what IsUsableListColor accepts, so a header cannot pass for a
  // colour.
  return !record.name.empty() && c.c1 == kSignature.c1 && c.c2 == kSignature.c2 && c.c3 == kSignature.c3 &&
         c.c4 == kSignature.c4 && c.model == kSignature.model && c.range == kSignature.range;
}

bool IsUsableListColor(const ColorStruct& color) {
  return color.model >= kModelGray && color.model <= kModelCmyk && color.range >= kRange255 &&
         color.range <= kRangeUnit;
}

bool ListColorRgb(const ColorStruct& color, COLORREF* rgb) {
  if (!IsUsableListColor(color)) return false;
  // Unit components are brought to 0..255 before any mixing. CMYK with c 0.2 and k 0.4 gives 51 +
  // 102 = 153, so red is 102; with c 0.8 the sum 306 is held at 255 and red is 0.
  const double scale = color.range == kRangeUnit ? 255.0 : 1.0;
  const double c1 = color.c1 * scale, c2 = color.c2 * scale, c3 = color.c3 * scale, c4 = color.c4 * scale;
  switch (color.model) {
    case kModelCmyk:
      *rgb = RGB(Channel(255 - std::min(255.0, c1 + c4)), Channel(255 - std::min(255.0, c2 + c4)),
                 Channel(255 - std::min(255.0, c3 + c4)));
      break;
    case kModelGray: *rgb = RGB(Channel(c1), Channel(c1), Channel(c1)); break;
    default: *rgb = RGB(Channel(c1), Channel(c2), Channel(c3)); break;
  }
  return true;
}

std::vector<uint8_t> NewColorListBytes(std::string_view title, std::string_view colorName) {
  std::vector<uint8_t> bytes;
  AppendColorRecord(bytes, ColorListHeader(title));
  AppendColorRecord(bytes, ColorListRecord{std::string(colorName), ColorStruct{255, 255, 255, 0, kModelRgb, kRange255}});
  return bytes;
}

int32_t CheckColorList(HFILE file) {
  const int64_t size = _llseek64(file, 0, FILE_END);
  // At least a header and one colour, 120 bytes; a failed seek returns a negative size and is
  // refused here too. A 300-byte file holds five records and so four colours.
  if (size < 2 * static_cast<int64_t>(kColorRecordBytes) || size % kColorRecordBytes != 0) return 0;
  const int64_t colors = size / kColorRecordBytes - 1;
  if (colors > kMostListColors) return 0;
  ColorListRecord header;
  if (!ReadListRecord(file, 0, header) || !IsColorListHeader(header)) return 0;
  return static_cast<int32_t>(colors);
}

bool ReadListRecord(HFILE file, int32_t index, ColorListRecord& record) {
  ColorRecordBytes bytes{};
  // A short read fails before the caller's record is touched.
  if (!SeekRecord(file, index) || _lread(file, bytes.data(), kColorRecordBytes) != kColorRecordBytes) return false;
  record = DecodeColorRecord(bytes);
  return true;
}

bool WriteListRecord(HFILE file, int32_t index, const ColorListRecord& record) {
  const ColorRecordBytes bytes = EncodeColorRecord(record);
  return WriteBytesAt(file, index, bytes.data(), bytes.size());
}

bool InsertListRecord(HFILE file, int32_t count, int32_t after, const ColorListRecord& record) {
  // The tail must move before the new record is written over its first place. With count 5 and
  // after 2, records 3..5 go to 4..6 and the new one becomes 3.
  return MoveRecords(file, after + 1, count, 1) && WriteListRecord(file, after + 1, record);
}

bool DeleteListRecord(HFILE file, int32_t count, int32_t index) {
  // With count 5 and index 2, records 3..5 go to 2..4, and the zero-byte write at record 5, offset
  // 300, cuts off the stale last copy. Deleting the last record moves nothing and only cuts.
  return MoveRecords(file, index + 1, count, -1) && SeekRecord(file, count) && _lwrite(file, nullptr, 0) == 0;
}

}  // namespace editor
