#pragma once

#include <string>
#include <string_view>

namespace korveline::files {

/// The file name that a command-line argument of the window's program names, as Load
/// takes it. On Linux an argument is the name's bytes (FileNameFromBytes); on Windows it
/// is text in the ANSI code page, and the name is the UTF-16 argument of the process's
/// command line that it stands for, so that no character outside the code page is lost.
std::u16string FileNameFromCommandLine(std::string_view argument);

}  // namespace korveline::files
