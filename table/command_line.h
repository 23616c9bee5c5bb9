#pragma once

#include <string>
#include <string_view>

namespace korveline::table {

/// The file name that a command-line argument of the window's program names, as Load
/// takes it. On Linux an argument is the name's bytes (FileNameFromBytes); on Windows it
/// is text in the ANSI code page, which the system converts.
std::u16string FileNameFromCommandLine(std::string_view argument);

}  // namespace korveline::table
