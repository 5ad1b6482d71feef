// Bitmap files: any bytes either read to a consistent DibImage, which writes and reads
// back to the same blocks, or are refused with nothing left allocated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/kernel.h"
#include "scratch_files.h"
#include "vxcore.h"

namespace {

// Larger pictures are read as DibImages only: their device bitmaps would slow the run.
constexpr uint64_t kMostDevicePixels = 1 << 20;

// Copies the block at its full GlobalSize, so allocation slack would count in later comparisons.
// The block is unlocked again and stays the caller's to free.
std::vector<uint8_t> Bytes(plat::HGLOBAL block) {
  const auto* p = static_cast<const uint8_t*>(plat::GlobalLock(block));
  if (!p) std::abort();
  std::vector<uint8_t> bytes(p, p + plat::GlobalSize(block));
  plat::GlobalUnlock(block);
  return bytes;
}

// The caller guarantees four bytes from at. The top byte is widened to unsigned first because a
// value of 0x80 or more shifted by 24 would not fit an int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// GlobalFree hands back null on success, so a non-null result means the block was not freed.
void Free(plat::HGLOBAL& header, plat::HGLOBAL& bits) {
  if (plat::GlobalFree(header) || plat::GlobalFree(bits)) std::abort();
}

// What a DibImage read from a file promises.
void CheckImage(const std::vector<uint8_t>& header, const std::vector<uint8_t>& bits) {
  const uint32_t size = Le32(header, 0);
  if (size != 12 && size != 40) std::abort();
  // In the 40-byte header, offset 8 is the height and offset 20 the image size. The height is read
  // as signed, so a top-down picture's negative height aborts here. The 12-byte header has neither
  // field at these offsets.
  if (size == 40 && (static_cast<int32_t>(Le32(header, 8)) <= 0 || Le32(header, 20) != bits.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzzing::ScratchFolder("bitmap_fuzz");
  const std::string input = folder + "/in.bmp", output = folder + "/out.bmp";
  fuzzing::WriteScratchFile(input, data, size);

  plat::HGLOBAL header{}, bits{};
  if (VX_READDIBFILE(input.c_str(), &header, &bits) != 0) {
    if (header || bits) std::abort();
    // Both readers must agree: a file refused as a DibImage may not become a device bitmap either.
    if (VX_READBITMAPFILE(input.c_str())) std::abort();
    return 0;
  }
  const std::vector<uint8_t> headerBytes = Bytes(header), bitsBytes = Bytes(bits);
  CheckImage(headerBytes, bitsBytes);
  if (VX_WRITEDIBFILE(output.c_str(), header, bits) != 0) std::abort();
  plat::HGLOBAL header2{}, bits2{};
  if (VX_READDIBFILE(output.c_str(), &header2, &bits2) != 0) std::abort();
  if (Bytes(header2) != headerBytes || Bytes(bits2) != bitsBytes) std::abort();
  Free(header2, bits2);

  if (const plat::HPALETTE palette = VX_CREATEDIBPALETTE(header)) plat::DeleteObject(palette);
  VX_GETDIBWHITESTINDEX(headerBytes.data());
  // The call gets the handle's address and may change it, so the block is freed through header
  // only afterwards. headerBytes still holds the header as first read.
  if (Le32(headerBytes, 0) == 12 && VX_OS2TOWINHEADER(&header) != 0) std::abort();
  Free(header, bits);

  // The 12-byte header stores 16-bit sides at 4 and 6, the 40-byte one 32-bit sides at 4 and 8.
  // Two 32-bit values cannot overflow the 64-bit product; 1024 by 1024 is exactly the limit and
  // still goes to the device.
  const uint64_t width = Le32(headerBytes, 0) == 12 ? (headerBytes[4] | headerBytes[5] << 8) : Le32(headerBytes, 4);
  const uint64_t height = Le32(headerBytes, 0) == 12 ? (headerBytes[6] | headerBytes[7] << 8) : Le32(headerBytes, 8);
  if (width * height <= kMostDevicePixels) {
    const plat::HBITMAP bitmap = VX_READBITMAPFILE(input.c_str());
    if (!bitmap) std::abort();
    plat::DeleteObject(bitmap);
  }
  return 0;
}
