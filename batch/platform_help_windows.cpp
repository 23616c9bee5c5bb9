// The Windows build draws no pictures (it has no Cairo, plot_windows.cpp), and its
// regional settings are the user's Windows settings, not a variable of a shell.
#include "batch/platform_help.h"

namespace korveline::batch {

// Constant-initialized: the command list reads it while the program starts.
constinit const PlatformHelp kPlatformHelp = {
    "draw a picture (not in this build)",

    "(beyond the window) draws no picture in this build:\n"
    "says so and writes nothing (see Plot)",

    "Plot:\n"
    "  This build of korveline-batch draws no pictures: plot FILE writes nothing,\n"
    "  shows \"Pictures are not available in this build of korveline-batch\" and the\n"
    "  run goes on with the next command.\n"
    "\n",

    "Example, with the regional settings of English (United States):\n"
    "  > korveline-batch cell 0 amount -100 cell 1 amount 110 pv rr\n"
    "  at 0 % PV is $10.00\n"
    "  at 1 % PV is $8.91\n"
    "  ...\n"
    "  Rate of return is 10.00 % after 1 iterations\n",
};

}  // namespace korveline::batch
