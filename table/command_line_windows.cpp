/*
 * Converts the argument in two passes, one to measure and one to fill.
 */
#include <windows.h>

#include "table/command_line.h"

namespace korveline::table {

std::u16string FileNameFromCommandLine(std::string_view argument) {
    // MultiByteToWideChar fails on a length of 0, so an empty argument is answered here.
    if (argument.empty()) {
        return std::u16string();
    }
    const int size = MultiByteToWideChar(CP_ACP, 0, argument.data(),
                                         static_cast<int>(argument.size()), nullptr, 0);
    // A failed measurement gives an empty name.
    std::wstring name(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, argument.data(), static_cast<int>(argument.size()), name.data(),
                        size);
    return std::u16string(name.begin(), name.end());
}

}  // namespace korveline::table
