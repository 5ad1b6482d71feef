/*
 * Renders pages of test objects and compares the pixels, either with stored PNG files or with what
 * Ghostscript makes of the same objects written as EPS. Both checks get the device picture from
 * RenderObjects and work page by page. A failed ASSERT leaves the function and so skips the
 * remaining pages, while a failed EXPECT lets the loop go on.
 */
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "plat/surface.h"
#include "support/ghostscript.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

namespace editor::testing {

void ExpectGoldenPictures(const std::vector<NamedPage>& pages, const std::string& folder) {
  const bool update = std::getenv("GLYPHORA_UPDATE_GOLDENS") != nullptr;
  const std::string goldens = std::string(GLYPHORA_FIXTURES) + "/editor/" + folder;
  if (update) std::filesystem::create_directories(goldens);
  testing_support::TempFolder work;
  for (const auto& page : pages) {
    const auto surface = RenderObjects(page.objects, 72);
    ASSERT_TRUE(surface) << page.name;
    const std::string golden = goldens + "/" + page.name + ".png";
    // In an update run the picture goes straight to the golden path, and the comparison below then
    // reads one and the same file on both sides.
    const std::string png = update ? golden : work.file(page.name + ".png");
    ASSERT_TRUE(plat::WriteSurfacePng(*surface, png.c_str()));
    EXPECT_TRUE(testing_support::SamePngPixels(png, golden))
        << page.name << " differs from its golden picture";
  }
}

void ExpectGhostscriptAgrees(const std::vector<NamedPage>& pages, int dpi, const std::string& keepName,
                             int allowedPerMillion) {
  const std::string keep = (std::filesystem::temp_directory_path() / keepName).string();
  std::filesystem::create_directories(keep);
  testing_support::TempFolder work;
  for (const auto& page : pages) {
    const std::string eps = work.file(page.name + ".eps");
    ASSERT_TRUE(WriteObjectsEps(page.objects, eps)) << page.name;
    const auto gs = testing_support::RenderEpsWithGhostscript(eps, dpi);
    EXPECT_EQ(gs.exitCode, 0) << page.name;
    EXPECT_EQ(gs.errors, "") << page.name;
    const auto device = RenderObjects(page.objects, dpi);
    ASSERT_TRUE(device);
    // The sizes must match before the pixels are compared, because the allowance below is worked
    // out from the device picture alone.
    ASSERT_EQ(gs.width, device->width) << page.name;
    ASSERT_EQ(gs.height, device->height) << page.name;
    const auto ours = testing_support::FromSurface(*device), theirs = testing_support::FromGhostscript(gs);
    const int bad = testing_support::Disagreements(ours, theirs);
    // The division rounds down: a page of 160 by 120 has 19200 pixels, so an allowance of 100 per
    // million gives 1.92 and lets 1 pixel differ. With the default of 0, none may.
    const long allowed = static_cast<long>(ours.width) * ours.height * allowedPerMillion / 1000000;
    if (bad > allowed) {
      testing_support::SavePicture(ours, keep + "/" + page.name + ".device.png");
      testing_support::SavePicture(theirs, keep + "/" + page.name + ".gs.png");
    }
    EXPECT_LE(bad, allowed) << page.name << ": pixels beyond the tolerance; the pictures are in " << keep;
  }
}

}  // namespace editor::testing
