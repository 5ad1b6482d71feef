// Device-independent bitmaps handed to the raster device, taken from bitmap files with
// an info header: any header, colour table and run-length data either make a bitmap
// that reads back, or are refused; nothing is read or written outside the buffers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plat/gdi.h"
#include "plat/record.h"

namespace {

// Larger bitmaps only slow the run; the device refuses absurd sizes by itself.
constexpr int64_t kMostPixels = 1 << 18;
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kHeaderBytes = 40;
constexpr size_t kTableEntries = 256;

struct Info {
  plat::BITMAPINFOHEADER header;
  plat::RGBQUAD table[kTableEntries];
};

plat::BITMAPINFOHEADER ReadHeader(plat::RecordReader& in) {
  plat::BITMAPINFOHEADER h;
  h.biSize = in.u32();
  h.biWidth = in.i32();
  h.biHeight = in.i32();
  h.biPlanes = in.u16();
  h.biBitCount = in.u16();
  h.biCompression = in.u32();
  h.biSizeImage = in.u32();
  h.biXPelsPerMeter = in.i32();
  h.biYPelsPerMeter = in.i32();
  h.biClrUsed = in.u32();
  h.biClrImportant = in.u32();
  return h;
}

int64_t UncompressedBytes(const plat::BITMAPINFOHEADER& h) {
  const int64_t stride = (static_cast<int64_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
  return stride * std::llabs(h.biHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kFileHeaderBytes + kHeaderBytes) return 0;
  plat::RecordReader file(data + 10, 4);
  const size_t bitsAt = file.u32();
  plat::RecordReader in(data + kFileHeaderBytes, kHeaderBytes);
  Info info{};
  info.header = ReadHeader(in);
  if (info.header.biSize != kHeaderBytes || bitsAt > size) return 0;
  const int64_t pixels = static_cast<int64_t>(info.header.biWidth) * std::llabs(info.header.biHeight);
  if (info.header.biWidth <= 0 || pixels > kMostPixels) return 0;
  const size_t tableAt = kFileHeaderBytes + kHeaderBytes;
  std::memcpy(info.table, data + tableAt, std::min(sizeof info.table, size - tableAt));
  const uint8_t* bits = data + bitsAt;
  const size_t bitsSize = size - bitsAt;
  const bool runLength = info.header.biCompression == plat::BI_RLE8 || info.header.biCompression == plat::BI_RLE4;
  // The caller's part of the contract: the bits hold what the header says they hold.
  if (runLength) {
    info.header.biSizeImage = static_cast<plat::DWORD>(bitsSize);
  } else if (static_cast<int64_t>(bitsSize) < UncompressedBytes(info.header)) {
    return 0;
  }
  const std::vector<uint8_t> copy(bits, bits + bitsSize);  // exact size, so over-reads are seen
  const plat::HBITMAP bitmap = plat::CreateDIBitmap(plat::HDC{}, &info.header, plat::CBM_INIT, copy.data(),
                                                    reinterpret_cast<const plat::BITMAPINFO*>(&info),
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
