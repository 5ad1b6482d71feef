// A reader of the engine's EPS body, for tests: every painting operator with the
// colour, line width and device path it paints, so renderers can be checked against
// the numbers they must produce.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct EpsPoint {
  double x = 0, y = 0;
};

// One path element: "mt", "ln", "ct" (three points) or "cp" (none).
struct EpsElement {
  std::string op;
  std::vector<EpsPoint> points;
};

// One "fl", "ef" or "st" line and the state it paints with.
struct EpsPaint {
  std::string op;
  std::string colorOp;        // "sg", "sr" or "sc"; empty before any colour line
  std::vector<double> color;  // the components of that line
  int width = 0;              // the device line width of the last "sl"
  std::vector<EpsElement> path;
  int clipDepth = 0;  // open "gs" levels that set a clip

  // On-curve points of the path (the ends of its elements).
  std::vector<EpsPoint> anchors() const;
  // The smallest and largest distance of an on-curve point from (cx, cy).
  double minDistanceFrom(double cx, double cy) const;
  double maxDistanceFrom(double cx, double cy) const;
  // The bounding box of the on-curve points: llx, lly, urx, ury.
  std::vector<double> anchorBox() const;
  int count(const std::string& elementOp) const;
};

struct EpsBody {
  std::vector<EpsPaint> paints;
  int saves = 0, restores = 0;  // "gs" and "gr" lines
  std::vector<std::string> unread;  // body lines that are not operators of the engine
  bool complete = false;  // the prolog's end and the trailer's "end" were both found
};

// The body of EPS text as the engine writes it (lines after the prolog's end line).
// gs and gr save and restore colour, width and path as PostScript does; fl, ef and st
// consume the path, newpath clears it.
EpsBody ReadEpsBody(const std::string& text);
EpsBody ReadEpsFile(const std::string& path);

// The paints with that operator, in order.
std::vector<EpsPaint> PaintsOf(const EpsBody& body, const std::string& op);

}  // namespace testing_support
