/*
 * Ignores SIGXFSZ process-wide, which leaves write to return -1 with EFBIG.
 */
#include <csignal>

#include "table/file_size_limit.h"

namespace korveline::table {

void KeepRunningPastTheFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace korveline::table
