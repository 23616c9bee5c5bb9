// Appraisal at a rate on both kinds of table: present value, future value, profitability
// index, payback and discounted payback, against a model of the test's own in binary128
// (dated_model.h's days and powers) under four regional settings.
#include "calc/appraisal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/pv_at.h"
#include "calc/tests/calc_test_util.h"
#include "calc/tests/dated_model.h"
#include "numtext/date_text.h"
#include "numtext/format_text.h"
#include "numtext/real_text.h"
#include "testing/example_settings.h"

namespace korveline::calc {
namespace {

using namespace test;
using numtext::CivilDate;
using numtext::TFormatSettings;

// Supplies the settings that the model comparison repeats for every case. The third starts from
// the German ones and changes only the thousand separator, to a narrow no-break space, and the
// date form, to day/month/year with slashes. The fourth keeps the defaults without a thousand
// separator. Cells are written and lines expected under the same settings.
std::vector<TFormatSettings> FourLocales() {
    TFormatSettings fr = korveline::testing::DeDeSettings();
    fr.ThousandSeparator = u'\u202F';
    fr.ShortDate = {numtext::DateOrder::kDayMonthYear, u'/', true, true};
    TFormatSettings c;
    c.ThousandSeparator = u'\0';
    return {korveline::testing::EnUsSettings(), korveline::testing::DeDeSettings(), fr, c};
}

// The command takes the rate as typed text, so the number is first written in the same settings:
// 7.25 becomes "7,25" under German ones and is read back to the same value.
Outcome Appraise(const table::MemoryTable& table, double rate, const TFormatSettings& fs) {
    return OutcomeOf([&](const auto& message, const auto& line) {
        AppraisalAtRate(table, numtext::GeneralText(rate, fs), fs, message, line);
    });
}

// The date `days` after `first`, by the test's own day count.
CivilDate DateAfter(const CivilDate& first, std::int64_t days) {
    const std::int64_t target = ModelDays(first) + days;
    // The loops below only move forward, so the start must not lie past the target. A year has at
    // most 366 days, so days / 366 never overstates the years when counting forward, and one more
    // is taken off. For 2026-01-01 plus 303 days the search starts in 2025.
    CivilDate date{first.year + static_cast<int>(days / 366) - 1, 1, 1};
    while (ModelDays({date.year + 1, 1, 1}) <= target) {
        ++date.year;
    }
    // The limit keeps month 13 from being formed in December. In the example, October 2026 starts
    // 273 days after January 1 and November 304, so the month stops at 10.
    while (date.month < 12 && ModelDays({date.year, date.month + 1, 1}) <= target) {
        ++date.month;
    }
    // The first of a month is offset 0, hence the 1 added: 303 - 273 + 1 gives October 31.
    date.day = static_cast<int>(target - ModelDays({date.year, date.month, 1})) + 1;
    return date;
}

struct ModelPayback {
    // kNever means the running total was never below zero, which includes an empty list. kStays
    // means it was and did not recover; kTurns means it came back to zero or above.
    enum Kind { kNever, kStays, kTurns } kind = kNever;

