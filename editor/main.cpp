// glyphwin: the editor on the desktop, or its exports from the command line.
#include <cstdio>

#include "desktop.h"

int main(int argc, char** argv) {
  if (editor::WantsDesktop(argc, argv)) return editor::RunDesktop(argc, argv);
  std::fprintf(stderr, "usage: glyphwin [DOC.gyf]\n");
  return 2;
}
