/*
 * Checks the name outside the try, so its refusal passes through unchanged, and turns a
 * SystemFailure from SafeSave into a Save error for that file.
 */
#include "files/save_file.h"

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/safe_save.h"

namespace korveline::files {

void SaveFile(std::u16string_view file_name, const ProduceBytesFn& produce, FilePort& port) {
    const NativeName path = CheckedFileName(file_name);
    try {
        SafeSave(path, produce, port);
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure, FileCommand::kSave, file_name, path, port);
    }
}

}  // namespace korveline::files
