#include "calc/present_value.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "numtext/fp_env.h"
#include "numtext/real_parse.h"
#include "numtext/real_text.h"
#include "table/table_ops.h"

namespace korveline::calc {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the calculations need the 80-bit extended format");

// The faults are found from the values rather than from the exception flags: with finite
// operands, an infinite result can only come from an overflow, and a zero divisor or a
// negative base is tested before the operation. Each test sits right after its operation,
// so a later operation can never report a different fault first (an overflowed power
// times a zero amount would otherwise turn into an invalid operation).

long double Power(long double x, long double e) {
    assert(std::isfinite(x) && std::isfinite(e));
    if (e == 0) {
        return 1;
    }
    constexpr long double kMaxWhole = 2147483647;
    if (std::fabs(e) <= kMaxWhole) {
        const auto whole = static_cast<std::int64_t>(e);  // truncation: whole iff equal
        if (static_cast<long double>(whole) == e) {
            auto bits = static_cast<std::uint32_t>(whole < 0 ? -whole : whole);
            long double result = 1;
            long double base = x;
            for (;;) {
                if ((bits & 1u) != 0) {
                    result *= base;
                }
                bits >>= 1;
                if (bits == 0) {
                    break;
                }
                // Squared only while a higher bit needs it: a square the result does not
                // use must not overflow.
                base *= base;
            }
            // |x|^(2^k) moves away from 1 monotonically, so an overflowed square always
            // reaches the result.
            if (std::isinf(result)) {
                numtext::RaiseFault<numtext::EOverflow>();
            }
            if (whole > 0) {
                return result;
            }
            if (result == 0) {
                numtext::RaiseFault<numtext::EZeroDivide>();
            }
            const long double reciprocal = 1 / result;
            if (std::isinf(reciprocal)) {  // the power was a tiny subnormal
                numtext::RaiseFault<numtext::EOverflow>();
            }
            return reciprocal;
        }
    }
    if (x == 0) {
        return 0;
    }
    if (x < 0) {
        numtext::RaiseFault<numtext::EInvalidOp>();
    }
    const long double exponent = e * std::log2(x);
    const long double result = std::exp2(exponent);
    // An exponent of -inf would give a quiet zero, but forming it overflowed.
    if (std::isinf(exponent) || std::isinf(result)) {
        numtext::RaiseFault<numtext::EOverflow>();
    }
    return result;
}

double AddDiscountedFlow(double sum, double x, double time, double amount) {
    const long double term = Power(x, -static_cast<long double>(time)) * amount;
    const auto new_sum = static_cast<double>(sum + term);
    // The term leaving the 80-bit range makes the sum infinite as well.
    if (std::isinf(new_sum)) {
        numtext::RaiseFault<numtext::EOverflow>();
    }
    return new_sum;
}

namespace {

void ShowBadCell(const table::ShowMessageFn& show_message, std::u16string_view what,
                 std::u16string_view raw, int row) {
    std::u16string message(what);
    message += raw;
    message += u" in row ";
    message += numtext::IntText(row);
    message += u" is no good.";
    show_message(message);
}

}  // namespace

std::optional<double> PresentValue(const table::CellTable& table, double x,
                                   const numtext::TFormatSettings& fs,
                                   const table::ShowMessageFn& show_message) {
    // Two buffers reused for every row: reading a cell allocates only when it is longer
    // than every cell before it.
    std::u16string time_text;
    std::u16string amount_text;
    double sum = 0;
    const int row_count = table.RowCount();
    for (int row = 0; row < row_count; ++row) {
        table.ReadCell(table::kColTime, row, time_text);
        table.ReadCell(table::kColAmount, row, amount_text);
        if (!table::IsCompleteRow(time_text, amount_text)) {
            continue;
        }
        const std::optional<double> time = numtext::ParseReal(table::CleanCellView(time_text), fs);
        if (!time) {
            ShowBadCell(show_message, u"time value ", time_text, row);
            return std::nullopt;
        }
        const std::optional<double> amount =
            numtext::ParseReal(table::CleanCellView(amount_text), fs);
        if (!amount) {
            ShowBadCell(show_message, u"amount ", amount_text, row);
            return std::nullopt;
        }
        sum = AddDiscountedFlow(sum, x, *time, *amount);
    }
    return sum;
}

}  // namespace korveline::calc
