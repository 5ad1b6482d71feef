/*
 * Renders a document's page into a bitmap in memory and writes it as a PNG. ExportDocumentPng
 * checks the resolution and loads the document; RenderToPng then measures the page, starts the
 * engine, draws the objects and hands over the pixels. A failing step returns its message at once,
 * and an empty string means that the file was written.
 */
#include "batch/export_png.h"

#include "document/document_file.h"
#include "plat/surface.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "vxcore.h"

namespace editor {

namespace {

// Messages in the editor's own words.
constexpr const char* kBadFileLoad = "Bad File Load";
constexpr const char* kNoEngine = "Cannot Start The Imaging Engine";
constexpr const char* kPageTooLarge = "Page Too Large For A Bitmap";
constexpr const char* kExportFailure = "Bitmap Export Failure";
constexpr const char* kNoWorkFile = "Cannot Create The Work File";

constexpr double kPrintFlatness = 2;  // the PrintSetflat default

// An engine context for the length of one export.
struct EngineContext {
  // Comes first because the initialiser of started writes into it.
  int16_t ctx = 0;
  bool started = VX_START(&ctx) == 0;
  ~EngineContext() {
    if (started) VX_QUIT(&ctx);
  }
};

// The open document for the length of one export.
struct OpenDocument {
  DocumentState doc;
  bool started = StartDocument(doc);
  ~OpenDocument() {
    if (started) EndDocument(doc);
  }
};

std::string RenderToPng(DocumentState& doc, const std::string& pngPath, int dpi) {
  const BitmapSize size = PageBitmapSize(DisplayedPageSize(doc.page.orientation, doc.page.sizeX, doc.page.sizeY), dpi);
  // Measured in 64 bits, and before the engine is started or any pixels are allocated.
  if (static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) > plat::kMaxSurfacePixels)
    return kPageTooLarge;
  EngineContext engine;
  if (!engine.started) return kNoEngine;
  PageBitmap bitmap(size);
  // A bitmap that cannot be created is reported like a page over the limit.
  if (!bitmap.ready()) return kPageTooLarge;
  // Device coordinates of a large bitmap pass the engine's default range.
  VX_SETMININT(engine.ctx, -kMaxBitmapSide);
  VX_SETMAXINT(engine.ctx, kMaxBitmapSide);
  // Takes the same size and resolution as the bitmap, since the page matrix has to match its
  // pixels.
  const Matrix page = SetUpPageDevice(engine.ctx, size, dpi);
  // Objects are read one by one through the callback while drawing, so a failure here is reported
  // as a bad file.
  const bool rendered = RenderPageObjects(engine.ctx, bitmap.dc(), page, size, kPrintFlatness, ObjectCount(doc),
                                          [&](uint32_t i, ObjectRecord& out) { return ReadObject(doc, i, out); });
  if (!rendered) return kBadFileLoad;
  const auto pixels = bitmap.pixels();
  // The pixels may be absent, so they are tested before being dereferenced.
  if (!pixels || !ReplaceWithPng(*pixels, pngPath)) return kExportFailure;
  return "";
}

}  // namespace

std::string ExportDocumentPng(const std::string& documentPath, const std::string& pngPath, int dpi) {
  if (dpi < kMinExportDpi || dpi > kMaxExportDpi) return "Resolution Out Of Range";
  OpenDocument open;
  if (!open.started) return kNoWorkFile;
  if (!LoadDocument(open.doc, documentPath)) return kBadFileLoad;
  return RenderToPng(open.doc, pngPath, dpi);
}

}  // namespace editor
