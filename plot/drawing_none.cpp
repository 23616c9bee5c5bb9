// A build without the drawing (KORVELINE_WITH_CAIRO off): the picture's model is there
// (the window's Profile and korveline-batch's plot work it out and check its cells), but
// where the picture would be drawn both show the one line kNoDrawingInThisBuild.
#include <stdexcept>

#include "plot/drawing.h"

namespace korveline::plot {

bool DrawingAvailable() {
    return false;
}

std::string NoDrawingMessage() {
    return std::string(kNoDrawingInThisBuild);
}

std::string DrawPictureFile(const PlotPicture& /*picture*/, KorvelinePlotFormat /*format*/) {
    throw std::runtime_error(NoDrawingMessage());
}

void DrawPicturePixels(const PlotPicture& /*picture*/, unsigned char* /*pixels*/, int /*width*/,
                       int /*height*/, int /*stride*/) {
    throw std::runtime_error(NoDrawingMessage());
}

void ReleaseDrawing() {}

}  // namespace korveline::plot
