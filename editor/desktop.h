// glyphwin on the desktop: glyphwin [DOC.gyf] [--close-when-idle].
#pragma once

namespace editor {

// True when the arguments ask for the editor's window rather than a command-line export.
bool WantsDesktop(int argc, const char* const* argv);
// Starts the window system's backend and runs the editor: the program's exit code.
int RunDesktop(int argc, char** argv);

}  // namespace editor
