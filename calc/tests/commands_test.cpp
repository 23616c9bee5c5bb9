/*
 * Runs the commands PresentValueTable and RateOfReturn on small in-memory tables and compares the
 * lines, the messages and the floating-point fault they leave with the expected ones. RunCommand
 * joins the pieces: it builds the table from the rows, passes recording callbacks to the command
 * and returns an Outcome, which the case loops compare part by part. Further down, the secant
 * step, its tolerance and its search are called directly, with present values given by script
 * where the order of evaluation matters. The last tests check the examples written in the comments
 * of the two headers.
 */
#include "calc/commands.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "calc/present_value.h"
#include "calc/secant.h"
#include "calc/tests/calc_test_util.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::calc {
namespace {

using namespace std::string_view_literals;
using korveline::testing::DeDeSettings;
using korveline::testing::EnUsSettings;
using namespace test;

// Stands in the log before a command runs, so a command that cleared or replaced the log instead
// of appending to it would fail the comparison.
const std::u16string kEarlier = u"a line from before";

// What a command left, its log holding kEarlier before.
template <class Command>
Outcome RunCommand(Command command, const std::vector<Row>& rows,
                   const numtext::TFormatSettings& fs) {
    // The callbacks and the command work on this table by reference, so it has to live until
    // OutcomeOf returns.
    const table::MemoryTable table = TableOf(rows);
    return OutcomeOf(
        [&](const auto& message, const auto& line) { command(table, fs, message, line); },
        {kEarlier});
}

// kEarlier, then "at k % PV is <value k>" for each value.
Lines PvLines(const std::vector<std::u16string_view>& values) {
    // The position of a value is its rate: PvLines({u"$1.00"}) gives kEarlier and "at 0 % PV is
    // $1.00". Expected lines therefore start at 0 % without gaps, and a run that stops early is
    // written as a shorter list.
    Lines lines{kEarlier};
    int rate = 0;
    for (std::u16string_view value : values) {
        // The digits are ASCII, so copying them char by char gives valid UTF-16.
        const std::string digits = std::to_string(rate++);
        lines.push_back(u"at " + std::u16string(digits.begin(), digits.end()) + u" % PV is "
                        + std::u16string(value));
    }
    return lines;
}

// The copies are views of the same text, which must outlive them; the callers pass literals.
std::vector<std::u16string_view> Repeated(std::u16string_view value, int count) {
    return std::vector<std::u16string_view>(static_cast<std::size_t>(count), value);
}

// Money with 17 decimals and no currency string: the growth factor x itself, to the last
// bit, when the table holds amount 1 at time -1.
numtext::TFormatSettings GrowthFactorSettings() {
    // An amount of 1 at time -1 is worth 1 * x^1 = x. Neighbouring doubles just above 1 are about
    // 2.2e-16 apart, so 17 decimals tell them apart where the usual two would show the same text.
    numtext::TFormatSettings fs = EnUsSettings();
    fs.CurrencyString.clear();
    fs.CurrencyFormat = 0;
    fs.CurrencyDecimals = 17;
    return fs;
}

// One run of PresentValueTable: the input, and the whole log, messages and fault it must leave.
// The log includes kEarlier, so a run that adds nothing expects {kEarlier} and not an empty list.
struct PvTableCase {
    const char* name;
    std::vector<Row> rows;
    numtext::TFormatSettings fs;
    Lines log;
    Lines messages;
    Fault fault;
};

// A full run adds 31 lines, for 0 % to 30 %. With -100 at time 0 and 110 at time 1, the line for 1
// % is -100 + 110 / 1.01 = 8.91, and the sign turns after 10 %, where 110 / 1.1 just covers the
// 100. A fault ends the run but keeps the lines already added, while a bad cell gives its message
// before the first line.
TEST(PresentValueTable, Lines) {
    // The growth factor case fixes how x is formed, not just how it prints: the double nearest
    // 1.13 would show as 1.12999999999999989, but 1.13000000000000012 is expected. In the case of
    // time -40000, 1.3^40000 is about 1e4557, far beyond a double, yet with amount 0 the line must
    // read $0.00 and no fault may arise.
    const PvTableCase cases[] = {
        {"no complete rows", {}, EnUsSettings(), PvLines(Repeated(u"$0.00", 31)), {}, Fault::kNone},
        {"flows -100 at 0 and 110 at 1",
         {{u"0", u"-100"}, {u"1", u"110"}},
         EnUsSettings(),
         PvLines({u"$10.00",  u"$8.91",   u"$7.84",   u"$6.80",   u"$5.77",   u"$4.76",
                  u"$3.77",   u"$2.80",   u"$1.85",   u"$0.92",   u"$0.00",   u"-$0.90",
                  u"-$1.79",  u"-$2.65",  u"-$3.51",  u"-$4.35",  u"-$5.17",  u"-$5.98",
                  u"-$6.78",  u"-$7.56",  u"-$8.33",  u"-$9.09",  u"-$9.84",  u"-$10.57",
                  u"-$11.29", u"-$12.00", u"-$12.70", u"-$13.39", u"-$14.06", u"-$14.73",
                  u"-$15.38"}),
         {},
         Fault::kNone},
        {"comma decimal currency",
         {{u"0", u"-100000"}, {u"1", u"110000,00"}},
         DeDeSettings(),
         PvLines({u"10.000,00 €",  u"8.910,89 €",   u"7.843,14 €",   u"6.796,12 €",
                  u"5.769,23 €",   u"4.761,90 €",   u"3.773,58 €",   u"2.803,74 €",
                  u"1.851,85 €",   u"917,43 €",     u"0,00 €",       u"-900,90 €",
                  u"-1.785,71 €",  u"-2.654,87 €",  u"-3.508,77 €",  u"-4.347,83 €",
                  u"-5.172,41 €",  u"-5.982,91 €",  u"-6.779,66 €",  u"-7.563,03 €",
                  u"-8.333,33 €",  u"-9.090,91 €",  u"-9.836,07 €",  u"-10.569,11 €",
                  u"-11.290,32 €", u"-12.000,00 €", u"-12.698,41 €", u"-13.385,83 €",
                  u"-14.062,50 €", u"-14.728,68 €", u"-15.384,62 €"}),
         {},
         Fault::kNone},
        // From 13 % on, x is one unit in the last place above the double nearest 1 + k/100.
        {"growth factors accumulate",
         {{u"-1", u"1"}},
         GrowthFactorSettings(),
         PvLines({u"1.00000000000000000", u"1.01000000000000001", u"1.02000000000000002",
                  u"1.03000000000000003", u"1.04000000000000004", u"1.05000000000000004",
                  u"1.06000000000000005", u"1.07000000000000006", u"1.08000000000000007",
                  u"1.09000000000000008", u"1.10000000000000009", u"1.11000000000000010",
                  u"1.12000000000000011", u"1.13000000000000012", u"1.14000000000000012",
                  u"1.15000000000000013", u"1.16000000000000014", u"1.17000000000000015",
                  u"1.18000000000000016", u"1.19000000000000017", u"1.20000000000000018",
                  u"1.21000000000000019", u"1.22000000000000020", u"1.23000000000000020",
                  u"1.24000000000000021", u"1.25000000000000022", u"1.26000000000000023",
                  u"1.27000000000000024", u"1.28000000000000025", u"1.29000000000000026",
                  u"1.30000000000000027"}),
         {},
         Fault::kNone},
        {"unused squares do not overflow",
         {{u"-40000", u"0"}},
         EnUsSettings(),
         PvLines(Repeated(u"$0.00", 31)),
         {},
         Fault::kNone},
        {"overflow at 1 %: the line for 0 % stays",
         {{u"2147483647", u"1"}},
         EnUsSettings(),
         PvLines({u"$1.00"}),
         {},
         Fault::kOverflow},
        {"bad cell: one message, no line",
         {{u"0", u"1"}, {u"1", u"2,5"}},
         EnUsSettings(),
         {kEarlier},
         {u"amount 2,5 in row 1 is no good."},
         Fault::kNone},
        {"overflow at 0 %: no line",
         {{u"0", u"1E308"}, {u"0", u"1E308"}},
         EnUsSettings(),
         {kEarlier},
         {},
         Fault::kOverflow},
    };
    for (const PvTableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunCommand(PresentValueTable, c.rows, c.fs);
        EXPECT_EQ(outcome.log, c.log);
        EXPECT_EQ(outcome.messages, c.messages);
        // Comparing the names rather than the enum values makes a failure print the exception
        // class.
        EXPECT_STREQ(FaultName(outcome.fault), FaultName(c.fault));
    }
}

TEST(PresentValueTable, OverflowAt27PercentKeeps27Lines) {
    // 1.26^3000 is about 1.3e301, 1.27^3000 beyond the double range.
    const Outcome outcome = RunCommand(PresentValueTable, {{u"-3000", u"1"}}, EnUsSettings());
    EXPECT_STREQ(FaultName(outcome.fault), FaultName(Fault::kOverflow));
    // One earlier line and the 27 rates from 0 % to 26 %. The assertion stops the test here if
    // lines are missing, because the checks below index into the log.
    ASSERT_EQ(outcome.log.size(), 1u + 27u);
    EXPECT_EQ(outcome.log[0], kEarlier);
    for (int rate = 0; rate < 27; ++rate) {
        SCOPED_TRACE(rate);
        const std::string prefix = "at " + std::to_string(rate) + " % PV is ";
        // The line for a rate sits one place further on, after kEarlier. Just the start of the
        // line is compared, as the amounts grow to hundreds of digits' worth of value and their
        // exact text is not the point here.
        EXPECT_EQ(outcome.log[static_cast<std::size_t>(rate) + 1].substr(0, prefix.size()),
                  std::u16string(prefix.begin(), prefix.end()));
    }
    EXPECT_EQ(outcome.log[1], u"at 0 % PV is $1.00");
    const std::u16string& last = outcome.log.back();
    // The last line kept is the one for 26 %, whose amount is so large that it is written with an
    // exponent.
    EXPECT_EQ(last.substr(last.size() - 4), u"E301");
}

// Calls the command directly, since RunCommand would start a new log for each run. The second half
// must equal the first, so no growth factor may carry over from one run to the next.
TEST(PresentValueTable, RunningTwiceAppends62Lines) {
    const table::MemoryTable table = TableOf({{u"0", u"-100"}, {u"1", u"110"}});
    Lines log;
    const auto add_line = [&](std::u16string_view line) { log.emplace_back(line); };
    // FAIL leaves just this callback, not the test; the failure is still recorded.
    const auto show_message = [](std::u16string_view) { FAIL() << "no message expected"; };
    PresentValueTable(table, EnUsSettings(), show_message, add_line);
    PresentValueTable(table, EnUsSettings(), show_message, add_line);
    ASSERT_EQ(log.size(), 62u);
    EXPECT_EQ(Lines(log.begin(), log.begin() + 31), Lines(log.begin() + 31, log.end()));
    // Index 31 is the first line of the second run, which begins again at 0 %.
    EXPECT_EQ(log[31], u"at 0 % PV is $10.00");
}

struct RrCase {
    const char* name;
    std::vector<Row> rows;
    numtext::TFormatSettings fs;
    std::u16string_view line;  // empty: no line
    Lines messages;
    Fault fault;
};

// The iteration count is checked along with the rate. For -100 at 0 and 110 at 1, the starting
// points 1 and 1.1 have the values 10 and 0, so the first secant already crosses at 1.1: 10.00 %
// after 1 iteration. For -100, 50 and 50 the value at 1 is exactly zero, and the expected count is
// still 1, because the starting points are not tested against the tolerance.
TEST(RateOfReturn, Lines) {
    // Faults can come from the search itself. With -100 at 0 and 10 at 0.5, the values at 1 and
    // 1.1 are -90 and about -90.47, so the secant leads to about -18, where a fractional power is
    // invalid. With 1E308 at 0 and -1E308 at -2, they are 0 and about -0.21E308; divided by the
    // step of 0.1, that makes a slope of about -2.1E308, beyond a double.
    const numtext::TFormatSettings point = EnUsSettings();
    const RrCase cases[] = {
        {"one step",
         {{u"0", u"-100"}, {u"1", u"110"}},
         point,
         u"Rate of return is 10.00 % after 1 iterations",
         {},
         Fault::kNone},
        {"annuity",
         {{u"0", u"-100"},
          {u"1", u"30"},
          {u"2", u"30"},
          {u"3", u"30"},
          {u"4", u"30"},
          {u"5", u"30"}},
         point,
         u"Rate of return is 15.23 % after 3 iterations",
         {},
         Fault::kNone},
        {"zero at the start is not tested",
         {{u"0", u"-100"}, {u"1", u"50"}, {u"2", u"50"}},
         point,
         u"Rate of return is 0.00 % after 1 iterations",
         {},
         Fault::kNone},
        {"fractional time",
         {{u"0", u"-100"}, {u"0.5", u"110"}},
         point,
         u"Rate of return is 21.00 % after 3 iterations",
         {},
         Fault::kNone},
        {"negative rate",
         {{u"0", u"-100"}, {u"10", u"50"}},
         point,
         u"Rate of return is -6.70 % after 6 iterations",
         {},
         Fault::kNone},
        {"comma decimal",
         {{u"0", u"-100,0"}, {u"10", u"50"}},
         DeDeSettings(),
         u"Rate of return is -6,70 % after 6 iterations",
         {},
         Fault::kNone},
        {"comma decimal, one step",
         {{u"0", u"-100"}, {u"1", u"110"}},
         DeDeSettings(),
         u"Rate of return is 10,00 % after 1 iterations",
         {},
         Fault::kNone},
        {"one flow: zero slope", {{u"0", u"100"}}, point, u"Failed to converge", {}, Fault::kNone},
        {"no complete rows: zero slope", {}, point, u"Failed to converge", {}, Fault::kNone},
        {"runs off to equal values",
         {{u"0", u"100"}, {u"1", u"100"}},
         point,
         u"Failed to converge",
         {},
         Fault::kNone},
        {"60 iterations without converging",
         {{u"0", u"-100"}, {u"1", u"10"}},
         point,
         u"Failed to converge",
         {},
         Fault::kNone},
        {"fractional power of a negative point",
         {{u"0", u"-100"}, {u"0.5", u"10"}},
         point,
         u"",
         {},
         Fault::kInvalidOp},
        // 1.1^400 makes the slope so steep that the new point is 1.0 again: 0 / 0.
        {"new point equal to the kept one", {{u"-400", u"1"}}, point, u"", {}, Fault::kInvalidOp},
        // PV(x) = x: the new point is zero, where time 1 divides by zero.
        {"new point at zero", {{u"-1", u"1"}, {u"1", u"0"}}, point, u"", {}, Fault::kZeroDivide},
        {"slope beyond the double range",
         {{u"0", u"1E308"}, {u"-2", u"-1E308"}},
         point,
         u"",
         {},
         Fault::kOverflow},
        {"intercept beyond the double range", {{u"1", u"1E308"}}, point, u"", {}, Fault::kOverflow},
        {"start beyond the double range",
         {{u"0", u"1E308"}, {u"0", u"1E308"}},
         point,
         u"",
         {},
         Fault::kOverflow},
        {"bad cell: one message, no line",
         {{u"0", u"-100"}, {u"1", u"110"}, {u"2", u"1e"}, {u"3x", u"1"}},
         point,
         u"",
         {u"time value 3x in row 3 is no good."},
         Fault::kNone},
    };
    for (const RrCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunCommand(RateOfReturn, c.rows, c.fs);
        Lines log{kEarlier};
        // After a fault or a bad cell the log must hold kEarlier alone; "Failed to converge" is a
        // line like any other.
        if (!c.line.empty()) {
            log.emplace_back(c.line);
        }
        EXPECT_EQ(outcome.log, log);
        EXPECT_EQ(outcome.messages, c.messages);
        EXPECT_STREQ(FaultName(outcome.fault), FaultName(c.fault));
    }
}

struct ToleranceCase {
    const char* name;
    double pv;
    bool within;
};

// The bound lies strictly between two neighbouring doubles, so no double ever equals it, and the
// double nearest 0.01 must count as outside. The sign of the value plays no part.
TEST(Secant, ToleranceBound) {
    const ToleranceCase cases[] = {
        {"double nearest 0.01 lies above the bound", 0.01, false},
        {"the double below it", std::nextafter(0.01, 0.0), true},
        {"negative, nearest 0.01", -0.01, false},
        {"negative, the double below it", -std::nextafter(0.01, 0.0), true},
        {"negative, inside", -0.0099, true},
        {"zero", 0, true},
        {"far outside", 5, false},
    };
    for (const ToleranceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithinTolerance(c.pv), c.within);
    }
    // Compared as long double, since a double cannot hold a value between two neighbouring
    // doubles. Rounding kTolerance to double would break one of these two checks.
    EXPECT_LT(kTolerance, static_cast<long double>(0.01));
    EXPECT_GT(kTolerance, static_cast<long double>(std::nextafter(0.01, 0.0)));
}

