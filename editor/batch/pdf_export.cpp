/*
 * Makes a PDF by running Ghostscript on a Plexa file that the caller's function writes. ExportPdf
 * has that file written under a temporary name, sends Ghostscript's output to the sibling file of
 * a ReplaceFile, and commits it only when the program returned 0. The program name is one shared
 * string handed out by reference, so a change to it applies to the runs that follow.
 */
#include "batch/pdf_export.h"

#include <unistd.h>

#include <cstdlib>

#include "framework/editor_module.h"
#include "plat/kernel.h"
#include "plat/program.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

// A temporary file of our own, removed with the object.
struct TemporaryPlexa {
  std::string path;
  TemporaryPlexa() {
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/glyphwin-XXXXXX.plx";
    // mkstemps fills in the six X characters in place; the 4 is the length of ".plx", which has to
    // stay behind them. On failure path stays empty, and ExportPdf checks for that.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd >= 0) {
      ::close(fd);
      path = name;
    }
  }
  ~TemporaryPlexa() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

// Ghostscript reads "%" in an output name as a page number's format.
std::string OutputName(const std::string& path) {
  std::string out;
  for (const char c : path) out += c == '%' ? std::string("%%") : std::string(1, c);
  return out;
}

enum class Run { kDone, kFailed, kMissing };

Run RunGhostscript(const std::string& plx, const std::string& pdf) {
  const int status = plat::RunProgram({GhostscriptProgram(), "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop",
                                       "-sDEVICE=pdfwrite", "-sOutputFile=" + OutputName(pdf), "-f", plx});
  if (status == plat::kProgramNotFound) return Run::kMissing;
  return status == 0 ? Run::kDone : Run::kFailed;
}

}  // namespace

std::string& GhostscriptProgram() {
  static std::string program = "gs";
  return program;
}

std::string ExportPdf(const std::string& pdfPath, const std::function<bool(const std::string& plx)>& writePlexa) {
  const TemporaryPlexa plx;
  if (plx.path.empty() || !writePlexa(plx.path)) return EditorString(resources::kPlexaExportFailed);
  const std::string failed = EditorString(resources::kPdfExportFailed);
  plat::ReplaceFile replace;
  if (!plat::ReplaceBegin(replace, pdfPath.c_str())) return failed;
  const Run run = RunGhostscript(plx.path, replace.sibling);
  // Once ReplaceBegin has succeeded, each way out has to abandon or commit the replacement.
  if (run != Run::kDone) {
    plat::ReplaceAbandon(replace);
    return run == Run::kMissing ? EditorString(resources::kNoGhostscript) : failed;
  }
  return plat::ReplaceCommit(replace) ? "" : failed;
}

}  // namespace editor
