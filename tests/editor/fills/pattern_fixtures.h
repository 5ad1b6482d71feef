// Pattern files for the object fill and stroke tests: a small bitmap written byte by
// byte, and a count of the opens of a file, taken by the kernel (inotify).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace editor::testing {

// A 24-bit bitmap file of the pixels, 0xRRGGBB, top row first.
bool WriteBitmap(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);
// 2 x 2 pixels: red, green on the top row, blue, yellow below.
bool WriteQuadrantBitmap(const std::string& path);

// A Plexa file of box 0 0 100 100 holding a red triangle: (0, 0), (100, 0), (50, 100),
// and after it as many blank lines as asked.
bool WritePlexaTriangle(const std::string& path, size_t blankLines = 0);

// Counts the opens of one file from its construction on, by any code.
class OpenCounter {
 public:
  explicit OpenCounter(const std::string& path);
  ~OpenCounter();
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  bool ready() const { return watch_ >= 0; }
  // The opens seen so far.
  int opens();

 private:
  int fd_ = -1, watch_ = -1, opens_ = 0;
};

}  // namespace editor::testing
