// A headless editor session with an engine context and an open document, for the
// export tests, and the independent readers of what the exports write.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "editor/interchange/bitmap_export.h"
#include "editor/interchange/plexa_export.h"
#include "shell_fixture.h"

namespace export_test {

class ExportTest : public shell_test::ShellTest {
 protected:
  ExportTest();
  ~ExportTest() override;

  // Adds the objects to the document; the first one becomes current at the end.
  void add(const std::vector<editor::ObjectRecord>& objects);
  editor::PlexaExport plexa(const std::string& path, bool printFile = false) const;
  editor::BitmapExport bitmap(editor::BitmapDestination destination, const std::string& path, int dpi,
                              int16_t colorMode = 2) const;

  int16_t ctx = 0;
  editor::DocumentState doc;
  editor::PageLayout page{1, 160, 120};
  bool epsOutput = false;
};

// The lines of a text file written with CR LF, the last one without its end kept whole.
std::vector<std::string> FileLines(const std::string& path);

// What Pillow reads from a picture file: its mode, size, palette (as 0xRRGGBB) and the
// pixels as 0xRRGGBB, top row first.
struct PillowImage {
  std::string mode;
  int width = 0, height = 0;
  std::vector<uint32_t> palette;
  std::vector<uint32_t> pixels;  // of the box read, top row first
};
struct Box {
  int x0, y0, x1, y1;  // x1 and y1 outside
};
bool PillowAvailable();
// Reads the file in a script kept in folder; the pixels of box only, when given.
std::optional<PillowImage> ReadWithPillow(const std::string& path, const std::string& folder,
                                          std::optional<Box> box = std::nullopt);

#define SKIP_WITHOUT_PILLOW()                                                                       \
  do {                                                                                              \
    if (!::export_test::PillowAvailable())                                                          \
      GTEST_SKIP() << "python3 with Pillow (python3-pil) is not installed: the independent reading is skipped"; \
  } while (0)

}  // namespace export_test
