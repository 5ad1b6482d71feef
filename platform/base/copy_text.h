// Copying text into the callers' fixed buffers.
#pragma once

#include <cstring>
#include <string_view>

namespace plat {

// Copies text cut to size - 1 characters, null-terminated; returns the length copied.
inline int CopyCut(std::string_view text, char* out, int size) {
  if (!out || size <= 0) return 0;
  const size_t room = static_cast<size_t>(size - 1);
  const size_t length = text.size() < room ? text.size() : room;
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace plat
