#include "table/cash_flow_file.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>

#include "table/cash_flow_lines.h"
#include "table/descriptor.h"
#include "table/file_error.h"
#include "table/file_name.h"
#include "table/save_file.h"

namespace korveline::table {

void SaveCashFlowFile(const CellTable& table, std::u16string_view file_name, FileSystem& fs) {
    const std::string path = CheckedFileName(file_name);
    CheckSavable(table);
    SaveFile(
        file_name, path, [&](const WriteBytesFn& write) { WriteLines(table, write); }, fs);
}

void LoadCashFlowFile(CellTable& table, std::u16string_view file_name,
                      const ShowMessageFn& show_message, FileSystem& fs) {
    const std::string path = CheckedFileName(file_name);
    std::uint64_t lines = 0;
    try {
        // Non-blocking, so that a named pipe without a writer cannot hang the open; only a
        // regular file is read (a pipe or a device such as /dev/zero may never end).
        Descriptor file(fs, OpenOrFail(fs, path, O_RDONLY | O_NONBLOCK));

        struct stat st {};

        if (fs.Fstat(file.Get(), &st) != 0) {
            FailWithErrno();
        }
        if (S_ISDIR(st.st_mode)) {
            Fail(EISDIR);
        }
        if (!S_ISREG(st.st_mode)) {
            Fail(EACCES);
        }
        lines = ReadLines(table, fs, file.Get());
        file.Close();
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure, FileCommand::kLoad, file_name, path, fs);
    }
    FinishLoad(table, lines, show_message);
}

void LoadCashFlowFd(CellTable& table, int fd, const ShowMessageFn& show_message, FileSystem& fs) {
    std::uint64_t lines = 0;
    try {
        lines = ReadLines(table, fs, fd);
    } catch (const SystemFailure& failure) {
        ThrowFileError(failure, FileCommand::kLoad, std::u16string_view(), std::string(), fs);
    }
    FinishLoad(table, lines, show_message);
}

}  // namespace korveline::table