struct PointCase {
    const char* name;
    double x0;
    double f0;
    double x1;
    double f1;
    Fault fault;
};

// Each case makes a different step of the calculation fail. Through (2, -1e308) and (3, 0) the
// slope 1e308 still fits, but the intercept is -1e308 - 2 * 1e308 = -3e308. In the last case the
// values differ by one unit in the last place, about 1.5e284, over a distance of 1e300, so the
// line is nearly flat and crosses zero near 6.7e315.
TEST(Secant, PointFaults) {
    const double big = 1e300;
    const PointCase cases[] = {
        {"0 / 0", 1, 1, 1, 1, Fault::kInvalidOp},
        {"equal points, different values", 1, 1, 1, 2, Fault::kZeroDivide},
        {"slope stored beyond the double range", 1, -1e308, 1.1, 1e308, Fault::kOverflow},
        {"intercept stored beyond the double range", 2, -1e308, 3, 0, Fault::kOverflow},
        {"new point stored beyond the double range", 0, big, big, std::nextafter(big, 0.0),
         Fault::kOverflow},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(FaultName(FaultOf([&] { SecantPoint(c.x0, c.f0, c.x1, c.f1); })),
                     FaultName(c.fault));
    }
}

TEST(Secant, PointValues) {
    // The slope is 110 / 0.1 = 1100, so the crossing lies at 1 + 100 / 1100 = 12/11.
    const std::optional<double> crossing = SecantPoint(1, -100, 1.1, 10);
    ASSERT_TRUE(crossing.has_value());
    EXPECT_NEAR(*crossing, 12.0 / 11.0, 1e-12);
    // Equal values at different points give no crossing and no fault, unlike equal points, which
    // end in a division by zero.
    EXPECT_FALSE(SecantPoint(1, 100, 1.1, 100).has_value());
    // A slope that underflows to zero is a zero slope, quietly.
    EXPECT_FALSE(SecantPoint(0, 0, 1e300, 5e-324).has_value());
}

