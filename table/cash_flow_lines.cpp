/*
 * Complete rows become the text of the file here, and a loaded table gets its last touches.
 * CheckSavable has to run before WriteLines, which writes cells without looking for break
 * characters; both pick rows with IsCompleteRow and clean cells with CleanCellView, so what was
 * checked is what gets written. FinishLoad needs only the line count of the finished read.
 */
#include "table/cash_flow_lines.h"

#include <algorithm>
#include <array>
#include <string>

#include "numtext/utf.h"
#include "table/line_reader.h"
#include "table/table_ops.h"

namespace korveline::table {

namespace {

// The default stands for Ctrl-Z, so a further character accepted by IsFileBreak needs its own case
// here.
const char* CharacterName(char16_t c) {
    switch (c) {
        case u'\t':
            return "a tab";
        case u'\r':
            return "a carriage return";
        case u'\n':
            return "a line feed";
        default:
            return "a Ctrl-Z character";
    }
}

}  // namespace

// Load splits lines at these characters, so a saved cell holding one would come back cut.
void CheckSavable(const CellTable& table) {
    std::array<std::u16string, 2> cells;
    const int rows = table.RowCount();
    for (int row = 0; row < rows; ++row) {
        table.ReadCell(kColTime, row, cells[0]);
        table.ReadCell(kColAmount, row, cells[1]);
        // Incomplete rows are not written, so a tab in one does not block the save.
        if (!IsCompleteRow(cells[0], cells[1])) {
            continue;
        }
        for (std::size_t col = 0; col < cells.size(); ++col) {
            const std::u16string_view text = CleanCellView(cells[col]);
            const auto at = std::find_if(text.begin(), text.end(), IsFileBreak);
            if (at != text.end()) {
                throw ESaveRefused(std::string("Cannot save: the ") + (col == 0 ? "time" : "amount")
                                   + " in row " + std::to_string(row) + " holds "
                                   + CharacterName(*at)
                                   + ", which the file cannot keep. Nothing was written.");
            }
        }
    }
}

void WriteLines(const CellTable& table, const files::WriteBytesFn& write) {
    std::string buffer;
    buffer.reserve(kFileBufferSize);
    std::u16string time;
    std::u16string amount;
    const int rows = table.RowCount();
    for (int row = 0; row < rows; ++row) {
        table.ReadCell(kColTime, row, time);
        table.ReadCell(kColAmount, row, amount);
        if (!IsCompleteRow(time, amount)) {
            continue;
        }
        buffer += numtext::ToUtf8(CleanCellView(time));
        buffer += '\t';
        buffer += numtext::ToUtf8(CleanCellView(amount));
        buffer += "\t\r\n";
        // Tested after a whole row, so a piece ends at a line end and may exceed kFileBufferSize
        // by part of a row.
        if (buffer.size() >= kFileBufferSize) {
            write(buffer);
            buffer.clear();
        }
    }
    // Writes the remainder, which is empty when the last complete row has just filled a piece.
    write(buffer);
}

namespace {

// Needs lines > rows, or the unsigned subtraction wraps. With 101 lines and 100 rows, left_out is
// 1 and the text ends "so the last line was not loaded."
std::u16string LeftOutMessage(std::uint64_t lines, std::uint64_t rows) {
    const std::uint64_t left_out = lines - rows;
    std::string text = "The file has " + std::to_string(lines) + " lines; the table holds "
                       + std::to_string(rows) + (rows == 1 ? " row" : " rows") + ", so the last ";
    text += left_out == 1 ? std::string("line was not loaded.")
                          : std::to_string(left_out) + " lines were not loaded.";
    return numtext::FromUtf8(text);
}

}  // namespace

void FinishLoad(CellTable& table, std::uint64_t lines, const ShowMessageFn& show_message) {
    const int rows = table.RowCount();
    for (int row = 0; row < rows; ++row) {
        // Rows count from 0: after 3 lines, rows 0 to 2 keep their amounts and row 3 is the first
        // emptied.
        if (static_cast<std::uint64_t>(row) >= lines) {
            table.SetCell(kColAmount, row, std::u16string_view());
        }
    }
    // A negative row count becomes 0, as the bare cast would give a huge number and suppress the
    // message.
    const std::uint64_t row_count = rows > 0 ? static_cast<std::uint64_t>(rows) : 0;
    if (lines > row_count && show_message) {
        show_message(LeftOutMessage(lines, row_count));
    }
}

}  // namespace korveline::table
