#include "export_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"
#include "vxcore.h"

namespace export_test {

using namespace editor;

ExportTest::ExportTest() {
  EXPECT_EQ(VX_START(&ctx), 0);
  EXPECT_TRUE(StartDocument(doc));
  NewDocument(doc, page);
}

ExportTest::~ExportTest() {
  EndDocument(doc);
  VX_QUIT(&ctx);
}

void ExportTest::add(const std::vector<ObjectRecord>& objects) {
  for (const ObjectRecord& object : objects) ASSERT_TRUE(AddObject(doc, object));
  ASSERT_TRUE(SwitchToObject(doc, 1));
}

PlexaExport ExportTest::plexa(const std::string& path, bool printFile) const {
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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool PillowAvailable() { return std::system("python3 -c 'import PIL' > /dev/null 2>&1") == 0; }

// Prints mode, width, height, the palette and the pixels, one number per line.
constexpr const char* kPillowReader = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1]); im.load()
print(im.mode); print(im.width); print(im.height)
pal = (im.getpalette() if im.mode == 'P' else None) or []
print(len(pal) // 3)
for i in range(0, len(pal) // 3 * 3, 3): print(pal[i] << 16 | pal[i + 1] << 8 | pal[i + 2])
for r, g, b in im.convert('RGB').getdata(): print(r << 16 | g << 8 | b)
)";

std::optional<PillowImage> ReadWithPillow(const std::string& path, const std::string& folder) {
  const std::string script = folder + "/read_picture.py", out = folder + "/picture.txt";
  testing_support::WriteFileBytes(script, kPillowReader);
  if (std::system(("python3 " + script + " '" + path + "' > " + out).c_str()) != 0) return std::nullopt;
  std::ifstream in(out);
  PillowImage image;
  size_t colours = 0;
  if (!(in >> image.mode >> image.width >> image.height >> colours)) return std::nullopt;
  image.palette.resize(colours);
  for (uint32_t& c : image.palette) in >> c;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (uint32_t& p : image.pixels) in >> p;
  if (!in) return std::nullopt;
  return image;
}

}  // namespace export_test
