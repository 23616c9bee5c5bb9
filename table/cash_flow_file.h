#pragma once

#include <string_view>

#include "files/file_system.h"
#include "table/cell_table.h"
#include "table/message.h"
#include "table/save_refused.h"

namespace korveline::table {

/// Both commands are the same on both platforms, over the file port (files/file_port.h):
/// on Windows the name goes to the system as UTF-16 as it is.

/// File > Save: writes the complete rows of `table`, one line each: CleanCell(time), tab,
/// CleanCell(amount), tab, CR LF, in UTF-8 (a lone surrogate as "?"), no byte-order mark.
/// A table without complete rows gives an empty file.
///   complete rows 3 ("3", "100") and 7 ("7", "-50.5") gives "3\t100\t\r\n7\t-50.5\t\r\n"
/// The file is written by SaveFile (files/save_file.h): never is its previous contents
/// lost, nor anything else it was (owner, group, permission bits, ACL and extended
/// attributes, hard links): replaced by a synced temporary file renamed over it where that
/// keeps everything, written in place behind a copy of its previous contents otherwise. A new
/// file gets 0666 less the umask. A symbolic link is followed to the file it names; the
/// link stays. A target that may not be written fails with "File access denied" and stays
/// as it was.
/// `file_name` holds the name's bytes by the file-name rule (files/file_name.h).
/// Throws EInOutError (the names CheckedFileName refuses, before any file is touched: over
/// kMaxNameLength UTF-16 units, empty, holding a NUL, on POSIX a lone surrogate that is no
/// byte, on Windows a device's name such as "aux" or "com1.tsv") and
/// ESaveRefused when a cleaned cell of a complete row holds a tab, CR, LF or Ctrl-Z, which
/// would not load back: the first such cell is named by row (0-based) and column, and
/// nothing is written.
///   "Cannot save: the amount in row 5 holds a tab, which the file cannot keep. Nothing
///   was written."
void SaveCashFlowFile(const CellTable& table, std::u16string_view file_name,
                      files::FilePort& port = files::RealFileSystem());

/// File > Load: line k of the file goes to row k (time before the first tab, amount up
/// to the second); LF or CR LF end a line, a lone CR is dropped, Ctrl-Z at a line start
/// ends the input and elsewhere ends the line; invalid UTF-8 reads as U+FFFD. Lines past
/// the last row are read and dropped (memory stays bounded); the amounts of the rows below
/// the last line are emptied, their times kept. When lines were left out, `show_message`
/// says how many, after the table is filled:
///   "The file has 150 lines; the table holds 100 rows, so the last 50 lines were not
///   loaded."
/// No byte-order mark is recognised; NULs and blanks are kept. The file is read through a
/// fixed buffer and closed on every path.
/// Only a regular file is read. Throws EInOutError (a folder, a pipe or a device as the
/// file: "File access denied"); the rows written
/// before a failure keep their new texts and no amount is emptied.
void LoadCashFlowFile(CellTable& table, std::u16string_view file_name,
                      const ShowMessageFn& show_message,
                      files::FilePort& port = files::RealFileSystem());

/// The standard input's descriptor: 0 on POSIX and in the C runtime on Windows.
inline constexpr int kStandardInputFd = 0;

/// Load from an open descriptor (the batch program's standard input), by the same rules,
/// from its current position. The descriptor stays open: it is the caller's.
void LoadCashFlowFd(CellTable& table, int fd, const ShowMessageFn& show_message,
                    files::FilePort& port = files::RealFileSystem());

}  // namespace korveline::table
