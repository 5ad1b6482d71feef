/*
 * Checks Plexa files, an EPS dialect with one operator per line, and replays their drawing as
 * calls to the VX engine. SkipProlog passes the PostScript definitions and picks up the bounding
 * box; Run then hands each line to HandleLine, which looks up the operator and calls its handler
 * with the whole line. Lines come through LineSource from an open file or from a body held in
 * memory, so both replays share one path. Image operators also read their data lines from that
 * source, which keeps it in step with the drawing.
 */
#include "framework/plexa_import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "plat/gdi.h"
#include "plat/textfile.h"
#include "plat/user.h"
#include "resources/editor/dialogs.h"
#include "vxcore.h"

namespace editor {

namespace {

constexpr std::string_view kEpsfTag = "%!PS-Adobe-2.0 EPSF-1.2";
constexpr std::string_view kBoxTag = "%%BoundingBox:";
// The version and end tags below both start with this text, so a search for it finds either of
// them.
constexpr std::string_view kColorHeaderTag = "%Vellix E-ColorHeader";
constexpr std::string_view kVersionTag = "%Vellix E-ColorHeader Version ";
constexpr std::string_view kPrologEndTag = "%Vellix E-ColorHeader End";
constexpr uint32_t kReadBufferBytes = 32 * 1024;

// Image sizes a file may ask for: each side, and the pixels of one image (48 MB of
// 24-bit rows).
constexpr double kMaxImageSide = 32000;
constexpr int64_t kMaxImagePixels = int64_t{1} << 24;

bool Contains(std::string_view line, std::string_view part) { return line.find(part) != std::string_view::npos; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// What follows the first occurrence of mark and skip more characters; empty when the
// line ends before.
std::string_view After(std::string_view line, std::string_view mark, size_t skip) {
  const size_t at = line.find(mark);
  // A missing mark gives back the whole line, not an empty one. With the mark "%%BoundingBox:" and
  // skip 1, "%%BoundingBox: 0 0 200 100" gives "0 0 200 100".
  if (at == std::string_view::npos) return line;
  const size_t from = at + mark.size() + skip;
  return from >= line.size() ? std::string_view{} : line.substr(from);
}

// The first n numbers of the text, left to right; missing ones are 0.
template <size_t N>
std::array<double, N> Operands(std::string_view text) {
  std::array<double, N> values{};
  for (double& v : values) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    // A token that is no number counts as 0 but still takes its place, so the later operands keep
    // their positions: "10 x 30" gives 10, 0, 30. Once the text is used up, empty tokens give 0 as
    // well.
    v = PlexaNumber(text.substr(0, end));
    text.remove_prefix(end);
  }
  return values;
}

// ---- Reading lines -------------------------------------------------------------

// The lines of an open text file or of a body in memory.
struct LineSource {
  // One of file and lines must be set; when lines is set it is used and file is ignored.
  plat::TextFile* file = nullptr;
  const std::vector<std::string>* lines = nullptr;
  size_t next = 0;
  // Views of a file's lines point into this buffer, so they hold until the next read; text needed
  // longer has to be copied.
  char line[plat::kTextLineMax + 1] = {};

  // The next line; false at the end or on a read error.
  bool read(std::string_view& out) {
    if (lines) {
      if (next >= lines->size()) return false;
      out = (*lines)[next++];
      return true;
    }
    const int length = plat::TextReadLine(*file, line);
    if (length < 0) return false;
    out = std::string_view(line, static_cast<size_t>(length));
    return true;
  }
};

// An open text file with the large read buffer.
struct PlexaText {
  plat::TextFile text;
  std::vector<char> buffer;

