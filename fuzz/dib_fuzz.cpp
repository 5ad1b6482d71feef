// Device-independent bitmaps handed to the raster device, taken from bitmap files with
// an info header: any header, colour table and run-length data either make a bitmap
// that reads back, or are refused; nothing is read or written outside the buffers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plat/dib.h"
#include "plat/gdi.h"
#include "plat/record.h"

namespace {

// Larger bitmaps only slow the run; the device refuses absurd sizes by itself.
constexpr int64_t kMostPixels = 1 << 18;
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kTableEntries = 256;

// What GetDIBits fills: a header asking for rows of 24 bits, then the table.
struct Info {
  plat::BITMAPINFOHEADER header;
  plat::RGBQUAD table[kTableEntries];
};

// The information header with its colour table, in the bytes the device reads.
std::vector<uint8_t> InfoBytes(const plat::DibHeader& h, const uint8_t* table, size_t tableBytes) {
  std::vector<uint8_t> info = plat::DibInfoHeaderBytes(h);
  info.insert(info.end(), table, table + std::min(tableBytes, kTableEntries * 4));
  info.resize(plat::kDibInfoHeaderBytes + kTableEntries * 4);
  return info;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kFileHeaderBytes + plat::kDibInfoHeaderBytes) return 0;
  plat::RecordReader file(data + 10, 4);
  const size_t bitsAt = file.u32();
  plat::DibHeader header;
  if (!plat::ReadDibHeader(data + kFileHeaderBytes, size - kFileHeaderBytes, &header)) return 0;
  if (header.size != plat::kDibInfoHeaderBytes || bitsAt > size) return 0;
  if (header.width <= 0 || header.width * static_cast<int64_t>(header.rows()) > kMostPixels) return 0;
  const uint8_t* bits = data + bitsAt;
  const size_t bitsSize = size - bitsAt;
  // The caller's part of the contract: the bits hold what the header says they hold.
  if (header.compression == plat::BI_RLE8 || header.compression == plat::BI_RLE4) {
    header.imageSize = static_cast<uint32_t>(bitsSize);
  } else if (bitsSize < plat::DibRowBytes(static_cast<uint64_t>(header.width), header.bitCount) * header.rows()) {
    return 0;
  }
  const size_t tableAt = kFileHeaderBytes + plat::kDibInfoHeaderBytes;
  const std::vector<uint8_t> info = InfoBytes(header, data + tableAt, size - tableAt);
  const std::vector<uint8_t> copy(bits, bits + bitsSize);  // exact size, so over-reads are seen
  const auto* infoHeader = reinterpret_cast<const plat::BITMAPINFO*>(info.data());
  const plat::HBITMAP bitmap =
      plat::CreateDIBitmap(plat::HDC{}, &infoHeader->bmiHeader, plat::CBM_INIT, copy.data(), infoHeader,
                           plat::DIB_RGB_COLORS);
  if (!bitmap) return 0;
  plat::BITMAP description;
  if (plat::GetObject(bitmap, sizeof description, &description) == 0) std::abort();
  Info out{};
  out.header.biWidth = description.bmWidth;
  out.header.biHeight = description.bmHeight;
  out.header.biBitCount = 24;
  std::vector<uint8_t> rows(static_cast<size_t>((description.bmWidth * 3 + 3) / 4 * 4) *
                            static_cast<size_t>(description.bmHeight));
  const plat::HDC dc = plat::CreateCompatibleDC(plat::HDC{});
  const int got = plat::GetDIBits(dc, bitmap, 0, static_cast<plat::UINT>(description.bmHeight), rows.data(),
                                  reinterpret_cast<plat::BITMAPINFO*>(&out), plat::DIB_RGB_COLORS);
  if (got != description.bmHeight) std::abort();
  plat::DeleteDC(dc);
  plat::DeleteObject(bitmap);
  return 0;
}
