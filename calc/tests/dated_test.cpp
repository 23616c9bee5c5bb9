// Dated tables: how they are read, and present value, every rate and the modified rate on
// them, against an independent model (dated_model.h) under four regional settings.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "calc/all_rates.h"
#include "calc/commands.h"
#include "calc/dated_flows.h"
#include "calc/dated_rates.h"
#include "calc/mirr.h"
#include "calc/present_value.h"
#include "calc/pv_at.h"
#include "calc/tests/calc_test_util.h"
#include "calc/tests/dated_model.h"
#include "numtext/date_text.h"
#include "numtext/format_text.h"
#include "numtext/real_text.h"
#include "numtext/utf.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::calc {
namespace {

using namespace test;
using numtext::CivilDate;
using numtext::TFormatSettings;

// The four regional settings the program is checked under, built in code.
struct Locale {
    // SCOPED_TRACE prints this name, so a failure inside a loop over the settings says which one
    // it belongs to.
    const char* name;
    TFormatSettings fs;
};

// Two entries come straight from the testing helpers. The French one starts from the German
// settings, so whatever is not overridden below stays German, and "C" is a default-built
// TFormatSettings with only its thousand separator changed.
std::vector<Locale> Locales() {
    TFormatSettings fr = korveline::testing::DeDeSettings();
    fr.ThousandSeparator = u'\u202F';
    fr.ShortDate = {numtext::DateOrder::kDayMonthYear, u'/', true, true};
    TFormatSettings c;
    c.ThousandSeparator = u'\0';
    return {{"en_US", korveline::testing::EnUsSettings()},
            {"de_DE", korveline::testing::DeDeSettings()},
            {"fr_FR", fr},
            {"C", c}};
}

// Test failure messages are streamed as narrow text, so UTF-16 text has to be converted before it
// can be shown.
std::string Utf8(std::u16string_view text) {
    return numtext::ToUtf8(text);
}

// Works for commands with exactly this signature: PresentValueTable, RateOfReturn and
// AllRatesCommand. Log lines are returned, while messages are appended to `*messages` without
// clearing it, so callers pass an empty list when they compare or check it afterwards.
Lines RunLines(const table::MemoryTable& table, const TFormatSettings& fs, Lines* messages,
               void (*command)(const table::CellTable&, const TFormatSettings&, const MessageOut&,
                               const AddLineFn&)) {
    Lines lines;
    command(
        table, fs, [&](std::u16string_view text) { messages->emplace_back(text); },
        [&](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

// True when a value's text with `decimals` decimals could go either way: within
// `tolerance` of a half of the last digit.
bool NearATie(long double value, int decimals, long double tolerance = 1e-9L) {
    // With 2 decimals the unit is 0.01. The value 2.565 is 256.5 units, a fraction of 0.5 and a
    // distance of 0, so it is a tie; 10.123 has the fraction 0.3, which is 0.002 away from the
    // half, so it is not.
    const long double unit = std::pow(10.0L, -decimals);
    // floor rather than truncation keeps the fraction in 0 to 1 for negative values too: -256.5
    // units gives -256.5 + 257 = 0.5.
    const long double fraction = value / unit - std::floor(value / unit);
    // Multiplying by the unit turns the distance back into the value's own scale, so `tolerance`
    // is an absolute error and not a share of the last digit.
    return std::fabs(fraction - 0.5L) * unit < tolerance;
}

// How many times the amounts change sign, ordered by date, each day's added together.
int ModelSignChanges(std::vector<DatedFlow> flows) {
    // The flows come in by value, so sorting leaves the caller's row order alone. For -600 and
    // -400 on one day and 1100 a year later the day sums are -1000 and 1100, which is one change.
    std::stable_sort(flows.begin(), flows.end(), [](const DatedFlow& a, const DatedFlow& b) {
        return ModelDays(a.date) < ModelDays(b.date);
    });
    int changes = 0;
    int last = 0;
    // There is no step in the loop header: the inner loop moves `i` past a whole day, and at least
    // by one, since the flow at `i` matches its own day.
    for (std::size_t i = 0; i < flows.size();) {
        long double sum = 0;
        const std::int64_t day = ModelDays(flows[i].date);
        for (; i < flows.size() && ModelDays(flows[i].date) == day; ++i) {
            sum += flows[i].amount;
        }
        const int sign = (sum > 0) - (sum < 0);
        // A day that adds up to zero is skipped without touching `last`, so -100, 0, 50 counts as
        // one change and -100, 0, -50 as none.
        if (sign != 0) {
            // `last` is 0 until the first day with a nonzero sum, which therefore never counts as
            // a change itself.
            changes += last != 0 && sign != last ? 1 : 0;
            last = sign;
        }
    }
    return changes;
}

// Rows 0 and 3 give no flow, one having a time but no amount and the other being blank. The four
// flows left come from rows 1, 2, 4 and 5, and row 1 supplies the date that the days are counted
// from.
TEST(DatedTable, ReadsEachRowsDaysFromTheFirst) {
    for (const Locale& locale : Locales()) {
        SCOPED_TRACE(locale.name);
        const TFormatSettings& fs = locale.fs;
        table::MemoryTable table;
        const auto set = [&](int row, const CivilDate& date, std::u16string_view amount, bool iso) {
            TFormatSettings date_fs = fs;
            if (iso) {
                date_fs.ShortDate = numtext::kIsoDateForm;
            }
            // The spaces around the date check that a padded cell still reads as a date.
            table.SetCell(table::kColTime, row, u" " + numtext::DateText(date, date_fs) + u" ");
            table.SetCell(table::kColAmount, row, amount);
        };
        table.SetCell(table::kColTime, 0, u"2020-01-01");  // incomplete: not the first row
        set(1, {2024, 2, 29}, u"-100", false);
        set(2, {2025, 2, 28}, u"50", true);
        set(4, {2024, 2, 28}, u"10", false);  // before the first row
        set(5, {1899, 12, 31}, u"0", true);
        // FAIL() leaves only the lambda, not the test, so the result still has to be asserted
        // before it is dereferenced.
        const std::optional<TableFlows> read =
            ReadTableFlows(table, fs, [](std::u16string_view text) { FAIL() << Utf8(text); });
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->dated);
        EXPECT_EQ(read->first_date, (CivilDate{2024, 2, 29}));
        const std::int64_t first = ModelDays({2024, 2, 29});
        // The days stay in row order and may be negative. From 2024-02-29 to 2025-02-28 is 365
        // days, because 29 February is the starting day itself, and 2024-02-28 is day -1.
        const std::vector<std::int64_t> days = {0, 365, -1, ModelDays({1899, 12, 31}) - first};
        EXPECT_EQ(read->days, days);
        ASSERT_EQ(read->flows.size(), days.size());
        for (std::size_t i = 0; i < days.size(); ++i) {
            // The comparison is exact, so the time has to equal the day count divided by 365 in
            // one double division; multiplying by a rounded 1/365 could differ in the last bit.
            EXPECT_EQ(read->flows[i].time, static_cast<double>(days[i]) / 365);
        }
        EXPECT_EQ(read->flows[1].amount, 50);
    }
}

// The first row's time settles how the later ones are judged. After a date, a bad time "is no
// date"; after a number, even a well-formed date "is no good", and a first time that is neither
// gets the same wording.
TEST(DatedTable, ATimeThatIsNoDateIsABadCell) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int col;
        int row;
        std::u16string_view message;
    };

    // Read under the en_US settings, hence 01/15/2026 as month, day, year. In the row with x and y
    // both cells are bad, and the expected message shows that the time is checked before the
    // amount.
    const Case kCases[] = {
        {"a number among dates",
         {{u"2026-01-01", u"-100"}, {u"2026-06-30", u"50"}, {u"5", u"60"}},
         table::kColTime,
         2,
         u"time value 5 in row 2 is no date."},
        {"a day that does not exist",
         {{u"2023-01-01", u"-100"}, {u"2023-02-29", u"50"}},
         table::kColTime,
         1,
         u"time value 2023-02-29 in row 1 is no date."},
        {"a two-digit year",
         {{u"01/15/2026", u"-100"}, {u"01/15/27", u"50"}},
         table::kColTime,
         1,
         u"time value 01/15/27 in row 1 is no date."},
        {"the time before the amount",
         {{u"2026-01-01", u"-100"}, {u"x", u"y"}},
         table::kColTime,
         1,
         u"time value x in row 1 is no date."},
        {"an amount that is no number",
         {{u"2026-01-01", u"-100"}, {u"2026-02-01", u"1,5"}},
         table::kColAmount,
         1,
         u"amount 1,5 in row 1 is no good."},
        {"a date in a table of periods",
         {{u"0", u"-100"}, {u"2026-02-01", u"50"}},
         table::kColTime,
         1,
         u"time value 2026-02-01 in row 1 is no good."},
        {"a first time that is neither",
         {{u"2026-13-01", u"-100"}, {u"2026-02-01", u"50"}},
         table::kColTime,
         0,
         u"time value 2026-13-01 in row 0 is no good."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<CellPlace> places;
        Lines shown;
        // A bad cell has to arrive through the second callback, with its column and row. The plain
        // text callback must stay silent, which the check on `shown` confirms.
        const MessageOut out([&](std::u16string_view text) { shown.emplace_back(text); },
                             [&](const CellPlace& place) { places.push_back(place); });
        EXPECT_FALSE(ReadTableFlows(TableOf(c.rows), korveline::testing::EnUsSettings(), out));
        // This has to be an ASSERT, since the checks below index `places[0]`.
        ASSERT_EQ(places.size(), 1U);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(places[0].col, c.col);
        EXPECT_EQ(places[0].row, c.row);
        EXPECT_EQ(places[0].message, c.message);
    }
}

// The window's own two commands and Repeat read times as numbers: a date is no number.
TEST(DatedTable, TheTableAndRateOfReturnReadNoDates) {
    const table::MemoryTable table = TableOf({{u"2026-01-01", u"-100"}, {u"2027-01-01", u"110"}});
    const TFormatSettings fs = korveline::testing::EnUsSettings();
    for (const auto command : {&PresentValueTable, &RateOfReturn}) {
        Lines messages;
        // The amounts alone would give a result, so an empty log shows that the unread date
        // stopped the command. Row 1 holds a date as well, yet one message is expected: reading
        // ends at the first bad cell.
        EXPECT_TRUE(RunLines(table, fs, &messages, command).empty());
        EXPECT_EQ(messages, Lines{u"time value 2026-01-01 in row 0 is no good."});
    }
}

// These four days lie exactly 365 days apart, as the leap day of 2028 comes after the last of
// them. Tables built on them therefore have whole-year exponents, and their rates can be worked
// out by hand as roots of a polynomial.
const CivilDate kJan2025{2025, 1, 1};
const CivilDate kJan2026{2026, 1, 1};
const CivilDate kJan2027{2027, 1, 1};
const CivilDate kJan2028{2028, 1, 1};

// Forty payments of 1000 against 10000 give a rate a little under 10 %. The gaps are 365 or 366
// days, so the times are not whole numbers.
std::vector<DatedFlow> FortyYears() {
    std::vector<DatedFlow> flows = {{{1990, 1, 1}, -10000}};
    for (int year = 1991; year <= 2030; ++year) {
        flows.push_back({{year, 1, 1}, 1000});
    }
    return flows;
}

// Month 1 is February 2000, month 12 is January 2001 and month 99 is April 2008: the division
// gives the year and the remainder the month. The amounts rise from 700.25 to 724.75 in quarters,
// which a double holds exactly.
std::vector<DatedFlow> HundredFlows() {
    std::vector<DatedFlow> flows = {{{2000, 1, 15}, -50000}};
    for (int month = 1; month < 100; ++month) {
        flows.push_back({{2000 + month / 12, month % 12 + 1, 15}, 700 + month * 0.25});
    }
    return flows;
}

// ModelRates uses the address of a case as its cache key, so pass it cases from RatesCases() and
// not temporary copies.
struct RatesCase {
    const char* what;
    std::vector<DatedFlow> flows;
    std::size_t rates;  // what the case is built to have (below the range too)
};

// The list is built on the first call and never changes, so the addresses of its cases stay fixed
// for the cache in ModelRates.
const std::vector<RatesCase>& RatesCases() {
    // "Two rates" is x^2 - 2.3x + 1.32 = (x - 1.1)(x - 1.2), so 10 % and 20 %. "Three rates" has
    // the factors 1.25, 1.6 and 2, so 25 %, 60 % and 100 %. The one-day loss of 80 % has the
    // factor 0.2^365, about 1e-255, which a double still holds although the line prints -100.00 %.
    static const std::vector<RatesCase> kCases = {
        {"a year of 365 days", {{kJan2025, -1000}, {kJan2026, 1100}}, 1},
        {"a leap year", {{{2024, 1, 1}, -1000}, {kJan2025, 1100}}, 1},
        {"leap days", {{{2024, 2, 29}, -500}, {{2025, 2, 28}, 200}, {{2028, 2, 29}, 400}}, 1},
        {"one day", {{{2026, 3, 1}, -1000}, {{2026, 3, 2}, 1001}}, 1},
        {"one day, a loss", {{{2026, 3, 1}, -1000}, {{2026, 3, 2}, 999}}, 1},
        {"forty years", FortyYears(), 1},
        {"a hundred flows", HundredFlows(), 1},
        {"-99.90 %", {{kJan2026, -1000}, {kJan2027, 1}}, 1},
        {"-99.68 %", {{kJan2026, -1000}, {kJan2027, 3.2}}, 1},
        {"-99.9996 %", {{kJan2026, -1000}, {kJan2027, 0.004}}, 1},
        {"a one-day loss of 80 %: -100.00 %", {{{2026, 3, 1}, -1000}, {{2026, 3, 2}, 200}}, 1},
        {"1900 %", {{kJan2025, -100}, {kJan2026, 2000}}, 1},
        {"two rates", {{kJan2025, -100}, {kJan2026, 230}, {kJan2027, -132}}, 2},
        {"three rates", {{kJan2025, -20}, {kJan2026, 97}, {kJan2027, -154}, {kJan2028, 80}}, 3},
        // 10.00 % and 10.10 %: 0.09 % of the growth factor apart, a step of the scan 0.34 %.
        {"two rates within a step of the scan",
         {{kJan2025, -825695648.58}, {kJan2026, 1817356122.53}, {kJan2027, -1e9}},
         2},
        {"amounts from 1e-6 to 1e12",
         {{kJan2025, -1e12}, {{2025, 7, 1}, 1e-6}, {kJan2026, 1.1e12}},
         1},
        {"before 1900", {{{1850, 6, 15}, -100}, {{1851, 6, 15}, 60}, {{1852, 6, 15}, 60}}, 1},
        {"over 1900-02-28", {{{1899, 3, 1}, -100}, {{1900, 3, 1}, 110}}, 1},
        {"rows before the first row", {{kJan2026, 1100}, {kJan2025, -1000}}, 1},
        {"one day twice", {{kJan2025, -600}, {kJan2025, -400}, {kJan2026, 1100}}, 1},
        {"a loan", {{{2026, 4, 1}, 5000}, {{2026, 10, 1}, -2600}, {{2027, 4, 1}, -2600}}, 1},
    };
    return kCases;
}

// The model's rates of a case, below the range and in it, worked out once per case.
const std::vector<Quad>& ModelRates(const RatesCase& c) {
    // Two tests need these rates, one of them once per regional setting, and the scans in
    // binary128 are slow. A std::map does not move its entries when others are added, so
    // references returned earlier stay valid.
    static std::map<const RatesCase*, std::vector<Quad>> cache;
    const auto found = cache.find(&c);
    if (found != cache.end()) {
        return found->second;
    }
    const DatedModel model(c.flows);
    // The part below the range is scanned first and Roots returns its factors lowest first, so
    // appending the second scan keeps the whole list ascending. The tests compare it index by
    // index with what the search finds.
    std::vector<Quad> rates = model.Roots(kSmallestScannedFactor, kLowestGrowthFactor, 1 << 12);
    for (const Quad x : model.Roots(kLowestGrowthFactor, kHighestGrowthFactor, 1 << 16)) {
        rates.push_back(x);
    }
    // The assignment yields the vector stored in the map, so the returned reference does not point
    // at the local `rates`.
    return cache[&c] = rates;
}

TEST(DatedRates, EveryRateToFullPrecision) {
    for (const RatesCase& c : RatesCases()) {
        SCOPED_TRACE(c.what);
        const std::vector<Quad>& expected = ModelRates(c);
        ASSERT_EQ(expected.size(), c.rates) << "the case is not what it claims";
        const std::optional<TableFlows> read =
            ReadTableFlows(DatedTable(c.flows, korveline::testing::EnUsSettings()),
                           korveline::testing::EnUsSettings(), [](std::u16string_view) { FAIL(); });
        ASSERT_TRUE(read && read->dated);
        // This range also takes in rates below kLowestGrowthFactor, to match the two scans joined
        // in ModelRates.
        const AllRates found = FindAllRates(read->flows, RateRange::kTowardMinus100);
        ASSERT_EQ(found.growth_factors.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto want = static_cast<double>(expected[i]);
            // The tolerance is relative because the factors run from about 1e-255 to 20; with a
            // fixed one, the smallest would pass whatever was found.
            EXPECT_NEAR(found.growth_factors[i], want, 1e-12 * want) << i;
        }
    }
}

TEST(DatedRates, LinesUnderEveryLocale) {
    for (const Locale& locale : Locales()) {
        SCOPED_TRACE(locale.name);
        const TFormatSettings& fs = locale.fs;
        for (const RatesCase& c : RatesCases()) {
            SCOPED_TRACE(c.what);
            const std::vector<Quad>& expected = ModelRates(c);
            Lines want = {SignChangesLine(ModelSignChanges(c.flows), fs)};
            Quad nearest = 0;
            for (const Quad x : expected) {
                const long double percent = (static_cast<long double>(x) - 1) * 100;
                // A rate this close to a rounding half could print either way from a difference in
                // its last bits, so such a case would have to be given other amounts.
                ASSERT_FALSE(NearATie(percent, 2, 1e-9L)) << static_cast<double>(percent);
                want.push_back(numtext::FormatText(kDatedRateFoundLine, {percent}, fs));
                const Quad off = x > kSpreadsheetGuessFactor ? x - kSpreadsheetGuessFactor
                                                             : kSpreadsheetGuessFactor - x;
                const Quad best = nearest > kSpreadsheetGuessFactor
                                      ? nearest - kSpreadsheetGuessFactor
                                      : kSpreadsheetGuessFactor - nearest;
                // Growth factors are positive, so 0 means that none has been chosen yet. The
                // strict comparison keeps the lower rate when two are equally near the guess.
                if (nearest == 0 || off < best) {
                    nearest = x;
                }
            }
            // The line about the nearest rate appears only when there is more than one to choose
            // from.
            if (expected.size() >= 2) {
                want.push_back(numtext::FormatText(
                    kNearestGuessLine, {(static_cast<long double>(nearest) - 1) * 100}, fs));
            }
            Lines messages;
            // With `iso` set, every odd row holds an ISO date and the others the regional form, so
            // each table of two or more rows also checks that the two forms mix.
            EXPECT_EQ(RunLines(DatedTable(c.flows, fs, true), fs, &messages, &AllRatesCommand),
                      want);
            EXPECT_TRUE(messages.empty());
        }
    }
}

// Random dated tables: every rate the model finds in the range, the search finds too, and
// no other (tables whose rates lie closer together than the model's own scan can part, or
// at the range's ends, are left out).
TEST(DatedRates, RandomTablesAgainstTheModel) {
    // The fixed start value repeats the same tables on each run, so the table number in a failure
    // message can be followed up.
    std::uint64_t state = 20260801;
    const auto next = [&](int n) {
        // The unsigned product wraps modulo 2^64 by design. The result uses the upper 31 bits,
        // because the low bits of such a generator repeat after short periods; it lies in 0 to n -
        // 1, so `n` must be positive.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    int rates = 0;
    int tables = 0;
    for (int table = 0; table < 150; ++table) {
        std::vector<DatedFlow> flows;
        const std::int64_t start = ModelDays({1850 + next(200), 1, 1});
        const int count = 2 + next(6);
        // About half the tables span at most 60 days and the rest up to 8000, so both very steep
        // and very flat present values occur.
        const int span = 1 + next(next(2) == 0 ? 60 : 8000);
        for (int i = 0; i < count; ++i) {
            // The first flow is on day 0 and none comes before it, but later rows are unsorted and
            // may share a day.
            const int day = i == 0 ? 0 : next(span + 1);
            const double amount = (next(2) == 0 ? -1 : 1) * (1 + next(100000)) / 100.0;
            // ModelDays counts from 0001-01-01 as 0, so adding the program's own number for that
            // date turns the model's count into the one CivilFromDays takes.
            const numtext::CivilDate date =
                numtext::CivilFromDays(numtext::DaysFromCivil({1, 1, 1}) + start + day);
            // The first amount is made negative and the others keep their random sign. A table may
            // thus have no positive amount and no rate, and then the search must find none.
            flows.push_back({date, i == 0 ? -std::fabs(amount) : amount});
        }
        const DatedModel model(flows);
        const std::vector<Quad> expected =
            model.Roots(kLowestGrowthFactor, kHighestGrowthFactor, 1 << 15);
        bool clear = true;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto x = static_cast<double>(expected[i]);
            // Rates must be over 1 % inside the ends and over 0.1 % of the factor apart: 1.1000
            // and 1.1005 are a ratio of about 1.00045, so that table is skipped.
            clear = clear && x > kLowestGrowthFactor * 1.01 && x < kHighestGrowthFactor / 1.01
                    && (i == 0 || x > static_cast<double>(expected[i - 1]) * 1.001);
        }
        if (!clear) {
            continue;
        }
        const std::optional<TableFlows> read =
            ReadTableFlows(DatedTable(flows, korveline::testing::EnUsSettings()),
                           korveline::testing::EnUsSettings(), [](std::u16string_view) { FAIL(); });
        ASSERT_TRUE(read);
        std::vector<double> found;
        // The search also reports rates below the range that the model scanned here, and those are
        // dropped before counting. The loop's reference to a member keeps the temporary result
        // alive until the loop ends.
        for (const double x :
             FindAllRates(read->flows, RateRange::kTowardMinus100).growth_factors) {
            if (x > kLowestGrowthFactor) {
                found.push_back(x);
            }
        }
        ASSERT_EQ(found.size(), expected.size()) << "table " << table;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const auto want = static_cast<double>(expected[i]);
            EXPECT_NEAR(found[i], want, 1e-11 * want) << "table " << table;
        }
        rates += static_cast<int>(found.size());
        ++tables;
    }
    // These floors keep the test from passing on next to nothing, should the filter above start
    // skipping most tables or the remaining ones have hardly any rates.
    EXPECT_GT(tables, 100);
    EXPECT_GT(rates, 60);
}

// Where the present value touches zero without crossing it (a double root), the search
// that brackets nothing still finds it.
TEST(DatedRates, ARateWhereThePresentValueTouchesZero) {
    // -100 + 220 w - 121 w^2 = -121 (w - 1/1.1)^2 with w = x^-1.
    const std::vector<DatedFlow> flows = {{kJan2025, -100}, {kJan2026, 220}, {kJan2027, -121}};
    // The present value is negative on both sides of 10 %, so DatedModel::Roots, which needs a
    // change of sign, would not see this rate. The expected lines are therefore written out, with
    // one rate despite two sign changes.
    const TFormatSettings fs = korveline::testing::EnUsSettings();
    Lines messages;
    EXPECT_EQ(RunLines(DatedTable(flows, fs), fs, &messages, &AllRatesCommand),
              (Lines{u"The amounts change sign 2 times: several rates of return may exist",
                     u"Rate of return is 10.00 % a year"}));
}

TEST(DatedRates, SaysWhyThereIsNone) {
    struct Case {
        const char* what;
        std::vector<DatedFlow> flows;
        Lines lines;
    };

    // Several reasons can hold at once, and the texts fix which one wins: a single flow of -100 is
    // also all on one day, yet the missing positive amount is reported. In the case nearest -100 %
    // the factor is 0.0015^365, about 1e-1031 and far below the smallest double. The last case
    // peaks at about -0.82, so it never reaches zero.
    const Case kCases[] = {
        {"every amount zero",
         {{kJan2025, 0}, {kJan2026, 0}},
         {u"The amounts never change sign", u"No rate of return: every amount is zero"}},
        {"no negative amount",
         {{kJan2025, 100}, {kJan2026, 0}, {kJan2027, 50}},
         {u"The amounts never change sign", u"No rate of return: no amount is negative"}},
        {"no positive amount",
         {{kJan2025, -100}, {kJan2026, -50}},
         {u"The amounts never change sign", u"No rate of return: no amount is positive"}},
        {"one flow",
         {{kJan2025, -100}},
         {u"The amounts never change sign", u"No rate of return: no amount is positive"}},
        {"every flow on one day",
         {{kJan2025, -100}, {kJan2025, 150}},
         {u"The amounts never change sign",
          u"No rate of return: every flow is on one day, so no rate changes the present value"}},
        {"each day adds up to zero",
         {{kJan2025, -100}, {kJan2025, 100}, {kJan2026, 50}, {kJan2026, -50}},
         {u"The amounts never change sign",
          u"No rate of return: the amounts of each day add up to zero, so the present value "
          u"is zero at every rate"}},
        {"a rate above 10000 %",
         {{kJan2025, -1}, {kJan2026, 1000}},
         {u"The amounts change sign once",
          u"No rate of return up to 10000 % a year: the present value changes sign only at a "
          u"higher rate"}},
        {"the day sums keep one sign",
         {{kJan2025, -100}, {kJan2025, 150}, {kJan2026, 10}},
         {u"The amounts never change sign",
          u"No rate of return: the present value stays above zero from -100 % to 10000 % a "
          u"year"}},
        {"a rate nearer -100 % than a present value can be evaluated",
         {{kJan2025, -1000}, {{2025, 1, 2}, 1.5}},
         {u"The amounts change sign once",
          u"No rate of return: the present value changes sign only nearer -100 % than it can "
          u"be evaluated"}},
        {"below zero where it touches nothing",
         {{kJan2025, -100}, {kJan2026, 220}, {kJan2027, -122}},
         {u"The amounts change sign 2 times: several rates of return may exist",
          u"No rate of return: the present value stays below zero from -100 % to 10000 % a "
          u"year"}},
    };
    const TFormatSettings fs = korveline::testing::EnUsSettings();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Lines messages;
        EXPECT_EQ(RunLines(DatedTable(c.flows, fs), fs, &messages, &AllRatesCommand), c.lines);
        // The reasons belong in the log; finding no rate is not an error message.
        EXPECT_TRUE(messages.empty());
    }
}

