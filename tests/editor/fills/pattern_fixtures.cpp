/*
 * Builds small pattern files in memory and hands each to one replacing write, then measures how
 * often a file is opened. The writers return false when the write fails or the bitmap's arguments
 * do not fit. The counter starts its watch in the constructor, so it must exist before the opens
 * it is to count, and opens() drains the queued events into a running total.
 */
#include "fills/pattern_fixtures.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "plat/kernel.h"

namespace editor::testing {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

bool WriteBitmap(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  // The product is taken in size_t, so large sides cannot overflow int here.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  // A row is padded to a multiple of four bytes, as the format demands: width 2 gives 6 bytes,
  // stored as 8; width 5 gives 15, stored as 16.
  const auto rowBytes = static_cast<uint32_t>((width * 3 + 3) / 4 * 4);
  constexpr uint32_t kHeaders = 14 + 40;
  std::vector<uint8_t> out{'B', 'M'};
  Put32(out, kHeaders + rowBytes * static_cast<uint32_t>(height));
  Put32(out, 0);
  Put32(out, kHeaders);
  // A positive height declares the rows as bottom-up, which the loop below relies on.
  for (uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) Put32(out, v);
  Put16(out, 1);
  Put16(out, 24);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {  // bottom row first, blue-green-red
    const size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = pixels[static_cast<size_t>(y * width + x)];
      for (int shift : {0, 8, 16}) out.push_back(static_cast<uint8_t>(rgb >> shift));
    }
    out.resize(start + rowBytes, 0);
  }
  return plat::ReplaceFileWith(path.c_str(), out.data(), out.size());
}

bool WriteQuadrantBitmap(const std::string& path) {
  return WriteBitmap(path, 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
}

bool WritePlexaTriangle(const std::string& path, size_t blankLines) {
  const std::string text =
      "%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: 0 0 100 100\r\n%%EndComments\r\n"
      "%Vellix E-ColorHeader Version 1.0 Start\r\n/Vellix 48 dict def\r\n%Vellix E-ColorHeader End\r\n"
      "1 0 0 sr\r\n0 0 mt\r\n100 0 ln\r\n50 100 ln\r\ncp\r\nfl\r\n" +
      std::string(blankLines, '\n');
  return plat::ReplaceFileWith(path.c_str(), text.data(), text.size());
}

// Non-blocking, so that opens() can stop at an empty queue instead of waiting for another event.
OpenCounter::OpenCounter(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ >= 0) watch_ = inotify_add_watch(fd_, path.c_str(), IN_OPEN);
}

OpenCounter::~OpenCounter() {
  if (fd_ >= 0) ::close(fd_);
}

int OpenCounter::opens() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_OPEN) ++opens_;
      // Events vary in length: a name of len bytes may follow the fixed part.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return opens_;
}

}  // namespace editor::testing
