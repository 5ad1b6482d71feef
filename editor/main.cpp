// glyphwin: the editor. For now its headless exports, run from the command line.
#include "batch/command_line.h"

int main(int argc, char** argv) { return editor::RunCommandLine(argc, argv); }