  bool open(const char* fileName) {
    buffer.resize(kReadBufferBytes);
    // The buffer is handed over before the file is opened, so that it serves from the first read
    // on.
    plat::TextSetBuffer(text, buffer.data(), kReadBufferBytes);
    return fileName && plat::TextReset(text, fileName);
  }
  ~PlexaText() {
    // The body of the destructor runs before the members are destroyed, so the file is closed
    // while its buffer still exists.
    if (plat::IsOpen(text)) plat::TextClose(text);
  }
};

ImportBox BoxOfLine(std::string_view line) {
  // The file gives left, bottom, right, top, while ImportBox holds bottom, top, right, left: "0 0
  // 200 100" becomes bottom 0, top 100, right 200, left 0.
  const auto [llx, lly, urx, ury] = Operands<4>(After(Trimmed(line), kBoxTag, 1));
  return ImportBox{lly, ury, urx, llx};
}

// Lines up to and including the end of the prolog; the bounding box on the way.
bool SkipProlog(LineSource& source, ImportBox& box) {
  std::string_view line;
  while (source.read(line)) {
    // If the prolog has several box lines, the last one counts. After a true result the next read
    // gives the first line of the drawing.
    if (Contains(line, kBoxTag)) box = BoxOfLine(line);
    if (Contains(line, kPrologEndTag)) return true;
  }
  return false;
}

// ---- Replay ----------------------------------------------------------------------

struct Replay {
  int16_t ctx = 0;
  plat::HDC dc;
  int16_t imageMode = 3;
  LineSource& source;
  ImportBox box;
  double savedFlat = 1;
  int depth = 0;             // the file's own open "gs" levels
  std::string previous;      // the last non-empty line handled: the image operands
};

using LineHandler = void (*)(Replay& r, std::string_view line);

void MoveTo(Replay& r, std::string_view line) {
  // Operands stand before the operator's name, as in "10 20 mt", so a handler can take the first
  // numbers of its line and ignore the rest.
  const auto [x, y] = Operands<2>(line);
  VX_MOVETO(r.ctx, x, y);
}

void LineTo(Replay& r, std::string_view line) {
  const auto [x, y] = Operands<2>(line);
  VX_LINETO(r.ctx, x, y);
}

void CurveTo(Replay& r, std::string_view line) {
  const auto [x1, y1, x2, y2, x3, y3] = Operands<6>(line);
  VX_CURVETO(r.ctx, x1, y1, x2, y2, x3, y3);
}

void SetLineWidth(Replay& r, std::string_view line) { VX_SETLINEWIDTH(r.ctx, Operands<1>(line)[0]); }

void SetGray(Replay& r, std::string_view line) { VX_SETGRAY(r.ctx, Operands<1>(line)[0], 0); }

void SetRgb(Replay& r, std::string_view line) {
  const auto [red, green, blue] = Operands<3>(line);
  VX_SETRGBCOLOR(r.ctx, red, green, blue, 0);
}

void SetCmyk(Replay& r, std::string_view line) {
  const auto [c, m, y, k] = Operands<4>(line);
  VX_SETCMYKCOLOR(r.ctx, c, m, y, k, 0);
}

void Save(Replay& r, std::string_view) {
  // Counted only when the engine did save, so Restore and the clean-up in Run pop no more levels
  // than exist.
  if (VX_GSAVE(r.ctx) == 0) ++r.depth;
}

// A "gr" without its own "gs" would pop the caller's level.
void Restore(Replay& r, std::string_view) {
  if (r.depth == 0) return;
  VX_GRESTORE(r.ctx);
  --r.depth;
}

void Concat(Replay& r, std::string_view line) {
  // The one character skipped is the blank after the bracket, as in "[ 1 0 0 1 5 5 ] concat".
  const std::string_view operands = line.find('[') == std::string_view::npos ? line : After(line, "[", 1);
  const auto [a, b, c, d, tx, ty] = Operands<6>(operands);
  const double determinant = a * d - b * c;
  // A matrix that flattens everything, such as 2 4 1 2 with determinant 2 * 2 - 4 * 1 = 0, is
  // ignored, as is one whose products overflow; the current matrix then stays in force.
  if (!std::isfinite(determinant) || determinant == 0 || !std::isfinite(tx) || !std::isfinite(ty)) return;
  Matrix m{};
  VX_IDENTMATRIX(&m);
  m.M.e[0][0] = a;
  m.M.e[0][1] = b;
  m.M.e[1][0] = c;
  m.M.e[1][1] = d;
  m.M.e[2][0] = tx;
  m.M.e[2][1] = ty;
  m.S.e[0][0] = a;
  m.S.e[1][1] = d;
  VX_CONCAT(r.ctx, &m);
}

// The export's opening line sets the print flatness and keeps the one in force; any
// other setflat line puts that back.
void SetFlat(Replay& r, std::string_view line) {
  if (!Contains(line, "/oldsetflat")) {
    VX_SETFLAT(r.ctx, r.savedFlat);
    return;
  }
  VX_CURRENTFLAT(r.ctx, &r.savedFlat);
  // The new flatness is the number after "def": "/oldsetflat currentflat def 3 setflat" gives 3.
  VX_SETFLAT(r.ctx, Operands<1>(After(line, "def", 1))[0]);
}

// Whitens the picture's own box, within the clip, rather than the whole device.
void ErasePage(Replay& r, std::string_view) {
  // The save is tried last, so none of the early returns leaves a level open. The negated
  // comparisons also turn away NaN.
  if (!(r.box.right > 0) || !(r.box.top > 0) || VX_GSAVE(r.ctx) != 0) return;
  VX_NEWPATH(r.ctx);
  VX_MOVETO(r.ctx, 0, 0);
  VX_LINETO(r.ctx, 0, r.box.top);
  VX_LINETO(r.ctx, r.box.right, r.box.top);
  VX_LINETO(r.ctx, r.box.right, 0);
  VX_CLOSEPATH(r.ctx);
  // White is set inside the saved state, so the file's own colour is back after the restore.
  VX_SETGRAY(r.ctx, 1, 0);
  VX_FILL(r.ctx, r.dc);
  VX_GRESTORE(r.ctx);
}

// ---- Images ----------------------------------------------------------------------

enum class ImageForm { kColor, kGrey, kOneBit, kMask };

struct ImageRequest {
  ImageForm form = ImageForm::kColor;
  // Kept as read from the file; PaintImage checks them before converting to int.
  double width = 0, height = 0;
  bool skipped = false;  // the bits per component are not the operator's
  bool polarity = false;
};

// Grey images are expanded to 24 bits, with the one value in all three bytes, so they need no grey
// palette.
int BitsPerPixel(ImageForm form) { return form == ImageForm::kOneBit || form == ImageForm::kMask ? 1 : 24; }

// Data lines of one row: a pixel a line, or eight pixels a line for the one-bit forms.
int64_t LinesPerRow(ImageForm form, int64_t width) { return BitsPerPixel(form) == 1 ? (width - 1) / 8 + 1 : width; }

bool UsableSize(double side) { return side >= 1 && side <= kMaxImageSide; }

// The data lines the file holds for the image, to be passed over when it is not drawn.
int64_t DataLineCount(const ImageRequest& q) {
  if (!(q.width >= 1) || !(q.height >= 1)) return 0;
  constexpr double kLargest = 1e7;  // beyond any file's length: the rest of the file
  // Limited before the conversion, since casting a double too large for int64_t is undefined. Even
  // 1e7 times 1e7 is 1e14 and fits the product.
  const auto w = static_cast<int64_t>(std::min(q.width, kLargest));
  const auto h = static_cast<int64_t>(std::min(q.height, kLargest));
  return LinesPerRow(q.form, w) * h;
}

void SkipLines(LineSource& source, int64_t count) {
  std::string_view line;
  // Stops quietly at the end of the source, so an overstated count does no harm.
  for (int64_t i = 0; i < count && source.read(line); ++i) {
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Characters that are not hexadecimal count as 0, as do digits missing from a short line in
  // HexPair, so damaged data changes pixels but does not stop the replay.
  return 0;
}

uint8_t HexPair(std::string_view line, size_t pair) {
  // Pairs are counted from 0: in "FF8000" pair 0 is 255, pair 1 is 128 and pair 2 is 0.
  const size_t at = 2 * pair;
  const int high = at < line.size() ? HexDigit(line[at]) : 0;
  const int low = at + 1 < line.size() ? HexDigit(line[at + 1]) : 0;
  return static_cast<uint8_t>(high << 4 | low);
}

// The pixel rows of a top-down DIB, from the data lines; false when the file ends first.
bool ReadImageRows(LineSource& source, ImageForm form, int width, int height, size_t rowBytes,
                   std::vector<uint8_t>& bits) {
  std::string_view line;
  // A one-bit row 10 pixels wide takes (10 - 1) / 8 + 1 = 2 lines, one byte each.
  const auto perRow = static_cast<size_t>(LinesPerRow(form, width));
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    // Rows start at multiples of rowBytes; padding bytes at the end of a row keep the zeros the
    // caller filled in.
    uint8_t* row = bits.data() + y * rowBytes;
    for (size_t i = 0; i < perRow; ++i) {
      if (!source.read(line)) return false;
      if (form == ImageForm::kColor) {
        // The file gives red, green, blue, but a 24-bit DIB stores blue first: "FF8000" is written
        // as the bytes 0, 128, 255.
        row[3 * i] = HexPair(line, 2);
        row[3 * i + 1] = HexPair(line, 1);
        row[3 * i + 2] = HexPair(line, 0);
      } else if (form == ImageForm::kGrey) {
        row[3 * i] = row[3 * i + 1] = row[3 * i + 2] = HexPair(line, 0);
      } else {
        row[i] = HexPair(line, 0);
      }
    }
  }
  return true;
}

// A DIB header with room for the one-bit forms' table: black, then white.
struct DibInfo {
  // The table has to follow the header directly, because the pair is handed over as a BITMAPINFO.
  plat::BITMAPINFOHEADER header;
  plat::RGBQUAD colors[2];
};

plat::HBITMAP MakeBitmap(plat::HDC dc, ImageForm form, int width, int height, const std::vector<uint8_t>& bits) {
  DibInfo info{};
  info.header.biWidth = width;
  // A negative height marks the rows as running from top to bottom, the order ReadImageRows fills
  // them in.
  info.header.biHeight = -height;
  info.header.biBitCount = static_cast<plat::WORD>(BitsPerPixel(form));
  info.colors[1] = plat::RGBQUAD{255, 255, 255, 0};
  // The screen's context is borrowed just when the caller has none, and given back below in that
  // same case.
  const plat::HDC screen = dc ? plat::HDC{} : plat::GetDC(plat::HWND{});
  const plat::HBITMAP bitmap = plat::CreateDIBitmap(dc ? dc : screen, &info.header, plat::CBM_INIT, bits.data(),
                                                    reinterpret_cast<const plat::BITMAPINFO*>(&info),
                                                    plat::DIB_RGB_COLORS);
  if (screen) plat::ReleaseDC(plat::HWND{}, screen);
  return bitmap;
}

void PaintImage(Replay& r, const ImageRequest& q) {
  // Both limits matter: 32000 by 524 is 16768000 pixels and passes, while 32000 by 525 is 16800000
  // and exceeds 16777216. The sides are tested first, so the casts and the product stay in range.
  if (q.skipped || !UsableSize(q.width) || !UsableSize(q.height) ||
      static_cast<int64_t>(q.width) * static_cast<int64_t>(q.height) > kMaxImagePixels) {
    // The data must be passed over even when nothing is painted; otherwise its lines would be
    // handled as drawing, and hex text such as "ec" or "ef" would match the operators of those
    // names.
    SkipLines(r.source, DataLineCount(q));
    return;
  }
  const int width = static_cast<int>(q.width), height = static_cast<int>(q.height);
  // DIB rows are padded to a multiple of 4 bytes: 10 pixels take (240 + 31) / 32 * 4 = 32 bytes at
  // 24 bits and (10 + 31) / 32 * 4 = 4 at one bit.
  const size_t rowBytes = (static_cast<size_t>(BitsPerPixel(q.form)) * static_cast<size_t>(width) + 31) / 32 * 4;
  std::vector<uint8_t> bits(rowBytes * static_cast<size_t>(height));
  if (!ReadImageRows(r.source, q.form, width, height, rowBytes, bits)) return;
  const plat::HBITMAP bitmap = MakeBitmap(r.dc, q.form, width, height, bits);
  // By now the data lines have been read, so the replay can go on with the next operator even
  // without a bitmap.
  if (!bitmap) return;
  if (q.form == ImageForm::kMask)
    VX_IMAGEMASKWINBMP(r.ctx, r.dc, bitmap, q.polarity ? 1 : 0);
  else
    VX_IMAGEWINBMP(r.ctx, r.dc, bitmap, r.imageMode, plat::HPALETTE{});
}

// The image operators take width, height and bits from the line before them.
ImageRequest RequestOf(std::string_view operands, ImageForm form) {
  const auto [width, height, bits] = Operands<3>(operands);
  ImageRequest q{form, width, height};
  if (form == ImageForm::kColor) q.skipped = bits != 8;
  // Any other depth is read as one bit: "64 32 1" means 8 data lines a row and 256 in all. A
  // colour image of another depth is skipped instead.
  if (form == ImageForm::kGrey && bits != 8) q.form = ImageForm::kOneBit;
  if (form == ImageForm::kMask) q.polarity = Contains(operands, "true");
  return q;
}

void ColorImage(Replay& r, std::string_view) { PaintImage(r, RequestOf(r.previous, ImageForm::kColor)); }
void MonoImage(Replay& r, std::string_view) { PaintImage(r, RequestOf(r.previous, ImageForm::kGrey)); }
void ImageMask(Replay& r, std::string_view) { PaintImage(r, RequestOf(r.previous, ImageForm::kMask)); }

// ---- The operator table ----------------------------------------------------------

struct OperatorRow {
  std::string_view name;
  LineHandler handle;
};

// Searched in this order, by substring: the first name the line contains wins.
constexpr OperatorRow kOperators[] = {
    {"setflat", SetFlat},
    {"newpath", [](Replay& r, std::string_view) { VX_NEWPATH(r.ctx); }},
    {"vximagemask", ImageMask},
    {"vxmonoimage", MonoImage},
    {"vximage", ColorImage},
    {"concat", Concat},
    {"erasepage", ErasePage},
    {"mt", MoveTo},
    {"ln", LineTo},
    {"ct", CurveTo},
    {"cp", [](Replay& r, std::string_view) { VX_CLOSEPATH(r.ctx); }},
    {"fl", [](Replay& r, std::string_view) { VX_FILL(r.ctx, r.dc); }},
    {"ef", [](Replay& r, std::string_view) { VX_EOFILL(r.ctx, r.dc); }},
    {"st", [](Replay& r, std::string_view) { VX_STROKE(r.ctx, r.dc); }},
    {"zc", [](Replay& r, std::string_view) { VX_CLIP(r.ctx); }},
    {"ec", [](Replay& r, std::string_view) { VX_EOCLIP(r.ctx); }},
    {"sl", SetLineWidth},
    {"sc", SetCmyk},
    {"sr", SetRgb},
    {"sg", SetGray},
    {"gs", Save},
    {"gr", Restore},
};

// The line without a comment, a "showpage" and an end-of-transmission character, trimmed.
std::string_view DrawingPart(std::string_view line) {
  // Each mark cuts the line at its first occurrence; a line without the mark is kept whole, as
  // find then gives npos.
  for (const std::string_view cut : {std::string_view("%"), std::string_view("showpage"), std::string_view("\x04")})
    line = line.substr(0, line.find(cut));
  return Trimmed(line);
}

void HandleLine(Replay& r, std::string_view raw) {
  const std::string_view line = DrawingPart(raw);
  // Returning here leaves previous alone, so a blank or comment line between an image's operands
  // and its operator does not separate them.
  if (line.empty()) return;
  // One operator is carried out per line, and the table's order decides which: "setflat" also
  // contains "fl", and "vximagemask" contains "vximage", so the longer names must stay ahead of
  // the shorter.
  for (const OperatorRow& row : kOperators) {
    if (!Contains(line, row.name)) continue;
    row.handle(r, line);
    break;
  }
  r.previous.assign(line);
}

void Run(int16_t ctx, plat::HDC dc, LineSource& source, const ImportBox& box, int16_t imageMode) {
  double flat = 1;
  // The flatness in force now becomes savedFlat, so a setflat line that comes without the opening
  // line puts the caller's value back.
  VX_CURRENTFLAT(ctx, &flat);
  Replay r{ctx, dc, imageMode, source, box, flat, 0, {}};
  std::string_view line;
  while (source.read(line)) HandleLine(r, line);
  // Levels the file left open are closed here, so the caller's own restore meets the level it
  // saved.
  for (; r.depth > 0; --r.depth) VX_GRESTORE(ctx);
}

// ---- IMPORTINFO -------------------------------------------------------------------

plat::BOOL ImportInfoProc(plat::HWND dialog, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  namespace info = resources::import_info;
  if (message == plat::WM_INITDIALOG) {
    // The pointer comes from ShowImportInfo and is read while that call is still waiting in the
    // modal dialog.
    const auto* shown = reinterpret_cast<const ImportInfo*>(lParam);
    plat::SetDlgItemText(dialog, info::kFileType, EditorString(shown->fileType).c_str());
    plat::SetDlgItemText(dialog, info::kHorizontalSize, std::to_string(shown->horizontalSize).c_str());
    plat::SetDlgItemText(dialog, info::kVerticalSize, std::to_string(shown->verticalSize).c_str());
    plat::SetDlgItemText(dialog, info::kColors, "RGB Colors");
    return 1;
  }
  if (message == plat::WM_COMMAND && (plat::LOWORD(wParam) == plat::IDOK || plat::LOWORD(wParam) == plat::IDCANCEL)) {
    // The button's id ends up as the result of ShowImportInfo.
    plat::EndDialog(dialog, plat::LOWORD(wParam));
    return 1;
  }
  return 0;
}

}  // namespace

int ShowImportInfo(plat::HWND owner, const ImportInfo& info) {
  DialogGuard guard;
  return plat::DialogBoxParam(EditorModule(), resources::kImportInfoTemplate, owner, ImportInfoProc,
                              reinterpret_cast<plat::LPARAM>(&info));
}

ImportBox ReadImportBox(ConstBlockBytes block, size_t offset) {
  // Four reals of 6 bytes each, 24 bytes in all, in the order bottom, top, right, left;
  // WriteImportBox must keep the same layout.
  return {ReadReal(block, offset), ReadReal(block, offset + 6), ReadReal(block, offset + 12),
          ReadReal(block, offset + 18)};
}

void WriteImportBox(BlockBytes block, size_t offset, const ImportBox& box) {
  WriteReal(block, offset, box.bottom);
  WriteReal(block, offset + 6, box.top);
  WriteReal(block, offset + 12, box.right);
  WriteReal(block, offset + 18, box.left);
}

// Accepts an optional minus, digits and at most one point, and gives 0 for everything else: "-1.5"
// and ".5" are read, while "+2", "1e3", "1.2.3" and "-" are 0. The form is checked by hand first
// because from_chars would also accept words such as "inf" and "nan".
double PlexaNumber(std::string_view token) {
  std::string_view digits = token;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  const size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
  const auto allDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() && fraction.empty()) return 0;
  if (!allDigits(whole) || !allDigits(fraction)) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::fixed);
  // A token of plain digits can still be too large for a double; it gives 0 too, so callers can
  // rely on a finite value.
  if (error != std::errc{} || end != token.data() + token.size() || !std::isfinite(value)) return 0;
  return value;
}

