#pragma once

#include <string>
#include <string_view>

#include "plot/module_api.h"
#include "plot/picture.h"

namespace korveline::plot {

/// The one line shown where this build draws no pictures: it was built without the
/// drawing (KORVELINE_WITH_CAIRO off, drawing_none.cpp). Where the drawing is built but
/// its module cannot be loaded, the line is kNotAvailable and the loader's reason.
inline constexpr std::string_view kNotAvailable = "Plotting is not available: ";
inline constexpr std::string_view kNoDrawingInThisBuild =
    "Plotting is not available: this build draws no pictures (it was built without Cairo)";

/// True where this program draws pictures: it was built with the drawing and, where the
/// drawing module is loaded late, the module is found (which this call loads and keeps;
/// one not found is looked for again at the next call). Otherwise the drawing functions
/// below throw NoDrawingMessage().
bool DrawingAvailable();

/// The one line to show in place of a picture where DrawingAvailable() is false
/// (kNoDrawingInThisBuild, or kNotAvailable and why the module is not loaded); empty where
/// it is true.
std::string NoDrawingMessage();

/// The file of `picture` in `format` (SVG, PNG or PDF) at kPlotWidth x kPlotHeight, drawn
/// by the drawing module. Throws std::runtime_error with the message to show when no
/// picture can be drawn (NoDrawingMessage) or the drawing fails ("Cannot draw the
/// picture: <reason>"), and as PlotView does.
std::string DrawPictureFile(const PlotPicture& picture, KorvelinePlotFormat format);

/// Draws `picture` laid out for `width` x `height` pixels into `pixels` (as
/// KorvelinePlotDrawPixelsFn says: ARGB32 premultiplied, `stride` bytes a row), for a
/// window. Throws as DrawPictureFile does.
void DrawPicturePixels(const PlotPicture& picture, unsigned char* pixels, int width, int height,
                       int stride);

/// Gives back the caches the drawing keeps for the life of the process
/// (KorvelinePlotReleaseFn), after a drawing: for a process that draws no more and whose
/// other parts do not share them (korveline-batch after plot, never the window). Nothing
/// where DrawingAvailable() is false.
void ReleaseDrawing();

}  // namespace korveline::plot
