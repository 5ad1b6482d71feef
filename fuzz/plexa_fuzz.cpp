// Plexa files of any bytes: the header check answers, and the replay from the file and
// from the body read into memory draws on a small bitmap without a crash, a hang or
// unbounded memory, leaving the caller's graphics-state level as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/plexa_import.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "scratch_files.h"
#include "vxcore.h"

namespace {

// The level of ctx, by saving until the stack is full.
int Depth(int16_t ctx) {
  int saved = 0;
  while (VX_GSAVE(ctx) == 0) ++saved;
  for (int i = 0; i < saved; ++i) VX_GRESTORE(ctx);
  return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzzing::ScratchFolder("plexa_fuzz");
  const std::string path = folder + "/input.plx";
  fuzzing::WriteScratchFile(path, data, size);

  editor::ImportBox box;
  double version = 0;
  if (editor::ReadPlexaHeader(path.c_str(), box, version) && !(box.right > 0 && box.top > 0)) std::abort();

  static editor::PageBitmap bitmap(editor::BitmapSize{40, 40});
  static const int16_t ctx = [] {
    int16_t started = 0;
    if (!bitmap.ready() || VX_START(&started) != 0) std::abort();
    return started;
  }();
  VX_GRESTOREALL(ctx);
  VX_INITGRAPHICS(ctx);
  editor::SetUpPageDevice(ctx, editor::BitmapSize{40, 40}, 72);
  VX_GSAVE(ctx);
  const int depth = Depth(ctx);
  editor::ReplayPlexaFile(ctx, bitmap.dc(), path.c_str(), 3);
  if (Depth(ctx) != depth) std::abort();

  editor::PlexaBody body;
  if (editor::ReadPlexaBody(path.c_str(), body)) editor::ReplayPlexaBody(ctx, bitmap.dc(), body, 2);
  if (Depth(ctx) != depth) std::abort();
  return 0;
}
