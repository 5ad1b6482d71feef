// vxscene: renders a scene file with the engine.
//   vxscene SCENE [--png OUT.png] [--eps OUT.eps]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "scene/runner.h"
#include "scene/scene.h"

namespace {

constexpr int kEpsDigits = 2;

int Usage() {
  std::fprintf(stderr, "usage: vxscene SCENE [--png OUT.png] [--eps OUT.eps]\nverbs:");
  for (const std::string& verb : vx::scene::VerbNames()) std::fprintf(stderr, " %s", verb.c_str());
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenePath, pngPath, epsPath;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      pngPath = argv[++i];
    } else if (std::strcmp(argv[i], "--eps") == 0 && i + 1 < argc) {
      epsPath = argv[++i];
    } else if (argv[i][0] != '-' && scenePath.empty()) {
      scenePath = argv[i];
    } else {
      return Usage();
    }
  }
  if (scenePath.empty()) return Usage();

  std::ifstream in(scenePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vxscene: cannot read %s\n", scenePath.c_str());
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const vx::scene::ParseResult parsed = vx::scene::ParseScene(text.str());
  std::string error = parsed.error;
  if (error.empty()) vx::scene::RenderScene(parsed.scene, pngPath, error);
  if (error.empty() && !epsPath.empty()) vx::scene::WriteSceneEps(parsed.scene, epsPath, kEpsDigits, error);
  if (!error.empty()) {
    std::fprintf(stderr, "vxscene: %s: %s\n", scenePath.c_str(), error.c_str());
    return 1;
  }
  return 0;
}
