#include "batch/platform_help.h"

namespace korveline::batch {

// Constant-initialized: the command list reads it while the program starts.
constinit const PlatformHelp kPlatformHelp = {
    "Example:\n"
    "  $ LC_ALL=en_US.UTF-8 korveline-batch cell 0 amount -100 cell 1 amount 110 pv rr\n"
    "  at 0 % PV is $10.00\n"
    "  at 1 % PV is $8.91\n"
    "  ...\n"
    "  at 30 % PV is -$15.38\n"
    "  Rate of return is 10.00 % after 1 iterations\n",
};

}  // namespace korveline::batch
