// FILE arguments on Windows: the program's UTF-16 arguments reach RunProgram as
// generalized UTF-8 (main_windows.cpp), in which a lone surrogate is a three-byte
// sequence of its own, so that every name Windows allows comes back unchanged.
#include "batch/file_argument.h"
#include "numtext/utf.h"

namespace korveline::batch {

std::u16string FileNameFromArgument(std::string_view argument) {
    return numtext::FromWtf8(argument);
}

}  // namespace korveline::batch