// The search over fixed present values, one per evaluation in order; records the points.
struct Script {
    std::vector<double> values;
    std::vector<double> points;

    std::optional<double> operator()(double x) {
        // Recorded before the lookup, so the size minus one is the index of this call. An
        // evaluation beyond the script makes at() throw, which fails the test.
        points.push_back(x);
        return values.at(points.size() - 1);
    }
};

// Three values are in play once a new point is found, and the next secant shows which older point
// was kept. In the tie, the first secant crosses at 1.05 with value 3; from (1.1, -5) the next
// point is 1.06875, from (1, 5) it would be 1.125.
TEST(Secant, DropRule) {
    // Tie |f1| == |f0|: the older point goes, so the next secant runs through (1.1, -5).
    Script tie{{5, -5, 3, 0.001}, {}};
    // Passed by reference so that the points are recorded in this object and not in a copy of it.
    const std::optional<SecantResult> tie_result = SecantSearch(std::ref(tie));
    ASSERT_TRUE(tie_result.has_value());
    EXPECT_EQ(tie_result->iterations, 2);
    ASSERT_EQ(tie.points.size(), 4u);
    // An exact comparison, so the kept point goes first and the newest second; the other order
    // could round differently.
    EXPECT_EQ(tie.points[3], SecantPoint(1.1, -5, tie.points[2], 3));
    EXPECT_NE(tie.points[3], SecantPoint(1, 5, tie.points[2], 3));

    // |f1| > |f0|: the newest point goes, (1, 1) stays.
    Script newer{{1, -2, 0.5, 0}, {}};
    const std::optional<SecantResult> newer_result = SecantSearch(std::ref(newer));
    ASSERT_TRUE(newer_result.has_value());
    // Four evaluations less the two starting points make two iterations.
    EXPECT_EQ(newer_result->iterations, 2);
    ASSERT_EQ(newer.points.size(), 4u);
    EXPECT_EQ(newer.points[3], SecantPoint(1, 1, newer.points[2], 0.5));
    EXPECT_NE(newer.points[3], SecantPoint(1.1, -2, newer.points[2], 0.5));
}

