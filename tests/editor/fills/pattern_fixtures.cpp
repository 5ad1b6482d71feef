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

bool WriteQuadrantBitmap(const std::string& path) {
  constexpr uint32_t kRowBytes = 8, kHeaders = 14 + 40;
  std::vector<uint8_t> out{'B', 'M'};
  Put32(out, kHeaders + 2 * kRowBytes);
  Put32(out, 0);
  Put32(out, kHeaders);
  for (uint32_t v : {40u, 2u, 2u}) Put32(out, v);
  Put16(out, 1);
  Put16(out, 24);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  // Bottom row first, blue-green-red: blue, yellow; then red, green.
  const uint8_t rows[2][kRowBytes] = {{255, 0, 0, 0, 255, 255, 0, 0}, {0, 0, 255, 0, 255, 0, 0, 0}};
  for (const auto& row : rows) out.insert(out.end(), row, row + kRowBytes);
  return plat::ReplaceFileWith(path.c_str(), out.data(), out.size());
}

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
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return opens_;
}

}  // namespace editor::testing
