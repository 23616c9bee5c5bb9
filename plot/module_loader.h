#pragma once

#include <string>

#include "plot/module_api.h"

namespace korveline::plot {

/// The entry points of the drawing module, or why there are none.
struct DrawingModule {
    KorvelinePlotDrawFn draw = nullptr;
    KorvelinePlotDrawPixelsFn draw_pixels = nullptr;
    KorvelinePlotReleaseFn release = nullptr;
    std::string missing;  ///< empty where the entry points are there; else why not, one line
};

/// The drawing module. On Linux (module_loader.cpp) kPlotModuleName, loaded on the first
/// call that finds it and kept: beside the program (a build folder), else in its library
/// folder (an installed program); where it is absent or lacks an entry point, `missing`
/// says so (the system's reason, in one line) and the next call looks again. On Windows
/// (module_linked.cpp) the drawing linked into the program, always there.
const DrawingModule& FindDrawingModule();

}  // namespace korveline::plot