TEST(DatedPresentValue, AgainstTheModelToTheCent) {
    // At 0 the factor is 1 and the present value is the plain sum of the amounts. At -99.5 the
    // factor is 0.005, so an amount 365 days later counts 200 times.
    const double kRates[] = {7.25, 10, 0, 12.5, -50, -99.5, 250};
    int ties = 0;
    for (const Locale& locale : Locales()) {
        SCOPED_TRACE(locale.name);
        const TFormatSettings& fs = locale.fs;
        for (const RatesCase& c : RatesCases()) {
            SCOPED_TRACE(c.what);
            const DatedModel model(c.flows);
            const table::MemoryTable table = DatedTable(c.flows, fs, true);
            for (const double rate : kRates) {
                // Dividing in binary128 keeps the factor free of double rounding; the listed rates
                // themselves are exact in a double.
                const Quad x = 1 + static_cast<Quad>(rate) / 100;
                const Quad pv = model.At(x);
                // Written as a negation so that a value that is not a number is skipped as well.
                if (!(pv < 1e12 && pv > -1e12)) {
                    continue;  // beyond where a double holds the cents
                }
                // A value the rounding of the sum could put on either side of a half
                // cent (or, without decimals, a half unit) is no test.
                if (NearATie(static_cast<long double>(pv), fs.CurrencyDecimals,
                             static_cast<long double>(model.RoundingAt(x)))) {
                    ++ties;
                    continue;
                }
                // The rate is passed as text in the setting's own form, so the decimal sign the
                // command has to read changes with the setting.
                const Outcome out = OutcomeOf([&](const auto& message, const auto& line) {
                    PresentValueAtRate(table, numtext::GeneralText(rate, fs), fs, message, line);
                });
                EXPECT_EQ(out.log, (Lines{RateLine(kDatedPresentValueLine, rate,
                                                   {static_cast<long double>(pv)}, fs)}))
                    << rate;
                EXPECT_TRUE(out.messages.empty());
            }
        }
    }
    // Skipped values are capped, so a rounding bound that grew too wide would fail here instead of
    // quietly emptying the test.
    EXPECT_LE(ties, 4);
    // The line.
    const table::MemoryTable table =
        DatedTable({{kJan2025, -100}, {kJan2026, 110}}, korveline::testing::EnUsSettings());
    // 110 / 1.0725 is 102.564, less 100 leaves 2.56.
    const Outcome out = OutcomeOf([&](const auto& message, const auto& line) {
        PresentValueAtRate(table, u"7.25", korveline::testing::EnUsSettings(), message, line);
    });
    EXPECT_EQ(out.log, Lines{u"at 7.25 % a year PV is $2.56"});
}