bool ReadPlexaHeader(const char* fileName, ImportBox& box, double& version) {
  PlexaText file;
  if (!file.open(fileName)) return false;
  LineSource source{&file.text};
  std::string_view line;
  // The tag must be on the first line and the box on the second. After that, lines are passed over
  // up to the first one with the colour header tag, and that line must carry the version.
  if (!source.read(line) || !Contains(line, kEpsfTag)) return false;
  if (!source.read(line) || !Contains(line, kBoxTag)) return false;
  box = BoxOfLine(line);
  bool found = false;
  while (!found && source.read(line)) found = Contains(line, kColorHeaderTag);
  if (!found || !Contains(line, kVersionTag)) return false;
  version = Operands<1>(After(line, kVersionTag, 0))[0];
  // The box has to start at the origin, because the replay scales by right and top alone and does
  // not shift the picture by left or bottom.
  return box.left == 0 && box.bottom == 0 && box.right > 0 && box.top > 0;
}

void ReplayPlexaFile(int16_t ctx, plat::HDC dc, const char* fileName, int16_t imageMode) {
  PlexaText file;
  if (!file.open(fileName)) return;
  LineSource source{&file.text};
  ImportBox box;
  // A file that cannot be opened or whose prolog has no end draws nothing.
  if (SkipProlog(source, box)) Run(ctx, dc, source, box, imageMode);
}

