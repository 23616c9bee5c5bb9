/*
 * Passes the argument's bytes straight to FileNameFromBytes, with no code-page conversion.
 */
#include "table/command_line.h"
#include "table/file_name.h"

namespace korveline::table {

std::u16string FileNameFromCommandLine(std::string_view argument) {
    return FileNameFromBytes(argument);
}

}  // namespace korveline::table
