/*
 * Turns the body of an EPS text into a list of paints by replaying its operators on a small
 * graphics state. ReadEpsBody skips to the prolog's end line, SplitOperation checks each later
 * line against the operand table, and Apply changes the current state or copies it into a paint.
 * Saved states form a stack beside the current one, so gs and gr can nest. The EpsPaint methods
 * then measure the recorded path without its control points.
 */
#include "support/eps_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace testing_support {

namespace {

constexpr const char* kPrologEnd = "%Vellix E-ColorHeader End";

struct PaintState {
  std::string colorOp;
  std::vector<double> color;
  int width = 0;
  std::vector<EpsElement> path;
  int clipDepth = 0;
};

// Operand counts of the body's operators.
const std::map<std::string, size_t>& OperandCounts() {
  // erasepage is listed so that it does not end up in unread, though Apply has no branch for it.
  static const std::map<std::string, size_t> counts{
      {"mt", 2}, {"ln", 2}, {"ct", 6}, {"cp", 0},      {"fl", 0}, {"ef", 0},      {"st", 0},
      {"zc", 0}, {"ec", 0}, {"sl", 1}, {"sc", 4},      {"sr", 3}, {"sg", 1},      {"gs", 0},
      {"gr", 0}, {"newpath", 0},       {"erasepage", 0}};
  return counts;
}

bool ParseNumber(const std::string& token, double& value) {
  char* end = nullptr;
  value = std::strtod(token.c_str(), &end);
  // The whole token has to be consumed, so "1x" and an empty token are both refused.
  return end != token.c_str() && *end == '\0';
}

// The line as operands and operator; false for a line that is not one of the body's.
bool SplitOperation(const std::string& line, std::vector<double>& operands, std::string& op) {
  std::istringstream in(line);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  if (tokens.empty()) return false;
  op = tokens.back();
  const auto known = OperandCounts().find(op);
  // The operator is the last token, so "1 2 3 mt" has three operands where mt takes two, and the
  // line is refused. Apply relies on this check when it indexes operands.
  if (known == OperandCounts().end() || known->second != tokens.size() - 1) return false;
  operands.clear();
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    double v = 0;
    if (!ParseNumber(tokens[i], v)) return false;
    operands.push_back(v);
  }
  return true;
}

EpsElement Element(const std::string& op, const std::vector<double>& operands) {
  EpsElement e{op, {}};
  // Operands pair up as x and y: the six of ct give three points, and cp gets none.
  for (size_t i = 0; i + 1 < operands.size(); i += 2) e.points.push_back({operands[i], operands[i + 1]});
  return e;
}

void Apply(EpsBody& body, std::vector<PaintState>& saved, PaintState& state, const std::string& op,
           const std::vector<double>& operands) {
  if (op == "mt" || op == "ln" || op == "ct" || op == "cp") {
    state.path.push_back(Element(op, operands));
  } else if (op == "fl" || op == "ef" || op == "st") {
    body.paints.push_back({op, state.colorOp, state.color, state.width, state.path, state.clipDepth});
    state.path.clear();
  } else if (op == "zc" || op == "ec") {
    // The count lives in the state, so gr brings back the earlier depth. The path stays until
    // newpath, as a PostScript clip does not consume it.
    ++state.clipDepth;
  } else if (op == "newpath") {
    state.path.clear();
  } else if (op == "sl") {
    // A fractional width is cut towards zero: 2.7 becomes 2.
    state.width = static_cast<int>(operands[0]);
  } else if (op == "sg" || op == "sr" || op == "sc") {
    state.colorOp = op;
    state.color = operands;
  } else if (op == "gs") {
    ++body.saves;
    saved.push_back(state);
  } else if (op == "gr") {
    ++body.restores;
    // A gr without a matching gs is still counted, but leaves the state as it is.
    if (!saved.empty()) {
      state = saved.back();
      saved.pop_back();
    }
  }
}

}  // namespace

std::vector<EpsPoint> EpsPaint::anchors() const {
  std::vector<EpsPoint> points;
  // The last point of an element is where it ends; the first two of a ct are control points and
  // are left out.
  for (const EpsElement& e : path)
    if (!e.points.empty()) points.push_back(e.points.back());
  return points;
}

double EpsPaint::minDistanceFrom(double cx, double cy) const {
  // A path without points keeps infinity here, while maxDistanceFrom answers 0 for it.
  double d = std::numeric_limits<double>::infinity();
  for (const EpsPoint& p : anchors()) d = std::min(d, std::hypot(p.x - cx, p.y - cy));
  return d;
}

double EpsPaint::maxDistanceFrom(double cx, double cy) const {
  double d = 0;
  for (const EpsPoint& p : anchors()) d = std::max(d, std::hypot(p.x - cx, p.y - cy));
  return d;
}

std::vector<double> EpsPaint::anchorBox() const {
  const auto points = anchors();
  if (points.empty()) return {};
  std::vector<double> box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const EpsPoint& p : points) {
    box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
    box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
  }
  return box;
}

int EpsPaint::count(const std::string& elementOp) const {
  return static_cast<int>(std::count_if(path.begin(), path.end(), [&](const EpsElement& e) { return e.op == elementOp; }));
}

EpsBody ReadEpsBody(const std::string& text) {
  EpsBody body;
  std::istringstream in(text);
  bool inBody = false;
  std::vector<PaintState> saved;
  PaintState state;
  for (std::string line; std::getline(in, line);) {
    // getline leaves the carriage return of a CRLF ending, which would spoil the exact comparisons
    // below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inBody) {
      inBody = line == kPrologEnd;
      continue;
    }
    // Tested before SplitOperation, which does not know "end" and would send it to unread. Text
    // that runs out earlier keeps its paints but leaves complete false.
    if (line == "end") {
      body.complete = true;
      break;
    }
    std::vector<double> operands;
    std::string op;
    if (SplitOperation(line, operands, op))
      Apply(body, saved, state, op, operands);
    else
      body.unread.push_back(line);
  }
  return body;
}

EpsBody ReadEpsFile(const std::string& path) {
  // A file that cannot be opened reads as empty text, so the result has complete false and no
  // paints.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return ReadEpsBody(text.str());
}

std::vector<EpsPaint> PaintsOf(const EpsBody& body, const std::string& op) {
  std::vector<EpsPaint> paints;
  for (const EpsPaint& p : body.paints)
    if (p.op == op) paints.push_back(p);
  return paints;
}

}  // namespace testing_support