bool ReadPlexaBody(const char* fileName, PlexaBody& body) {
  PlexaText file;
  if (!file.open(fileName)) return false;
  LineSource source{&file.text};
  body.lines.clear();
  body.box = {};
  // Without an end of the prolog there is nothing to draw, so the empty body counts as held and
  // the file is not read again at the replay.
  if (!SkipProlog(source, body.box)) return true;
  size_t bytes = 0;
  std::string_view line;
  while (source.read(line)) {
    // The string object is counted along with the text, so a great many very short lines also
    // reach the limit.
    bytes += line.size() + sizeof(std::string);
    if (bytes > kPlexaBodyLimit) {
      // Assigning a new vector gives the memory back, which clear() would not do.
      body.lines = std::vector<std::string>();
      return false;
    }
    body.lines.emplace_back(line);
  }
  // A read error ends the loop just as the end of the file does; the flag tells them apart, so a
  // body cut short is not reported as held.
  return !file.text.failed;
}

void ReplayPlexaBody(int16_t ctx, plat::HDC dc, const PlexaBody& body, int16_t imageMode) {
  // The position is kept in this source, not in body, so one body can be replayed for any number
  // of objects, each time from its first line.
  LineSource source{nullptr, &body.lines};
  Run(ctx, dc, source, body.box, imageMode);
}

}  // namespace editor
