/*
 * Checks the search for every rate of return of a table against an independent calculation in
 * binary128. Flows are written into a memory table as text and given to FindAllRates or
 * AllRatesCommand, while Reference evaluates the same flows as a polynomial and finds its changes
 * of sign on a finer grid. The reference is asked only about the interval the search reports, or
 * the full range where the whole of it can be evaluated, so both look at the same growth factors.
 * The command's lines are compared as text, formatted from the reference's roots or the reported
 * interval.
 */
#include "calc/all_rates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc_test_util.h"
#include "numtext/format_text.h"
#include "numtext/utf.h"
#include "table/memory_table.h"
#include "testing/example_settings.h"

namespace korveline::calc {
namespace {

using Quad = __float128;

struct Flow {
    double time;  // a multiple of 1 / the case's denominator
    double amount;
};

// Without a precision, to_chars writes the shortest text that still identifies the double. Its
// decimal separator is a point whatever the locale, so the tables read under CommaSettings hold
// whole numbers only.
std::u16string NumberText(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return numtext::FromUtf8(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

table::MemoryTable TableOf(const std::vector<Flow>& flows) {
    table::MemoryTable table;
    int row = 0;
    for (const Flow& flow : flows) {
        table.SetCell(table::kColTime, row, NumberText(flow.time));
        table.SetCell(table::kColAmount, row, NumberText(flow.amount));
        ++row;
    }
    return table;
}

// The reference: with every time a multiple of 1/q, the present value times w^shift is a
// polynomial in w = x^(-1/q) with whole exponents, evaluated here in binary128 by
// multiplication alone, so it shares nothing with the program's power function.
class Reference {
public:
    Reference(const std::vector<Flow>& flows, int q) : q_(q) {
        // Starting at 0 means that only negative times cause a shift. Times -1 and 1 with q = 1
        // become exponents 0 and 2, so {-1, -100}, {1, 121} is -100 + 121 w^2, zero at w = 10/11
        // or x = 1.1. The shift multiplies by a power of w, which is positive for w > 0 and so
        // keeps the sign.
        long long lowest = 0;
        for (const Flow& flow : flows) {
            const long long k = std::llround(flow.time * q);
            // The comparison is exact: the denominators used are 1, 2 and 4, so a time such as
            // 0.25 and its product with q have no rounding.
            EXPECT_EQ(static_cast<double>(k), flow.time * q) << "time not a multiple of 1/q";
            terms_.push_back({k, flow.amount});
            lowest = std::min(lowest, k);
        }
        for (Term& term : terms_) {
            term.exponent -= lowest;
        }
    }

    // The sign-equivalent polynomial at w.
    Quad At(Quad w) const {
        Quad sum = 0;
        for (const Term& term : terms_) {
            sum += static_cast<Quad>(term.amount) * Pow(w, term.exponent);
        }
        return sum;
    }

    // x = w^(-q).
    Quad GrowthFactor(Quad w) const { return 1 / Pow(w, q_); }

    // w = x^(-1/q), by bisection on the decreasing map w -> GrowthFactor(w).
    Quad WOf(Quad x) const {
        Quad low = 0;
        Quad high = 1;
        // The factor at w = 1 is 1, so an x below 1 needs a larger upper end: for x = 0.5 and q =
        // 1 one doubling to 2 is enough. x must be above 0, since no w reaches a negative factor.
        while (GrowthFactor(high) > x) {
            high *= 2;
        }
        // A Quad has 113 significand bits, so 200 halvings leave spare rounds for a small w. A
        // factor still above x means that w is too small, and the lower end moves up.
        for (int i = 0; i < 200; ++i) {
            const Quad mid = (low + high) / 2;
            (GrowthFactor(mid) > x ? low : high) = mid;
        }
        return (low + high) / 2;
    }

    // Every growth factor in (low_x, high_x] where the sign changes, lowest first.
    std::vector<Quad> Roots(double low_x, double high_x) const {
        // Finer than the program's scan, so that it sees every change the program can.
        constexpr int kSteps = 8 * kScanSteps;
        const Quad w_high = WOf(low_x);  // low x is high w
        const Quad w_low = WOf(high_x);
        std::vector<Quad> roots;
        Quad prev_w = w_low;
        Quad prev = At(prev_w);
        // The grid points stand in a constant ratio, ratio^kSteps = w_high / w_low, which spreads
        // them evenly over the logarithm of the growth factor.
        const Quad ratio = Exp(Log(w_high / w_low) / kSteps);
        Quad w = w_low;
        for (int i = 1; i <= kSteps; ++i) {
            // The last point is set to w_high itself, so that rounding gathered over the
            // multiplications cannot move the end of the interval.
            w = i == kSteps ? w_high : w * ratio;
            const Quad value = At(w);
            // Both signs must be strict, so a curve that only touches zero and turns back adds no
            // root.
            if ((prev < 0 && value > 0) || (prev > 0 && value < 0)) {
                Quad a = prev_w;
                Quad b = w;
                // The end a keeps the sign of prev throughout, so the change of sign stays between
                // a and b as they close in.
                for (int k = 0; k < 120; ++k) {
                    const Quad mid = (a + b) / 2;
                    ((At(mid) > 0) == (prev > 0) ? a : b) = mid;
                }
                roots.push_back(GrowthFactor((a + b) / 2));
            }
            prev_w = w;
            prev = value;
        }
        // The walk goes up in w and therefore down in x, so the roots were gathered highest first.
        std::reverse(roots.begin(), roots.end());
        return roots;
    }

private:
    struct Term {
        long long exponent;
        double amount;
    };

    // Square and multiply over the bits of e from the lowest: e = 5 is binary 101 and gives w *
    // w^4. A negative e would skip the loop and give 1, which is why the constructor shifts the
    // exponents to 0 or above.
    static Quad Pow(Quad w, long long e) {
        Quad result = 1;
        for (Quad base = w; e > 0; e >>= 1, base *= base) {
            if ((e & 1) != 0) {
                result *= base;
            }
        }
        return result;
    }

    // exp and log by series, precise enough to place grid points.
    static Quad Exp(Quad y) {
        // The series runs on an argument of at most 1/2 in size, where 39 terms reach far below
        // the precision of a Quad. Each halving is undone by one squaring: y = 3 becomes 0.375
        // after three, and squaring three times gives exp(0.375)^8 = exp(3).
        int halvings = 0;
        while (y > Quad(1) / 2 || y < -Quad(1) / 2) {
            y /= 2;
            ++halvings;
        }
        Quad sum = 1;
        Quad term = 1;
        for (int n = 1; n < 40; ++n) {
            term *= y / n;
            sum += term;
        }
        for (; halvings > 0; --halvings) {
            sum *= sum;
        }
        return sum;
    }

    static Quad Log(Quad z) {
        // The long double logarithm is already close, and Newton's step roughly doubles the number
        // of correct digits, so four rounds are ample. z must be above 0 and within the long
        // double range.
        Quad y = static_cast<Quad>(std::log(static_cast<long double>(z)));
        for (int i = 0; i < 4; ++i) {
            y += z / Exp(y) - 1;  // Newton on exp(y) = z
        }
        return y;
    }

    int q_;
    std::vector<Term> terms_;
};

struct Case {
    const char* name;
    int q;  // every time is a multiple of 1/q
    std::vector<Flow> flows;
    // Counted in order of time, not of rows: -132, -100, 230 at times 2, 0, 1 changes once as
    // stored but twice by time.
    int sign_changes;
    std::size_t rate_count;  // what the case is built to have
};

const Case kCases[] = {
    {"no sign change", 1, {{0, 100}, {1, 50}}, 0, 0},
    {"one sign change, rate below the range", 1, {{0, -100}, {1, 0.001}}, 1, 0},
    {"no rows", 1, {}, 0, 0},
    {"one rate", 1, {{0, -100}, {1, 30}, {2, 30}, {3, 30}, {4, 30}, {5, 30}}, 1, 1},
    {"two rates", 1, {{0, -100}, {1, 230}, {2, -132}}, 2, 2},
    {"two rates, rows out of order", 1, {{2, -132}, {0, -100}, {1, 230}}, 2, 2},
    {"three rates", 1, {{0, -20}, {1, 97}, {2, -154}, {3, 80}}, 3, 3},
    {"fractional times", 2, {{0, -100}, {0.5, 230}, {1, -132}}, 2, 2},
    {"quarter periods", 4, {{0, -1000}, {0.25, 260}, {0.5, 260}, {0.75, 260}, {1, 260}}, 1, 1},
    {"negative times", 1, {{-1, -100}, {1, 121}}, 1, 1},
    {"a large negative rate", 1, {{0, -100}, {1, 10}}, 1, 1},
    {"a rate above 1000 %", 1, {{0, -1}, {1, 50}}, 1, 1},
    {"amounts at one time add up", 1, {{0, -100}, {1, 60}, {1, 50}}, 1, 1},
};

TEST(FindAllRates, EveryRateToFullPrecision) {
    const numtext::TFormatSettings fs = korveline::testing::PointSettings();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const table::MemoryTable table = TableOf(c.flows);
        int messages = 0;
        const std::optional<AllRates> found =
            FindAllRates(table, fs, [&](std::u16string_view) { ++messages; });
        ASSERT_TRUE(found);
        EXPECT_EQ(messages, 0);
        EXPECT_EQ(found->sign_changes, c.sign_changes);
        EXPECT_TRUE(found->whole_range);
        ASSERT_EQ(found->searched.size(), 1U);

        const Reference reference(c.flows, c.q);
        const std::vector<Quad> expected =
            reference.Roots(found->searched.front().low, found->searched.front().high);
        // The reference is held to the count written in the table first, so a mistaken case is
        // told apart from a wrong search result. The size check after it must stop the test,
        // because the loop indexes both vectors.
        ASSERT_EQ(expected.size(), c.rate_count) << "the case is not what it claims";
        ASSERT_EQ(found->growth_factors.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto want = static_cast<double>(expected[i]);
            // The tolerance is relative, about 18 times the double epsilon of 2.2e-16, so it suits
            // a factor of 0.1 as well as one of 50.
            EXPECT_NEAR(found->growth_factors[i], want, 4e-15 * want) << i;
        }
    }
}

TEST(FindAllRates, ATouchingRateIsNotFound) {
    // -100 + 220 v - 121 v^2 = -121 (v - 1/1.1)^2 with v = 1/x: zero at 10 %, never above.
    const std::vector<Flow> flows = {{0, -100}, {1, 220}, {2, -121}};
    const Reference reference(flows, 1);
    // With q = 1, w is v itself. 10/11 is rounded in binary128, so the value there is compared
    // with a tiny bound instead of zero; 100/105 and 100/115 are v at 5 % and 15 %, on either side
    // of the touch, where the value is about -0.23 and -0.19.
    const Quad at_touch = reference.At(Quad(10) / 11);
    EXPECT_LT(static_cast<double>(at_touch < 0 ? -at_touch : at_touch), 1e-25);
    EXPECT_LT(static_cast<double>(reference.At(Quad(100) / 105)), 0);
    EXPECT_LT(static_cast<double>(reference.At(Quad(100) / 115)), 0);

    const std::optional<AllRates> found =
        FindAllRates(TableOf(flows), korveline::testing::PointSettings(), [](auto) {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sign_changes, 2);
    EXPECT_TRUE(found->whole_range);
    EXPECT_TRUE(found->growth_factors.empty());
}

// The scan's step, as a ratio of neighbouring growth factors.
double ScanRatio() {
    // The kScanSteps-th root of the whole range's ratio, taken through logarithms.
    return std::exp(std::log(kHighestGrowthFactor / kLowestGrowthFactor) / kScanSteps);
}

// Each case overflows at one end only: 2 x^-100 passes the largest double below x of about
// 0.00083, and x^3000 above about 1.267. The single roots, 2^(1/100) and 1, lie well inside what
// remains and must still be found.
TEST(FindAllRates, LeavesOutWhereThePresentValueOverflows) {
    struct OverflowCase {
        const char* name;
        std::vector<Flow> flows;
        bool low_end_cut;  // else the high end
    };

    const OverflowCase cases[] = {
        // -1 + 2 x^-100 leaves the double range for small x.
        {"near -100 %", {{0, -1}, {100, 2}}, true},
        // x^3000 - 1/x leaves it for large x.
        {"a huge negative time", {{-3000, 1}, {1, -1}}, false},
    };
    constexpr Quad kMaxDouble = std::numeric_limits<double>::max();
    for (const OverflowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AllRates> found =
            FindAllRates(TableOf(c.flows), korveline::testing::PointSettings(), [](auto) {});
        ASSERT_TRUE(found);
        EXPECT_FALSE(found->whole_range);
        ASSERT_EQ(found->searched.size(), 1U);
        const GrowthFactorInterval part = found->searched.front();

        // Where the reference's sum of terms first exceeds the double range.
        const Reference reference(c.flows, 1);
        // Summed from the unshifted flows, because the shift in Reference keeps the sign but
        // changes the size. A Quad's exponent range is far wider than a double's, so the sum can
        // be compared with the double limit.
        auto overflows = [&](Quad x) {
            Quad sum = 0;
            for (const Flow& flow : c.flows) {
                Quad term = flow.amount;
                const long long e = std::llround(flow.time);
                for (long long k = 0; k < (e < 0 ? -e : e); ++k) {
                    term = e > 0 ? term / x : term * x;
                }
                sum += term;
            }
            return sum > kMaxDouble || sum < -kMaxDouble;
        };
        // The bisection needs one end on each side of the edge. At x = 1 the sums are 1 and 0, and
        // the other end is asserted to overflow before the loop starts.
        Quad inside = 1;
        Quad outside = c.low_end_cut ? kLowestGrowthFactor : kHighestGrowthFactor;
        ASSERT_TRUE(overflows(outside));
        for (int i = 0; i < 200; ++i) {
            const Quad mid = (inside + outside) / 2;
            (overflows(mid) ? outside : inside) = mid;
        }
        const auto edge = static_cast<double>(inside);
        if (c.low_end_cut) {
            EXPECT_GE(part.low, edge);
            // The reported end may fall short of the true edge by up to one scan step, but must
            // not go past it; the factor 1 + 1e-9 allows for rounding in ScanRatio.
            EXPECT_LE(part.low, edge * ScanRatio() * (1 + 1e-9));
            EXPECT_EQ(part.high, kHighestGrowthFactor);
        } else {
            EXPECT_LE(part.high, edge);
            EXPECT_GE(part.high * ScanRatio() * (1 + 1e-9), edge);
            // An uncut low end is reported as the next double above kLowestGrowthFactor, while an
            // uncut high end is the bound itself.
            EXPECT_EQ(part.low, std::nextafter(kLowestGrowthFactor, 2.0));
        }
        const std::vector<Quad> expected = reference.Roots(part.low, part.high);
        ASSERT_EQ(expected.size(), 1U);
        ASSERT_EQ(found->growth_factors.size(), 1U);
        const auto want = static_cast<double>(expected.front());
        EXPECT_NEAR(found->growth_factors.front(), want, 4e-15 * want);
    }
}

TEST(FindAllRates, ABadCellGivesPvsMessageOnce) {
    table::MemoryTable table = TableOf({{0, -100}, {1, 110}});
    // Under PointSettings "1,5" is not a number. Row 2 stays empty, so the message must name the
    // stored row 3, and a single message is expected however many growth factors the search
    // evaluates.
    table.SetCell(table::kColAmount, 3, u"1,5");
    table.SetCell(table::kColTime, 3, u"3");
    std::vector<std::u16string> messages;
    const std::optional<AllRates> found =
        FindAllRates(table, korveline::testing::PointSettings(),
                     [&](std::u16string_view text) { messages.emplace_back(text); });
    EXPECT_FALSE(found);
    EXPECT_EQ(messages, std::vector<std::u16string>{u"amount 1,5 in row 3 is no good."});
}

TEST(AllRatesCommand, WritesItsLinesByTheRegionalSettings) {
    const numtext::TFormatSettings fs = korveline::testing::CommaSettings();
    // The rate is formed in binary128 and narrowed only for formatting, so the expected text does
    // not depend on the program's own root.
    auto rate_line = [&](Quad x) {
        return numtext::FormatText(u"Rate of return is %.2f %%",
                                   {static_cast<long double>((x - 1) * 100)}, fs);
    };
    const auto range_line = numtext::FormatText(u"No rate of return from %.2f %% to %.2f %%",
                                                {static_cast<long double>(kLowestRatePercent),
                                                 static_cast<long double>(kHighestRatePercent)},
                                                fs);

    struct LinesCase {
        const char* name;
        std::vector<Flow> flows;
        std::vector<std::u16string> head;  // lines before the rates
        bool rates_expected;
    };

    const LinesCase cases[] = {
        {"two rates",
         {{0, -100}, {1, 230}, {2, -132}},
         {u"The amounts change sign 2 times: several rates of return may exist"},
         true},
        {"one rate", {{0, -100}, {1, 110}}, {u"The amounts change sign once"}, true},
        {"none", {{0, 100}}, {u"The amounts never change sign", range_line}, false},
        {"touching",
         {{0, -100}, {1, 220}, {2, -121}},
         {u"The amounts change sign 2 times: several rates of return may exist", range_line},
         false},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> lines;
        // FAIL inside the lambda returns from the lambda only; the failure is recorded and the
        // comparison of lines still runs.
        AllRatesCommand(
            TableOf(c.flows), fs, [](auto) { FAIL(); },
            [&](std::u16string_view line) { lines.emplace_back(line); });
        std::vector<std::u16string> expected = c.head;
        if (c.rates_expected) {
            // Roots returns its vector by value, so the loop can go on using it after the
            // temporary Reference is gone.
            for (const Quad x :
                 Reference(c.flows, 1).Roots(kLowestGrowthFactor, kHighestGrowthFactor)) {
                expected.push_back(rate_line(x));
            }
        }
        EXPECT_EQ(lines, expected);
    }
    // The decimal separator is the regional one.
    std::vector<std::u16string> lines;
    AllRatesCommand(
        TableOf({{0, -100}, {1, 110}}), fs, [](auto) {},
        [&](std::u16string_view line) { lines.emplace_back(line); });
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_NE(lines[1].find(fs.DecimalSeparator), std::u16string::npos);
}

TEST(AllRatesCommand, SaysWhichPartWasSearched) {
    std::vector<std::u16string> lines;
    const numtext::TFormatSettings fs = korveline::testing::PointSettings();
    const table::MemoryTable table = TableOf({{0, -1}, {100, 2}});
    AllRatesCommand(
        table, fs, [](auto) {}, [&](std::u16string_view line) { lines.emplace_back(line); });
    // The ends of the searched part depend on the scan's grid, so they are taken from a second
    // search of the same table instead of being written out as numbers.
    const std::optional<AllRates> found = FindAllRates(table, fs, [](auto) {});
    ASSERT_TRUE(found && found->searched.size() == 1);
    ASSERT_EQ(lines.size(), 3U);
    // 1.0L makes the subtraction a long double one, so the rate is not rounded to a double before
    // it is formatted.
    EXPECT_EQ(
        lines[1],
        numtext::FormatText(
            u"The present value can be evaluated only from %.2f %% to %.2f %%",
            {(found->searched[0].low - 1.0L) * 100, (found->searched[0].high - 1.0L) * 100}, fs));
}

}  // namespace
}  // namespace korveline::calc
