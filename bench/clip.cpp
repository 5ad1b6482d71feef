// Painting through a clip path: the same scenes of filled and stroked polygons rendered
// by the engine without a clip and through a clip at three band heights, beside Cairo
// (aliased) drawing them on an image surface of the same size with the same clip.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cairo_pixels.h"
#include "report.h"
#include "scene/runner.h"
#include "scene/scene.h"

namespace {

// Polygons makes the shapes from a fixed seed, and both painters draw those same shapes. For the
// engine, SceneText writes them out as scene text, with the buffer setting and the clip in front,
// and Render parses that once and times only the rendering. For Cairo, DrawWithCairo issues the
// matching calls on a new surface in each run. Both sides first check one untimed picture for a
// pixel that is not white, and both report shapes per second, which main divides pair by pair.
constexpr int kWidth = 400, kHeight = 300;

// The vertices are held as flat x, y pairs, so xy has an even length and the loops over it step by
// 2. The outline is not closed here: a stroked shape stays open with both painters, so 4 vertices
// give 3 lines.
struct Polygon {
  double rgb[3];
  std::vector<double> xy;  // x0 y0 x1 y1 ...
  bool stroked;            // with a line width of 2, else filled
};

// Seeded random polygons of 3 to 8 vertices within squares of `size` (the whole page
// for 0), every other one stroked.
std::vector<Polygon> Polygons(int count, double size) {
  // The seed is constant, so each run of the program draws the same scene. The order of the draws
  // is part of that: colour, then corner, then vertices, and an added or moved draw changes every
  // later shape.
  std::mt19937 random(1234);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Polygon> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Polygon& p = out[static_cast<size_t>(i)];
    for (double& c : p.rgb) c = unit(random);
    // The corner is kept at least `size` from the far edges, so with 16 it lies within 384 x 284
    // and the whole square is on the page. With 0 no numbers are drawn for the corner.
    const double x0 = size > 0 ? unit(random) * (kWidth - size) : 0, y0 = size > 0 ? unit(random) * (kHeight - size) : 0;
    const double w = size > 0 ? size : kWidth, h = size > 0 ? size : kHeight;
    // The counts go 3, 4, 5, 6, 7, 8 and start again at i = 6. As odd i are stroked, the filled
    // shapes have 3, 5 or 7 vertices and the stroked ones 4, 6 or 8.
    for (int v = 0; v < 3 + i % 6; ++v) {
      p.xy.push_back(x0 + unit(random) * w);
      p.xy.push_back(y0 + unit(random) * h);
    }
    p.stroked = i % 2 != 0;
  }
  return out;
}

// The clip: a circle, or a five-pointed star filled even-odd.
struct Clip {
  const char* name;
  bool star;
};
const Clip kCircle{"circle", false}, kStar{"star", true};

std::vector<double> StarPoints() {
  std::vector<double> xy;
  for (int i = 0; i < 5; ++i) {
    // Each step turns by 144 degrees, two fifths of the circle, so the lines cross and make a star
    // instead of a pentagon. The points start at (200, 290), and the next is about (282.3, 36.7).
    const double a = i * 4 * M_PI / 5;
    xy.push_back(200 + 140 * std::sin(a));
    xy.push_back(150 + 140 * std::cos(a));
  }
  return xy;
}

// The numbers of the circle are repeated in DrawWithCairo and must be changed in both places; the
// star's come from StarPoints for both. Ending with newpath keeps the clip's outline out of the
// first polygon's path.
std::string ClipText(const Clip& clip) {
  if (!clip.star) return "200 150 120 0 360 arc zc newpath\n";
  const std::vector<double> xy = StarPoints();
  std::string text;
  for (size_t i = 0; i < xy.size(); i += 2)
    text += std::to_string(xy[i]) + " " + std::to_string(xy[i + 1]) + (i == 0 ? " mt\n" : " ln\n");
  return text + "cp ec newpath\n";
}

std::string SceneText(const std::vector<Polygon>& polygons, const std::string& prefix) {
  // The prefix comes before any polygon, so its clip and settings apply to all of them.
  std::string text = std::to_string(kWidth) + " " + std::to_string(kHeight) + " size\n" + prefix;
  for (const Polygon& p : polygons) {
    text += std::to_string(p.rgb[0]) + " " + std::to_string(p.rgb[1]) + " " + std::to_string(p.rgb[2]) + " sr\n";
    for (size_t i = 0; i < p.xy.size(); i += 2)
      text += std::to_string(p.xy[i]) + " " + std::to_string(p.xy[i + 1]) + (i == 0 ? " mt\n" : " ln\n");
    text += p.stroked ? "2 sl st\n" : "fl\n";
  }
  return text;
}

// `shapes` must be the number of polygons in the text, since the Cairo side counts polygons.size()
// and the two rates are divided.
void Render(benchmark::State& state, const std::string& text, int shapes) {
  const vx::scene::ParseResult parsed = vx::scene::ParseScene(text);
  bench::Require(parsed.error.empty(), "the scene does not parse: " + parsed.error);
  std::string error;
  const auto surface = vx::scene::RenderSceneSurface(parsed.scene, error);
  bench::Require(surface != nullptr, "the scene failed: " + error);
  bool painted = false;
  // One pixel other than white is enough; without this check a scene clipped away entirely would
  // pass as a very fast one.
  for (const plat::Pixel p : surface->pixels) painted = painted || p != 0xFFFFFF;
  bench::Require(painted, "the scene painted nothing");
  // The whole page each time, as Cairo draws its whole surface each time.
  for (auto _ : state) benchmark::DoNotOptimize(vx::scene::RenderSceneSurface(parsed.scene, error));
  state.SetItemsProcessed(state.iterations() * shapes);
}

