// PDF through Ghostscript's pdfwrite device, run with -dSAFER on a Plexa file.
#pragma once

#include <functional>
#include <string>

namespace editor {

// The program run; tests point it elsewhere.
std::string& GhostscriptProgram();

// Writes a Plexa file through writePlexa into a temporary file, has Ghostscript turn
// it into a PDF beside pdfPath and renames that into place: "" on success, else the
// message; nothing is left behind either way.
std::string ExportPdf(const std::string& pdfPath, const std::function<bool(const std::string& plx)>& writePlexa);

}  // namespace editor
