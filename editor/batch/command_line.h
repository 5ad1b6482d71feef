// glyphwin's command line: the exports that run without a window.
#pragma once

namespace editor {

// Runs the export the arguments ask for: 0 on success; on failure the message on
// stderr and 1, or the usage and 2 for arguments it does not understand.
int RunCommandLine(int argc, const char* const* argv);
// True for "glyphwin --print DOC.gyf ...", which needs the window system's backend for
// the pages of raster printers.
bool WantsPrinting(int argc, const char* const* argv);

}  // namespace editor
