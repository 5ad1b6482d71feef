#include "batch/command_line.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "batch/export_png.h"

namespace editor {

namespace {

constexpr std::string_view kExportPng = "--export-png";

int Usage() {
  std::fprintf(stderr, "usage: glyphwin [DOC.gyf]\n       glyphwin --export-png DOC.gyf OUT.png [--dpi N]\n");
  return 2;
}

bool ParseDpi(std::string_view text, int& dpi) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv) {
  if (argc != 4 && argc != 6) return Usage();
  if (argv[1] != kExportPng) return Usage();
  int dpi = 72;
  if (argc == 6 && (std::string_view(argv[4]) != "--dpi" || !ParseDpi(argv[5], dpi))) return Usage();
  const std::string message = ExportDocumentPng(argv[2], argv[3], dpi);
  if (message.empty()) return 0;
  std::fprintf(stderr, "glyphwin: %s: %s\n", argv[2], message.c_str());
  return 1;
}

}  // namespace editor
