// glyphwin on the desktop: glyphwin [DOC.gyf] [--close-when-idle].
#pragma once

namespace editor {

// True when the arguments ask for the editor's window rather than a command-line export.
bool WantsDesktop(int argc, const char* const* argv);
// Starts the window system's backend and runs the editor: the program's exit code.
int RunDesktop(int argc, char** argv);
// Runs "glyphwin --print ..." with the backend started off screen (Qt makes the PDF
// pages of raster printers): the command's exit code.
int RunPrinting(int argc, char** argv);

}  // namespace editor
