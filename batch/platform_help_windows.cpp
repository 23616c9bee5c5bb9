// On Windows the regional settings are the user's Windows settings, not a variable of a
// shell.
#include "batch/platform_help.h"

namespace korveline::batch {

// Constant-initialized: the command list reads it while the program starts.
constinit const PlatformHelp kPlatformHelp = {
    "Example, with the regional settings of English (United States):\n"
    "  > korveline-batch cell 0 amount -100 cell 1 amount 110 pv rr\n"
    "  at 0 % PV is $10.00\n"
    "  at 1 % PV is $8.91\n"
    "  ...\n"
    "  Rate of return is 10.00 % after 1 iterations\n",
};

}  // namespace korveline::batch
