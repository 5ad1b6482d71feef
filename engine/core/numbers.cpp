// Real-number utilities and the number text of the EPS body.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/numbers.h"

namespace vx {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int kMaxDecimals = 11;
constexpr int kMaxSignificant = 11;
constexpr size_t kMaxText = 255;

constexpr uint64_t kPow5[kMaxDecimals + 1] = {1,     5,      25,      125,      625,       3125,
                                             15625, 78125,  390625,  1953125,  9765625,   48828125};

int DigitCount(Wide v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

std::string ToDigits(Wide v) {
  char buffer[48];
  int at = sizeof buffer;
  do {
    buffer[--at] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  return std::string(buffer + at, sizeof buffer - static_cast<size_t>(at));
}

// round(a × 10^p), halves away from zero, computed exactly from the binary value of a
// (a > 0, 0 <= p <= 11); empty when the result would not fit the integer arithmetic.
std::optional<Wide> RoundScaled(double a, int p) {
  int exponent = 0;
  const double fraction = std::frexp(a, &exponent);
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));  // a = mantissa × 2^(exponent-53)
  const Wide n = static_cast<Wide>(mantissa) * kPow5[p];                  // below 2^80
  const int shift = exponent - 53 + p;
  if (shift >= 0) {
    if (shift > 127 - 80) return std::nullopt;
    return n << shift;
  }
  const int k = -shift;
  if (k > 100) return 0;
  return (n + (static_cast<Wide>(1) << (k - 1))) >> k;
}

// Integer arithmetic for the common case of moderate magnitudes.
// The rounded digits of a × 10^decimals, at most 11 of them significant.
std::optional<std::string> ScaleExactly(double a, int decimals) {
  std::optional<Wide> rounded = RoundScaled(a, decimals);
  if (!rounded) return std::nullopt;
  const int excess = DigitCount(*rounded) - kMaxSignificant;
  if (excess <= 0) return ToDigits(*rounded);
  if (decimals - excess < 0) return std::nullopt;
  rounded = RoundScaled(a, decimals - excess);
  if (!rounded) return std::nullopt;
  return ToDigits(*rounded) + std::string(static_cast<size_t>(excess), '0');
}

// Any finite magnitude, through the exact decimal expansion of the C library: 25
// significant digits tell a double's rounding direction at the 11th digit unambiguously.
std::string ScaleThroughText(double a, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.24e", a);
  std::string significand;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') significand.push_back(*p);
  const int exponent = std::atoi(p + 1);
  const int keep = std::min(kMaxSignificant, exponent + 1 + decimals);
  if (keep < 0 || (keep == 0 && significand[0] < '5')) return "0";
  std::string digits = significand.substr(0, static_cast<size_t>(keep));
  if (significand[static_cast<size_t>(keep)] >= '5') {
    int i = keep - 1;
    for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
    if (i >= 0) {
      ++digits[static_cast<size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
    }
  }
  // The last kept digit stands for 10^(exponent - keep + 1); pad down to 10^-decimals.
  digits.append(static_cast<size_t>(exponent - keep + 1 + decimals), '0');
  return digits;
}

std::string FixedPoint(std::string digits, int decimals, bool negative) {
  if (digits.size() <= static_cast<size_t>(decimals))
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  return negative ? "-" + digits : digits;
}

// Trailing zeros go while the character before the last is not the point; then a
// final ".0" goes, then a final point.
void TrimZeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (text.size() >= 2 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  if (!text.empty() && text.back() == '.') text.pop_back();
}


}  // namespace

std::string NumberText(double x, int decimals) {
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  if (!std::isfinite(x)) return "0 ";
  const double a = std::fabs(x);
  std::string scaled = "0";
  if (a != 0) {
    const auto exact = ScaleExactly(a, decimals);
    scaled = exact ? *exact : ScaleThroughText(a, decimals);
  }
  std::string text = FixedPoint(scaled, decimals, x < 0);
  TrimZeros(text);
  text.push_back(' ');
  return text;
}


}  // namespace vx

using namespace vx;

extern "C" {

void VX_R2S(double x, int16_t decimals, unsigned char* text) {
  const std::string s = NumberText(x, decimals & 0xFF);
  const size_t length = s.size() < kMaxText ? s.size() : kMaxText;
  text[0] = static_cast<unsigned char>(length);
  std::memcpy(text + 1, s.data(), length);
}

void VX_RANGECHECKREAL(double* x, double lo, double hi) {
  if (*x < lo) {
    *x = lo;
  } else if (*x > hi) {
    *x = hi;
  }
}

double VX_MIN(double a, double b) { return a < b ? a : b; }

double VX_MAX(double a, double b) { return a > b ? a : b; }

}  // extern "C"
