/*
 * Turns the arguments into one print or export job and its result into an exit code.
 * RunCommandLine tries the print verb first and then the rows of kVerbs, each of which says what
 * options ParseOptions may accept for it. The job itself runs in PrintDocumentFile or
 * ExportDocument; an empty message from them means 0, and any other is printed after the
 * document's name. Arguments that are not understood lead to the usage before a document is
 * opened.
 */
#include "batch/command_line.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "batch/document_export.h"
#include "editor/interchange/printing.h"

namespace editor {

namespace {

// One export of the command line and the options it takes.
struct ExportVerb {
  std::string_view name;
  ExportKind kind;
  bool takesDpi;
  bool takesMono;
  bool takesPrintFile;
};

// An option whose column is false is refused like an unknown one: --mono after --export-png gives
// the usage.
constexpr ExportVerb kVerbs[] = {
    {"--export-plx", ExportKind::kPlexa, false, false, true},
    {"--export-bmp", ExportKind::kBmp, true, true, false},
    {"--export-png", ExportKind::kPng, true, false, false},
    {"--export-pdf", ExportKind::kPdf, false, false, false},
};

constexpr std::string_view kPrintVerb = "--print";

int Usage() {
  std::fprintf(stderr,
               "usage: glyphwin [DOC.gyf]\n"
               "       glyphwin --export-plx DOC.gyf OUT.plx [--print-file]\n"
               "       glyphwin --export-bmp DOC.gyf OUT.bmp [--dpi N] [--mono]\n"
               "       glyphwin --export-png DOC.gyf OUT.png [--dpi N]\n"
               "       glyphwin --export-pdf DOC.gyf OUT.pdf\n"
               "       glyphwin --print DOC.gyf [--printer NAME] [--compatible]\n");
  return 2;
}

bool ParseDpi(std::string_view text, int& dpi) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
  // Requires the whole text to be a number: "300x" stops at the x and fails. The range is not
  // looked at here, so "-5" parses and is turned down by ExportDocument.
  return error == std::errc{} && end == text.data() + text.size();
}

const ExportVerb* FindVerb(std::string_view name) {
  for (const ExportVerb& verb : kVerbs)
    if (verb.name == name) return &verb;
  return nullptr;
}

// The options after the two names; false for one the export does not take.
bool ParseOptions(const ExportVerb& verb, int argc, const char* const* argv, DocumentExport& request) {
  // The program, the verb and the two file names fill 0 to 3.
  for (int i = 4; i < argc; ++i) {
    const std::string_view option = argv[i];
    // A --dpi without a number after it falls through to the refusal. When it is repeated, the
    // last one counts.
    if (verb.takesDpi && option == "--dpi" && i + 1 < argc) {
      if (!ParseDpi(argv[++i], request.dpi)) return false;
    } else if (verb.takesMono && option == "--mono") {
      request.mono = true;
    } else if (verb.takesPrintFile && option == "--print-file") {
      request.printFile = true;
    } else {
      return false;
    }
  }
  return true;
}

// glyphwin --print DOC.gyf [--printer NAME] [--compatible].
int Print(int argc, const char* const* argv) {
  std::string printer;
  int16_t mode = kFastPrint;
  // Printing has no output name, so its options start one place earlier than an export's.
  for (int i = 3; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--printer" && i + 1 < argc)
      printer = argv[++i];
    else if (option == "--compatible")
      mode = kCompatiblePrint;
    else
      return Usage();
  }
  const std::string message = PrintDocumentFile(argv[2], printer, mode);
  if (message.empty()) return 0;
  std::fprintf(stderr, "glyphwin: %s: %s\n", argv[2], message.c_str());
  return 1;
}

}  // namespace

bool WantsPrinting(int argc, const char* const* argv) { return argc >= 3 && std::string_view(argv[1]) == kPrintVerb; }

int RunCommandLine(int argc, const char* const* argv) {
  if (WantsPrinting(argc, argv)) return Print(argc, argv);
  // With at least four arguments, argv[2] and argv[3] are there to be read below.
  const ExportVerb* verb = argc >= 4 ? FindVerb(argv[1]) : nullptr;
  if (!verb) return Usage();
  DocumentExport request;
  request.kind = verb->kind;
  request.document = argv[2];
  request.output = argv[3];
  if (!ParseOptions(*verb, argc, argv, request)) return Usage();
  const std::string message = ExportDocument(request);
  if (message.empty()) return 0;
  std::fprintf(stderr, "glyphwin: %s: %s\n", argv[2], message.c_str());
  return 1;
}

}  // namespace editor
