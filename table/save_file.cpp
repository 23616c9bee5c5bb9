#include "table/save_file.h"

#include "table/descriptor.h"
#include "table/file_error.h"
#include "table/safe_save.h"

namespace korveline::table {

void SaveFile(std::u16string_view file_name, const std::string& path, const ProduceBytesFn& produce,
              FileSystem& fs) {
    try {
        SafeSave(
            path,
            [&](FileSystem& file_system, int fd) {
                produce([&](std::string_view bytes) { WriteAll(file_system, fd, bytes); });
            },
            fs);
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure, FileCommand::kSave, file_name, path, fs);
    }
}

}  // namespace korveline::table
