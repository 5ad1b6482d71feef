// install: sets Glyphora up from the distribution folder the program runs from.
#include "install/installer.h"
#include "plat/progman.h"
#include "qt_backend.h"

int main(int argc, char** argv) {
  plat::qt::StartBackend(argc, argv);
  plat::StartProgramManager();
  const int result = install::InstallMain(install::OwnSourceRoot());
  plat::StopProgramManager();
  plat::qt::StopBackend();
  return result;
}
