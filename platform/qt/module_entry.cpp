// The entry points of this library for programs that load it at run time
// (plat/qt_module.h).
#include "qt_backend.h"

extern "C" bool GlyphoraQtStart(int* argc, char** argv) { return plat::qt::StartBackend(*argc, argv); }

extern "C" void GlyphoraQtStop() { plat::qt::StopBackend(); }
