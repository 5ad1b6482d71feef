/*
 * Runs the gs command in two ways: to collect the numbers a PostScript program prints, and to
 * render a file to pixels. Both work through files in a temporary folder. Rendering goes through a
 * binary PPM that ReadPpm decodes, and its outcome is reported in exitCode together with the error
 * text.
 */
#include "support/ghostscript.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/temp_folder.h"

namespace testing_support {

bool GhostscriptAvailable() {
  // The static makes the shell run once per process; later calls reuse the answer.
  static const bool available = std::system("gs --version >/dev/null 2>&1") == 0;
  return available;
}

std::optional<std::vector<double>> RunGhostscript(const std::string& program) {
  TempFolder folder;
  const std::string source = folder.file("oracle.ps");
  // The line break before quit keeps it out of a comment that may end the program.
  WriteFileBytes(source, program + "\nquit\n");
  // Error output joins the printed numbers, so a message in words makes the parsing below fail.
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
  // Reading stops at the first token that is not a number. Output such as "3 4 foo" stops short of
  // the end and gives nothing, while empty output gives an empty list.
  if (!in.eof()) return std::nullopt;
  return numbers;
}

namespace {

// The next header number of a PPM, skipping "#" comment lines.
int PpmNumber(std::istringstream& in) {
  in >> std::ws;
  while (in.peek() == '#') {
    std::string comment;
    std::getline(in, comment);
    in >> std::ws;
  }
  // Stays 0 when no number follows, which ReadPpm refuses.
  int v = 0;
  in >> v;
  return v;
}

// The pixels of a binary PPM (P6, maximum 255); false for anything else.
bool ReadPpm(const std::string& bytes, GhostscriptPage& page) {
  std::istringstream in(bytes);
  std::string magic;
  in >> magic;
  page.width = PpmNumber(in);
  page.height = PpmNumber(in);
  const int maximum = PpmNumber(in);
  if (magic != "P6" || maximum != 255 || page.width <= 0 || page.height <= 0) return false;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more could swallow
  // pixel bytes that happen to equal whitespace.
  in.get();
  const size_t count = static_cast<size_t>(page.width) * static_cast<size_t>(page.height);
  std::string data(count * 3, '\0');
  if (!in.read(data.data(), static_cast<std::streamsize>(data.size()))) return false;
  page.pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // char may be signed, so each byte is made unsigned before it is widened and shifted.
    const auto r = static_cast<uint8_t>(data[3 * i]), g = static_cast<uint8_t>(data[3 * i + 1]),
               b = static_cast<uint8_t>(data[3 * i + 2]);
    // Red goes in the low byte: r 1, g 2, b 3 give 0x030201.
    page.pixels[i] = r | (g << 8) | (b << 16);
  }
  return true;
}

}  // namespace

GhostscriptPage RenderEpsWithGhostscript(const std::string& epsPath, int dpi) {
  return RenderWithGhostscript(epsPath, dpi, true);
}

GhostscriptPage RenderWithGhostscript(const std::string& path, int dpi, bool epsCrop) {
  GhostscriptPage page;
  TempFolder folder;
  const std::string ppm = folder.file("page.ppm"), errors = folder.file("errors.txt");
  const std::string command = std::string("gs -q -dSAFER -dBATCH -dNOPAUSE ") + (epsCrop ? "-dEPSCrop " : "") +
                              "-dTextAlphaBits=1 -dGraphicsAlphaBits=1 "
                              "-dUseFastColor -sDEVICE=ppmraw -r" +
                              std::to_string(dpi) + " -sOutputFile='" + ppm + "' -c '0 0 .setfilladjust2' -f '" +
                              path + "' 2>'" + errors + "' >/dev/null";
  const int status = std::system(command.c_str());
  // A shell that did not exit normally, for example one ended by a signal, counts as -1.
  page.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  page.errors = ReadFileBytes(errors);
  // An exit code of 0 therefore also means that the pixels were read.
  if (page.exitCode == 0 && !ReadPpm(ReadFileBytes(ppm), page)) page.exitCode = -1;
  return page;
}

}  // namespace testing_support
