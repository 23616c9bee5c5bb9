#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// One complete row of the table as numbers.
struct CashFlow {
    double time;
    double amount;
};

/// What one row of the table holds, as the calculations read it.
struct RowParse {
    enum class Kind {
        kIncomplete,  ///< an empty cell, as stored: the row does not count
        kFlow,        ///< both cells numbers: `flow`
        kBadTime,     ///< the time is not a number
        kBadAmount,   ///< the time is a number, the amount is not
    };

    Kind kind = Kind::kIncomplete;
    CashFlow flow = {};
};

/// The complete-row parse, the one rule by which every calculation reads a row: reads the
/// stored texts of `row` into `time_text` and `amount_text` (buffers the caller reuses
/// from row to row) and parses both, CleanCell then numtext::ParseReal by `fs`, the time
/// first.
RowParse ParseRow(const table::CellTable& table, int row, const numtext::TFormatSettings& fs,
                  std::u16string& time_text, std::u16string& amount_text);

/// The message for the bad cell that ParseRow found in `row` (kBadTime or kBadAmount), from
/// the texts it read: the cell as stored, its row counted from 0.
///   "time value <raw> in row <r> is no good." | "amount <raw> in row <r> is no good."
std::u16string BadCellMessage(RowParse::Kind kind, std::u16string_view time_text,
                              std::u16string_view amount_text, int row);

/// A cell that is not a number: its column (table::kColTime or table::kColAmount), its row
/// and the message a calculation shows for it (BadCellMessage).
struct CellPlace {
    int col = 0;
    int row = 0;
    std::u16string message;
};

/// Where a calculation's messages go: every message to a callback that shows it; a bad
/// cell's message, with the cell's place, to a second callback when one is given (a window
/// then shows the message and points at the cell), otherwise to the first. Made from the
/// first alone, it is that callback.
class MessageOut {
public:
    using BadCellFn = std::function<void(const CellPlace& place)>;

    template <class Show>

    requires(
        std::is_invocable_v<
            Show&, std::u16string_view> && !std::is_same_v<std::remove_cvref_t<Show>, MessageOut>)
        MessageOut(Show&& show)
        : show_(std::forward<Show>(show)) {}  // NOLINT: a callback is one

    MessageOut(table::ShowMessageFn show, BadCellFn bad_cell)
        : show_(std::move(show)), bad_cell_(std::move(bad_cell)) {}

    /// Shows `text`.
    void operator()(std::u16string_view text) const { show_(text); }

    /// Shows the message of the bad cell at `place`.
    void BadCell(const CellPlace& place) const {
        if (bad_cell_) {
            bad_cell_(place);
        } else {
            show_(place.message);
        }
    }

private:
    table::ShowMessageFn show_;
    BadCellFn bad_cell_;
};

/// Reads the rows of `table` in order by ParseRow and hands each complete row's flow to
/// `on_flow`; stops at the first bad cell and gives its place and message (BadCellMessage),
/// or nothing when every row was read. The one loop by which the calculations read a table.
template <class OnFlow>
std::optional<CellPlace> ForEachFlow(const table::CellTable& table,
                                     const numtext::TFormatSettings& fs, OnFlow&& on_flow) {
    // Two buffers reused for every row: reading a cell allocates only when it is longer
    // than every cell before it.
    std::u16string time_text;
    std::u16string amount_text;
    const int row_count = table.RowCount();
    for (int row = 0; row < row_count; ++row) {
        const RowParse parse = ParseRow(table, row, fs, time_text, amount_text);
        switch (parse.kind) {
            case RowParse::Kind::kIncomplete:
                break;
            case RowParse::Kind::kFlow:
                on_flow(parse.flow);
                break;
            case RowParse::Kind::kBadTime:
            case RowParse::Kind::kBadAmount:
                return CellPlace{
                    parse.kind == RowParse::Kind::kBadTime ? table::kColTime : table::kColAmount,
                    row, BadCellMessage(parse.kind, time_text, amount_text, row)};
        }
    }
    return std::nullopt;
}

/// The cell whose text a calculation reports as no good (BadCellMessage): the first row
/// that ParseRow finds kBadTime (its time) or kBadAmount (its amount). Nothing when every
/// complete row is numbers.
///   rows ("0", "-100"), ("1", "25o0") gives the amount of row 1
std::optional<CellPlace> FirstBadCell(const table::CellTable& table,
                                      const numtext::TFormatSettings& fs);

/// The complete rows of `table`, each cell parsed once (ParseRow), in row order. At the
/// first bad cell it does what PresentValue at growth factor 1.0 does there: the fault
/// that the rows before it give at 1.0 is thrown (numtext/fp_env.h), or else the bad
/// cell's message is shown and nothing given.
std::optional<std::vector<CashFlow>> ReadCashFlows(const table::CellTable& table,
                                                   const numtext::TFormatSettings& fs,
                                                   const MessageOut& show_message);

}  // namespace korveline::calc
