/*
 * Decodes and checks bitmap headers and works out table, row and image sizes from them.
 * ReadCoreOrInfoHeader settles only the header's form, so IsValidDibHeader has to pass before
 * sizes of outside data are relied on: DibRowBytes casts the width to unsigned, and a negative one
 * would become huge. Image sizes stay in 64 bits until RecordedImageSize narrows them for a header
 * field.
 */
#include "image/dib.h"

#include "plat/record.h"

namespace vx {

bool ReadCoreOrInfoHeader(const uint8_t* block, size_t bytes, DibHeader* header) {
  DibHeader h;
  if (!plat::ReadDibHeader(block, bytes, &h) || (!h.core() && h.size != kInfoHeaderBytes)) return false;
  *header = h;
  return true;
}

bool IsValidDibHeader(const DibHeader& h) {
  if (h.planes != 1 || h.width <= 0 || h.height == 0) return false;
  if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24) return false;
  if (h.core()) return true;
  const bool rle = (h.compression == kRleCompression8 && h.bitCount == 8) ||
                   (h.compression == kRleCompression4 && h.bitCount == 4);
  if (h.compressed() && (!rle || h.imageSize == 0 || h.height < 0)) return false;
  // FullTableEntries gives 0 at 24 bits, so comparing there would refuse every nonzero count.
  return h.bitCount == 24 || h.colorsUsed <= FullTableEntries(h.bitCount);
}

uint32_t FullTableEntries(uint32_t bitCount) { return bitCount <= 8 ? 1u << bitCount : 0; }

uint32_t TableEntries(const DibHeader& h) {
  if (h.core() || h.colorsUsed == 0) return FullTableEntries(h.bitCount);
  return h.colorsUsed;
}

uint64_t DibRowBytes(const DibHeader& h) { return plat::DibRowBytes(static_cast<uint64_t>(h.width), h.bitCount); }

uint64_t ComputedImageSize(const DibHeader& h) { return DibRowBytes(h) * h.rows(); }

uint32_t RecordedImageSize(uint64_t size) {
  return static_cast<uint32_t>(size >= (uint64_t{1} << 31) ? kLargestImageSize : size);
}

DibHeader UncompressedInfoHeader(int64_t width, int64_t height, uint32_t bitCount) {
  DibHeader h;
  h.size = kInfoHeaderBytes;
  h.width = width;
  h.height = height;
  h.planes = 1;
  h.bitCount = bitCount;
  // Needs the width, height and depth set above.
  h.imageSize = RecordedImageSize(ComputedImageSize(h));
  return h;
}

uint32_t LoadU32(const uint8_t* p) { return plat::RecordReader(p, 4).u32(); }

void StoreU32(uint8_t* p, uint32_t v) {
  // Lowest byte first whatever the host's order: 258 is stored as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace vx
