// Scene files: operations in the syntax of the engine's EPS body, operands first and
// the verb after them ("10 20 mt", "0 0 1 sr", "fl"), plus verbs for arcs, matrices,
// settings and text. A text is written in parentheses before its verb and ends at the
// first ")": "(Glyphora) show"; it is UTF-8 in the file and Windows-1252 in the engine. A line may hold several operations; an operation does not span lines.
// "%" and "#" start comments. Numbers are decimal: [+-]digits[.digits] or [+-].digits,
// then an optional exponent e[+-]digits (no hex, no inf or nan); a finite value too
// small for a double becomes its nearest one, subnormal or zero. Operands that the
// engine takes as 16-bit integers must be whole numbers from -32768 to 32767.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::scene {

struct Verb;

struct Operation {
  int line = 0;
  const Verb* verb = nullptr;
  std::vector<double> operands;
  std::string text;  // of a verb that takes one, in Windows-1252
};

struct Scene {
  int width = 400;  // device pixels, from an optional leading "W H size" line
  int height = 300;
  std::vector<Operation> operations;
};

struct ParseResult {
  Scene scene;
  std::string error;  // "line N: ..." when the text is not a valid scene
};

ParseResult ParseScene(std::string_view text);

// The verbs a scene may use, for help texts.
std::vector<std::string> VerbNames();

}  // namespace vx::scene
