// EPS output of a context: the body lines that painting and image calls write.
#pragma once

#include <string>
#include <string_view>

#include "core/context.h"

namespace vx {

constexpr int kColorDecimals = 8;

// True between a successful VX_OUTPUTEPSFILE and VX_ENDEPSOUTPUT.
bool EpsActive(const EngineContext& c);
// Ends an output without keeping what it wrote: a rewritten file stays as it was.
void AbandonEpsOutput(EngineContext& c);
// Writes one line; a write error is remembered and reported when the output ends.
void EpsLine(EngineContext& c, std::string_view line);
// A coordinate with the context's decimals, limited to [MinInt, MaxInt] as on the
// device, followed by a blank.
std::string EpsCoordinate(const EngineContext& c, double v);

// The elements of a run of the path or clip store, one per line ("x y mt", ... "cp";
// a clip marker as "zc" or "ec" and "newpath").
void WriteEpsRun(EngineContext& c, const ElementStore& store, int16_t start, int16_t end);
void WriteEpsPath(EngineContext& c);
void WriteEpsClipPath(EngineContext& c);
bool HasClipPath(const GState& g);

// The current colour as "... sc", "... sr" or "... sg".
void WriteEpsColor(EngineContext& c);
// The line width in device units as "w sl".
void WriteEpsLineWidth(EngineContext& c, double lineWidth);

// The EPS output's painting routines (core/output.h); the fill with a stroke writes
// the remembered stroke state.
void WriteEpsFill(EngineContext& c, plat::HDC dc, int16_t rule);
void WriteEpsStroke(EngineContext& c, plat::HDC dc);
void WriteEpsFillStroke(EngineContext& c, plat::HDC dc, int16_t rule);
void WriteEpsErasePage(EngineContext& c, plat::HDC dc);

}  // namespace vx
