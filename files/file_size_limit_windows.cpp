/*
 * Gives start-up code the same call here, with an empty body.
 */
#include "files/file_size_limit.h"

namespace korveline::files {

void KeepRunningPastTheFileSizeLimit() {}

}  // namespace korveline::files
