#include "batch/pdf_export.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "framework/editor_module.h"
#include "plat/kernel.h"
#include "resources/editor/strings.h"

extern char** environ;

namespace editor {

namespace {

constexpr const char* kNoGhostscript = "Ghostscript Not Installed";
constexpr const char* kPdfFailed = "PDF Export Failed";

// A temporary file of our own, removed with the object.
struct TemporaryPlexa {
  std::string path;
  TemporaryPlexa() {
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/glyphwin-XXXXXX.plx";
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
  const std::string output = "-sOutputFile=" + OutputName(pdf);
  std::vector<std::string> args = {GhostscriptProgram(), "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                   "-dEPSCrop", "-sDEVICE=pdfwrite", output, "-f", plx};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (spawned == ENOENT) return Run::kMissing;
  if (spawned != 0) return Run::kFailed;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Run::kDone : Run::kFailed;
}

}  // namespace

std::string& GhostscriptProgram() {
  static std::string program = "gs";
  return program;
}

std::string ExportPdf(const std::string& pdfPath, const std::function<bool(const std::string& plx)>& writePlexa) {
  const TemporaryPlexa plx;
  if (plx.path.empty() || !writePlexa(plx.path)) return EditorString(resources::kPlexaExportFailed);
  plat::ReplaceFile replace;
  if (!plat::ReplaceBegin(replace, pdfPath.c_str())) return kPdfFailed;
  const Run run = RunGhostscript(plx.path, replace.sibling);
  if (run != Run::kDone) {
    plat::ReplaceAbandon(replace);
    return run == Run::kMissing ? kNoGhostscript : kPdfFailed;
  }
  return plat::ReplaceCommit(replace) ? "" : kPdfFailed;
}

}  // namespace editor