// The modified rate: the negative amounts discounted to the earliest day at the finance
// rate, the positive ones carried to the latest at the reinvestment rate, the ratio's
// root by the years between.
TEST(DatedMirr, AgainstTheModel) {
    const std::vector<DatedFlow> flows = {{{2024, 3, 1}, -120000}, {{2024, 12, 31}, 39000},
                                          {{2026, 2, 28}, 30000},  {{2026, 3, 1}, -5000},
                                          {{2027, 7, 4}, 37000},   {{2029, 3, 1}, 46000}};
    for (const Locale& locale : Locales()) {
        SCOPED_TRACE(locale.name);
        const TFormatSettings& fs = locale.fs;
        // The flows above are listed in date order, which is what makes front and back the
        // earliest and latest days; a flow added out of order would break this.
        const std::int64_t first = ModelDays(flows.front().date);
        const std::int64_t last = ModelDays(flows.back().date);
        const Quad w_finance = DatedModel::WOf(Quad(110) / 100);
        const Quad w_reinvest = DatedModel::WOf(Quad(112) / 100);
        Quad negatives = 0;
        Quad positives = 0;
        for (const DatedFlow& flow : flows) {
            const std::int64_t days = ModelDays(flow.date);
            if (flow.amount < 0) {
                // The exponent is zero or more, so this discounts: the -5000 lies 730 days after
                // the first flow and counts as -5000 / 1.21 = -4132.23.
                negatives += flow.amount * PowQ(w_finance, days - first);
            } else {
                // The exponent is zero or less, so this carries the amount forward; the final
                // 46000 is on the last day and keeps its value.
                positives += flow.amount * PowQ(w_reinvest, days - last);
            }
        }
        // (positives / -negatives)^(365 / span) by bisection on the growth factor.
        const Quad ratio = positives / -negatives;
        // The answer must lie between 0 % and 100 % for this bracket to hold. These flows give a
        // ratio above 1 over 1826 days; other amounts may need wider bounds.
        Quad low = 1;
        Quad high = 2;
        for (int i = 0; i < 200; ++i) {
            const Quad mid = (low + high) / 2;
            (PowQ(DatedModel::WOf(mid), first - last) < ratio ? low : high) = mid;
        }
        const long double percent = (static_cast<long double>(low) - 1) * 100;
        ASSERT_FALSE(NearATie(percent, 2));
        const Outcome out = OutcomeOf([&](const auto& message, const auto& line) {
            ModifiedRateOfReturn(DatedTable(flows, fs), numtext::GeneralText(10, fs),
                                 numtext::GeneralText(12, fs), fs, message, line);
        });
        EXPECT_EQ(out.log, Lines{numtext::FormatText(kDatedModifiedRateLine, {percent}, fs)});
    }
}

