#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "files/write_bytes.h"
#include "table/cell_table.h"
#include "table/message.h"
#include "table/save_refused.h"

namespace korveline::table {

/// The lines of the cash-flow file as Save writes them and Load finishes them, the same
/// on every platform; cash_flow_file.h and its Windows side do the file calls.

/// Throws ESaveRefused when a cleaned cell of a complete row holds a tab, CR, LF or
/// Ctrl-Z, which would not load back; the first such cell is named by row and column.
void CheckSavable(const CellTable& table);

/// Hands the file's bytes to `write` in pieces of about kFileBufferSize: for each complete
/// row, CleanCell(time), tab, CleanCell(amount), tab, CR LF, in UTF-8 (a lone surrogate
/// as "?"). A table without complete rows gives one empty piece.
void WriteLines(const CellTable& table, const files::WriteBytesFn& write);

/// After `lines` lines were loaded: empties the amounts of the rows below them, and says
/// through `show_message` how many lines were left out when there were more than rows.
void FinishLoad(CellTable& table, std::uint64_t lines, const ShowMessageFn& show_message);

}  // namespace korveline::table
