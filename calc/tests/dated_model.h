#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numtext/civil_date.h"
#include "numtext/date_text.h"
#include "numtext/format_settings.h"
#include "numtext/real_text.h"
#include "table/memory_table.h"

// An independent model of dated flows for the tests: days counted by the test's own
// calendar, present values in binary128 as polynomials in w = x^(-1/365) raised by
// multiplication alone, w found by bisection on w^-365 = x, so that it shares no power,
// logarithm or day count with the program.

namespace korveline::calc::test {

using Quad = __float128;

/// A dated flow as the test writes it.
struct DatedFlow {
    numtext::CivilDate date;
    double amount;
};

/// The days from 0001-01-01 to `date`, counted year by year and month by month.
inline std::int64_t ModelDays(const numtext::CivilDate& date) {
    const auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int64_t days = 0;
    for (int y = 1; y < date.year; ++y) {
        days += leap(y) ? 366 : 365;
    }
    for (int m = 1; m < date.month; ++m) {
        days += kDays[m - 1] + (m == 2 && leap(date.year) ? 1 : 0);
    }
    return days + date.day - 1;
}

inline Quad PowQ(Quad w, std::int64_t e) {
    const bool negative = e < 0;
    std::int64_t n = negative ? -e : e;
    Quad result = 1;
    for (Quad base = w; n > 0; n >>= 1, base *= base) {
        if ((n & 1) != 0) {
            result *= base;
        }
    }
    return negative ? 1 / result : result;
}

/// The model of a dated table: each flow's days from the first flow's date.
class DatedModel {
public:
    explicit DatedModel(const std::vector<DatedFlow>& flows) {
        const std::int64_t first = ModelDays(flows.front().date);
        for (const DatedFlow& flow : flows) {
            terms_.push_back({ModelDays(flow.date) - first, flow.amount});
        }
    }

    /// w = x^(-1/365) by bisection on the decreasing map w -> w^-365.
    static Quad WOf(Quad x) {
        Quad low = 0;
        Quad high = 1;
        while (PowQ(high, -365) > x) {
            high *= 2;
        }
        for (int i = 0; i < 240; ++i) {
            const Quad mid = (low + high) / 2;
            (PowQ(mid, -365) > x ? low : high) = mid;
        }
        return (low + high) / 2;
    }

    /// The present value at w.
    Quad AtW(Quad w) const {
        Quad sum = 0;
        for (const Term& term : terms_) {
            sum += static_cast<Quad>(term.amount) * PowQ(w, term.days);
        }
        return sum;
    }

    /// The present value at growth factor x.
    Quad At(Quad x) const { return AtW(WOf(x)); }

    /// A bound on the rounding of a present value summed in row order to doubles after each
    /// term, at growth factor x: half a unit of each partial sum's last digit, and the
    /// powers' and products' roundings with a 64-bit significand.
    Quad RoundingAt(Quad x) const {
        const Quad w = WOf(x);
        Quad sum = 0;
        Quad bound = 0;
        for (const Term& term : terms_) {
            const Quad value = static_cast<Quad>(term.amount) * PowQ(w, term.days);
            sum += value;
            bound += (sum < 0 ? -sum : sum) * static_cast<Quad>(0x1p-53)
                     + (value < 0 ? -value : value) * static_cast<Quad>(0x1p-60);
        }
        return bound;
    }

    /// The sum of the terms' magnitudes at growth factor x.
    Quad MagnitudeAt(Quad x) const {
        const Quad w = WOf(x);
        Quad sum = 0;
        for (const Term& term : terms_) {
            const Quad value = static_cast<Quad>(term.amount) * PowQ(w, term.days);
            sum += value < 0 ? -value : value;
        }
        return sum;
    }

    /// The value of the flows carried to the latest day, at growth factor x.
    Quad FutureAt(Quad x) const {
        std::int64_t latest = terms_.front().days;
        for (const Term& term : terms_) {
            latest = std::max(latest, term.days);
        }
        return At(x) * PowQ(WOf(x), -latest);
    }

    /// Every growth factor in (low_x, high_x] where the sign changes, lowest first, found
    /// on a scan of even steps in w (over the program's range, finer than its scan).
    std::vector<Quad> Roots(Quad low_x, Quad high_x, int steps) const {
        const Quad w_high = WOf(low_x);
        const Quad w_low = WOf(high_x);
        std::vector<Quad> roots;
        Quad prev_w = w_low;
        Quad prev = AtW(prev_w);
        for (int i = 1; i <= steps; ++i) {
            const Quad w = w_low + (w_high - w_low) * Quad(i) / Quad(steps);
            const Quad value = AtW(w);
            if ((prev < 0 && value > 0) || (prev > 0 && value < 0)) {
                Quad a = prev_w;
                Quad b = w;
                for (int k = 0; k < 200; ++k) {
                    const Quad mid = (a + b) / 2;
                    ((AtW(mid) > 0) == (prev > 0) ? a : b) = mid;
                }
                roots.push_back(PowQ((a + b) / 2, -365));
            }
            prev_w = w;
            prev = value;
        }
        std::reverse(roots.begin(), roots.end());
        return roots;
    }

private:
    struct Term {
        std::int64_t days;
        double amount;
    };

    std::vector<Term> terms_;
};

/// The amount as the user types it under `fs`: its shortest text.
inline std::u16string AmountText(double amount, const numtext::TFormatSettings& fs) {
    return numtext::GeneralText(amount, fs);
}

/// A table of `flows` from row 0, each date in the short date form of `fs` (or, with
/// `iso`, every other one as ISO).
inline table::MemoryTable DatedTable(const std::vector<DatedFlow>& flows,
                                     const numtext::TFormatSettings& fs, bool iso = false) {
    table::MemoryTable table;
    int row = 0;
    for (const DatedFlow& flow : flows) {
        numtext::TFormatSettings date_fs = fs;
        if (iso && row % 2 == 1) {
            date_fs.ShortDate = numtext::kIsoDateForm;
        }
        table.SetCell(table::kColTime, row, numtext::DateText(flow.date, date_fs));
        table.SetCell(table::kColAmount, row, AmountText(flow.amount, fs));
        ++row;
    }
    return table;
}

}  // namespace korveline::calc::test
