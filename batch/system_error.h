#pragma once

#include <string>

namespace korveline::batch {

/// Forgets the system's last error, so that the error of the next call that fails is the
/// one SystemErrorText reads.
void ClearSystemError();

/// The system's own text for the error of the call that just failed, in the user's
/// language where the system has one: on Windows the text of GetLastError
/// (FormatMessageW; errno's when GetLastError holds none), elsewhere strerror of errno;
/// strerror(EIO) when the system noted no error. UTF-8, without a line end.
std::string SystemErrorText();

}  // namespace korveline::batch
