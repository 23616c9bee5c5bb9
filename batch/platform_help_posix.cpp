#include "batch/platform_help.h"

namespace korveline::batch {

// Constant-initialized: the command list reads it while the program starts.
constinit const PlatformHelp kPlatformHelp = {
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

    "Example:\n"
    "  $ LC_ALL=en_US.UTF-8 korveline-batch cell 0 amount -100 cell 1 amount 110 pv rr\n"
    "  at 0 % PV is $10.00\n"
    "  at 1 % PV is $8.91\n"
    "  ...\n"
    "  at 30 % PV is -$15.38\n"
    "  Rate of return is 10.00 % after 1 iterations\n",
};

}  // namespace korveline::batch
