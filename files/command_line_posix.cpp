/*
 * Hands the argument's bytes to FileNameFromBytes, with no code page involved.
 */
#include "files/command_line.h"
#include "files/file_name.h"

namespace korveline::files {

std::u16string FileNameFromCommandLine(std::string_view argument) {
    return FileNameFromBytes(argument);
}

}  // namespace korveline::files