struct CounterCase {
    const char* name;
    int converging_evaluation;  // the evaluation (from 0) that meets the tolerance; -1 none
    int iterations;
};

TEST(Secant, Counter) {
    // The diverging pattern of flows -100 at 0 and 10 at 1 (60 new points, never within
    // the tolerance), with one evaluation replaced by a value inside the tolerance.
    const table::MemoryTable table = TableOf({{u"0", u"-100"}, {u"1", u"10"}});
    // Evaluations 0 and 1 are the starting points, so the n-th new point is evaluation n + 1: the
    // 60th is 61. A search that runs out still returns a result, with the count one above the
    // limit, and a caller has to compare it with kMaxIterations to know.
    const CounterCase cases[] = {
        {"never", -1, 61},
        {"at the 60th new point", 61, 60},
        {"at the 59th new point", 60, 59},
        {"at the first new point", 2, 1},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        int evaluations = 0;
        const std::optional<SecantResult> result = SecantSearch([&](double x) {
            const int index = evaluations++;
            if (index == c.converging_evaluation) {
                // The type is spelled out because both returns of the lambda must deduce the same
                // one; 0.005 is inside the tolerance.
                return std::optional<double>(0.005);
            }
            return PresentValue(table, x, EnUsSettings(),
                                [](std::u16string_view) { FAIL() << "no message expected"; });
        });
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->iterations, c.iterations);
        // A search that runs out has made 2 + 60 = 62 evaluations. Its count of 61 would give 63
        // by the usual sum, hence the separate case.
        EXPECT_EQ(evaluations, c.iterations > kMaxIterations ? 62 : c.iterations + 2);
    }
}

