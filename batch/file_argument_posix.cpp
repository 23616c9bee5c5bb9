/*
 * Leaves the conversion of a FILE argument to the table's file-name rule.
 */
#include "batch/file_argument.h"
#include "table/file_name.h"

namespace korveline::batch {

std::u16string FileNameFromArgument(std::string_view argument) {
    return table::FileNameFromBytes(argument);
}

}  // namespace korveline::batch
