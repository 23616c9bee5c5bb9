// A build without the drawing (KORVELINE_WITH_CAIRO off): plot says so and writes nothing.
#include "batch/plot_help.h"

namespace korveline::batch {

// Constant-initialized: the command list reads it while the program starts.
constinit const PlotHelp kPlotHelp = {
    "draw a picture (not in this build)",

    "(beyond the window) draws no picture in this build:\n"
    "says so and writes nothing (see Plot)",

    "Plot:\n"
    "  This build of korveline-batch draws no pictures: plot FILE writes nothing,\n"
    "  shows \"Plotting is not available: this build draws no pictures (it was built\n"
    "  without Cairo)\" and the run goes on with the next command.\n"
    "\n",
};

}  // namespace korveline::batch
