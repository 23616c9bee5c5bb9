/*
 * Loading and saving go through the file port, with the name checked before a file is opened. A
 * save also checks the cells, then hands SaveFile a callback that produces the lines. Both loads
 * share ReadLines, then pass its line count to FinishLoad; a SystemFailure on the way goes to
 * ThrowFileError instead, so FinishLoad works only on a completed read.
 */
#include "table/cash_flow_file.h"

#include <cstdint>
#include <memory>

#include "files/file_error.h"
#include "files/file_name.h"
#include "files/safe_save.h"
#include "files/save_file.h"
#include "table/cash_flow_lines.h"
#include "table/line_reader.h"

namespace korveline::table {

namespace {

// Reads `file` to its end (or a Ctrl-Z at a line start) through a LineReader into
// `table`; gives the number of lines. The rows read before a failure keep their texts.
std::uint64_t ReadLines(CellTable& table, files::FilePort& port, files::FileRef file) {
    const std::unique_ptr<char[]> buffer(new char[kFileBufferSize]);
    LineReader reader(table);
    for (;;) {
        const std::size_t size = port.ReadSome(file, buffer.get(), kFileBufferSize);
        // Finish is called only when the input runs out; when Feed stops the reading, the count is
        // taken as it stands.
        if (size == 0) {
            reader.Finish();
            return reader.Lines();
        }
        if (!reader.Feed(buffer.get(), size)) {
            return reader.Lines();
        }
    }
}

}  // namespace

void SaveCashFlowFile(const CellTable& table, std::u16string_view file_name,
                      files::FilePort& port) {
    // Called for its checks alone: SaveFile takes the name itself, so the result is dropped.
    files::CheckedFileName(file_name);
    CheckSavable(table);
    files::SaveFile(
        file_name, [&](const files::WriteBytesFn& write) { WriteLines(table, write); }, port);
}

void LoadCashFlowFile(CellTable& table, std::u16string_view file_name,
                      const ShowMessageFn& show_message, files::FilePort& port) {
    const files::NativeName path = files::CheckedFileName(file_name);
    std::uint64_t lines = 0;
    try {
        files::OpenFile file(port, port.OpenToLoad(path));
        lines = ReadLines(table, port, file.Get());
        // Closed inside the try, so that a SystemFailure from closing is reported like one from
        // reading.
        file.Close();
    } catch (const files::SystemFailure& failure) {
        files::ThrowFileError(failure, files::FileCommand::kLoad, file_name, path, port);
    }
    FinishLoad(table, lines, show_message);
}

void LoadCashFlowFd(CellTable& table, int fd, const ShowMessageFn& show_message,
                    files::FilePort& port) {
    std::uint64_t lines = 0;
    try {
        // No OpenFile wraps the descriptor, since that would take over closing it.
        lines = ReadLines(table, port, port.OfDescriptor(fd));
    } catch (const files::SystemFailure& failure) {
        files::ThrowFileError(failure, files::FileCommand::kLoad, std::u16string_view(),
                              files::NativeName(), port);
    }
    FinishLoad(table, lines, show_message);
}

}  // namespace korveline::table
