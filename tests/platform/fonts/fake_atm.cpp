/*
 * Acts as an installable outline driver for tests, answering which fonts it has and drawing a
 * simple contour for each character. The constructor fills a provider record and installs it, and
 * the destructor removes it. The driver's entry points are static functions without an object
 * argument, so the availability query reaches the current object through one shared pointer; a
 * second object alive at the same time would take that pointer over.
 */
#include "platform/fonts/fake_atm.h"

#include <cmath>

namespace testing_support {

namespace {

FakeAtm* active = nullptr;

// Splits a 16.16 value into its low fraction word and its signed whole part. The whole part rounds
// down, so -0.25 becomes -1 with a fraction of 49152, that is -1 + 0.75.
plat::FIXED ToFixed(double value) {
  const auto raw = static_cast<int32_t>(std::lround(value * 65536.0));
  return plat::FIXED{static_cast<plat::WORD>(raw & 0xFFFF), static_cast<int16_t>(raw >> 16)};
}

}  // namespace

FakeAtm::FakeAtm(FakeAtmOptions options) : options_(std::move(options)) {
  provider_.fileName = kFileName;
  provider_.systemUsage = options_.systemUsage;
  // A null entry stands for a driver that lacks the function.
  provider_.fontAvailable = options_.withFontAvailable ? &FontAvailable : nullptr;
  provider_.getOutline = options_.withGetOutline ? &GetOutline : nullptr;
  active = this;
  plat::InstallAtmProvider(&provider_);
}

FakeAtm::~FakeAtm() {
  // Removes the provider before clearing the pointer that its functions use.
  plat::InstallAtmProvider(nullptr);
  active = nullptr;
}

std::vector<plat::POINTFX> FakeAtm::GlyphPoints(unsigned char ch, const int32_t* matrix) {
  // Eight widths from 0.3 to 0.65 em, so neighbouring characters differ: 'A' is 65, 65 % 8 is 1,
  // and its width is 0.35.
  const double width = 0.3 + (ch % 8) * 0.05;
  const double unit[5][2] = {{0, 0}, {width, 0}, {width, 0.35}, {width / 2, 0.7}, {0, 0.7}};
  const double a = matrix[0] / 65536.0, b = matrix[1] / 65536.0, c = matrix[2] / 65536.0,
               d = matrix[3] / 65536.0, tx = matrix[4] / 65536.0, ty = matrix[5] / 65536.0;
  std::vector<plat::POINTFX> points;
  for (const auto& p : unit)
    points.push_back(plat::POINTFX{ToFixed(a * p[0] + c * p[1] + tx), ToFixed(b * p[0] + d * p[1] + ty)});
  return points;
}

int16_t FakeAtm::FontAvailable(const char* name, int16_t weight, plat::BYTE italic, plat::BYTE, plat::BYTE,
                               int16_t* flag) {
  if (!active || !name) return 0;
  // Recorded before the search, so questions about fonts the driver lacks are listed too.
  active->questions_.push_back(std::string(name) + "/" + std::to_string(weight) + "/" + std::to_string(italic));
  if (flag) *flag = 1;
  for (const FakeAtmFont& font : active->options_.fonts)
    if (font.name == name && font.weight == weight && font.italic == italic) return 1;
  return 0;
}

int16_t FakeAtm::GetOutline(plat::HDC, plat::BYTE ch, const int32_t* matrix, plat::ATMMoveToProc moveTo,
                            plat::ATMLineToProc lineTo, plat::ATMCurveToProc curveTo,
                            plat::ATMClosePathProc closePath, void* data) {
  // Here nonzero means failure and 0 success, the reverse of FontAvailable.
  if (ch == 0 || !matrix || !moveTo || !lineTo || !curveTo || !closePath) return 1;
  const std::vector<plat::POINTFX> p = GlyphPoints(ch, matrix);
  moveTo(&p[0], data);
  lineTo(&p[1], data);
  // The curve ends at the top left, so closing the path adds the left edge back to the start.
  curveTo(&p[2], &p[3], &p[4], data);
  closePath(data);
  return 0;
}

}  // namespace testing_support
