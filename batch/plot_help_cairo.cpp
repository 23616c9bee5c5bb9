#include "batch/plot_help.h"

namespace korveline::batch {

// Constant-initialized: the command list reads it while the program starts.
constinit const PlotHelp kPlotHelp = {
    "draw the present value against the rate",

    "(beyond the window) draws the present value against\n"
    "the rate into FILE: .svg, .png or .pdf (see Plot)",

    "Plot:\n"
    "  plot FILE draws the present value against the rate: the curve over 0 % to 30 %,\n"
    "  widened to every rate that rates finds, the 31 points of pv marked, each rate of\n"
    "  return marked where the curve crosses zero, the axes labelled by the locale.\n"
    "  FILE's ending chooses the format: .svg, .png or .pdf. A bad cell or a fault gives\n"
    "  pv's message and writes no file; otherwise FILE is written as save writes a\n"
    "  table, by the same rules and with the same messages.\n"
    "\n",
};

}  // namespace korveline::batch
