#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "files/command_line.h"

namespace korveline::files {

namespace {

std::wstring Wide(UINT code_page, std::string_view text) {
    const int size =
        MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        size);
    return wide;
}

std::string Ansi(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), size,
                        nullptr, nullptr);
    return ansi;
}

}  // namespace

// main's arguments are the command line in the ANSI code page, which holds few of the
// characters a file name may have (a Chinese name under a Western code page arrives as
// question marks). The name is the command line's own UTF-16 argument whose ANSI form is
// `argument`; an argument not found there (a test's own list) is converted as it is.
std::u16string FileNameFromCommandLine(std::string_view argument) {
    if (argument.empty()) {
        return std::u16string();
    }
    int count = 0;
    if (LPWSTR* const arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::wstring found;
        for (int i = 1; i < count && found.empty(); ++i) {
            const std::wstring candidate(arguments[i]);
            if (Ansi(candidate) == argument) {
                found = candidate;
            }
        }
        LocalFree(arguments);
        if (!found.empty()) {
            return std::u16string(found.begin(), found.end());
        }
    }
    const std::wstring name = Wide(CP_ACP, argument);
    return std::u16string(name.begin(), name.end());
}

}  // namespace korveline::files
