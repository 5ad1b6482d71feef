// Writing DibImages and device bitmaps as bitmap files. A file is written as a sibling
// of its final one and renamed into place only once it is complete (plat::ReplaceBegin),
// so that a failed write leaves no partial file and an existing file as it was.
#include <algorithm>
#include <string>
#include <vector>

#include "image/dib.h"
#include "image/held_block.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "plat/record.h"
#include "vxcore.h"

namespace vx {

namespace {

// A file being replaced: removed again unless committed.
class ReplacementFile {
 public:
  explicit ReplacementFile(const char* path) { plat::ReplaceBegin(replace_, path); }
  ~ReplacementFile() { plat::ReplaceAbandon(replace_); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool isOpen() const { return replace_.file != plat::HFILE_ERROR; }
  bool write(const void* data, uint64_t count) {
    return plat::_lwrite(replace_.file, data, static_cast<uint32_t>(count)) == static_cast<int32_t>(count);
  }
  // Puts the file in place of the final one.
  bool commit() { return plat::ReplaceCommit(replace_); }

 private:
  plat::ReplaceFile replace_;
};

std::vector<uint8_t> FileHeader(uint64_t headerAndTable, uint64_t imageSize) {
  std::vector<uint8_t> out;
  plat::RecordWriter w(out);
  w.u8('B'), w.u8('M');
  w.u32(static_cast<uint32_t>(kFileHeaderBytes + headerAndTable + imageSize));
  w.u16(0), w.u16(0);
  w.u32(static_cast<uint32_t>(kFileHeaderBytes + headerAndTable));
  return out;
}

// The bytes of pixel data the header asks for; the size is recorded into an
// information header that holds 0. 0 when the header cannot be written as it stands.
uint64_t ImageSizeToWrite(uint8_t* block, const DibHeader& h) {
  const uint64_t computed = ComputedImageSize(h);
  if (h.core()) return computed;
  if (h.imageSize == 0) {
    StoreU32(block + kImageSizeField, RecordedImageSize(computed));
    return computed;
  }
  return h.compressed() || h.imageSize >= computed ? h.imageSize : 0;
}

int16_t WriteDib(const char* path, const HeldBlock& header, const HeldBlock& bits) {
  DibHeader h;
  if (!ReadCoreOrInfoHeader(header.data(), header.size(), &h) || !IsValidDibHeader(h)) return VX_ERR_BMPINVALID;
  const uint64_t headerAndTable = h.size + uint64_t{TableEntries(h)} * h.entryBytes();
  const uint64_t imageSize = ImageSizeToWrite(header.data(), h);
  if (headerAndTable > header.size() || imageSize == 0 || imageSize > bits.size()) return VX_ERR_BMPINVALID;
  ReplacementFile file(path);
  if (!file.isOpen()) return VX_ERR_BMPFILE;
  const std::vector<uint8_t> fileHeader = FileHeader(headerAndTable, imageSize);
  const bool written = file.write(fileHeader.data(), fileHeader.size()) &&
                       file.write(header.data(), headerAndTable) && file.write(bits.data(), imageSize);
  return written && file.commit() ? VX_OK : VX_ERR_BMPFILE;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

int16_t VX_WRITEDIBFILE(const char* path, plat::HGLOBAL header, plat::HGLOBAL bits) {
  HeldBlock headerBlock, bitsBlock;
  if (!path || !headerBlock.borrow(header) || !bitsBlock.borrow(bits)) return VX_ERR_BMPARGUMENT;
  return WriteDib(path, headerBlock, bitsBlock);
}

int16_t VX_WRITEBITMAPFILE(plat::HDC dc, const char* path, plat::HBITMAP bitmap) {
  if (!path || !bitmap) return VX_ERR_BMPARGUMENT;
  plat::BITMAP size;
  if (!plat::GetObject(bitmap, sizeof size, &size) || size.bmWidth == 0 || size.bmHeight == 0) return VX_ERR_BMPEMPTY;
  const auto bitCount = static_cast<uint32_t>(plat::DepthClass(size.bmPlanes * size.bmBitsPixel));
  HeldBlock header, bits;
  if (header.allocate(kInfoHeaderBytes + FullTableEntries(bitCount) * 4 + 4) != VX_OK) return VX_ERR_MEMORY;
  const std::vector<uint8_t> infoHeader =
      plat::DibInfoHeaderBytes(UncompressedInfoHeader(size.bmWidth, size.bmHeight, bitCount));
  std::copy(infoHeader.begin(), infoHeader.end(), header.data());
  auto* info = reinterpret_cast<plat::BITMAPINFO*>(header.data());
  const plat::UINT rows = static_cast<plat::UINT>(size.bmHeight);
  plat::GetDIBits(dc, bitmap, 0, rows, nullptr, info, plat::DIB_RGB_COLORS);
  DibHeader h;
  if (!ReadCoreOrInfoHeader(header.data(), header.size(), &h) || !IsValidDibHeader(h)) return VX_ERR_BMPEMPTY;
  if (bits.allocate(RecordedImageSize(ComputedImageSize(h))) != VX_OK) return VX_ERR_MEMORY;
  if (plat::GetDIBits(dc, bitmap, 0, rows, bits.data(), info, plat::DIB_RGB_COLORS) != size.bmHeight)
    return VX_ERR_BMPEMPTY;
  return WriteDib(path, header, bits);
}

}  // extern "C"
