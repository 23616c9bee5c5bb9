/*
 * Turns a SystemFailure of SafeSave into the file error of the save command; the name is checked
 * before the try, so its refusal is not translated here.
 */
#include "table/save_file.h"

#include "table/file_error.h"
#include "table/file_name.h"
#include "table/safe_save.h"

namespace korveline::table {

void SaveFile(std::u16string_view file_name, const ProduceBytesFn& produce, FilePort& port) {
    const NativeName path = CheckedFileName(file_name);
    try {
        SafeSave(path, produce, port);
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure, FileCommand::kSave, file_name, path, port);
    }
}

}  // namespace korveline::table
