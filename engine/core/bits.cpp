// Bit, byte and hexadecimal conversions.
#include "vxcore.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Masking removes the sign extension of a negative argument: −1 becomes 255.
unsigned LowByte(int v) { return static_cast<unsigned>(v) & 0xFFu; }

// Keeps the 16-bit pattern, so 0xFFFF comes back as −1.
int16_t Word(unsigned v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// "0"-"9" count 0-9, "A"-"F" and "a"-"f" 10-15, anything else 0.
unsigned DigitValue(unsigned c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

extern "C" {

int16_t VX_GETHINIBBLE(int16_t b) { return Word(LowByte(b) >> 4); }

int16_t VX_GETLONIBBLE(int16_t b) { return Word(LowByte(b) & 15u); }

// The shift pushes the high nibble of n out of the byte, where the mask drops it: 0x3C with n =
// 0xA gives 0xAC.
int16_t VX_SETHINIBBLE(int16_t b, int16_t n) { return Word(((LowByte(n) << 4) & 0xFFu) | (LowByte(b) & 15u)); }

int16_t VX_SETLONIBBLE(int16_t b, int16_t n) { return Word((LowByte(b) & 240u) | (LowByte(n) & 15u)); }

int16_t VX_SETHIBYTE(int16_t w, int16_t b) {
  // 0x1234 with b = 0xAB gives 0xAB34.
  return Word((static_cast<unsigned>(static_cast<uint16_t>(w)) & 0x00FFu) | (LowByte(b) << 8));
}

int16_t VX_SETLOBYTE(int16_t w, int16_t b) {
  return Word((static_cast<unsigned>(static_cast<uint16_t>(w)) & 0xFF00u) | LowByte(b));
}

int32_t VX_SETHIWORD(int32_t l, int16_t w) {
  const uint32_t low = static_cast<uint32_t>(l) & 0xFFFFu;
  return static_cast<int32_t>(low | (static_cast<uint32_t>(static_cast<uint16_t>(w)) << 16));
}

int32_t VX_SETLOWORD(int32_t l, int16_t w) {
  const uint32_t high = static_cast<uint32_t>(l) & 0xFFFF0000u;
  // The unsigned cast keeps a negative w from spreading its sign bits over the high word.
  return static_cast<int32_t>(high | static_cast<uint16_t>(w));
}

int16_t VX_SETBIT(int16_t b, int16_t bit, int16_t on) {
  // The bit number is taken modulo 8, so 9 changes bit 1; VX_GETBIT instead answers 0 for numbers
  // above 7.
  const unsigned mask = 1u << (LowByte(bit) & 7u);
  return Word(on != 0 ? (LowByte(b) | mask) : (LowByte(b) & ~mask & 0xFFu));
}

int16_t VX_GETBIT(int16_t b, int16_t bit) {
  const unsigned n = LowByte(bit);
  return n < 8 && ((LowByte(b) >> n) & 1u) ? 1 : 0;
}

int16_t VX_BYTE2HEX(int16_t b) {
  const unsigned v = LowByte(b);
  // The character of the high digit goes in the high byte: 0x3C gives "3" and "C", that is 0x3343.
  return Word((static_cast<unsigned>(kDigits[v >> 4]) << 8) | static_cast<unsigned>(kDigits[v & 15u]));
}

int16_t VX_HEX2BYTE(int16_t h) {
  const auto word = static_cast<unsigned>(static_cast<uint16_t>(h));
  // The reverse of VX_BYTE2HEX: 0x3343 gives 16 · 3 + 12 = 60. A character that is no digit counts
  // as 0, with no error.
  return Word(16 * DigitValue(word >> 8) + DigitValue(word & 0xFFu));
}

void VX_BYTE2HEXSTR(unsigned char* s, int16_t v) {
  const unsigned byte = LowByte(v);
  // The string carries its length in its first byte and gets no terminator; s needs room for three
  // bytes.
  s[0] = 2;
  s[1] = static_cast<unsigned char>(kDigits[byte >> 4]);
  s[2] = static_cast<unsigned char>(kDigits[byte & 15u]);
}

void VX_UPPERCASE(unsigned char* s) {
  // The index is wider than a byte, so the loop still ends at the longest length, 255. A length of
  // 0 changes nothing.
  for (unsigned i = 1; i <= s[0]; ++i)
    if (s[i] >= 'a' && s[i] <= 'z') s[i] = static_cast<unsigned char>(s[i] - 'a' + 'A');
}

}  // extern "C"
