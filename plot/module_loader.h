#pragma once

#include "plot/module_api.h"

namespace korveline::plot {

/// The entry points of the drawing module.
struct DrawingModule {
    KorvelinePlotDrawFn draw = nullptr;
    KorvelinePlotDrawPixelsFn draw_pixels = nullptr;
    KorvelinePlotReleaseFn release = nullptr;
};

/// The drawing module, kPlotModuleName, loaded on the first call that finds it and kept:
/// beside the program (a build folder), else in its library folder (an installed
/// program). Throws std::runtime_error with one line, "Plotting is not available: " and
/// the reason, where the module is absent or lacks an entry point. (The Windows build has
/// no drawing module and no picture library: no_drawing_windows.cpp.)
const DrawingModule& LoadDrawingModule();

}  // namespace korveline::plot
