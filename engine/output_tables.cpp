// The outputs' tables: each output's routines, gathered from the families that paint.
#include "core/eps.h"
#include "core/output.h"
#include "core/raster_paint.h"
#include "image/image.h"

namespace vx {

const OutputOps kRasterOutput = {
    "raster", FillOnDevice, StrokeOnDevice, FillStrokeOnDevice, ErasePageOnDevice, PaintImageOnDevice,
};

const OutputOps kEpsOutput = {
    "eps", WriteEpsFill, WriteEpsStroke, WriteEpsFillStroke, WriteEpsErasePage, WriteEpsImage,
};

}  // namespace vx