    Quad at = 0;
    // The first time after the payback at which the total is below zero once more; empty if that
    // does not happen. Meaningful, like at, only with kTurns.
    std::optional<Quad> again;
};

// The payback of (time, amount) pairs: sorted, each time's amounts together.
ModelPayback PaybackModel(std::vector<std::pair<Quad, Quad>> amounts) {
    std::stable_sort(amounts.begin(), amounts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<Quad, Quad>> grouped;
    for (const auto& amount : amounts) {
        // Amounts at one time count as a single flow, so the total is not judged halfway through
        // them: 200 and 100 at time 1 become 300. This relies on the sort having put equal times
        // side by side.
        if (!grouped.empty() && grouped.back().first == amount.first) {
            grouped.back().second += amount.second;
        } else {
            grouped.push_back(amount);
        }
    }
    ModelPayback payback;
    Quad total = 0;
    bool negative = false;
    for (std::size_t j = 0; j < grouped.size(); ++j) {
        const Quad before = total;
        total += grouped[j].second;
        // Once paid back, the turning point is final. Later flows can only set again, and only the
        // first dip is kept.
        if (payback.kind == ModelPayback::kTurns) {
            if (total < 0 && !payback.again) {
                payback.again = grouped[j].first;
            }
            continue;
        }
        // total starts at 0, so before can be negative only from the second group on, and
        // grouped[j - 1] exists. The flow must be positive to lift the total, so the division
        // below has no zero divisor.
        if (before < 0 && total >= 0) {
            payback.kind = ModelPayback::kTurns;
            const Quad t0 = grouped[j - 1].first;
            // The flow is taken as arriving evenly since the previous time. With -100 at 0 and 150
            // at 1, the turn is at 0 + 100 / 150 = 0.67.
            payback.at = t0 + (-before / grouped[j].second) * (grouped[j].first - t0);
        }
        negative = negative || total < 0;
    }
    if (payback.kind != ModelPayback::kTurns && negative) {
        payback.kind = ModelPayback::kStays;
    }
    return payback;
}

// Tells whether value lies within tolerance of the midpoint between two neighbouring printed
// values, where a tiny error changes the last digit. For 2.5649999 at two decimals, scaled is
// 256.49999 and off is -0.00001, which is 1e-7 in the value's own unit.
bool NearTie(Quad value, int decimals, Quad tolerance) {
    Quad unit = 1;
    for (int i = 0; i < decimals; ++i) {
        unit /= 10;
    }
    const Quad scaled = value / unit;
    const auto whole = static_cast<Quad>(static_cast<long double>(scaled) >= 0
                                             ? std::floor(static_cast<long double>(scaled))
                                             : std::floor(static_cast<long double>(scaled)));
    const Quad off = scaled - whole - Quad(1) / 2;
    return (off < 0 ? -off : off) * unit < tolerance;
}

// The lines the model gives for a table of (time or date, amount) rows at `rate`.
struct Row2 {
    double time;  // periods, or with `date` unused
    CivilDate date;
    double amount;
};

// Builds the expected lines in the command's order: present value, future value, profitability
// index, payback, discounted payback, with a further line after a payback that is lost again. Sets
// *ambiguous when a printed figure is too close to a rounding edge to be predicted; the caller
// must then drop the lines. rows must not be empty.
Lines ModelLines(const std::vector<Row2>& rows, bool dated, double rate, const TFormatSettings& fs,
                 bool* ambiguous) {
    const AppraisalTexts& texts = dated ? kDatedAppraisalTexts : kPeriodicAppraisalTexts;
    const Quad x = 1 + static_cast<Quad>(rate) / 100;
    const Quad w = DatedModel::WOf(x);  // x^(-1/365)
    // The time of each row in the model's own units: periods, or days from the first row.
    std::vector<Quad> times;
    for (const Row2& row : rows) {
        // Days count from the first row as listed, not from the earliest date, so they can be
        // negative: 2025-06-30 under a first row of 2026-01-01 is -185.
        times.push_back(dated ? static_cast<Quad>(ModelDays(row.date) - ModelDays(rows[0].date))
                              : static_cast<Quad>(row.time));
    }
    // Works with whole exponents only, so the times of the periodic cases must be whole numbers; a
    // fraction would be cut off. For dates, 365 days give 1 / x.
    const auto discount = [&](Quad time) {
        if (dated) {
            return PowQ(w, static_cast<std::int64_t>(static_cast<long double>(time)));
        }
        return 1 / PowQ(x, static_cast<std::int64_t>(static_cast<long double>(time)));
    };
    Quad pv = 0;
    // Sum of the absolute discounted amounts. Rounding errors follow the size of the terms, not of
    // a total that may nearly cancel, so the tolerance is taken from this: 2400 for the project at
    // 0 %, giving 2.4e-11.
    Quad magnitude = 0;
    Quad positive = 0;
    Quad negative = 0;
    Quad latest = times[0];
    std::vector<std::pair<Quad, Quad>> amounts;
    std::vector<std::pair<Quad, Quad>> discounted;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Quad value = rows[i].amount * discount(times[i]);
        pv += value;
        magnitude += value < 0 ? -value : value;
        (rows[i].amount > 0 ? positive : negative) += value;
        latest = std::max(latest, times[i]);
        amounts.emplace_back(times[i], rows[i].amount);
        discounted.emplace_back(times[i], value);
    }
    // Carries the present value to the latest time: at 10 % the project's 115.57 times 1.1^4 =
    // 1.4641 is 169.20.
    const Quad future = pv / discount(latest);
    const Quad tolerance = magnitude * 1e-14;
    *ambiguous = NearTie(pv, fs.CurrencyDecimals, tolerance)
                 || NearTie(future, fs.CurrencyDecimals, tolerance / discount(latest));
    const auto rate_line = [&](std::u16string_view text,
                               std::initializer_list<numtext::FormatArg> rest) {
        return RateLine(text, rate, rest, fs);
    };
    Lines lines;
    lines.push_back(rate_line(dated ? kDatedPresentValueLine : kPresentValueLine,
                              {static_cast<long double>(pv)}));
    lines.push_back(rate_line(texts.future_value, {static_cast<long double>(future)}));
    // Without a negative amount the index would divide by zero, so a fixed text replaces it. A
    // zero amount is added to negative as 0 and still leads here.
    if (negative == 0) {
        lines.emplace_back(texts.no_profitability_index);
    } else {
        // For the project at 10 %, the incomes are worth 1115.57 against an outlay of 1000, so the
        // index is 1.12.
        const Quad index = positive / -negative;
        *ambiguous = *ambiguous || NearTie(index, 2, 1e-12);
        lines.push_back(rate_line(texts.profitability_index, {static_cast<long double>(index)}));
    }
    // The plain payback lines come before the discounted ones, and the comparison depends on that
    // order.
    for (const bool with_rate : {false, true}) {
        const ModelPayback payback = PaybackModel(with_rate ? discounted : amounts);
        const auto line = [&](std::u16string_view text, std::optional<Quad> time) {
            const std::initializer_list<numtext::FormatArg> none = {};
            // A periodic payback is a number inside the text, printed to two decimals; a dated one
            // has its date appended to the text further down.
            if (time && !dated) {
                *ambiguous = *ambiguous || NearTie(*time, 2, 1e-9);
                const auto t = static_cast<long double>(*time);
                return with_rate ? rate_line(text, {t}) : numtext::FormatText(text, {t}, fs);
            }
            std::u16string out =
                with_rate ? rate_line(text, none) : numtext::FormatText(text, none, fs);
            if (time) {
                const Quad day = *time;
                // A payback inside a day belongs to that day, so the fraction is cut off. A value
                // on or next to a whole day counts as ambiguous, since an error of 1e-9 could move
                // it to the neighbouring day.
                const auto whole =
                    static_cast<std::int64_t>(std::floor(static_cast<long double>(day)));
                *ambiguous = *ambiguous || day - whole < 1e-9 || day - whole > 1 - 1e-9;
                // whole is relative to the first listed row, so the date has to be counted from
                // there as well.
                out += numtext::DateText(DateAfter(rows[0].date, whole), fs);
            }
            return out;
        };
        switch (payback.kind) {
            case ModelPayback::kNever:
                lines.push_back(
                    line(with_rate ? texts.discounted_never_negative : texts.never_negative,
                         std::nullopt));
                break;
            case ModelPayback::kStays:
                lines.push_back(
                    line(with_rate ? texts.discounted_stays_negative : texts.stays_negative,
                         std::nullopt));
                break;
            case ModelPayback::kTurns:
                lines.push_back(
                    line(with_rate ? texts.discounted_payback : texts.payback, payback.at));
                if (payback.again) {
                    lines.push_back(
                        line(with_rate ? texts.discounted_negative_again : texts.negative_again,
                             payback.again));
                }
                break;
        }
    }
    return lines;
}

// Writes the rows as a user would type them under fs, dates and amounts included, so the command's
// reading of cells is tested too. The order is kept, because the model counts its days from the
// first row.
table::MemoryTable TableOfRows(const std::vector<Row2>& rows, bool dated,
                               const TFormatSettings& fs) {
    table::MemoryTable table;
    int row = 0;
    for (const Row2& r : rows) {
        table.SetCell(table::kColTime, row,
                      dated ? numtext::DateText(r.date, fs) : numtext::GeneralText(r.time, fs));
        table.SetCell(table::kColAmount, row, AmountText(r.amount, fs));
        ++row;
    }
    return table;
}

struct AppraisalCase {
    const char* what;
    std::vector<Row2> rows;
};

// Fills the date of periodic rows, which is not read when dated is false.
const CivilDate kAny{};

// The cases cover each payback kind, a table without a negative amount, unsorted and repeated
// times, and a total that reaches zero exactly: -100, -60, 0 turns at time 2.
const AppraisalCase kPeriodic[] = {
    {"a project",
     {{0, kAny, -1000}, {1, kAny, 300}, {2, kAny, 400}, {3, kAny, 500}, {4, kAny, 200}}},
    {"never negative", {{0, kAny, 100}, {1, kAny, -50}, {2, kAny, 80}}},
    {"stays negative", {{0, kAny, -100}, {1, kAny, 60}}},
    {"negative again", {{0, kAny, -100}, {1, kAny, 150}, {2, kAny, -80}}},
    {"no negative amount", {{0, kAny, 0}, {1, kAny, 60}}},
    {"out of order, one time twice",
     {{3, kAny, 700}, {0, kAny, -1000}, {1, kAny, 200}, {1, kAny, 100}, {2, kAny, 0}}},
    {"turns exactly at a flow", {{0, kAny, -100}, {1, kAny, 40}, {2, kAny, 60}, {3, kAny, 10}}},
    {"a negative time", {{-2, kAny, -500}, {0, kAny, 100}, {3, kAny, 600}}},
    {"large amounts", {{0, kAny, -1e12}, {5, kAny, 2.5e11}, {10, kAny, 1.5e12}}},
};

// The leading 0 in each row is the unused period. The dates reach across leap days, before 1900
// and, in one case, before the first listed row.
const AppraisalCase kDated[] = {
    {"half-yearly", {{0, {2026, 1, 1}, -1000}, {0, {2026, 7, 1}, 600}, {0, {2027, 1, 1}, 600}}},
    {"leap days",
     {{0, {2024, 2, 29}, -5000},
      {0, {2024, 3, 1}, 1000},
      {0, {2025, 2, 28}, 2500},
      {0, {2028, 2, 29}, 3000}}},
    {"never negative", {{0, {2026, 1, 1}, 100}, {0, {2026, 2, 1}, -50}}},
    {"stays negative", {{0, {2026, 1, 1}, -100}, {0, {2030, 1, 1}, 99}}},
    {"negative again", {{0, {2026, 1, 1}, -100}, {0, {2026, 5, 1}, 150}, {0, {2026, 9, 1}, -80}}},
    {"a row before the first",
     {{0, {2026, 1, 1}, 400}, {0, {2025, 6, 30}, -1000}, {0, {2027, 3, 15}, 800}}},
    {"before 1900", {{0, {1850, 6, 15}, -100}, {0, {1851, 6, 15}, 60}, {0, {1852, 6, 15}, 60}}},
    {"forty years",
     {{0, {1990, 1, 1}, -10000},
      {0, {2000, 1, 1}, 4000},
      {0, {2015, 1, 1}, 6000},
      {0, {2030, 1, 1}, 9000}}},
    {"one day", {{0, {2026, 3, 1}, -1000}, {0, {2026, 3, 2}, 1001}}},
};

TEST(AppraisalAtRate, AgainstTheModel) {
    // 7.25 exercises the decimal separator, 0 makes discounted and plain payback fall together,
    // and -50 gives a growth factor of 0.5, under which later amounts gain weight instead of
    // losing it.
    const double kRates[] = {10, 7.25, 0, -50};
    int checked = 0;
    for (const TFormatSettings& fs : FourLocales()) {
        for (const bool dated : {false, true}) {
            // The spans give both branches one type whatever the array lengths, so a case can be
            // added to either array alone.
            for (const AppraisalCase& c : dated ? std::span<const AppraisalCase>(kDated)
                                                : std::span<const AppraisalCase>(kPeriodic)) {
                SCOPED_TRACE(c.what);
                for (const double rate : kRates) {
                    SCOPED_TRACE(rate);
                    bool ambiguous = false;
                    const Lines expected = ModelLines(c.rows, dated, rate, fs, &ambiguous);
                    // The model cannot tell which way such a figure rounds, so the combination is
                    // left out instead of being compared loosely.
                    if (ambiguous) {
                        continue;
                    }
                    const Outcome out = Appraise(TableOfRows(c.rows, dated, fs), rate, fs);
                    EXPECT_EQ(out.log, expected);
                    EXPECT_TRUE(out.messages.empty());
                    EXPECT_EQ(out.fault, Fault::kNone);
                    ++checked;
                }
            }
        }
    }
    // Keeps the test from passing by skipping: of the 288 combinations of settings, cases and
    // rates, more than 120 must really have been compared.
    EXPECT_GT(checked, 120);
}

TEST(AppraisalAtRate, TheLinesAsAPersonReadsThem) {
    const table::MemoryTable project =
        TableOf({{u"0", u"-1000"}, {u"1", u"300"}, {u"2", u"400"}, {u"3", u"500"}, {u"4", u"200"}});
    // Plain totals are -1000, -700, -300, 200, so 300 of the 500 is needed after time 2: 2.60.
    // Discounted, 21.04 is still missing after time 3 and the last flow is worth 136.60, which
    // gives 3.15.
    EXPECT_EQ(Appraise(project, 10, korveline::testing::EnUsSettings()).log,
              (Lines{u"at 10 % PV is $115.57", u"at 10 % future value is $169.20",
                     u"at 10 % profitability index is 1.12", u"Payback at time 2.60",
                     u"at 10 % discounted payback at time 3.15"}));
    EXPECT_EQ(Appraise(project, 10, korveline::testing::DeDeSettings()).log,
              (Lines{u"at 10 % PV is 115,57 \u20AC", u"at 10 % future value is 169,20 \u20AC",
                     u"at 10 % profitability index is 1,12", u"Payback at time 2,60",
                     u"at 10 % discounted payback at time 3,15"}));
    // Running totals -1000, -400, 200: 400 of the 600 on 2027-01-01 are needed, two thirds
    // of the 184 days from 2026-07-01: 122 whole days, 2026-10-31.
    const table::MemoryTable dated =
        TableOf({{u"2026-01-01", u"-1000"}, {u"07/01/2026", u"600"}, {u"2027-01-01", u"600"}});
    // The table mixes ISO dates with one in the month/day/year form of these settings, so both
    // must be read as dates for the day count to come out.
    const Lines lines = Appraise(dated, 10, korveline::testing::EnUsSettings()).log;
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[3], u"Payback on 10/31/2026");
    // Only the wording is checked here, which differs from the periodic line by "a year"; the 18
    // characters end just before the amount.
    EXPECT_EQ(lines[0].substr(0, 18), u"at 10 % a year PV ");
}

TEST(AppraisalAtRate, ABadCellOrRateGivesItsMessageAndNoLine) {
    const TFormatSettings fs = korveline::testing::EnUsSettings();
    const Outcome bad_rate = OutcomeOf([&](const auto& message, const auto& line) {
        AppraisalAtRate(TableOf({{u"0", u"-1"}}), u"ten", fs, message, line);
    });
    EXPECT_TRUE(bad_rate.log.empty());
    EXPECT_EQ(bad_rate.messages, Lines{u"rate ten is no good."});
    // A table that opens with a date cannot hold a plain number as a time. The readable rows do
    // not produce partial lines.
    const Outcome no_date = OutcomeOf([&](const auto& message, const auto& line) {
        AppraisalAtRate(TableOf({{u"2026-01-01", u"-1"}, {u"3", u"2"}}), u"10", fs, message, line);
    });
    EXPECT_TRUE(no_date.log.empty());
    EXPECT_EQ(no_date.messages, Lines{u"time value 3 in row 1 is no date."});
}

TEST(PaybackOf, TurnsWhereTheRunningTotalFirstReachesZero) {
    struct Case {
        const char* what;
        std::vector<TimedAmount> amounts;
        Payback::Kind kind;
        long double at;
        // Whether the total falls below zero after the payback. In "zero then below" the totals
        // are -100, 0, -1, 4: paid back at 1, negative again at 2, and the recovery at 3 is not
        // reported.
        bool again;
        long double again_at;
    };

    const Case kCases[] = {
        {"within a flow",
         {{0, -100}, {1, 60}, {2, 60}},
         Payback::Kind::kTurns,
         1 + 40.0L / 60,
         false,
         0},
        {"never negative", {{0, 100}, {1, -50}}, Payback::Kind::kNeverNegative, 0, false, 0},
        {"stays negative", {{0, -100}, {1, 60}}, Payback::Kind::kStaysNegative, 0, false, 0},
        {"negative again",
         {{0, -100}, {1, 150}, {2, -80}},
         Payback::Kind::kTurns,
         100.0L / 150,
         true,
         2},
        {"zero exactly", {{0, -100}, {1, 40}, {3, 60}}, Payback::Kind::kTurns, 3, false, 0},
        {"zero then below",
         {{0, -100}, {1, 100}, {2, -1}, {3, 5}},
         Payback::Kind::kTurns,
         1,
         true,
         2},
        {"no flows", {}, Payback::Kind::kNeverNegative, 0, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Payback payback = PaybackOf(c.amounts);
        EXPECT_EQ(payback.kind, c.kind);
        // The times are compared only for kTurns; in the other cases the zeros in the table are
        // mere fillers.
        if (c.kind == Payback::Kind::kTurns) {
            // Compared without tolerance, so the expected values are written as long double
            // quotients such as 1 + 40.0L / 60: after time 1 the total is -40, and the next flow
            // is 60.
            EXPECT_EQ(payback.at, c.at);
            EXPECT_EQ(payback.negative_again, c.again);
            EXPECT_EQ(payback.again_at, c.again_at);
        }
    }
}

// The day is the whole days of the exact part of the values as they are: one third of 3
// days is 1, not 0.999...
TEST(PaybackDay, CutsTheExactPartOfTheDays) {
    // deficit is what was missing before the turning flow, turning the flow's amount, and before
    // and after the days that enclose it. The expected day is before plus the whole days of
    // deficit / turning of the gap.
    struct Case {
        long double deficit;
        long double turning;
        long double before;
        long double after;
        long double day;
    };

    // Most quotients land on a whole day, where a fraction rounded too low would lose one: 299 /
    // 300 of 300 days must give 299. Day -20 comes from -30 plus a third of 30, so negative days
    // work too.
    const Case kCases[] = {
        {1, 3, 10, 13, 11},      {2, 3, 10, 13, 12},      {1, 1, 10, 13, 13},
        {0.25L, 0.75L, 0, 3, 1}, {0.7L, 0.7L, 5, 6, 6},   {1, 7, 0, 7, 1},
        {1e-300L, 1, 0, 365, 0}, {299, 300, 0, 300, 299}, {5, 15, -30, 0, -20},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<double>(c.deficit) << " / " << static_cast<double>(c.turning));
        // Filled by hand with just the fields the day is worked out from, which leaves PaybackOf
        // out of this test.
        Payback payback;
        payback.kind = Payback::Kind::kTurns;
        payback.deficit = c.deficit;
        payback.turning = c.turning;
        payback.before = c.before;
        payback.after = c.after;
        EXPECT_EQ(PaybackDay(payback), c.day);
    }
}

}  // namespace
}  // namespace korveline::calc
