// CharPath: a click that makes objects of character outlines, one per character, set
// in the font and geometry TYPEBOXXY chose, or an object of a shape file's path.
#include "document/selection.h"
#include "document/shape_file.h"
#include "document/undo.h"
#include "framework/file_choice.h"
#include "framework/message_dialogs.h"
#include "framework/editor_module.h"
#include "framework/value_dialogs.h"
#include "render/page_render.h"
#include "resources/editor/strings.h"
#include "tools/tool_drag.h"
#include "tools/type_box_xy.h"

namespace editor {

namespace {

using namespace plat;
namespace res = resources;

constexpr int kOk = 1;
constexpr int16_t kCharacterPath = 1;
constexpr int16_t kShapeFile = 2;
constexpr char kShapeFilter[] = "Geo(*.geo)\0*.geo\0";
constexpr double kShapeSize = 144;  // points

struct Box {
  double left = 0, bottom = 0, right = 0, top = 0;
};

bool OnPage(const Box& box, const PageSize& page) {
  return box.left >= 0 && box.bottom >= 0 && box.right <= page.width && box.top <= page.height;
}

// More than a moveto, or a moveto and its closepath.
bool HasOutline(const PathBlock& path) {
  if (path.count < 2) return false;
  return !(path.count == 2 && path.segment(2).kind == kClosePath);
}

// The outline of one character at (x, y) on the engine's path, copied when it lies on
// the page and fits whole.
bool CharacterOutline(int16_t engine, char c, Point at, const PageSize& page, PathBlock& path) {
  VX_NEWPATH(engine);
  VX_MOVETO(engine, at.x, at.y);
  VX_CHARPATH(engine, &c, 1, 0);
  Box box{at.x, at.y, at.x, at.y};
  VX_PATHBBOX(engine, &box.left, &box.bottom, &box.right, &box.top);
  if (!OnPage(box, page) || !AppendEnginePath(engine, path)) return false;
  path.kind = kPlainPath;
  return HasOutline(path);
}

// One object per character that has an outline on the page; the number made.
int MakeCharacterObjects(ToolContext& ctx, Point at, const TypeBoxXYParams& params) {
  const int16_t e = ctx.engine;
  const PageSize page = DisplayedPageSize(ctx.doc.page.orientation, ctx.doc.page.sizeX, ctx.doc.page.sizeY);
  VX_GSAVE(e);
  Matrix identity;
  VX_IDENTMATRIX(&identity);
  VX_SETMATRIX(e, &identity);
  VX_FINDFONTSETFONT(e, params.font.data(), static_cast<int16_t>(params.font.size()));
  Matrix font{};
  VX_CURRENTFONTMATRIX(e, &font);
  font = CharPathFontMatrix(e, font, params);
  VX_SETFONTMATRIX(e, &font);
  int made = 0;
  double advance = 0;
  for (const char c : params.text) {
    PathBlock path;
    if (CharacterOutline(e, c, Point{at.x + advance, at.y}, page, path) &&
        AddObject(ctx.doc, NewObjectWithDefaults(path, ctx.colors, ctx.fontName)))
      ++made;
    double width = 0;
    VX_FASTSTRINGWIDTH(e, &c, 1, &width);
    advance += width;
  }
  VX_NEWPATH(e);
  VX_GRESTORE(e);
  return made;
}

// The new objects come without an undo record: an older one would name the wrong
// object.
void Made(ToolContext& ctx) {
  ClearUndo(ctx.doc);
  ctx.doc.modified = true;
  SelectPathEnd(ctx.doc);
}

void SetCharacters(ToolContext& ctx, Point at) {
  TypeBoxXYParams params;
  params.font = std::string(ctx.fontName);
  params.text = EditorString(res::kEnterText);
  if (RunTypeBoxXY(ctx.canvas, params) != kOk || params.text.empty()) return;
  if (MakeCharacterObjects(ctx, at, params) > 0) Made(ctx);
}

// A shape file's path fitted into a square of the size chosen, its lower left corner at
// the click; a file that is no shape file changes nothing.
void PlaceShape(ToolContext& ctx, Point at) {
  RealScrollerParams size{res::kShapeFileSizeTitle, kShapeSize, 1, 1000, 1, 10, 1};
  if (RunRealScroller(ctx.canvas, size) != kOk) return;
  FileChoice choice;
  PrepareFileChoice(choice, "", kShapeFilter, "geo");
  if (!ChooseOpenFile(choice, ctx.canvas, res::kLoadShapeTitle) || !choice.fileName[0]) return;
  PathBlock scratch;
  if (!LoadShapeFile(choice.fileName, size.value, at.x, at.y, scratch)) {
    ctx.host->announce(ctx.hostData, res::kNotAShapeFile);
    return;
  }
  if (AddObject(ctx.doc, NewObjectWithDefaults(scratch, ctx.colors, ctx.fontName))) Made(ctx);
}

}  // namespace

void CharPathClick(ToolContext& ctx, int x, int y) {
  DocumentState& doc = ctx.doc;
  if (doc.current != 0 && doc.object.path.count >= kMaxSegments) return;
  const Point at = PixelToPage(ctx, x, y);
  ButtonBoxParams choice{res::kPathTypeTitle, res::kCharacterPathChoice, res::kShapeFileChoice, 0, kCharacterPath};
  if (RunButtonBox(ctx.canvas, choice) == kOk) {
    if (choice.selection == kShapeFile) PlaceShape(ctx, at);
    else SetCharacters(ctx, at);
  }
  ctx.host->finish(ctx.hostData);
  ctx.host->repaint(ctx.hostData);
}

}  // namespace editor
