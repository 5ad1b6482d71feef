/*
 * Chooses between window and command line from the arguments, and runs either one between the
 * start and stop of the Qt module. Both run functions return 1 when the module does not load,
 * otherwise the exit code of the editor or the command.
 */
#include "desktop.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "batch/command_line.h"
#include "editor/shell/startup.h"
#include "plat/qt_module.h"

namespace editor {

namespace {

// Closes the main window once the start-up has settled: start-up timing and smoke runs.
constexpr std::string_view kCloseWhenIdle = "--close-when-idle";

}  // namespace

bool WantsDesktop(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-' && argv[i] != kCloseWhenIdle) return false;
  return argc <= 3;
}

int RunDesktop(int argc, char** argv) {
  const char* document = nullptr;
  bool closeWhenIdle = false;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == kCloseWhenIdle)
      closeWhenIdle = true;
    else
      document = argv[i];
  }
  // Qt is told of one argument, the program name, so it does not see the document or the options.
  int qtArgc = 1;
  if (plat::StartQtModule(qtArgc, argv) == plat::QtStart::kNotLoaded) return 1;
  const int code = RunEditor(RealSystem(), document, closeWhenIdle);
  plat::StopQtModule();
  return code;
}

int RunPrinting(int argc, char** argv) {
  // Has to be set before StartQtModule, because Qt picks its platform plugin when it starts.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  if (plat::StartQtModule(qtArgc, argv) == plat::QtStart::kNotLoaded) return 1;
  const int code = RunCommandLine(argc, argv);
  plat::StopQtModule();
  return code;
}

}  // namespace editor
