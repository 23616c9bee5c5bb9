// Load and Save on Windows: Win32 calls with UTF-16 names, Windows error codes. The
// POSIX side is cash_flow_file.cpp; the lines are the same (cash_flow_lines.h).
#include <io.h>
#include <windows.h>

#include "table/cash_flow_file.h"
#include "table/cash_flow_lines.h"
#include "table/file_error_windows.h"
#include "table/file_handle_windows.h"
#include "table/file_name.h"
#include "table/safe_save_windows.h"

namespace korveline::table {

namespace {

// The checks before any file is touched: not empty, at most kMaxNameLength units, no NUL
// (which would cut the name handed to the system). Any other UTF-16, lone surrogates
// included, is a name Windows may hold.
std::wstring CheckedName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.find(u'\0') != name.npos) {
        ThrowInvalidName(name, 0);
    }
    return WideName(name);
}

}  // namespace

void SaveCashFlowFile(const CellTable& table, std::u16string_view file_name, FileSystem& fs) {
    const std::wstring path = CheckedName(file_name);
    CheckSavable(table);
    try {
        SafeSave(
            path,
            [&](FileSystem& file_system, FileHandle file) {
                WriteLines(table,
                           [&](std::string_view bytes) { WriteAll(file_system, file, bytes); });
            },
            fs);
    } catch (const SystemFailure& failure) {
        ThrowWindowsFileError(failure, file_name);
    }
}

void LoadCashFlowFile(CellTable& table, std::u16string_view file_name,
                      const ShowMessageFn& show_message, FileSystem& fs) {
    const std::wstring path = CheckedName(file_name);
    std::uint64_t lines = 0;
    try {
        Handle file(fs, OpenOrFail(fs, path, GENERIC_READ, OPEN_EXISTING));
        FileInfo info;
        if (!fs.Information(file.Get(), &info)) {
            FailWithLastError();
        }
        // Only a file on a disk is read: a pipe or a device may never end.
        if (!info.disk || (info.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            Fail(ERROR_ACCESS_DENIED);
        }
        lines = ReadLines(table, fs, file.Get());
        file.Close();
    } catch (const SystemFailure& failure) {
        ThrowWindowsFileError(failure, file_name);
    }
    FinishLoad(table, lines, show_message);
}

void LoadCashFlowFd(CellTable& table, int fd, const ShowMessageFn& show_message, FileSystem& fs) {
    std::uint64_t lines = 0;
    try {
        const intptr_t file = _get_osfhandle(fd);
        if (file == -1) {
            Fail(ERROR_INVALID_HANDLE);
        }
        lines = ReadLines(table, fs, reinterpret_cast<FileHandle>(file));
    } catch (const SystemFailure& failure) {
        ThrowWindowsFileError(failure, std::u16string_view());
    }
    FinishLoad(table, lines, show_message);
}

}  // namespace korveline::table
