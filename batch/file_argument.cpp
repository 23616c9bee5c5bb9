/*
 * Reads a FILE argument as UTF-8 to get its UTF-16 name.
 */
#include "batch/file_argument.h"

#include "numtext/utf.h"

namespace korveline::batch {

std::u16string FileNameFromArgument(std::string_view argument) {
    return numtext::FromUtf8(argument);
}

}  // namespace korveline::batch
