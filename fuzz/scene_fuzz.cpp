// Scene files from anywhere: the parser either refuses them with a line's message or
// gives operations that run on the device and as EPS without a crash or a hang.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plat/kernel.h"
#include "scene/runner.h"
#include "scene/scene.h"

namespace {

// Larger scenes would spend the run on clearing pixels.
constexpr int kMostSide = 96;

const std::string& EpsPath() {
  static const std::string path = plat::TempDirectory() + "/scene_fuzz." + std::to_string(getpid()) + ".eps";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::scene::ParseResult parsed =
      vx::scene::ParseScene(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.error.empty()) {
    if (parsed.error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  parsed.scene.width = std::min(parsed.scene.width, kMostSide);
  parsed.scene.height = std::min(parsed.scene.height, kMostSide);
  std::string error;
  const bool rendered = vx::scene::RenderScene(parsed.scene, "", error);
  if (rendered != error.empty()) std::abort();
  error.clear();
  const bool written = vx::scene::WriteSceneEps(parsed.scene, EpsPath(), 2, error);
  if (written != error.empty()) std::abort();
  std::remove(EpsPath().c_str());
  return 0;
}
