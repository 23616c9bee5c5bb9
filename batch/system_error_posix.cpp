/*
 * Keeps the last error in errno, where zero reads as EIO.
 */
#include <cerrno>
#include <cstring>

#include "batch/system_error.h"

namespace korveline::batch {

void ClearSystemError() {
    errno = 0;
}

std::string SystemErrorText() {
    return std::strerror(errno != 0 ? errno : EIO);
}

}  // namespace korveline::batch
