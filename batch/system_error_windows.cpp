/*
 * Reads two error stores, the system's and the C runtime's, and prefers the system's; clearing
 * resets both so that neither holds an older failure.
 */
#include <cerrno>
#include <cstring>
#include <string>
#include <windows.h>

#include "batch/system_error.h"
#include "numtext/utf.h"

namespace korveline::batch {

void ClearSystemError() {
    SetLastError(ERROR_SUCCESS);
    errno = 0;
}

std::string SystemErrorText() {
    // Both are saved first, because the calls below may change them.
    const DWORD code = GetLastError();
    const int c_error = errno;
    if (code != ERROR_SUCCESS) {
        // With the allocate flag FormatMessageW stores a buffer's address here, hence the cast;
        // LocalFree releases it once the text is copied.
        wchar_t* text = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                               | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        if (length > 0 && text != nullptr) {
            std::u16string message(reinterpret_cast<const char16_t*>(text), length);
            LocalFree(text);
            // The system's texts end with a line end.
            while (
                !message.empty()
                && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' ')) {
                message.pop_back();
            }
            if (!message.empty()) {
                return numtext::ToUtf8(message);
            }
        }
        // Reached when the code has no text or just blanks and line ends.
        return "system error " + std::to_string(code);
    }
    return std::strerror(c_error != 0 ? c_error : EIO);
}

}  // namespace korveline::batch
