// ImportGraphic: where the picture's corners land under the box's rotation, skew and
// flips; a picture file that has moved; and a page exported as Plexa and imported into
// a box of the same size, which must look like the page on the device and in Ghostscript.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/document.h"
#include "editor/interchange/plexa_export.h"
#include "effect_objects.h"
#include "framework/block_fields.h"
#include "framework/picture_files.h"
#include "framework/plexa_import.h"
#include "picture_checks.h"
#include "render/path_transforms.h"
#include "support/eps_lines.h"
#include "support/pictures.h"
#include "support/temp_folder.h"
#include "test_objects.h"
#include "vxcore.h"

namespace editor {
namespace {

using testing_support::EpsPaint;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// These are byte offsets into the effect block. The file name has the 256 bytes from 597 to 853.
// The import box is four reals set 6 bytes apart, so it ends at 853 + 24 = 877, exactly where the
// kind word begins.
constexpr size_t kGraphicFile = 597, kImportBox = 853, kGraphicKind = 877;

// The box text goes into the header as given, in the order left, bottom, right, top, so "0 0 200
// 100" describes a picture 200 wide and 100 high. Header and body lines all end in CR LF, and
// "end" closes the file.
std::string PlexaFile(const std::vector<std::string>& body, const std::string& box) {
  std::string text = "%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: " + box +
                     "\r\n%Vellix E-ColorHeader Version 1.0 Start\r\n%Vellix E-ColorHeader End\r\n";
  for (const std::string& line : body) text += line + "\r\n";
  return text + "end\r\n";
}

// A box object with its frame laid out as the editor lays it out.
PathBlock Box(Point origin, double width, double height, double skewX, double skewY, double rotation, bool flipX,
              bool flipY) {
  // The four equal points only supply the segments of a closed path. ApplyBoxFrame then moves them
  // to the real corners, using the origin as the lower left one.
  PathBlock path = testing::Polyline({origin, origin, origin, origin}, true);
  path.kind = kSquarePath;
  path.frame.width = 1, path.frame.height = 1;
  int16_t ctx = 0;
  VX_START(&ctx);
  ApplyBoxFrame(ctx, path, origin.x, origin.y, width, height, skewX, skewY, rotation);
  VX_QUIT(&ctx);
  // The flips are stored as signs, after the corners have been laid out, so the corner points are
  // those of the unflipped box. A test that expects mirroring has to mirror its own picture
  // coordinates.
  path.frame.flipX = flipX ? -1 : 1;
  path.frame.flipY = flipY ? -1 : 1;
  return path;
}

// Fills the effect block by hand, as loading a Plexa file would: name, box and kind 1. A bitmap
// test must overwrite the kind with 2 afterwards. With the default fill of 0 there is no
// background, so the fills found in the output come from the picture alone.
ObjectRecord ImportObject(const PathBlock& box, const std::string& file, const ImportBox& picture, int fill = 0) {
  ObjectRecord object = testing::EffectObject(5, box, "", fill, 0);
  WriteText(object.effect, kGraphicFile, file);
  WriteReal(object.effect, kImportBox, picture.bottom);
  WriteReal(object.effect, kImportBox + 6, picture.top);
  WriteReal(object.effect, kImportBox + 12, picture.right);
  WriteReal(object.effect, kImportBox + 18, picture.left);
  WriteWord(object.effect, kGraphicKind, 1);
  return object;
}

// Marks near the picture's corners, each in its own colour: (u, v) of its centre in the
// picture's unit square.
struct Mark {
  const char* color;
  double u, v;
};
// Four different colours tell a mirrored picture from a rotated one. The order matters too,
// because the test pairs the fills it reads back with these entries by index.
constexpr Mark kMarks[] = {{"1 0 0 sr", 0.1, 0.1}, {"0 1 0 sr", 0.9, 0.1}, {"0 0 1 sr", 0.1, 0.9}, {"0 1 1 sr", 0.9, 0.9}};

// Writes the marks as a Plexa file into the given folder and returns its path. The file lasts only
// as long as the folder, so the caller's TempFolder must outlive each use of the path.
std::string CornerMarks(const std::string& folder) {
  std::vector<std::string> body;
  for (const Mark& m : kMarks) {
    // The mark at (0.9, 0.1) has its centre at (180, 10), and its square runs from (175, 5) to
    // (185, 15). All the squares stay inside the picture.
    const double x = 200 * m.u, y = 100 * m.v;  // a 200 × 100 picture
    body.push_back(m.color);
    body.push_back(std::to_string(x - 5) + " " + std::to_string(y - 5) + " mt");
    body.push_back(std::to_string(x + 5) + " " + std::to_string(y - 5) + " ln");
    body.push_back(std::to_string(x + 5) + " " + std::to_string(y + 5) + " ln");
    body.push_back(std::to_string(x - 5) + " " + std::to_string(y + 5) + " ln");
    body.push_back("fl");
  }
  const std::string path = folder + "/marks.plx";
  WriteFileBytes(path, PlexaFile(body, "0 0 200 100"));
  return path;
}

// Takes the middle of the upright box around the painted points. Rotation and skew turn a square
// into a parallelogram, and the middle of its bounding box is still the image of the square's own
// centre, so the result can be compared directly with the mapped (u, v).
PagePoint Centre(const EpsPaint& paint) {
  const std::vector<double> box = paint.anchorBox();
  return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
}

TEST(ImportGraphic, ThePictureFollowsTheBoxsRotationSkewAndFlips) {
  TempFolder folder;
  const std::string marks = CornerMarks(folder.path());
  const struct {
    const char* what;
    double skewX, skewY, rotation;
    bool flipX, flipY;
  } cases[] = {
      {"upright", 0, 0, 0, false, false},     {"rotated", 0, 0, 30, false, false},
      {"skewed", 20, -10, 0, false, false},   {"flipped across", 0, 0, 0, true, false},
      {"flipped up", 0, 0, 0, false, true},   {"both flips, rotated and skewed", 15, 0, 45, true, true},
  };
  for (const auto& c : cases) {
    // An 80 × 60 box around a 200 × 100 picture scales by 0.4 across and 0.6 up, so mixing up the
    // two axes would move the marks.
    const PathBlock box = Box({40, 30}, 80, 60, c.skewX, c.skewY, c.rotation, c.flipX, c.flipY);
    const std::string eps = folder.file("page.eps");
    ASSERT_TRUE(testing::WriteObjectsEps({ImportObject(box, marks, ImportBox{0, 100, 200, 0})}, eps));
    const testing_support::EpsBody body = testing_support::ReadEpsFile(eps);
    const std::vector<EpsPaint> fills = testing_support::PaintsOf(body, "fl");
    // This has to stop the test on a mismatch, since the loop below uses the index of a fill to
    // look up its mark.
    ASSERT_EQ(fills.size(), std::size(kMarks)) << c.what;
    // Point a is the corner at the picture's origin, d is the far end of its u side and b the far
    // end of its v side. The expected place is a + u(d − a) + v(b − a). Upright, the mark (0.9,
    // 0.1) lands at (40 + 0.9 × 80, 30 + 0.1 × 60) = (112, 36).
    const Point a = box.segment(1).p1, b = box.segment(2).p1, d = box.segment(4).p1;
    for (size_t i = 0; i < fills.size(); ++i) {
      // A flip mirrors within the box before rotation and skew apply. Flipped across, the red mark
      // at u = 0.1 is expected at 0.9, where the green one would otherwise be.
      const double u = c.flipX ? 1 - kMarks[i].u : kMarks[i].u;
      const double v = c.flipY ? 1 - kMarks[i].v : kMarks[i].v;
      const PagePoint at = Centre(fills[i]);
      EXPECT_NEAR(at.x, a.x + u * (d.x - a.x) + v * (b.x - a.x), 0.05) << c.what << " " << kMarks[i].color;
      EXPECT_NEAR(at.y, a.y + u * (d.y - a.y) + v * (b.y - a.y), 0.05) << c.what << " " << kMarks[i].color;
    }
  }
}

TEST(ImportGraphic, AMovedFileIsLookedForBesideTheProgramAndTheStoredNameIsKept) {
  // The process id keeps test programs that run at the same time from using each other's file,
  // since this one lies beside the program and not in a temporary folder.
  const std::string beside = ProgramDirectory() + "import_graphic_test_" + std::to_string(::getpid()) + ".plx";
  // Only the last part of this path agrees with the file beside the program, so the picture can be
  // found only by dropping the stored directories.
  const std::string stored = "C:\\OLD\\PICTURES\\" + beside.substr(beside.find_last_of('/') + 1);
  WriteFileBytes(beside, PlexaFile({"1 0 0 sr", "0 0 mt", "200 0 ln", "200 100 ln", "fl"}, "0 0 200 100"));
  TempFolder folder;
  const ObjectRecord object = ImportObject(Box({10, 10}, 100, 50, 0, 0, 0, false, false), stored, {0, 100, 200, 0});
  const std::string eps = folder.file("page.eps");
  ASSERT_TRUE(testing::WriteObjectsEps({object}, eps));
  EXPECT_EQ(testing_support::PaintsOf(testing_support::ReadEpsFile(eps), "fl").size(), 1u) << "found beside the program";
  std::remove(beside.c_str());
  // The same object is written again with the file gone. The page must still be written
  // successfully, just without the picture.
  ASSERT_TRUE(testing::WriteObjectsEps({object}, eps));
  EXPECT_EQ(testing_support::PaintsOf(testing_support::ReadEpsFile(eps), "fl").size(), 0u) << "found nowhere";
  EXPECT_EQ(ReadText(object.effect, kGraphicFile), stored);
}

TEST(ImportGraphic, ABoxWithoutSizeOrAnUnsetImportBoxDrawsOnlyTheBackground) {
  TempFolder folder;
  const std::string marks = CornerMarks(folder.path());
  const std::string eps = folder.file("page.eps");
  // The cases are no width and no height, a top below the bottom, and a right edge only just left
  // of the left edge. The last would get past a comparison with exactly zero.
  for (const ImportBox& picture : {ImportBox{0, 0, 0, 0}, ImportBox{0, -100, 200, 0}, ImportBox{0, 100, -1e-30, 0}}) {
    // The solid fill of type 1 gives one expected paint. It shows that the object itself was
    // rendered, so a missing picture can't be confused with an empty page.
    ASSERT_TRUE(testing::WriteObjectsEps({ImportObject(Box({10, 10}, 100, 50, 0, 0, 0, false, false), marks, picture, 1)},
                                         eps));
    const std::vector<EpsPaint> fills = testing_support::PaintsOf(testing_support::ReadEpsFile(eps), "fl");
    ASSERT_EQ(fills.size(), 1u) << picture.top << " " << picture.right;
    EXPECT_EQ(fills[0].anchorBox(), (std::vector<double>{10, 10, 110, 60})) << "the solid background";
  }
}

// ---- Bitmaps -----------------------------------------------------------------------------

// A 24-bit bitmap file of one row: red on the left, blue on the right.
std::string RedBlueBitmap() {
  std::string bytes = "BM";
  // Appends the low bytes of v, least significant first, as the bitmap format wants them:
  // put(2835, 4) gives 13 0B 00 00 in hexadecimal.
  const auto put = [&bytes](uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  };
  // The file size is 54 bytes of headers plus 8 of pixels, 62 in all, and the pixels start at 54.
  put(62, 4), put(0, 4), put(54, 4);
  put(40, 4), put(2, 4), put(1, 4), put(1, 2), put(24, 2), put(0, 4), put(8, 4), put(2835, 4), put(2835, 4), put(0, 4),
      put(0, 4);
  // Pixels are stored blue, green, red. Two of them take 6 bytes, and two more pad the row to a
  // multiple of four. The explicit length is needed because the literal starts with a zero byte
  // and would otherwise give an empty string.
  bytes += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
  return bytes;
}

TEST(ImportGraphic, ABitmapFillsTheBoxMirroredWhenTheBoxIsFlipped) {
  TempFolder folder;
  const std::string file = folder.file("redblue.bmp");
  WriteFileBytes(file, RedBlueBitmap());
  std::vector<testing::NamedPage> pages;
  for (const bool flip : {false, true}) {
    ObjectRecord object = ImportObject(Box({10, 10}, 100, 50, 0, 0, 0, flip, false), file, ImportBox{0, 1, 1, 0});
    // ImportObject has marked the block as Plexa; kind 2 makes it a bitmap.
    WriteWord(object.effect, kGraphicKind, 2);
    const auto page = testing::RenderObjects({object}, 72);
    ASSERT_TRUE(page);
    // Surface rows count down from the top while page y counts up. At 72 dpi a pixel is a point,
    // so this is the row through y = 35, the middle of a box from 10 to 60. Columns 35 and 85 are
    // the middles of its left and right halves.
    const int row = testing::kPageHeight - 35;
    EXPECT_EQ(page->at(35, row) & 0xFFFFFF, flip ? 0x0000FFu : 0xFF0000u) << flip;
    EXPECT_EQ(page->at(85, row) & 0xFFFFFF, flip ? 0xFF0000u : 0x0000FFu) << flip;
    EXPECT_EQ(page->at(5, row) & 0xFFFFFF, 0xFFFFFFu) << "outside the box";
    pages.push_back({flip ? "bitmap-flipped" : "bitmap", {object}});
  }
  testing::ExpectGhostscriptAgrees(pages, 72, "import_bitmap");
}

// ---- Round trip ------------------------------------------------------------------------

TEST(ImportGraphic, APageImportedIntoABoxOfItsSizeLooksLikeThePage) {
  TempFolder folder;
  std::vector<testing::NamedPage> imported;
  std::vector<testing::NamedPage> originals;
  for (const testing::NamedPage& page : testing::FixturePages()) {
    DocumentState doc;
    ASSERT_TRUE(StartDocument(doc));
    for (const ObjectRecord& object : page.objects) ASSERT_TRUE(AddObject(doc, object));
    const std::string file = folder.file(page.name + ".plx");
    int16_t ctx = 0;
    ASSERT_EQ(VX_START(&ctx), 0);
    const PageLayout layout{1, testing::kPageWidth, testing::kPageHeight};
    ASSERT_TRUE(ExportPlexaFile(PlexaExport{ctx, file, false, layout, 2, nullptr}, doc));
    VX_QUIT(&ctx);
    EndDocument(doc);
    // The import box is read back from the exported file and not taken from the page size, so a
    // wrong bounding box in the header would show up as a shifted or scaled picture.
    ImportBox box;
    double version = 0;
    ASSERT_TRUE(ReadPlexaHeader(file.c_str(), box, version)) << page.name;
    // The frame covers the whole page from its origin, so the imported picture should land at its
    // original size and place.
    const PathBlock frame = Box({0, 0}, testing::kPageWidth, testing::kPageHeight, 0, 0, 0, false, false);
    imported.push_back({page.name + "-imported", {ImportObject(frame, file, box)}});
    originals.push_back(page);
  }
  // The two lists were filled in step, so index i is the same page in both. They are compared
  // pixel by pixel on the device first, and the imported pages then go to Ghostscript.
  for (size_t i = 0; i < imported.size(); ++i) {
    const auto original = testing::RenderObjects(originals[i].objects, 144);
    const auto again = testing::RenderObjects(imported[i].objects, 144);
    ASSERT_TRUE(original && again);
    EXPECT_EQ(testing_support::Disagreements(testing_support::FromSurface(*again),
                                             testing_support::FromSurface(*original)),
              0)
        << imported[i].name;
  }
  testing::ExpectGhostscriptAgrees(imported, 144, "import_round_trip");
}

}  // namespace
}  // namespace editor
