// Images as EPS image data: the unit square through the CTM's "concat", then one of the
// prolog's image procedures with hexadecimal data, one item per line.
#include <string>

#include "core/color.h"
#include "core/eps.h"
#include "image/image.h"
#include "core/numbers.h"

namespace vx {

namespace {

constexpr int kMatrixDecimals = 8;

enum class EpsForm { kNone, kOneBit, kGrey, kColor, kMask };

// A mask ignores both mode and depth. A bitmap of depth 1 goes out as one bit even in modes 2 and
// 3, and a mode outside 1 to 3 gives kNone, for which nothing is written.
EpsForm FormOf(const ImageJob& job, int depth) {
  if (job.mask) return EpsForm::kMask;
  if (job.mode < 1 || job.mode > 3) return EpsForm::kNone;
  if (job.mode == 1 || depth == 1) return EpsForm::kOneBit;
  return job.mode == 2 ? EpsForm::kGrey : EpsForm::kColor;
}

std::string Hex(uint32_t byte) {
  // The first digit's character sits in the high byte of the result, so it is taken out first.
  const auto digits = static_cast<uint16_t>(VX_BYTE2HEX(static_cast<int16_t>(byte)));
  return {static_cast<char>(digits >> 8), static_cast<char>(digits & 0xFF)};
}

uint32_t Red(uint32_t p) { return p >> 16 & 0xFF; }
uint32_t Green(uint32_t p) { return p >> 8 & 0xFF; }
uint32_t Blue(uint32_t p) { return p & 0xFF; }
// 100 × the luminance 0.30 R + 0.59 G + 0.11 B.
uint32_t Luminance100(uint32_t p) { return 30 * Red(p) + 59 * Green(p) + 11 * Blue(p); }

// round(0.30 R + 0.59 G + 0.11 B) in two digits.
std::string GreyHex(uint32_t p) { return Hex((Luminance100(p) + 50) / 100); }

std::string ColorHex(uint32_t p) { return Hex(Red(p)) + Hex(Green(p)) + Hex(Blue(p)); }

// Whether a pixel is a 1 bit of the one-bit forms.
bool IsOne(EpsForm form, uint32_t p) {
  // A single nonzero channel is enough here: 0x000001 is a 1 bit just as white is.
  if (form == EpsForm::kMask) return (p & 0xFFFFFF) != 0;
  // Compared at 100 times the scale to stay in integers: grey 127 gives 12700, below 12750, so 0;
  // grey 128 gives 12800, so 1.
  return Luminance100(p) >= 255 * 50;  // luminance ≥ 0.5
}

class EpsImageWriter {
 public:
  EpsImageWriter(EngineContext& c, const ImageSource& source, EpsForm form, bool polarity)
      : c_(c), width_(source.width()), height_(source.height()), form_(form), polarity_(polarity) {}

  void write(const std::vector<uint32_t>& pixels) {
    line("gs");
    const GState& g = c_.current();
    // The clip path goes out before the concat line, so the image's matrix does not apply to it.
    if (HasClipPath(g)) WriteEpsClipPath(c_);
    if (form_ == EpsForm::kMask) {
      const Rgb rgb = CurrentRgb(g);
      std::string color;
      for (const double v : {rgb.r, rgb.g, rgb.b}) color += NumberText(v, kColorDecimals);
      line(color + "sr");
    }
    line(ConcatLine(g.CTM.M));
    line(OperandLine());
    line(OperatorName());
    if (IsOneBit()) {
      writeBitRows(pixels);
    } else {
      for (const uint32_t p : pixels) line(form_ == EpsForm::kGrey ? GreyHex(p) : ColorHex(p));
    }
    line("gr");
  }

 private:
  static std::string ConcatLine(const VxMat3& m) {
    std::string text = "[ ";
    // The matrix's third column is left out; the translation comes last, as concat expects.
    for (const double v : {m.e[0][0], m.e[0][1], m.e[1][0], m.e[1][1], m.e[2][0], m.e[2][1]})
      text += NumberText(v, kMatrixDecimals);
    return text + "] concat";
  }

  bool IsOneBit() const { return form_ == EpsForm::kOneBit || form_ == EpsForm::kMask; }

  std::string OperandLine() const {
    const std::string w = std::to_string(width_), h = std::to_string(height_);
    // The third operand is the bits per sample, or for a mask its polarity. A grey 4 × 2 image
    // gives "4 2 8 [4 0 0 -2 0 2]": the negative height takes y = 1 of the unit square to row 0,
    // matching pixels that come top row first.
    std::string kind = form_ == EpsForm::kOneBit ? "1" : "8";
    if (form_ == EpsForm::kMask) kind = polarity_ ? "true" : "false";
    return w + " " + h + " " + kind + " [" + w + " 0 0 -" + h + " 0 " + h + "]";
  }

  const char* OperatorName() const {
    switch (form_) {
      case EpsForm::kColor: return "vximage";
      case EpsForm::kMask: return "vximagemask";
      // One-bit and grey images share this procedure; the operand 1 or 8 tells them apart.
      default: return "vxmonoimage";
    }
  }

  // One line per 8 pixels of a row, the first pixel in the most significant bit.
  void writeBitRows(const std::vector<uint32_t>& pixels) {
    for (int y = 0; y < height_; ++y) {
      const uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
      for (int x0 = 0; x0 < width_; x0 += 8) {
        uint32_t byte = 0;
        // Each row starts a new byte, and a short last byte keeps zeros in its low bits: at width
        // 10 the second byte holds pixels 8 and 9 in bits 7 and 6.
        for (int k = 0; k < 8 && x0 + k < width_; ++k) byte |= uint32_t{IsOne(form_, row[x0 + k])} << (7 - k);
        line(Hex(byte));
      }
    }
  }

  void line(const std::string& text) { EpsLine(c_, text); }

  EngineContext& c_;
  int width_, height_;
  EpsForm form_;
  bool polarity_;
};

}  // namespace

void WriteEpsImage(EngineContext& c, plat::HDC, const ImageSource& source, const ImageJob& job) {
  const EpsForm form = FormOf(job, source.depth());
  if (form == EpsForm::kNone) return;
  const std::vector<uint32_t> pixels = source.pixels();
  // Pixels that could not be read end the call before "gs", so no half-written image is left in
  // the output.
  if (pixels.empty()) return;
  EpsImageWriter(c, source, form, job.polarity).write(pixels);
}

}  // namespace vx
