// Printer classification and the pass-through of EPS files to PostScript printers.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/eps.h"
#include "core/library.h"
#include "plat/gdi.h"
#include "plat/print.h"
#include "plat/textfile.h"

namespace vx {

namespace {

constexpr size_t kMaxTechnology = 254;
constexpr uint32_t kReadBufferBytes = 32768;

bool Supports(plat::HDC dc, int escape) {
  const uint8_t query[2] = {static_cast<uint8_t>(escape), static_cast<uint8_t>(escape >> 8)};
  return plat::Escape(dc, plat::QUERYESCSUPPORT, sizeof query, query, nullptr) > 0;
}

bool IsPostScript(plat::HDC dc) {
  if (!Supports(dc, plat::GETTECHNOLOGY)) return false;
  char text[256] = {};
  if (plat::Escape(dc, plat::GETTECHNOLOGY, 0, nullptr, text) <= 0) return false;
  std::string technology(text, strnlen(text, kMaxTechnology));
  for (char& ch : technology) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return !technology.empty() && technology.find("POSTSCRIPT") != std::string::npos &&
         Supports(dc, plat::EPSPRINTING) && Supports(dc, plat::PASSTHROUGH);
}

// What may stand next to an executable name: white space and brackets. A "/" before
// the letters makes a literal name, which is left alone.
bool IsDelimiter(char ch) {
  return std::isspace(static_cast<unsigned char>(ch)) || std::strchr("()<>[]{}", ch) != nullptr;
}

// The line without its end-of-transmission characters and without every "showpage"
// that stands as an executable name of its own.
std::string PrintableLine(const char* line, int length) {
  std::string text;
  for (int i = 0; i < length; ++i)
    if (line[i] != '\x04') text.push_back(line[i]);
  static constexpr std::string_view kShowpage = "showpage";
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const bool startsName = i == 0 || IsDelimiter(text[i - 1]);
    const size_t after = i + kShowpage.size();
    if (startsName && text.compare(i, kShowpage.size(), kShowpage) == 0 &&
        (after == text.size() || IsDelimiter(text[after]) || text[after] == '/' || text[after] == '%')) {
      i = after;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

// The PASSTHROUGH packet of a line: its count (length + 2, low byte first), the line,
// CR LF and a zero byte that the count leaves out.
std::vector<uint8_t> Packet(const std::string& line) {
  const size_t count = line.size() + 2;
  std::vector<uint8_t> packet{static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
  packet.insert(packet.end(), line.begin(), line.end());
  packet.insert(packet.end(), {'\r', '\n', '\0'});
  return packet;
}

int16_t EpsPrinting(plat::HDC dc, uint8_t on) {
  const uint8_t input[2] = {on, 0};
  return plat::Escape(dc, plat::EPSPRINTING, sizeof input, input, nullptr) > 0 ? 1 : 0;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

int16_t VX_GETPRINTERTYPE(plat::HDC dc, int16_t* offset) {
  offset[0] = offset[1] = 0;
  int16_t type = 3;
  if (IsPostScript(dc)) {
    type = 1;
  } else if (plat::GetDeviceCaps(dc, plat::RASTERCAPS) & plat::RC_BITBLT) {
    type = 2;
  }
  if (type != 3 && Supports(dc, plat::GETPRINTINGOFFSET)) {
    int16_t point[2] = {0, 0};
    if (plat::Escape(dc, plat::GETPRINTINGOFFSET, 0, nullptr, point) > 0) {
      offset[0] = point[0];
      offset[1] = point[1];
    }
  }
  return type;
}

int16_t VX_PASSTHROUGHEPSFILE(int16_t ctx, plat::HDC dc, const char* fileName, VxAbortProc abortProc) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return VX_ERR_NOCONTEXT;
  if (!fileName || EpsActive(*c)) return VX_ERR_EPSFILE;
  plat::TextFile file;
  if (AllocateLocked(plat::GMEM_MOVEABLE | plat::GMEM_ZEROINIT, kReadBufferBytes, &c->EpsFileBuffer) == VX_OK)
    plat::TextSetBuffer(file, static_cast<char*>(c->EpsFileBuffer.data), kReadBufferBytes);
  int16_t result = VX_ERR_EPSFILE;
  if (plat::TextReset(file, fileName)) {
    result = VX_OK;
    char line[plat::kTextLineMax + 1];
    int length = 0;
    // The end of the file and a read error both end the transfer; TextClose tells them apart.
    while (result == VX_OK && (length = plat::TextReadLine(file, line)) >= 0) {
      const std::vector<uint8_t> packet = Packet(PrintableLine(line, length));
      if (plat::Escape(dc, plat::PASSTHROUGH, static_cast<int>(packet.size()), packet.data(), nullptr) <= 0)
        result = VX_ERR_PASSTHROUGH;
      else if (abortProc && abortProc(dc, 0) == 0)
        result = VX_PASSTHROUGH_STOPPED;
    }
    if (!plat::TextClose(file) && result == VX_OK) result = VX_ERR_EPSFILE;
  }
  if (c->EpsFileBuffer.data) FreeLocked(&c->EpsFileBuffer);
  return result;
}

int16_t VX_EPSPASSTHROUGHSETUP(int16_t, plat::HDC dc) { return EpsPrinting(dc, 1); }

int16_t VX_EPSPASSTHROUGHSHUTDOWN(int16_t, plat::HDC dc) { return EpsPrinting(dc, 0); }

}  // extern "C"
