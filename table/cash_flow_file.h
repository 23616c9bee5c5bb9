#pragma once

#include <string_view>

#include "table/cell_table.h"
#include "table/file_system.h"
#include "table/message.h"

namespace korveline::table {

/// File > Save: writes the complete rows of `table`, one line each: CleanCell(time), tab,
/// CleanCell(amount), tab, CR LF, in UTF-8 (a lone surrogate as "?"). A table without
/// complete rows gives an empty file.
/// The previous file is never lost: the lines go to a temporary file in the same folder
/// that is synced and renamed over the target (keeping its permission bits, through a
/// symbolic link to the file it names); where the folder forbids new files but the file
/// is writable, the file is written in place.
/// Throws EInOutError (names over 259 UTF-16 units are refused before any file is
/// touched) and ESaveRefused (a cell that would not load back; nothing written).
void SaveCashFlowFile(const CellTable& table, std::u16string_view file_name,
                      FileSystem& fs = RealFileSystem());

/// File > Load: line k of the file goes to row k (time before the first tab, amount up
/// to the second); LF or CR LF end a line, a lone CR is dropped, Ctrl-Z at a line start
/// ends the input and elsewhere ends the line; invalid UTF-8 reads as U+FFFD. Lines past
/// the last row are read and dropped (memory stays bounded); the amounts of the rows below
/// the last line are emptied, their times kept. When lines were left out, `show_message`
/// says how many, after the table is filled.
/// Throws EInOutError; the rows written before a failure keep their new texts.
void LoadCashFlowFile(CellTable& table, std::u16string_view file_name,
                      const ShowMessageFn& show_message, FileSystem& fs = RealFileSystem());

/// Load from an open descriptor (the batch program's standard input), by the same rules.
void LoadCashFlowFd(CellTable& table, int fd, const ShowMessageFn& show_message,
                    FileSystem& fs = RealFileSystem());

}  // namespace korveline::table
