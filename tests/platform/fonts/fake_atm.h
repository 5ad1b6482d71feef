// A stand-in ATM driver. It serves the fonts it is given and draws every character as
// one contour (a move, a line, a curve and a close) in a one-unit em placed by the
// caller's matrix; character 0 fails.
#pragma once

#include <string>
#include <vector>

#include "plat/atm.h"

namespace testing_support {

struct FakeAtmFont {
  std::string name;
  int weight = 0;
  int italic = 0;
};

struct FakeAtmOptions {
  std::vector<FakeAtmFont> fonts;
  int systemUsage = 1;
  bool withFontAvailable = true;
  bool withGetOutline = true;
};

// Installed for the lifetime of the object (one at a time).
class FakeAtm {
 public:
  explicit FakeAtm(FakeAtmOptions options);
  ~FakeAtm();
  FakeAtm(const FakeAtm&) = delete;
  FakeAtm& operator=(const FakeAtm&) = delete;

  static constexpr const char* kFileName = "/opt/atm/ATM.DRV";

  // "name/weight/italic" of every availability question, in order.
  const std::vector<std::string>& questions() const { return questions_; }

  // The one-unit-em points of the character's contour: start, line end, two controls, end.
  static std::vector<plat::POINTFX> GlyphPoints(unsigned char ch, const int32_t* matrix);

 private:
  static int16_t FontAvailable(const char* name, int16_t weight, plat::BYTE italic, plat::BYTE underline,
                               plat::BYTE strikeOut, int16_t* flag);
  static int16_t GetOutline(plat::HDC dc, plat::BYTE ch, const int32_t* matrix, plat::ATMMoveToProc moveTo,
                            plat::ATMLineToProc lineTo, plat::ATMCurveToProc curveTo,
                            plat::ATMClosePathProc closePath, void* data);

  FakeAtmOptions options_;
  plat::AtmProvider provider_;
  std::vector<std::string> questions_;
};

}  // namespace testing_support
