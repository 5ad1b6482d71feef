/*
 * Gives each export test an engine context and an open document, and reads back what the exports
 * wrote by means that share no code with them. The constructor starts the engine before the
 * document, and the destructor ends them in reverse. Tests fill the document with add, then let
 * plexa or bitmap bundle the context, the page and a target into a request for the exporter.
 * FileLines splits text output, while ReadWithPillow hands pictures to a Python script and
 * collects its results from two files.
 */
#include "export_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/pillow.h"
#include "support/temp_folder.h"
#include "vxcore.h"

namespace export_test {

using namespace editor;

ExportTest::ExportTest() {
  // EXPECT and not ASSERT, since ASSERT returns from the function and a constructor does not allow
  // that.
  EXPECT_EQ(VX_START(&ctx), 0);
  EXPECT_TRUE(StartDocument(doc));
  // The document takes the page as it is now. A test that changes page later affects the requests
  // alone, unless it calls NewDocument again.
  NewDocument(doc, page);
}

ExportTest::~ExportTest() {
  EndDocument(doc);
  VX_QUIT(&ctx);
}

void ExportTest::add(const std::vector<ObjectRecord>& objects) {
  // A failed ASSERT leaves just this function; the calling test goes on with the objects added so
  // far.
  for (const ObjectRecord& object : objects) ASSERT_TRUE(AddObject(doc, object));
  ASSERT_TRUE(SwitchToObject(doc, 1));
}

PlexaExport ExportTest::plexa(const std::string& path, bool printFile) const {
  // The request needs a writable flag although this method is const. It points at the fixture's
  // own member, so tests can check it after the export.
  return PlexaExport{ctx, path, printFile, page, 2, const_cast<bool*>(&epsOutput)};
}

BitmapExport ExportTest::bitmap(BitmapDestination destination, const std::string& path, int dpi,
                                int16_t colorMode) const {
  return BitmapExport{ctx, dpi, colorMode, destination, path, plat::HWND{}, page, 2};
}

std::vector<std::string> FileLines(const std::string& path) {
  std::istringstream in(testing_support::ReadFileBytes(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // getline cuts at the LF, so the CR is taken off here. A final piece without a line end, such
    // as the print file's 0x04, still becomes a line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool PillowAvailable() { return testing_support::PillowPython() != nullptr; }

// Prints mode, width, height and the palette, one number per line; writes the pixels of
// the box (x0 y0 x1 y1, or the whole picture) as RGB bytes into the file named last.
constexpr const char* kPillowReader = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1]); im.load()
print(im.mode); print(im.width); print(im.height)
pal = (im.getpalette() if im.mode == 'P' else None) or []
print(len(pal) // 3)
for i in range(0, len(pal) // 3 * 3, 3): print(pal[i] << 16 | pal[i + 1] << 8 | pal[i + 2])
box = tuple(int(v) for v in sys.argv[2:6]) if len(sys.argv) > 3 else (0, 0, im.width, im.height)
open(sys.argv[-1], 'wb').write(im.crop(box).convert('RGB').tobytes())
)";

// Call it only when PillowAvailable is true, as the interpreter's path is used unchecked. The
// files in folder have fixed names, so a second call overwrites those of the first.
std::optional<PillowImage> ReadWithPillow(const std::string& path, const std::string& folder,
                                          std::optional<Box> box) {
  const std::string script = folder + "/read_picture.py", text = folder + "/picture.txt",
                    rgb = folder + "/picture.rgb";
  testing_support::WriteFileBytes(script, kPillowReader);
  std::string command = std::string(testing_support::PillowPython()) + " " + script + " '" + path + "'";
  if (box)
    for (const int v : {box->x0, box->y0, box->x1, box->y1}) command += " " + std::to_string(v);
  // The pixel file must come last, where the script looks for it. Without a box the script sees
  // three arguments, itself included, and takes the whole picture; with one it sees seven.
  if (std::system((command + " " + rgb + " > " + text).c_str()) != 0) return std::nullopt;
  std::ifstream in(text);
  PillowImage image;
  size_t colours = 0;
  if (!(in >> image.mode >> image.width >> image.height >> colours)) return std::nullopt;
  image.palette.resize(colours);
  for (uint32_t& c : image.palette) in >> c;
  // Checked after the loop, so a palette shorter than its announced count gives nullopt instead of
  // entries left at zero.
  if (!in) return std::nullopt;
  const std::string bytes = testing_support::ReadFileBytes(rgb);
  // The casts to uint8_t come first because char may be signed: 0xFF would otherwise widen to a
  // negative number and flood the higher bytes.
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    image.pixels.push_back(static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                           static_cast<uint8_t>(bytes[i + 2]));
  return image;
}

}  // namespace export_test