TEST(DatedFlows, CommentExamples) {
    // The examples are taken from the comments of the named header and run through the real
    // function, so changing a message there means changing its example too.
    korveline::testing::CheckHeaderExamples(
        "calc/dated_flows.h",
        {{"NoDateMessage",
          {2, [](const korveline::testing::HeaderExample& e) {
               EXPECT_EQ(NoDateMessage(korveline::testing::Units(e.args[0]),
                                       static_cast<int>(korveline::testing::Value(e.args[1]))),
                         korveline::testing::Units(e.result));
           }}}});
    korveline::testing::CheckHeaderExamples(
        "calc/pv_at.h",
        {{"RateLine", {4, [](const korveline::testing::HeaderExample& e) {
                           // The third argument is a braced list with one long double. For
                           // "{2.5625L}", 9 characters, the substring starts after the brace and
                           // takes 6, which drops the suffix and the closing brace; an example
                           // with two values would not parse this way.
                           ASSERT_EQ(e.args[2].front(), '{');
                           const long double value = korveline::testing::Value(
                               e.args[2].substr(1, e.args[2].size() - 3));  // "{2.5625L}"
                           EXPECT_EQ(
                               RateLine(korveline::testing::Units(e.args[0]),
                                        static_cast<double>(korveline::testing::Value(e.args[1])),
                                        {value}, *korveline::testing::SettingsNamed(e.args[3])),
                               korveline::testing::Units(e.result));
                       }}}});
}

}  // namespace
}  // namespace korveline::calc
