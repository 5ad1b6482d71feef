// The scene verbs: EPS body names where the body has one, PostScript names otherwise.
#include "verbs.h"

#include <string>
#include <vector>

#include "runner.h"
#include "scene.h"
#include "vxcore.h"

namespace vx::scene {

namespace {

using Args = const double*;

int16_t I16(double v) { return static_cast<int16_t>(v); }

Matrix Operand6(Args a) {
  Matrix m;
  VX_IDENTMATRIX(&m);
  m.M.e[0][0] = a[0];
  m.M.e[0][1] = a[1];
  m.M.e[1][0] = a[2];
  m.M.e[1][1] = a[3];
  m.M.e[2][0] = a[4];
  m.M.e[2][1] = a[5];
  return m;
}

void Fail(Runner& r, const char* verb, int16_t code) {
  if (code != 0) r.error = std::string("'") + verb + "' failed with result " + std::to_string(code);
}

const Verb kVerbs[] = {
    {"size", 2, nullptr},
    // Path construction.
    {"mt", 2, [](Runner& r, Args a) { VX_MOVETO(r.ctx, a[0], a[1]); }},
    {"ln", 2, [](Runner& r, Args a) { VX_LINETO(r.ctx, a[0], a[1]); }},
    {"ct", 6, [](Runner& r, Args a) { VX_CURVETO(r.ctx, a[0], a[1], a[2], a[3], a[4], a[5]); }},
    {"cp", 0, [](Runner& r, Args) { VX_CLOSEPATH(r.ctx); }},
    {"rmt", 2, [](Runner& r, Args a) { VX_RMOVETO(r.ctx, a[0], a[1]); }},
    {"rln", 2, [](Runner& r, Args a) { VX_RLINETO(r.ctx, a[0], a[1]); }},
    {"rct", 6, [](Runner& r, Args a) { VX_RCURVETO(r.ctx, a[0], a[1], a[2], a[3], a[4], a[5]); }},
    {"newpath", 0, [](Runner& r, Args) { VX_NEWPATH(r.ctx); }},
    {"arc", 5, [](Runner& r, Args a) { VX_ARC(r.ctx, a[0], a[1], a[2], a[3], a[4]); }},
    {"arcn", 5, [](Runner& r, Args a) { VX_ARCN(r.ctx, a[0], a[1], a[2], a[3], a[4]); }},
    {"arcto", 5,
     [](Runner& r, Args a) {
       double t[4];
       Fail(r, "arcto", VX_ARCTO(r.ctx, a[0], a[1], a[2], a[3], a[4], &t[0], &t[1], &t[2], &t[3]));
     }},
    {"flattenpath", 0, [](Runner& r, Args) { VX_FLATTENPATH(r.ctx); }},
    // Painting and clipping.
    {"fl", 0, [](Runner& r, Args) { VX_FILL(r.ctx, r.dc); }},
    {"ef", 0, [](Runner& r, Args) { VX_EOFILL(r.ctx, r.dc); }},
    {"st", 0, [](Runner& r, Args) { VX_STROKE(r.ctx, r.dc); }},
    {"fillkeep", 1, [](Runner& r, Args a) { VX_FILL_KEEPPATH(r.ctx, r.dc, I16(a[0])); }},
    {"strokekeep", 0, [](Runner& r, Args) { VX_STROKE_KEEPPATH(r.ctx, r.dc); }},
    // rule c1 c2 c3 c4 model range255 clearPath fillstroke
    {"fillstroke", 8,
     [](Runner& r, Args a) {
       VX_FILL_STROKE(r.ctx, r.dc, I16(a[0]), a[1], a[2], a[3], a[4], I16(a[5]), I16(a[6]), I16(a[7]));
     }},
    {"erasepage", 0, [](Runner& r, Args) { VX_ERASEPAGE(r.ctx, r.dc); }},
    {"zc", 0, [](Runner& r, Args) { VX_CLIP(r.ctx); }},
    {"ec", 0, [](Runner& r, Args) { VX_EOCLIP(r.ctx); }},
    {"initclip", 0, [](Runner& r, Args) { VX_INITCLIP(r.ctx); }},
    {"clippath", 0, [](Runner& r, Args) { VX_CLIPPATH(r.ctx, r.dc); }},
    // Graphics state.
    {"gs", 0, [](Runner& r, Args) { Fail(r, "gs", VX_GSAVE(r.ctx)); }},
    {"gr", 0, [](Runner& r, Args) { Fail(r, "gr", VX_GRESTORE(r.ctx)); }},
    {"sl", 1, [](Runner& r, Args a) { VX_SETLINEWIDTH(r.ctx, a[0]); }},
    {"sg", 1, [](Runner& r, Args a) { VX_SETGRAY(r.ctx, a[0], 0); }},
    {"sr", 3, [](Runner& r, Args a) { VX_SETRGBCOLOR(r.ctx, a[0], a[1], a[2], 0); }},
    {"sc", 4, [](Runner& r, Args a) { VX_SETCMYKCOLOR(r.ctx, a[0], a[1], a[2], a[3], 0); }},
    {"setflat", 1, [](Runner& r, Args a) { VX_SETFLAT(r.ctx, a[0]); }},
    {"setincrement", 1, [](Runner& r, Args a) { VX_SETINCREMENT(r.ctx, a[0]); }},
    {"setgbuffer", 1, [](Runner& r, Args a) { VX_SETGBUFFER(r.ctx, I16(a[0])); }},
    {"setminint", 1, [](Runner& r, Args a) { VX_SETMININT(r.ctx, I16(a[0])); }},
    {"setmaxint", 1, [](Runner& r, Args a) { VX_SETMAXINT(r.ctx, I16(a[0])); }},
    // Matrices.
    {"translate", 2, [](Runner& r, Args a) { VX_TRANSLATE(r.ctx, a[0], a[1], nullptr); }},
    {"scale", 2, [](Runner& r, Args a) { VX_SCALE(r.ctx, a[0], a[1], nullptr); }},
    {"rotate", 1, [](Runner& r, Args a) { VX_ROTATE(r.ctx, a[0], nullptr); }},
    {"skewx", 1, [](Runner& r, Args a) { VX_SKEWX(r.ctx, a[0], nullptr); }},
    {"skewy", 1, [](Runner& r, Args a) { VX_SKEWY(r.ctx, a[0], nullptr); }},
    {"concat", 6,
     [](Runner& r, Args a) {
       const Matrix m = Operand6(a);
       VX_CONCAT(r.ctx, &m);
     }},
    {"initmatrix", 0, [](Runner& r, Args) { VX_INITMATRIX(r.ctx); }},
};

}  // namespace

const Verb* FindVerb(std::string_view name) {
  for (const Verb& verb : kVerbs)
    if (name == verb.name) return &verb;
  return nullptr;
}

std::vector<std::string> VerbNames() {
  std::vector<std::string> names;
  for (const Verb& verb : kVerbs) names.emplace_back(verb.name);
  return names;
}

}  // namespace vx::scene
