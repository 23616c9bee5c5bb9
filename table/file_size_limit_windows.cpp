/*
 * Gives the function an empty body, so start-up code needs no platform check.
 */
#include "table/file_size_limit.h"

namespace korveline::table {

void KeepRunningPastTheFileSizeLimit() {}

}  // namespace korveline::table
