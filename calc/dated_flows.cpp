/*
 * Turns a table of either kind into flows whose times are plain numbers, so that the same present
 * value arithmetic serves both. The first complete row decides the kind: a date there makes every
 * time a day count from it, scaled to years, and anything else hands the table to ReadCashFlows. A
 * dated table is therefore scanned once for that date and then read again from the top for its
 * flows. Nothing is remembered between calls, so each one settles the kind anew.
 */
#include "calc/dated_flows.h"

#include "calc/present_value.h"
#include "numtext/date_parse.h"
#include "numtext/real_parse.h"
#include "numtext/real_text.h"
#include "table/table_ops.h"

namespace korveline::calc {

namespace {

// The date of a time cell as stored, or nothing.
std::optional<numtext::CivilDate> DateOf(std::u16string_view time_text,
                                         const numtext::TFormatSettings& fs) {
    return numtext::ParseDate(table::CleanCellView(time_text), fs);
}

// The first complete row's date, when it has one, or nothing (no complete row, or a time
// that is no date).
std::optional<numtext::CivilDate> FirstDate(const table::CellTable& table,
                                            const numtext::TFormatSettings& fs) {
    std::u16string time_text;
    std::u16string amount_text;
    for (int row = 0; row < table.RowCount(); ++row) {
        table.ReadCell(table::kColTime, row, time_text);
        table.ReadCell(table::kColAmount, row, amount_text);
        if (table::IsCompleteRow(time_text, amount_text)) {
            // Returns at the first complete row whether or not its time is a date, so a date
            // further down never makes the table dated.
            return DateOf(time_text, fs);
        }
    }
    return std::nullopt;
}

}  // namespace

std::u16string NoDateMessage(std::u16string_view time_text, int row) {
    std::u16string message(u"time value ");
    message += time_text;
    message += u" in row ";
    message += numtext::IntText(row);
    message += u" is no date.";
    return message;
}

bool IsDatedTable(const table::CellTable& table, const numtext::TFormatSettings& fs) {
    return FirstDate(table, fs).has_value();
}

std::optional<TableFlows> ReadTableFlows(const table::CellTable& table,
                                         const numtext::TFormatSettings& fs,
                                         const MessageOut& show_message) {
    const std::optional<numtext::CivilDate> first_date = FirstDate(table, fs);
    if (!first_date) {
        std::optional<std::vector<CashFlow>> flows = ReadCashFlows(table, fs, show_message);
        if (!flows) {
            return std::nullopt;
        }
        // The date and the days keep their defaults here; `dated` tells a caller whether they mean
        // anything.
        return TableFlows{std::move(*flows), false, {}, {}};
    }
    TableFlows result;
    result.dated = true;
    result.first_date = *first_date;
    const std::int64_t first_day = numtext::DaysFromCivil(*first_date);
    std::u16string time_text;
    std::u16string amount_text;
    for (int row = 0; row < table.RowCount(); ++row) {
        table.ReadCell(table::kColTime, row, time_text);
        table.ReadCell(table::kColAmount, row, amount_text);
        if (!table::IsCompleteRow(time_text, amount_text)) {
            continue;
        }
        // The time is tested first, so a row with two bad cells reports its time. The amount is
        // parsed only once the date holds, and with no bad cell both optionals are filled when
        // they are dereferenced below.
        std::optional<CellPlace> bad_cell;
        const std::optional<numtext::CivilDate> date = DateOf(time_text, fs);
        std::optional<double> amount;
        if (!date) {
            bad_cell = CellPlace{table::kColTime, row, NoDateMessage(time_text, row)};
        } else if (!(amount = numtext::ParseReal(table::CleanCellView(amount_text), fs))) {
            bad_cell =
                CellPlace{table::kColAmount, row,
                          BadCellMessage(RowParse::Kind::kBadAmount, time_text, amount_text, row)};
        }
        if (bad_cell) {
            // As ReadCashFlows: the rows before the bad one summed at 1.0 come first.
            PresentValueOf(DiscountTerms(result.flows), 1.0);
            // Reached only when the sum above did not throw, so a caller gets either the exception
            // or the message, not both.
            show_message.BadCell(*bad_cell);
            return std::nullopt;
        }
        // Four-digit years: the days and their quotient are exact far within a double.
        const std::int64_t days = numtext::DaysFromCivil(*date) - first_day;
        // Both vectors grow together, so one index means the same row in each; incomplete rows
        // have an entry in neither. With a first date of 2026-01-01, 2026-07-01 gives 181 days and
        // time 181 / 365, about 0.496.
        result.days.push_back(days);
        result.flows.push_back(
            {static_cast<double>(days) / static_cast<double>(kDaysPerYear), *amount});
    }
    return result;
}

std::optional<double> TablePresentValue(const table::CellTable& table, double x,
                                        const numtext::TFormatSettings& fs,
                                        const MessageOut& show_message) {
    if (!IsDatedTable(table, fs)) {
        return PresentValue(table, x, fs, show_message);
    }
    const std::optional<TableFlows> read = ReadTableFlows(table, fs, show_message);
    if (!read) {
        return std::nullopt;
    }
    // Here x is growth a year: at 1.1, an amount of 110 dated 365 days after the first counts as
    // about 100.
    return PresentValueOf(DiscountTerms(read->flows), x);
}

}  // namespace korveline::calc
