// The first-run installation and APPLY on the real window system, for screenshots: a
// fresh settings file makes INSTALL show its samples, then APPLY opens on a Square with
// an Orbit, a radial fill and a double stroke. Exits 0 when APPLY was left with Cancel
// and the object is as it was.
#include <cstdio>

#include "apply/apply_dialog.h"
#include "apply/installation.h"
#include "framework/editor_module.h"
#include "qt_backend.h"
#include "render/handlers.h"
#include "vxcore.h"

namespace {

using namespace editor;

constexpr const char* kFont = "Liberation Sans";

ObjectRecord OrbitBox() {
  ObjectRecord object;
  PathBlock& path = object.path;
  path.kind = kSquarePath;
  path.count = kBoxSegments;
  path.segment(1) = MakeSegment(kMoveTo, {100, 100});
  path.segment(2) = MakeSegment(kLineTo, {100, 300});
  path.segment(3) = MakeSegment(kLineTo, {300, 300});
  path.segment(4) = MakeSegment(kLineTo, {300, 100});
  path.segment(5) = MakeSegment(kClosePath);
  path.frame.origin = {100, 100};
  path.frame.width = path.frame.height = 200;
  object.effectType = 3;
  object.fillType = 2;
  object.strokeType = 2;
  SetEffectDefaults(3, object.effect, EffectDefaultsInput{kFont, true});
  SetFillDefaults(2, object.fill, ColorSettings{});
  SetStrokeDefaults(2, object.stroke, ColorSettings{});
  return object;
}

}  // namespace

int main(int argc, char** argv) {
  plat::qt::StartBackend(argc, argv);
  EditorModule();
  int16_t ctx = 0;
  DocumentState doc;
  if (VX_START(&ctx) != 0 || !StartDocument(doc) || !AddObject(doc, OrbitBox())) return 2;
  const PreviewFolders folders = DefaultPreviewFolders("");
  if (!InstallPreviews(plat::HWND{}, InstallSession{ctx, kFont, {}, folders})) return 3;
  ApplySession apply{ctx, &doc, kFont, {}, folders};
  const ObjectRecord before = doc.object;
  const int result = RunApplyDialog(plat::HWND{}, apply);
  EndDocument(doc);
  VX_QUIT(&ctx);
  plat::qt::StopBackend();
  std::printf("apply: %d\n", result);
  return result == plat::IDCANCEL && SameObject(doc.object, before) ? 0 : 1;
}
