/*
 * Ignores SIGXFSZ for the whole process, so an oversized write returns an error.
 */
#include <csignal>

#include "files/file_size_limit.h"

namespace korveline::files {

void KeepRunningPastTheFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace korveline::files
