#pragma once

#include <string>

#include "plot/module_api.h"
#include "plot/picture.h"

namespace korveline::plot {

/// The file of `picture` in `format` (SVG, PNG or PDF) at kPlotWidth x kPlotHeight, drawn
/// by the drawing module (LoadDrawingModule). Throws std::runtime_error with the message
/// to show when the module is not available or the drawing fails ("Cannot draw the
/// picture: <reason>"), and as PlotView does.
std::string DrawPictureFile(const PlotPicture& picture, KorvelinePlotFormat format);

/// Draws `picture` laid out for `width` x `height` pixels into `pixels` (as
/// KorvelinePlotDrawPixelsFn says: ARGB32 premultiplied, `stride` bytes a row), for a
/// window. Throws as DrawPictureFile does.
void DrawPicturePixels(const PlotPicture& picture, unsigned char* pixels, int width, int height,
                       int stride);

}  // namespace korveline::plot
