#pragma once

namespace korveline::files {

/// Makes a write past the process's file-size limit fail (EFBIG, which Save reports and
/// recovers from) instead of a signal (SIGXFSZ) ending the program halfway through a
/// file. Windows has no such limit: there it does nothing. Call once at start-up.
void KeepRunningPastTheFileSizeLimit();

}  // namespace korveline::files
