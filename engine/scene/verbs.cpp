// The scene verbs: EPS body names where the body has one, PostScript names otherwise.
#include "scene/verbs.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "scene/runner.h"
#include "scene/scene.h"
#include "vxcore.h"

namespace vx::scene {

namespace {

using Args = const double*;

// An operand the parser checked to be a 16-bit whole number.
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

// What a result code means; full names what a VX_ERR_LIMIT found full.
std::string ResultWords(int16_t code, const char* full) {
  switch (code) {
    case VX_ERR_NOCURRENTPOINT: return "there is no current point";
    case VX_ERR_LIMIT: return std::string("the ") + full + " is full";
    case VX_ERR_PARALLELVERTICAL:
    case VX_ERR_PARALLEL: return "the two lines are parallel";
    case VX_ERR_SINGULAR: return "the matrix cannot be inverted";
    case VX_ERR_MEMORY: return "out of memory";
    case VX_ERR_RESTORE: return "there is no saved graphics state to restore";
    default: return "result " + std::to_string(code);
  }
}

void Fail(Runner& r, const char* verb, int16_t code, const char* full) {
  if (code != 0) r.error = std::string("'") + verb + "' failed: " + ResultWords(code, full);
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
       Fail(r, "arcto", VX_ARCTO(r.ctx, a[0], a[1], a[2], a[3], a[4], &t[0], &t[1], &t[2], &t[3]), "path");
     }},
    {"flattenpath", 0, [](Runner& r, Args) { VX_FLATTENPATH(r.ctx); }},
    // Painting and clipping.
    {"fl", 0, [](Runner& r, Args) { VX_FILL(r.ctx, r.dc); }},
    {"ef", 0, [](Runner& r, Args) { VX_EOFILL(r.ctx, r.dc); }},
    {"st", 0, [](Runner& r, Args) { VX_STROKE(r.ctx, r.dc); }},
    {"fillkeep", 1, [](Runner& r, Args a) { VX_FILL_KEEPPATH(r.ctx, r.dc, I16(a[0])); }, Short(0)},
    {"strokekeep", 0, [](Runner& r, Args) { VX_STROKE_KEEPPATH(r.ctx, r.dc); }},
    // rule c1 c2 c3 c4 model range255 clearPath fillstroke
    {"fillstroke", 8,
     [](Runner& r, Args a) {
       VX_FILL_STROKE(r.ctx, r.dc, I16(a[0]), a[1], a[2], a[3], a[4], I16(a[5]), I16(a[6]), I16(a[7]));
     },
     Short(0) | Short(5) | Short(6) | Short(7)},
    {"erasepage", 0, [](Runner& r, Args) { VX_ERASEPAGE(r.ctx, r.dc); }},
    {"zc", 0, [](Runner& r, Args) { VX_CLIP(r.ctx); }},
    {"ec", 0, [](Runner& r, Args) { VX_EOCLIP(r.ctx); }},
    {"initclip", 0, [](Runner& r, Args) { VX_INITCLIP(r.ctx); }},
    {"clippath", 0, [](Runner& r, Args) { VX_CLIPPATH(r.ctx, r.dc); }},
    // Graphics state.
    {"gs", 0, [](Runner& r, Args) { Fail(r, "gs", VX_GSAVE(r.ctx), "graphics state stack"); }},
    {"gr", 0, [](Runner& r, Args) { Fail(r, "gr", VX_GRESTORE(r.ctx), "graphics state stack"); }},
    {"sl", 1, [](Runner& r, Args a) { VX_SETLINEWIDTH(r.ctx, a[0]); }},
    {"sg", 1, [](Runner& r, Args a) { VX_SETGRAY(r.ctx, a[0], 0); }},
    {"sr", 3, [](Runner& r, Args a) { VX_SETRGBCOLOR(r.ctx, a[0], a[1], a[2], 0); }},
    {"sc", 4, [](Runner& r, Args a) { VX_SETCMYKCOLOR(r.ctx, a[0], a[1], a[2], a[3], 0); }},
    {"setflat", 1, [](Runner& r, Args a) { VX_SETFLAT(r.ctx, a[0]); }},
    {"setincrement", 1, [](Runner& r, Args a) { VX_SETINCREMENT(r.ctx, a[0]); }},
    {"setgbuffer", 1, [](Runner& r, Args a) { VX_SETGBUFFER(r.ctx, I16(a[0])); }, Short(0)},
    {"setminint", 1, [](Runner& r, Args a) { VX_SETMININT(r.ctx, I16(a[0])); }, Short(0)},
    {"setmaxint", 1, [](Runner& r, Args a) { VX_SETMAXINT(r.ctx, I16(a[0])); }, Short(0)},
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

// ---- Text and text on a path ------------------------------------------------------
// Verbs that take a text:
//   (name) size selectfont             the font of that full name at that size
//   (text) show                        shown from the current point
//   (text) charpath                    its outlines appended to the current path
//   (text) headline                    fitted to the current path and set along it as
//                                      the headline effect does: each character
//                                      centred on its point and filled; the path is
//                                      cleared
//   (text) radius angle size below circletext
//                                      each character shown round the circle about
//                                      the origin

// The parser refuses longer texts.
int16_t TextLength(std::string_view text) { return static_cast<int16_t>(text.size()); }

double HalfWidth(int16_t ctx, char ch) {
  double width = 0;
  VX_FASTSTRINGWIDTH(ctx, &ch, 1, &width);
  return width / 2;
}

struct HeadlineWalk {
  Runner& runner;
  size_t index;   // of the character to draw next
  double offset;  // its half width
};

void PlaceHeadlineCharacter(int16_t ctx, double* distance, int16_t* goOn, double, double, double, intptr_t data) {
  auto& walk = *reinterpret_cast<HeadlineWalk*>(data);
  const std::string_view text = walk.runner.text;
  VX_NEWPATH(ctx);
  VX_MOVETO(ctx, -walk.offset, 0);
  VX_CHARPATH(ctx, &text[walk.index], 1, 0);
  VX_FILL(ctx, walk.runner.dc);
  if (++walk.index < text.size()) {
    const double half = HalfWidth(ctx, text[walk.index]);
    *distance += walk.offset + half;
    walk.offset = half;
  } else {
    *goOn = 0;
  }
}

void Headline(Runner& r) {
  double length = 0;
  VX_PATHDISTANCE(r.ctx, &length);
  if (!r.text.empty() && length > 0) {
    VX_RESCALEFONTTOFIT(r.ctx, r.text.data(), TextLength(r.text), length);
    HeadlineWalk walk{r, 0, HalfWidth(r.ctx, r.text[0])};
    VX_TANGENTATPTINPATH(r.ctx, walk.offset, 1, PlaceHeadlineCharacter, reinterpret_cast<intptr_t>(&walk));
  }
  VX_NEWPATH(r.ctx);
}

// Whether the engine took the font of that name: it keeps its default for a name it
// does not know.
bool IsCurrentFont(int16_t ctx, std::string_view name) {
  std::string current(static_cast<size_t>(std::max<int16_t>(0, VX_CURRENTFONT(ctx, nullptr, -1))) + 1, '\0');
  VX_CURRENTFONT(ctx, current.data(), static_cast<int16_t>(current.size()));
  return std::string_view(current.c_str()) == name;
}

void ShowCircleCharacter(int16_t ctx, int16_t ch, int16_t, double, intptr_t data) {
  const char c = static_cast<char>(ch);
  VX_SHOW(ctx, reinterpret_cast<Runner*>(data)->dc, &c, 1);
}

const Verb kTextVerbs[] = {
    {"selectfont", 1,
     [](Runner& r, Args a) {
       VX_FINDFONTSETFONT(r.ctx, r.text.data(), TextLength(r.text));
       if (!IsCurrentFont(r.ctx, r.text)) {
         r.error = "unknown font '" + std::string(r.text) + "'";
         return;
       }
       VX_SCALEFONT(r.ctx, a[0]);
     }},
    {"show", 0, [](Runner& r, Args) { VX_SHOW(r.ctx, r.dc, r.text.data(), TextLength(r.text)); }},
    {"charpath", 0, [](Runner& r, Args) { VX_CHARPATH(r.ctx, r.text.data(), TextLength(r.text), 0); }},
    {"headline", 0, [](Runner& r, Args) { Headline(r); }},
    {"circletext", 4,
     [](Runner& r, Args a) {
       VX_CIRCLETEXT(r.ctx, a[0], a[1], a[2], r.text.data(), TextLength(r.text), I16(a[3]), ShowCircleCharacter,
                     reinterpret_cast<intptr_t>(&r));
     },
     Short(3)},
};

template <class Visit>
void ForEachVerb(Visit&& visit) {
  for (const Verb& verb : kVerbs) visit(verb);
  for (const Verb& verb : kTextVerbs) visit(verb);
}

}  // namespace

const Verb* FindVerb(std::string_view name) {
  const Verb* found = nullptr;
  ForEachVerb([&](const Verb& verb) {
    if (!found && name == verb.name) found = &verb;
  });
  return found;
}

bool TakesText(const Verb& verb) {
  return std::any_of(std::begin(kTextVerbs), std::end(kTextVerbs), [&](const Verb& v) { return &v == &verb; });
}

std::vector<std::string> VerbNames() {
  std::vector<std::string> names;
  ForEachVerb([&](const Verb& verb) { names.emplace_back(verb.name); });
  return names;
}

}  // namespace vx::scene
