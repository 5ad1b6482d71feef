// The Qt backend as a library loaded when a program first needs windows, so that a
// program that may run without any (glyphwin's command-line exports) does not load Qt
// and its dependencies at start.
#pragma once

namespace plat {

enum class QtStart {
  kStarted,     // the Qt backend shows the windows
  kNullChosen,  // GLYPHORA_BACKEND=null: the null backend stays
  kNotLoaded,   // the library could not be loaded; the loader's reason is on stderr
};

// Loads libplatform_qt.so from this library's folder and starts its backend as
// plat::qt::StartBackend does (argc and argv must outlive it).
QtStart StartQtModule(int& argc, char** argv);
// Stops a started backend; the library stays loaded for the rest of the process.
void StopQtModule();

}  // namespace plat
