// The header of a device-independent bitmap as the header block holds it: fields,
// validation and the sizes derived from them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plat/dib.h"

namespace vx {

constexpr uint32_t kCoreHeaderBytes = plat::kDibCoreHeaderBytes;
constexpr uint32_t kInfoHeaderBytes = plat::kDibInfoHeaderBytes;
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kRleCompression8 = 1;
constexpr uint32_t kRleCompression4 = 2;
// Image sizes of 2^31 or more are recorded as this.
constexpr uint64_t kLargestImageSize = 2147483646;

// Field offsets in an information header.
constexpr size_t kHeightField = 8;
constexpr size_t kImageSizeField = 20;
constexpr size_t kColorsUsedField = 32;
constexpr size_t kColorsImportantField = 36;

using plat::DibHeader;

// The header at the start of a block of `bytes` bytes; false when it is neither a core
// nor an information header or the block is too short for it.
bool ReadCoreOrInfoHeader(const uint8_t* block, size_t bytes, DibHeader* header);

// Planes 1; 1, 4, 8 or 24 bits; a positive width and a height other than 0; in an
// information header a compression that fits the depth, an image size with any
// compression, bottom-up rows when compressed, and no more colours than the depth has.
bool IsValidDibHeader(const DibHeader& h);

// 2^bits entries up to 8 bits (2, 16 or 256 for the valid depths); none above.
uint32_t FullTableEntries(uint32_t bitCount);
// The entries the header's table holds: a core header the full table, an information
// header its colours-used count or, when that is 0, the full table.
uint32_t TableEntries(const DibHeader& h);
// ((bits × width + 31) div 32) × 4 and that times the rows, uncapped.
uint64_t DibRowBytes(const DibHeader& h);
uint64_t ComputedImageSize(const DibHeader& h);
// The image size as recorded in a header: values of 2^31 or more capped.
uint32_t RecordedImageSize(uint64_t size);

// An information header of an uncompressed image with its image size recorded.
DibHeader UncompressedInfoHeader(int64_t width, int64_t height, uint32_t bitCount);

uint32_t LoadU32(const uint8_t* p);
void StoreU32(uint8_t* p, uint32_t v);

}  // namespace vx
