/*
 * Passes a FILE argument's bytes straight to the shared file-name rule.
 */
#include "batch/file_argument.h"
#include "files/file_name.h"

namespace korveline::batch {

std::u16string FileNameFromArgument(std::string_view argument) {
    return files::FileNameFromBytes(argument);
}

}  // namespace korveline::batch
