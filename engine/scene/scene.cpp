#include "scene.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "verbs.h"

namespace vx::scene {

namespace {

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '%' || line[i] == '#') break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

bool ParseNumber(std::string_view token, double& value) {
  const std::string text(token);
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno == 0 && std::isfinite(value);
}

std::string LineError(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

// A leading "W H size" line sets the device size.
bool IsSizeLine(const Operation& op) { return std::string_view(op.verb->name) == "size"; }

std::string CheckSize(const Operation& op, Scene& scene, bool first) {
  if (!first) return LineError(op.line, "'size' must come before every other verb");
  const double w = op.operands[0], h = op.operands[1];
  if (w != std::floor(w) || h != std::floor(h) || w < 1 || h < 1 || w > 16384 || h > 16384)
    return LineError(op.line, "size must be whole numbers of pixels from 1 to 16384");
  scene.width = static_cast<int>(w);
  scene.height = static_cast<int>(h);
  return {};
}

}  // namespace

ParseResult ParseScene(std::string_view text) {
  ParseResult result;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;

    const auto tokens = Tokens(line);
    if (tokens.empty()) continue;
    Operation op;
    op.line = lineNumber;
    op.verb = FindVerb(tokens.back());
    if (!op.verb) {
      result.error = LineError(lineNumber, "unknown verb '" + std::string(tokens.back()) + "'");
      return result;
    }
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
      double value = 0;
      if (!ParseNumber(tokens[i], value)) {
        result.error = LineError(lineNumber, "bad number '" + std::string(tokens[i]) + "'");
        return result;
      }
      op.operands.push_back(value);
    }
    if (op.operands.size() != static_cast<size_t>(op.verb->operands)) {
      result.error = LineError(lineNumber, "'" + std::string(op.verb->name) + "' takes " +
                                               std::to_string(op.verb->operands) + " numbers, not " +
                                               std::to_string(op.operands.size()));
      return result;
    }
    if (IsSizeLine(op)) {
      result.error = CheckSize(op, result.scene, result.scene.operations.empty());
      if (!result.error.empty()) return result;
      continue;
    }
    result.scene.operations.push_back(std::move(op));
  }
  return result;
}

}  // namespace vx::scene
