/*
 * Draws a document page into an off-screen bitmap and delivers it to a file or the clipboard.
 * RenderPageBitmap sizes the bitmap from the displayed page and the resolution, lets RenderInto
 * draw the objects, then picks one delivery. The BMP and clipboard paths take the handle out of
 * the PageBitmap and must dispose of it themselves; the PNG path leaves it there.
 */
#include "editor/interchange/bitmap_export.h"

#include "editor/interchange/export_scope.h"
#include "plat/gdi.h"
#include "plat/user.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "vxcore.h"

namespace editor {

namespace {

// Device coordinates of sides up to 32,000 pixels.
constexpr int16_t kExportDeviceRange = 32000;

// The engine's device range, widened while the page renders.
class WideDeviceRange {
 public:
  // Both old limits are read in the initializers, before the body overwrites them, so the
  // destructor can put them back.
  explicit WideDeviceRange(int16_t ctx) : ctx_(ctx), min_(VX_GETMININT(ctx)), max_(VX_GETMAXINT(ctx)) {
    VX_SETMININT(ctx_, -kExportDeviceRange);
    VX_SETMAXINT(ctx_, kExportDeviceRange);
  }
  ~WideDeviceRange() {
    VX_SETMININT(ctx_, min_);
    VX_SETMAXINT(ctx_, max_);
  }
  WideDeviceRange(const WideDeviceRange&) = delete;
  WideDeviceRange& operator=(const WideDeviceRange&) = delete;

 private:
  int16_t ctx_, min_, max_;
};

bool RenderInto(const BitmapExport& job, DocumentState& doc, const PageBitmap& bitmap) {
  // Declared first and so destroyed last: the range stays wide until VX_GRESTOREALL has run.
  const WideDeviceRange range(job.ctx);
  const Matrix page = SetUpPageDevice(job.ctx, bitmap.size(), job.dpi);
  const bool rendered = RenderPageObjects(job.ctx, bitmap.dc(), page, bitmap.size(), job.printSetflat,
                                          ObjectCount(doc),
                                          [&doc](uint32_t i, ObjectRecord& out) { return ReadObject(doc, i, out); });
  VX_GRESTOREALL(job.ctx);
  return rendered;
}

bool WriteBmp(PageBitmap& bitmap, const std::string& path) {
  // From here the handle is this function's to delete, whether or not the write succeeds.
  const plat::HBITMAP handle = bitmap.release();
  const plat::HDC screen = plat::GetDC(plat::HWND{});
  const bool written = VX_WRITEBITMAPFILE(screen, path.c_str(), handle) == 0;
  plat::ReleaseDC(plat::HWND{}, screen);
  plat::DeleteObject(handle);
  return written;
}

bool PutOnClipboard(PageBitmap& bitmap, plat::HWND owner) {
  if (!plat::OpenClipboard(owner)) return false;
  const bool emptied = plat::EmptyClipboard() != plat::FALSE;
  // The bitmap is released only once the clipboard is open and emptied. After a successful
  // SetClipboardData the system owns the handle, so it is deleted here only when that call fails.
  const plat::HBITMAP handle = emptied ? bitmap.release() : plat::HBITMAP{};
  const bool put = handle && plat::SetClipboardData(plat::CF_BITMAP, handle.id) != 0;
  if (handle && !put) plat::DeleteObject(handle);
  plat::CloseClipboard();
  return put;
}

}  // namespace

bool RenderPageBitmap(const BitmapExport& job, DocumentState& doc) {
  const ExportScope scope;
  const PageSize page = DisplayedPageSize(job.page.orientation, job.page.sizeX, job.page.sizeY);
  PageBitmap bitmap(PageBitmapSize(page, job.dpi), job.colorMode == 1);
  if (!bitmap.ready() || !RenderInto(job, doc, bitmap)) return false;
  switch (job.destination) {
    case BitmapDestination::kBmpFile: return WriteBmp(bitmap, job.path);
    case BitmapDestination::kPngFile: return bitmap.writePng(job.path);
    case BitmapDestination::kClipboard: return PutOnClipboard(bitmap, job.owner);
  }
  return false;
}

}  // namespace editor
