/*
 * Runs PostScript text through the gs command and reads back what it prints as a list of doubles,
 * so that tests can check engine results against another implementation.
 */
#include "ghostscript.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/temp_folder.h"

namespace engine_test {

bool GhostscriptAvailable() {
  static const bool available = std::system("gs --version >/dev/null 2>&1") == 0;
  return available;
}

std::optional<std::vector<double>> RunGhostscript(const std::string& program) {
  testing_support::TempFolder folder;
  const std::string source = folder.file("oracle.ps");
  testing_support::WriteFileBytes(source, program + "\nquit\n");
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -dNODISPLAY '" + source + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;
  std::vector<double> numbers;
  std::istringstream in(output);
  double v = 0;
  while (in >> v) numbers.push_back(v);
  // Extraction also stops at the first word that is not a number. Only reaching the end sets eof,
  // so stray text gives nothing instead of a shortened list.
  if (!in.eof()) return std::nullopt;
  return numbers;
}

}  // namespace engine_test
