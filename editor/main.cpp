// glyphwin: the editor on the desktop, or its exports from the command line.
#include "batch/command_line.h"
#include "desktop.h"

int main(int argc, char** argv) {
  if (editor::WantsDesktop(argc, argv)) return editor::RunDesktop(argc, argv);
  if (editor::WantsPrinting(argc, argv)) return editor::RunPrinting(argc, argv);
  return editor::RunCommandLine(argc, argv);
}
