// The page of a document rendered headless into a PNG file.
#pragma once

#include <string>

namespace editor {

constexpr int kMinExportDpi = 1;
constexpr int kMaxExportDpi = 2400;

// Loads the document, renders its page at dpi and writes the PNG beside out, renamed
// into place. "" on success, else the message; no partial output is ever left.
std::string ExportDocumentPng(const std::string& documentPath, const std::string& pngPath, int dpi);

}  // namespace editor