// When a starting point has no value, the search must give nothing at once, without evaluating
// further: one call if the first fails, two if the second does.
TEST(Secant, StartingPointsWithoutValue) {
    int calls = 0;
    const auto fails_at = [&](int failing) {
        // Reset for each search, so the count read afterwards belongs to the latest one.
        calls = 0;
        return SecantSearch([&](double) -> std::optional<double> {
            if (calls++ == failing) {
                return std::nullopt;
            }
            return 1.0;
        });
    };
    EXPECT_FALSE(fails_at(0).has_value());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fails_at(1).has_value());
    EXPECT_EQ(calls, 2);
}

// The examples of commands.h, read from the header.
TEST(CommentExamples, CommandsHeader) {
    using korveline::testing::HeaderExample;
    using korveline::testing::Value;
    korveline::testing::CheckHeaderExamples(
        "calc/commands.h", {{"GrowthFactor", {1, [](const HeaderExample& e) {
                                                  EXPECT_EQ(GrowthFactor(Value(e.args[0])),
                                                            static_cast<double>(Value(e.result)));
                                              }}}});
}

// The examples of secant.h, read from the header: true or false, nothing, a fault name,
// or "about X" (within half a unit of X's last digit).
TEST(CommentExamples, SecantHeader) {
    using korveline::testing::HeaderExample;
    const auto number = [](std::string_view text) {
        return static_cast<double>(korveline::testing::Value(text));
    };
    korveline::testing::CheckHeaderExamples(
        "calc/secant.h",
        {{"WithinTolerance",
          {1,
           [&](const HeaderExample& e) {
               // Without this, a misspelt result in the header would pass as "false".
               ASSERT_TRUE(e.result == "true" || e.result == "false");
               EXPECT_EQ(WithinTolerance(number(e.args[0])), e.result == "true");
           }}},
         {"SecantPoint", {4, [&](const HeaderExample& e) {
                              // Kept as a callable so that the call can run inside FaultOf when a
                              // fault is expected.
                              const auto point = [&] {
                                  return SecantPoint(number(e.args[0]), number(e.args[1]),
                                                     number(e.args[2]), number(e.args[3]));
                              };
                              // The names of all three fault classes begin with E, which neither
                              // "nothing" nor "about" does.
                              if (e.result.front() == 'E') {
                                  EXPECT_EQ(FaultName(FaultOf(point)), e.result);
                              } else if (e.result == "nothing") {
                                  EXPECT_EQ(point(), std::nullopt);
                              } else {
                                  // rfind from position 0 matches just at the start, so substr(6)
                                  // below cuts off exactly "about ".
                                  ASSERT_EQ(e.result.rfind("about ", 0), 0U);
                                  const std::string value = e.result.substr(6);
                                  const std::size_t dot = value.find('.');
                                  // For "1.09" the dot is at 1 and the size is 4, so there are 2
                                  // decimals and the result may be off by 0.005; without a dot it
                                  // may be off by 0.5.
                                  const int decimals =
                                      dot == std::string::npos
                                          ? 0
                                          : static_cast<int>(value.size() - dot - 1);
                                  const std::optional<double> x = point();
                                  ASSERT_TRUE(x.has_value());
                                  EXPECT_NEAR(*x, number(value), 0.5 * std::pow(10.0, -decimals));
                              }
                          }}}});
}

}  // namespace
}  // namespace korveline::calc
