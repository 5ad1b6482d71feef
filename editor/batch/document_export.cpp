/*
 * Loads a document without a window and passes it to the writers of Plexa, bitmap and PDF files or
 * to the printing code. ExportDocument and PrintDocumentFile take the same path: open the document
 * storage, start an engine context, load, then do the job. The first step that fails returns its
 * message, and an empty string stands for success. OpenDocument and EngineContext end what they
 * started in their destructors, so each early return cleans up by itself.
 */
#include "batch/document_export.h"

#include "batch/pdf_export.h"
#include "document/document_file.h"
#include "editor/interchange/bitmap_export.h"
#include "editor/interchange/plexa_export.h"
#include "editor/interchange/printing.h"
#include "framework/editor_module.h"
#include "editor/shell/editor_state.h"
#include "editor/shell/settings.h"
#include "plat/print.h"
#include "plat/surface.h"
#include "render/handlers.h"
#include "render/page_render.h"
#include "resources/editor/strings.h"
#include "vxcore.h"

namespace editor {

namespace {

namespace res = resources;

// An engine context for the length of one export.
struct EngineContext {
  // Must stay ahead of started: members are initialised in order, and VX_START writes into ctx.
  int16_t ctx = 0;
  bool started = VX_START(&ctx) == 0;
  ~EngineContext() {
    if (started) VX_QUIT(&ctx);
  }
};

// The open document for the length of one export, its objects held in memory.
struct OpenDocument {
  // Declared before started, whose initialiser already works on it.
  DocumentState doc;
  bool started = StartDocument(doc, WorkStorage::kMemory);
  ~OpenDocument() {
    if (started) EndDocument(doc);
  }
};

bool FitsABitmap(const PageLayout& page, int dpi) {
  const BitmapSize size = PageBitmapSize(DisplayedPageSize(page.orientation, page.sizeX, page.sizeY), dpi);
  // Both sides are widened before multiplying: 60000 by 80000 is 4.8 billion, which 32 bits cannot
  // hold.
  return static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) <= plat::kMaxSurfacePixels;
}

PlexaExport PlexaOf(int16_t ctx, const std::string& path, bool printFile, const DocumentState& doc,
                    int16_t printSetflat) {
  return PlexaExport{ctx, path, printFile, doc.page, printSetflat, nullptr};
}

std::string Export(const DocumentExport& request, int16_t ctx, DocumentState& doc) {
  const int16_t printSetflat = ReadSetting(EditorModule(), SettingKey::kPrintSetflat);
  switch (request.kind) {
    case ExportKind::kPlexa:
      return ExportPlexaFile(PlexaOf(ctx, request.output, request.printFile, doc, printSetflat), doc)
                 ? ""
                 : EditorString(res::kPlexaExportFailed);
    case ExportKind::kPdf:
      // ExportPdf chooses the path of the intermediate Plexa file and calls back to have it
      // written. The print-file flag is off there, whatever the request says.
      return ExportPdf(request.output, [&](const std::string& plx) {
        return ExportPlexaFile(PlexaOf(ctx, plx, false, doc, printSetflat), doc);
      });
    case ExportKind::kBmp:
    case ExportKind::kPng: {
      // Tested before rendering, so that an oversized page gets its own message, not the general
      // export failure.
      if (!FitsABitmap(doc.page, request.dpi)) return EditorString(res::kPageTooLarge);
      const BitmapExport job{ctx,
                             request.dpi,
                             request.mono ? int16_t{1} : int16_t{2},
                             request.kind == ExportKind::kBmp ? BitmapDestination::kBmpFile
                                                              : BitmapDestination::kPngFile,
                             request.output,
                             plat::HWND{},
                             doc.page,
                             printSetflat};
      return RenderPageBitmap(job, doc) ? "" : EditorString(res::kBitmapExportFailed);
    }
  }
  return "";
}

}  // namespace

bool LoadExportDocument(DocumentState& doc, int16_t ctx, const std::string& path) {
  // One character more than the longest name, for the closing zero. Cleared beforehand, so it is a
  // valid string in any case.
  char font[kFontNameChars + 1] = {};
  VX_CURRENTFONT(ctx, font, static_cast<int16_t>(sizeof font));
  return LoadDocument(doc, path, LoadedObjectDefaults(font));
}

std::string PrintDocumentFile(const std::string& document, const std::string& printer, int16_t printMode) {
  // Declared before the engine, so the engine is shut down first and the document after it.
  OpenDocument open;
  if (!open.started) return EditorString(res::kWorkFileError);
  EngineContext engine;
  if (!engine.started) return EditorString(res::kEngineError);
  if (!LoadExportDocument(open.doc, engine.ctx, document)) return EditorString(res::kBadFileLoad);
  const std::string chosen = printer.empty() ? plat::DefaultPrinterName() : printer;
  if (chosen.empty()) return kPrintCancelled;
  // The request has no field set for the printer; the choice travels through this preset. It is
  // cleared after the job so that it does not carry over to a later one.
  plat::SetPresetPrinter(chosen);
  PrintRequest request;
  request.ctx = engine.ctx;
  request.printMode = printMode;
  request.page = open.doc.page;
  request.printSetflat = ReadSetting(EditorModule(), SettingKey::kPrintSetflat);
  request.documentFile = document;
  request.showMessages = false;
  const PrintOutcome outcome = PrintDocument(request, open.doc);
  plat::SetPresetPrinter("");
  // A job that was not printed must not return "", which callers read as success, so a missing
  // message becomes kPrintCancelled.
  return outcome.printed ? "" : outcome.message.empty() ? kPrintCancelled : outcome.message;
}

std::string ExportDocument(const DocumentExport& request) {
  // Applies to all kinds; Plexa and PDF exports pass with the default of 72.
  if (request.dpi < kMinExportDpi || request.dpi > kMaxExportDpi) return EditorString(res::kResolutionOutOfRange);
  OpenDocument open;
  if (!open.started) return EditorString(res::kWorkFileError);
  EngineContext engine;
  if (!engine.started) return EditorString(res::kEngineError);
  if (!LoadExportDocument(open.doc, engine.ctx, request.document)) return EditorString(res::kBadFileLoad);
  return Export(request, engine.ctx, open.doc);
}

}  // namespace editor
