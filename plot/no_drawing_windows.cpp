// The Windows build draws no pictures: the drawing module needs Cairo, which Debian does
// not build for Windows. The picture's model is there (the window's Profile works it out
// and shows this one line where the picture would be); korveline-batch's plot says the
// same (batch/plot_windows.cpp).
#include <stdexcept>

#include "plot/module_loader.h"

namespace korveline::plot {

const DrawingModule& LoadDrawingModule() {
    throw std::runtime_error(
        "Plotting is not available: this build for Windows has no picture library (Cairo)");
}

}  // namespace korveline::plot
