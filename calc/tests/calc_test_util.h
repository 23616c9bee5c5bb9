#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "numtext/format_settings.h"
#include "numtext/fp_env.h"
#include "table/memory_table.h"

namespace korveline::calc::test {

/// One row of a test table: the stored time and amount texts.
struct Row {
    std::u16string_view time;
    std::u16string_view amount;
};

/// A MemoryTable with `rows` from row `first_row` on; the other rows stay empty.
inline table::MemoryTable TableOf(const std::vector<Row>& rows, int first_row = 0) {
    table::MemoryTable table;
    int index = first_row;
    for (const Row& row : rows) {
        table.SetCell(table::kColTime, index, row.time);
        table.SetCell(table::kColAmount, index, row.amount);
        ++index;
    }
    return table;
}

/// Full stop, comma grouping, "$" in front, "-$1.00" for negatives, 2 decimals.
inline numtext::TFormatSettings PointSettings() {
    numtext::TFormatSettings fs;
    fs.DecimalSeparator = u'.';
    fs.ThousandSeparator = u',';
    fs.CurrencyString = u"$";
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 1;
    fs.CurrencyDecimals = 2;
    return fs;
}

/// Comma decimal, full stop grouping, "1.234,50 €", "-1.234,50 €", 2 decimals.
inline numtext::TFormatSettings CommaSettings() {
    numtext::TFormatSettings fs;
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
    fs.CurrencyString = u"€";
    fs.CurrencyFormat = 3;
    fs.NegCurrFormat = 8;
    fs.CurrencyDecimals = 2;
    return fs;
}

/// Which floating-point fault a call ended with.
enum class Fault { kNone, kInvalidOp, kZeroDivide, kOverflow };

inline const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::kNone:
            return "none";
        case Fault::kInvalidOp:
            return "EInvalidOp";
        case Fault::kZeroDivide:
            return "EZeroDivide";
        case Fault::kOverflow:
            return "EOverflow";
    }
    return "?";
}

/// Runs `call` and tells which fault it threw, if any.
template <class Call>
Fault FaultOf(Call&& call) {
    try {
        call();
    } catch (const numtext::EInvalidOp&) {
        return Fault::kInvalidOp;
    } catch (const numtext::EZeroDivide&) {
        return Fault::kZeroDivide;
    } catch (const numtext::EOverflow&) {
        return Fault::kOverflow;
    }
    return Fault::kNone;
}

}  // namespace korveline::calc::test
