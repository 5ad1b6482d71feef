// Colour-list files (".clr"): 60-byte records, no other header. Record 0 carries the
// list's title and a fixed signature in place of a colour; records 1 .. n are the named
// colours. The records are read and written in place in an open file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plat/kernel.h"
#include "vxcore.h"

namespace editor {

constexpr uint32_t kColorRecordBytes = 60;
constexpr size_t kColorNameChars = 31;
// The scroll bars that walk a list are 16-bit.
constexpr int32_t kMostListColors = 32767;

struct ColorListRecord {
  std::string name;  // at most 31 characters
  ColorStruct color{};
};

using ColorRecordBytes = std::array<uint8_t, kColorRecordBytes>;

// The name is cut to 31 characters.
ColorRecordBytes EncodeColorRecord(const ColorListRecord& record);
// A length byte beyond 31 reads as 31.
ColorListRecord DecodeColorRecord(std::span<const uint8_t, kColorRecordBytes> bytes);

// Record 0: the title and the signature (1, 2, 3, 4, model 5, range 6).
ColorListRecord ColorListHeader(std::string_view title);
// The signature matches exactly and the title is not empty.
bool IsColorListHeader(const ColorListRecord& record);
// A colour that can be shown and handed out: model 1..3, range 1..2.
bool IsUsableListColor(const ColorStruct& color);
// The sample's colour: components on 0..1 taken × 255, CMYK as 255 − min(255, c + k),
// gray on all three channels, each rounded. False for a colour that is not usable.
bool ListColorRgb(const ColorStruct& color, plat::COLORREF* rgb);

// The bytes of a new list: the header and one white RGB colour on 0..255.
std::vector<uint8_t> NewColorListBytes(std::string_view title, std::string_view colorName);

// The number of colours of the open file, or 0 when it is not a valid colour list: fewer
// than two records, a size that is not a whole number of records, more than 32,767
// colours, or a header that is not one.
int32_t CheckColorList(plat::HFILE file);

// Record index (0 the header) of the open file.
bool ReadListRecord(plat::HFILE file, int32_t index, ColorListRecord& record);
bool WriteListRecord(plat::HFILE file, int32_t index, const ColorListRecord& record);
// Puts record behind index after, moving the records after + 1 .. count one place back.
bool InsertListRecord(plat::HFILE file, int32_t count, int32_t after, const ColorListRecord& record);
// Removes the record at index, moving the later ones one place forward, and cuts the
// file after the last.
bool DeleteListRecord(plat::HFILE file, int32_t count, int32_t index);

}  // namespace editor
