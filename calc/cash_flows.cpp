/*
 * Turns table rows into numeric cash flows and words the message for a cell that is not a number.
 * Reading and checking both go through the same row loop, which stops at the first bad cell, so
 * they agree on which cell that is. The text buffers filled while parsing a row are also what its
 * message quotes.
 */
#include "calc/cash_flows.h"

#include <cassert>

#include "calc/present_value.h"
#include "numtext/real_parse.h"
#include "numtext/real_text.h"
#include "table/table_ops.h"

namespace korveline::calc {

RowParse ParseRow(const table::CellTable& table, int row, const numtext::TFormatSettings& fs,
                  std::u16string& time_text, std::u16string& amount_text) {
    table.ReadCell(table::kColTime, row, time_text);
    table.ReadCell(table::kColAmount, row, amount_text);
    RowParse parse;
    // Completeness is tested before any parsing, so a row with an unreadable time and an empty
    // amount is skipped, not reported.
    if (!table::IsCompleteRow(time_text, amount_text)) {
        return parse;
    }
    const std::optional<double> time = numtext::ParseReal(table::CleanCellView(time_text), fs);
    // Returning before the amount is parsed means a row with two bad cells is reported for its
    // time.
    if (!time) {
        parse.kind = RowParse::Kind::kBadTime;
        return parse;
    }
    const std::optional<double> amount = numtext::ParseReal(table::CleanCellView(amount_text), fs);
    if (!amount) {
        parse.kind = RowParse::Kind::kBadAmount;
        return parse;
    }
    parse.kind = RowParse::Kind::kFlow;
    parse.flow = {*time, *amount};
    return parse;
}

std::u16string BadCellMessage(RowParse::Kind kind, std::u16string_view time_text,
                              std::u16string_view amount_text, int row) {
    assert(kind == RowParse::Kind::kBadTime || kind == RowParse::Kind::kBadAmount);
    const bool time = kind == RowParse::Kind::kBadTime;
    std::u16string message(time ? u"time value " : u"amount ");
    message += time ? time_text : amount_text;
    message += u" in row ";
    // Row 1 with the amount text 25o0 gives "amount 25o0 in row 1 is no good."
    message += numtext::IntText(row);
    message += u" is no good.";
    return message;
}

std::optional<std::vector<CashFlow>> ReadCashFlows(const table::CellTable& table,
                                                   const numtext::TFormatSettings& fs,
                                                   const MessageOut& show_message) {
    std::vector<CashFlow> flows;
    const std::optional<CellPlace> bad_cell =
        ForEachFlow(table, fs, [&](const CashFlow& flow) { flows.push_back(flow); });
    // The value computed here is discarded; the call matters only for what it may throw, in which
    // case the message below is not shown.
    if (bad_cell) {
        // pv at 1.0 sums the rows before the bad one first: a fault there comes first.
        PresentValueOf(DiscountTerms(flows), 1.0);
        show_message.BadCell(*bad_cell);
        return std::nullopt;
    }
    // A table without complete rows gives an empty vector, which callers can tell from the nothing
    // of a bad cell.
    return flows;
}

std::optional<CellPlace> FirstBadCell(const table::CellTable& table,
                                      const numtext::TFormatSettings& fs) {
    return ForEachFlow(table, fs, [](const CashFlow&) {});
}

}  // namespace korveline::calc
