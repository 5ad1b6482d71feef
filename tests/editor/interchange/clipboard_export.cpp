// Puts a page on the X clipboard through the bitmap export and keeps serving it until
// told to stop: clipboard_export READY DONE. READY is created once the bitmap is on
// the clipboard; the program ends when DONE appears (or after 30 seconds).
#include <unistd.h>

#include <QElapsedTimer>
#include <cstdio>
#include <fstream>

#include "document/document.h"
#include "editor/interchange/bitmap_export.h"
#include "qt_backend.h"
#include "settle.h"
#include "test_objects.h"
#include "vxcore.h"

namespace {

using namespace editor;

bool Exists(const char* path) { return ::access(path, F_OK) == 0; }

bool ExportPage(int16_t ctx, DocumentState& doc) {
  NewDocument(doc, PageLayout{1, testing::kPageWidth, testing::kPageHeight});
  const auto pages = testing::FixturePages();
  for (const ObjectRecord& object : pages[3].objects)
    if (!AddObject(doc, object)) return false;
  const BitmapExport job{ctx, 72, 2, BitmapDestination::kClipboard, "", plat::HWND{}, doc.page, 2};
  return RenderPageBitmap(job, doc);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: clipboard_export READY DONE\n");
    return 2;
  }
  if (!plat::qt::StartBackend(argc, argv)) return 2;
  int16_t ctx = 0;
  DocumentState doc;
  if (VX_START(&ctx) != 0 || !StartDocument(doc)) return 1;
  const bool exported = ExportPage(ctx, doc);
  EndDocument(doc);
  VX_QUIT(&ctx);
  if (!exported) return 1;
  std::ofstream(argv[1]) << "ready\n";
  QElapsedTimer waited;
  waited.start();
  while (!Exists(argv[2]) && waited.elapsed() < 30000) testing_support::Settle(50);
  plat::qt::StopBackend();
  return 0;
}
