#include "batch/export_png.h"

#include "editor/shell/editor_module.h"
#include "editor/shell/editor_state.h"
#include "plat/surface.h"
#include "render/handlers.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

namespace res = resources;

constexpr double kPrintFlatness = 2;  // the PrintSetflat default

// An engine context for the length of one export.
struct EngineContext {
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

plat::UINT RenderToPng(int16_t ctx, DocumentState& doc, const std::string& pngPath, int dpi) {
  const BitmapSize size = PageBitmapSize(DisplayedPageSize(doc.page.orientation, doc.page.sizeX, doc.page.sizeY), dpi);
  if (static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) > plat::kMaxSurfacePixels)
    return res::kPageTooLarge;
  PageBitmap bitmap(size);
  if (!bitmap.ready()) return res::kPageTooLarge;
  // Device coordinates of a large bitmap pass the engine's default range.
  VX_SETMININT(ctx, -kMaxBitmapSide);
  VX_SETMAXINT(ctx, kMaxBitmapSide);
  const Matrix page = SetUpPageDevice(ctx, size, dpi);
  const bool rendered = RenderPageObjects(ctx, bitmap.dc(), page, size, kPrintFlatness, ObjectCount(doc),
                                          [&](uint32_t i, ObjectRecord& out) { return ReadObject(doc, i, out); });
  if (!rendered) return res::kBadFileLoad;
  const auto pixels = bitmap.pixels();
  if (!pixels || !ReplaceWithPng(*pixels, pngPath)) return res::kBitmapExportFailed;
  return 0;
}

plat::UINT ExportPng(const std::string& documentPath, const std::string& pngPath, int dpi) {
  if (dpi < kMinExportDpi || dpi > kMaxExportDpi) return res::kResolutionOutOfRange;
  OpenDocument open;
  if (!open.started) return res::kWorkFileError;
  EngineContext engine;
  if (!engine.started) return res::kEngineError;
  if (!LoadExportDocument(open.doc, engine.ctx, documentPath)) return res::kBadFileLoad;
  return RenderToPng(engine.ctx, open.doc, pngPath, dpi);
}

}  // namespace

bool LoadExportDocument(DocumentState& doc, int16_t ctx, const std::string& path) {
  char font[kFontNameChars + 1] = {};
  VX_CURRENTFONT(ctx, font, static_cast<int16_t>(sizeof font));
  return LoadDocument(doc, path, LoadedObjectDefaults(font));
}

std::string ExportDocumentPng(const std::string& documentPath, const std::string& pngPath, int dpi) {
  const plat::UINT failure = ExportPng(documentPath, pngPath, dpi);
  return failure ? EditorString(failure) : "";
}

}  // namespace editor
