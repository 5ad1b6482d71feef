// The page of a document rendered headless into a PNG file.
#pragma once

#include <cstdint>
#include <string>

#include "document/document_file.h"

namespace editor {

constexpr int kMinExportDpi = 1;
constexpr int kMaxExportDpi = 2400;

// Loads the document, renders its page at dpi and writes the PNG beside out, renamed
// into place. "" on success, else the message; no partial output is ever left.
std::string ExportDocumentPng(const std::string& documentPath, const std::string& pngPath, int dpi);

// Loads a document for an export as the editor opens one, the engine context's current
// font standing for the editor's.
bool LoadExportDocument(DocumentState& doc, int16_t ctx, const std::string& path);

}  // namespace editor
