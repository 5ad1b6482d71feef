/*
 * Turns scene text into a Scene, one line at a time. Each line is cut into tokens; numbers and a
 * parenthesised text are held until a verb arrives, which takes them as its operands and is
 * checked against the verb table before it joins the scene. The size verb is handled here and sets
 * the scene's dimensions instead of becoming an operation. The first error stops the parse, and
 * its message carries the line number.
 */
#include "scene/scene.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "plat/codepage.h"
#include "scene/verbs.h"

namespace vx::scene {

namespace {

// Blank-separated tokens; a text in parentheses is one token, blanks and all.
std::vector<std::string_view> Tokens(std::string_view line) {
  // The tokens are views into the caller's line, so that text must outlive them.
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A comment sign counts only where a token would start: "10 %x" leaves just "10", while "10%x"
    // stays one token.
    if (i >= line.size() || line[i] == '%' || line[i] == '#') break;
    const size_t start = i;
    if (line[i] == '(') {
      const size_t close = line.find(')', i);
      // An unclosed text runs to the end of the line without its ")", which is how ParseLine
      // recognises it.
      i = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    }
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

// Returns i unchanged when no digit stands there; IsNumberText relies on that to detect missing
// digits.
size_t SkipDigits(std::string_view s, size_t i) {
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// [+-] digits [. digits] or [+-] . digits, then [eE [+-] digits]: decimal only.
bool IsNumberText(std::string_view s) {
  size_t i = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  const size_t whole = SkipDigits(s, i);
  size_t end = whole;
  if (end < s.size() && s[end] == '.') end = SkipDigits(s, end + 1);
  // "." gives i 0, whole 0, end 1 and is refused; "-.5" gives i 1, whole 1, end 3 and passes.
  if (end == i || (end == i + 1 && whole == i)) return false;  // no digit at all
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    i = end + 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    end = SkipDigits(s, i);
    if (end == i) return false;
  }
  return end == s.size();
}

// A number of the grammar above whose value is finite; one too small for a double is
// taken as its nearest (subnormal or zero) value.
bool ParseNumber(std::string_view token, double& value) {
  if (!IsNumberText(token)) return false;
  // strtod needs a terminated string, which a view into the line is not.
  const std::string text(token);
  value = std::strtod(text.c_str(), nullptr);
  // "1e999" fits the grammar but overflows to infinity, so it is refused here and reported as a
  // bad number.
  return std::isfinite(value);
}

constexpr size_t kShownToken = 40;

// A token as messages show it: at most 40 characters, non-printing bytes as \xHH.
std::string Shown(std::string_view token) {
  std::string shown;
  for (const char ch : token.substr(0, kShownToken)) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F) {
      shown.push_back(ch);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  if (token.size() > kShownToken) shown += "...";
  return shown;
}

bool IsShort(double v) { return v == std::floor(v) && v >= INT16_MIN && v <= INT16_MAX; }

std::string CheckShortOperands(const Operation& op) {
  for (size_t i = 0; i < op.operands.size(); ++i) {
    if ((op.verb->shortOperands & Short(static_cast<int>(i))) == 0 || IsShort(op.operands[i])) continue;
    char number[32];
    // 17 significant digits keep a value just off a whole number from being shown as that whole
    // number.
    std::snprintf(number, sizeof number, "%.17g", op.operands[i]);
    return "'" + std::string(op.verb->name) + "' takes a whole number from -32768 to 32767 as number " +
           std::to_string(i + 1) + ", not " + number;
  }
  return {};
}

std::string Numbers(int n) { return std::to_string(n) + (n == 1 ? " number" : " numbers"); }

std::string LineError(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

// A leading "W H size" line sets the device size.
bool IsSizeLine(const Operation& op) { return std::string_view(op.verb->name) == "size"; }

std::string CheckSize(const Operation& op, Scene& scene, bool first) {
  if (!first) return LineError(op.line, "'size' must come before every other verb");
  const double w = op.operands[0], h = op.operands[1];
  // The range is checked before the casts below, since converting a double that an int cannot hold
  // is undefined.
  if (w != std::floor(w) || h != std::floor(h) || w < 1 || h < 1 || w > 16384 || h > 16384)
    return LineError(op.line, "size must be whole numbers of pixels from 1 to 16384");
  scene.width = static_cast<int>(w);
  scene.height = static_cast<int>(h);
  return {};
}

}  // namespace

// Parses one line's operations into scene; an error message, or empty.
std::string ParseLine(std::string_view line, int lineNumber, Scene& scene) {
  // Operands and text wait here for the next verb, so "(Hi) 5" and "5 (Hi)" mean the same to it.
  std::vector<double> operands;
  std::optional<std::string_view> text;
  for (const std::string_view token : Tokens(line)) {
    double value = 0;
    if (ParseNumber(token, value)) {
      operands.push_back(value);
      continue;
    }
    if (token[0] == '(') {
      if (token.back() != ')') return LineError(lineNumber, "a text without its closing ')'");
      if (text) return LineError(lineNumber, "two texts for one verb");
      text = token.substr(1, token.size() - 2);
      continue;
    }
    Operation op;
    op.line = lineNumber;
    op.verb = FindVerb(token);
    if (!op.verb) {
      const bool numeric = !token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' ||
                                              token[0] == '+' || token[0] == '.');
      return LineError(lineNumber, (numeric ? "bad number '" : "unknown verb '") + Shown(token) + "'");
    }
    // The count must match exactly: a number left over from before is an error, not carried on to
    // a later verb.
    if (operands.size() != static_cast<size_t>(op.verb->operands))
      return LineError(lineNumber, "'" + std::string(op.verb->name) + "' takes " + Numbers(op.verb->operands) +
                                       ", not " + std::to_string(operands.size()));
    if (TakesText(*op.verb) != text.has_value())
      return LineError(lineNumber, "'" + std::string(op.verb->name) +
                                       (text ? "' takes no text" : "' takes a text in parentheses"));
    op.operands = std::move(operands);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly for the next
    // verb.
    operands.clear();
    if (std::string error = CheckShortOperands(op); !error.empty()) return LineError(lineNumber, error);
    op.text = text ? plat::Utf8ToCp1252(*text) : std::string();
    text.reset();
    // Measured after the conversion, because the verbs pass this length to the engine as an
    // int16_t.
    if (op.text.size() > INT16_MAX) return LineError(lineNumber, "a text of more than 32767 characters");
    if (IsSizeLine(op)) {
      // CheckSize already puts the line number in its message, so it is returned as it is.
      if (std::string error = CheckSize(op, scene, scene.operations.empty()); !error.empty()) return error;
      continue;
    }
    scene.operations.push_back(std::move(op));
  }
  if (!operands.empty()) return LineError(lineNumber, "numbers without a verb at the end of the line");
  if (text) return LineError(lineNumber, "a text without a verb at the end of the line");
  return {};
}

ParseResult ParseScene(std::string_view text) {
  ParseResult result;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A final newline leaves nothing to parse, so it adds no extra line; a "\r" before it is
    // skipped as a blank by Tokens.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    result.error = ParseLine(line, ++lineNumber, result.scene);
    // On failure the result still holds the operations parsed before the error, so callers must
    // look at error first.
    if (!result.error.empty()) return result;
  }
  return result;
}

}  // namespace vx::scene
