// A document exported headless, by the menu commands' own functions: its Plexa file,
// its page as a BMP or PNG bitmap, or the Plexa file turned into PDF by Ghostscript.
#pragma once

#include <cstdint>
#include <string>

#include "document/document_file.h"

namespace editor {

constexpr int kMinExportDpi = 1;
constexpr int kMaxExportDpi = 2400;

enum class ExportKind { kPlexa, kBmp, kPng, kPdf };

struct DocumentExport {
  ExportKind kind = ExportKind::kPng;
  std::string document;
  std::string output;
  int dpi = 72;           // bitmaps
  bool mono = false;      // BMP: one bit per pixel
  bool printFile = false; // Plexa: "showpage" and the end-of-transmission character
};

// Loads the document and writes the export through a sibling renamed into place: "" on
// success, else the message (the editor's own text); no partial output is ever left.
std::string ExportDocument(const DocumentExport& request);

// Loads the document and prints it on the printer (a CUPS destination or address, or
// file:OUT.ps / file:OUT.pdf; empty: the print service's default) without a window:
// "" when the job was handed over whole, else the print job's message.
std::string PrintDocumentFile(const std::string& document, const std::string& printer, int16_t printMode);

// Loads a document for an export as the editor opens one, the engine context's current
// font standing for the editor's.
bool LoadExportDocument(DocumentState& doc, int16_t ctx, const std::string& path);

}  // namespace editor