// Cairo on a new image surface of the scene's size, y up as in the scene.
void DrawWithCairo(const std::vector<Polygon>& polygons, const Clip* clip, cairo_surface_t** kept) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // White goes on before the clip is set, so the page is white outside the clip as well.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Together the two calls turn the y axis over: y = 0 falls on the bottom edge and the star's top
  // at y = 290 on row 10. The scale has size 1, so a line width of 2 stays 2 pixels.
  cairo_translate(cr, 0, kHeight);
  cairo_scale(cr, 1, -1);
  if (clip && clip->star) {
    const std::vector<double> xy = StarPoints();
    // With no current point, cairo_line_to starts the path as a move would, so the first vertex
    // needs no case of its own. The polygons below rely on this too, as cairo_clip, cairo_stroke
    // and cairo_fill each leave an empty path.
    for (size_t i = 0; i < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // The fill rule outlasts the clip. Left at even-odd, it would leave holes in filled polygons
    // whose random outlines cross themselves.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  } else if (clip) {
    cairo_arc(cr, 200, 150, 120, 0, 2 * M_PI);
    cairo_clip(cr);
  }
  cairo_set_line_width(cr, 2);
  for (const Polygon& p : polygons) {
    cairo_set_source_rgb(cr, p.rgb[0], p.rgb[1], p.rgb[2]);
    for (size_t i = 0; i < p.xy.size(); i += 2) cairo_line_to(cr, p.xy[i], p.xy[i + 1]);
    if (p.stroked) {
      cairo_stroke(cr);
    } else {
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // With `kept` the caller gets the surface and must destroy it; without it the surface is freed
  // here, so the timed runs include making and freeing one.
  if (kept) {
    *kept = surface;
  } else {
    cairo_surface_destroy(surface);
  }
}

void CairoRender(benchmark::State& state, const std::vector<Polygon>& polygons, const Clip* clip) {
  cairo_surface_t* check = nullptr;
  DrawWithCairo(polygons, clip, &check);
  bench::Require(bench::CairoPaintedOver(check, 0xFFFFFF), "Cairo painted nothing");
  cairo_surface_destroy(check);
  for (auto _ : state) DrawWithCairo(polygons, clip, nullptr);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(polygons.size()));
}

// The scenes: 200 polygons over the page (the clip scene) and 400 small ones.
const std::vector<Polygon>& Large() {
  // Built on first use and then shared, so the engine and Cairo draw the very same shapes.
  static const std::vector<Polygon> polygons = Polygons(200, 0);
  return polygons;
}
const std::vector<Polygon>& Small() {
  static const std::vector<Polygon> polygons = Polygons(400, 16);
  return polygons;
}

void BM_Unclipped(benchmark::State& state) { Render(state, SceneText(Large(), ""), 200); }
void BM_CairoUnclipped(benchmark::State& state) { CairoRender(state, Large(), nullptr); }

void BM_Clipped(benchmark::State& state) {
  // The setting is written ahead of the clip path, so it is already in force when the clip is
  // made.
  const std::string gbuffer = std::to_string(state.range(0)) + " setgbuffer\n";
  Render(state, SceneText(Large(), gbuffer + ClipText(kCircle)), 200);
}
void BM_CairoClipped(benchmark::State& state) { CairoRender(state, Large(), &kCircle); }

void BM_SmallUnderStar(benchmark::State& state) {
  const std::string gbuffer = std::to_string(state.range(0)) + " setgbuffer\n";
  Render(state, SceneText(Small(), gbuffer + ClipText(kStar)), 400);
}
void BM_CairoSmallUnderStar(benchmark::State& state) { CairoRender(state, Small(), &kStar); }

BENCHMARK(BM_Unclipped);
BENCHMARK(BM_CairoUnclipped);
// main looks the results up by these arguments, as in BM_Clipped/64, so a change here needs the
// same change in its list.
BENCHMARK(BM_Clipped)->Arg(64)->Arg(-1)->Arg(0);
BENCHMARK(BM_CairoClipped);
BENCHMARK(BM_SmallUnderStar)->Arg(64)->Arg(-1)->Arg(0);
BENCHMARK(BM_CairoSmallUnderStar);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double unclipped = reporter.rate("BM_Unclipped"), clipped = reporter.rate("BM_Clipped/64");
  // Both scenes have 200 shapes, so the rates turned over give the times: 2000 shapes per second
  // without the clip and 1000 with it print 2.00.
  if (clipped > 0) std::printf("painting through the circle costs %.2f x painting without a clip\n", unclipped / clipped);
  // The engine's benchmark comes first in a pair and its peer second. Cairo has no buffer setting,
  // so one Cairo result serves all three engine runs of a scene.
  std::vector<std::pair<std::string, std::string>> pairs = {{"BM_Unclipped", "BM_CairoUnclipped"}};
  for (const char* gbuffer : {"64", "-1", "0"}) {
    pairs.push_back({std::string("BM_Clipped/") + gbuffer, "BM_CairoClipped"});
    pairs.push_back({std::string("BM_SmallUnderStar/") + gbuffer, "BM_CairoSmallUnderStar"});
  }
  // Here the engine's rate is divided by Cairo's, so 0.50 means half Cairo's speed. A pair with
  // either result absent, as after a filter, is passed over.
  for (const auto& [ours, peer] : pairs)
    if (reporter.rate(ours) > 0 && reporter.rate(peer) > 0)
      std::printf("%-24s %6.2f x %s\n", ours.c_str(), reporter.rate(ours) / reporter.rate(peer), peer.c_str());
  bench::PrintWorstRatio("clip", reporter.ratios(pairs), "Cairo");
  return 0;
}
