/*
 * Checks discounting at three levels: a long double power, one flow added to a running sum, and a
 * table of time and amount cells summed at a given x. The tests are mostly tables of named cases
 * run in a loop, with exact expected values, because rounding and the choice of fault are part of
 * what is pinned down. Bad cells end in a message and no value, while arithmetic faults are caught
 * by FaultOf and compared by name. The last tests tie FirstBadCell to the message PresentValue
 * shows, and run the examples written in the header.
 */
#include "calc/present_value.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "calc/cash_flows.h"
#include "calc/tests/calc_test_util.h"
#include "numtext/real_parse.h"
#include "numtext/real_text.h"
#include "table/table_ops.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::calc {
namespace {

using korveline::testing::HeaderExample;
using korveline::testing::Value;

using namespace std::string_view_literals;
using korveline::testing::DeDeSettings;
using korveline::testing::EnUsSettings;
using namespace test;

// Underflow and inexact are left out on purpose: results that fade to zero or get rounded are
// expected to be quiet, so only these three conditions count as faults.
constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The fields are long double so that a case can state results far outside the double range, such
// as 2^16383, and compare them exactly.
struct PowerCase {
    const char* name;
    long double x;
    long double e;
    long double expected;
};

// Several cases sit on an edge. For 2^8192, one more squaring after the last exponent bit would
// give 2^16384 and overflow. For 0.5^-16383, the positive power 2^-16383 is subnormal, yet its
// reciprocal 2^16383 still fits. From 2147483648 on, an exponent no longer counts as whole, but
// bases 0 and 1 still give plain results.
TEST(Power, ExactResults) {
    const PowerCase cases[] = {
        {"whole", 2, 10, 1024},
        {"negative base, negative whole", -0.5L, -2, 4},
        {"negative base, even", -0.5L, 2, 0.25L},
        {"negative base, odd", -2, 3, -8},
        {"negative base, odd reciprocal", -2, -3, -0.125L},
        {"reciprocal rounds once", 1.5L, -1, 1 / 1.5L},
        {"zero exponent, zero base", 0, 0, 1},
        {"zero exponent, negative base", -3, 0, 1},
        {"negative zero exponent", 0, -0.0L, 1},
        {"zero base, whole", 0, 3, 0},
        {"zero base, fractional", 0, 0.5L, 0},
        {"zero base, negative fractional", 0, -0.5L, 0},
        {"zero base, beyond whole range", 0, 2147483648.0L, 0},
        {"zero base, negative beyond whole range: no division", 0, -2147483648.0L, 0},
        {"one, beyond whole range", 1, 2147483648.0L, 1},
        {"largest whole exponent, base -1", -1, 2147483647, -1},
        {"fractional through the logarithm", 4, 0.5L, 2},
        {"no square past the last bit", 2, 8192, std::ldexp(1.0L, 8192)},
        {"largest power of two", 0.5L, -16383, std::ldexp(1.0L, 16383)},
        {"whole underflow is quiet", 0.5L, 20000, 0},
        {"underflow to zero at the largest exponent", 0.99L, 2147483647, 0},
        {"fractional underflow is quiet", 10, -5000.5L, 0},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Power(c.x, c.e), c.expected);
    }
}

// The root of 2 is irrational and goes through a logarithm, so a small rounding error is allowed
// here, unlike the exact comparisons above.
TEST(Power, FractionalExponentUsesTheLogarithm) {
    const long double root = Power(2, 0.5L);
    EXPECT_LE(std::fabs(root - std::sqrt(2.0L)), 2 * std::numeric_limits<long double>::epsilon());
}

TEST(Power, UnusedSquareDoesNotOverflow) {
    // 1.3^65536 is beyond the 80-bit range, 1.3^40000 is not.
    const long double power = Power(1.3L, 40000);
    EXPECT_TRUE(std::isfinite(power));
    // A finite result alone could also be a wrong small one. 1.3^40000 is about 10^4557, so the
    // lower bound shows that the large power was really reached.
    EXPECT_GT(power, 1e4500L);
}

struct PowerFaultCase {
    const char* name;
    long double x;
    long double e;
    Fault fault;
};

// A negative exponent raises the base first and divides afterwards, which decides the fault.
// 0.99^2147483647 fades to 0, so the division is by zero; 1.01^2147483647 overflows before its
// tiny reciprocal is ever taken; 0.5^16384 is a nonzero subnormal whose reciprocal 2^16384 is too
// large.
TEST(Power, Faults) {
    const PowerFaultCase cases[] = {
        {"zero base, negative whole", 0, -1, Fault::kZeroDivide},
        {"zero base, most negative whole", 0, -2147483647, Fault::kZeroDivide},
        {"power underflows to zero before the division", 0.99L, -2147483647, Fault::kZeroDivide},
        {"negative base, fractional", -0.5L, 0.5L, Fault::kInvalidOp},
        {"negative base, whole beyond the range", -1, 2147483648.0L, Fault::kInvalidOp},
        {"overflow by squaring", 1.01L, 2147483647, Fault::kOverflow},
        {"overflow although the reciprocal is tiny", 1.01L, -2147483647, Fault::kOverflow},
        {"just beyond the 80-bit range", 2, 16384, Fault::kOverflow},
        {"reciprocal of a subnormal", 0.5L, -16384, Fault::kOverflow},
        {"negative base, beyond the range", -10, 5001, Fault::kOverflow},
        {"fractional overflow", 10, 5000.5L, Fault::kOverflow},
    };
    for (const PowerFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing names as C strings checks their text rather than their pointers, and a failure
        // prints readable fault names.
        EXPECT_STREQ(FaultName(FaultOf([&] { Power(c.x, c.e); })), FaultName(c.fault));
        // The fault leaves no condition pending.
        EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
    }
}

// The expected value is sum plus amount divided by x to the power time. With sum 0, x 2, time -3
// and amount 1 that is 1 / 2^-3 = 8.
struct FlowCase {
    const char* name;
    double sum;
    double x;
    double time;
    double amount;
    double expected;
};

TEST(AddDiscountedFlow, Results) {
    const FlowCase cases[] = {
        {"compounds forward", 0, 2, -3, 1, 8},
        {"adds with the 64-bit significand", 1, 1, 0, 1.7e308, 1.7e308},
        {"subnormal sum is quiet", 0, 2, 1074, 1, std::numeric_limits<double>::denorm_min()},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AddDiscountedFlow(c.sum, c.x, c.time, c.amount), c.expected);
    }
    // 1.1 has no exact double form, so 110 / 1.1 - 100 need not be exactly zero; only a tiny
    // remainder is accepted.
    EXPECT_LT(std::fabs(AddDiscountedFlow(-100, 1.1, 1, 110)), 1e-14);
}

struct FlowFaultCase {
    const char* name;
    double sum;
    double x;
    double time;
    double amount;
    Fault fault;
};

// An amount of 0 does not hide a fault in the power, since the power is worked out before the
// multiplication. In the second case the power itself fits: 1e-300 at time 16 gives 1e4800, and
// only the product with 1e200, 1e5000, leaves the 80-bit range.
TEST(AddDiscountedFlow, Faults) {
    const FlowFaultCase cases[] = {
        {"sum beyond the double range", 1.7e308, 1, 0, 1.7e308, Fault::kOverflow},
        {"term beyond the 80-bit range", 0, 1e-300, 16, 1e200, Fault::kOverflow},
        {"overflowed power times zero", 0, 1.01, 2147483647, 0, Fault::kOverflow},
        {"zero power times zero", 0, 0, 3, 0, Fault::kZeroDivide},
        {"fractional power of a negative base times zero", 0, -0.5, 0.5, 0, Fault::kInvalidOp},
    };
    for (const FlowFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(FaultName(FaultOf([&] { AddDiscountedFlow(c.sum, c.x, c.time, c.amount); })),
                     FaultName(c.fault));
        EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
    }
}

// Runs PresentValue and keeps the messages it shows.
struct Evaluation {
    // Empty when a bad cell stopped the evaluation, which differs from a sum of 0.
    std::optional<double> value;
    std::vector<std::u16string> messages;
};

Evaluation Evaluate(const table::CellTable& table, double x,
                    const numtext::TFormatSettings& fs = EnUsSettings()) {
    Evaluation evaluation;
    // The callback receives only a view, so each message is copied into an owned string that
    // outlives the call. A fault is not caught here; tests that expect one wrap PresentValue in
    // FaultOf instead.
    evaluation.value = PresentValue(
        table, x, fs, [&](std::u16string_view text) { evaluation.messages.emplace_back(text); });
    return evaluation;
}

struct ValueCase {
    const char* name;
    std::vector<Row> rows;
    double x;
    double expected;
};

// Cells holding a NUL need the sv suffix, because a plain literal would be cut at the NUL when
// turned into a string. The NUL is also written as a literal of its own, since "\0" directly
// followed by 2 would be read as one octal escape.
TEST(PresentValue, Values) {
    const ValueCase cases[] = {
        {"no rows", {}, 1.05, 0},
        {"rows with an empty cell are skipped", {{u"", u"5"}, {u"3", u""}}, 1.05, 0},
        {"at 1 the plain sum", {{u"0", u"-100"}, {u"1", u"110"}}, 1, 10},
        {"time 0 at x 0 gives the amount", {{u"0", u"7"}}, 0, 7},
        {"negative whole time at x 0 gives 0", {{u"0", u"7"}, {u"-2", u"7"}}, 0, 7},
        {"fractional time at x 0 gives 0", {{u"0.5", u"7"}, {u"-0.5", u"7"}}, 0, 0},
        {"time 2 at x -0.5", {{u"2", u"3"}}, -0.5, 12},
        {"time -1 compounds", {{u"-1", u"3"}}, 1.5, 4.5},
        {"leading NUL removed before parsing",
         {{u"\0"
           u"2"sv,
           u"\0"
           u"5"sv}},
         1,
         5},
        {"text ends at NUL", {{u"0", u"12\0abc"sv}}, 1, 12},
        {"whole power underflows quietly", {{u"-20000", u"1"}, {u"0", u"3"}}, 0.5, 3},
        {"fractional power underflows quietly", {{u"5000.5", u"1"}}, 10, 0},
        {"subnormal result", {{u"1074", u"1"}}, 2, std::numeric_limits<double>::denorm_min()},
        // 1 + 2^-53 + 2^-78: the 64-bit sum is the tie 1 + 2^-53, stored as 1; plain double
        // addition would give 1 + 2^-52.
        {"sum rounds twice", {{u"0", u"1"}, {u"0", u"1.110223057712381e-16"}}, 1, 1},
        // Each row's sum is stored: three times 2^-54 added to 1 leave 1 (a sum kept with a
        // 64-bit significand would reach 1 + 2^-52).
        {"sum stored each row",
         {{u"0", u"1"},
          {u"0", u"5.551115123125783e-17"},
          {u"0", u"5.551115123125783e-17"},
          {u"0", u"5.551115123125783e-17"}},
         1,
         1},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation evaluation = Evaluate(TableOf(c.rows), c.x);
        // Stops before the dereference below, which would be undefined on an empty optional.
        ASSERT_TRUE(evaluation.value.has_value());
        EXPECT_EQ(*evaluation.value, c.expected);
        EXPECT_TRUE(evaluation.messages.empty());
    }
}

TEST(PresentValue, NumericModelDiffersFromPlainDoubles) {
    // The two sum cases above tell the numeric model apart: plain double addition gives
    // 1 + 2^-52 for the first, a sum kept with a 64-bit significand gives it for the second.
    const numtext::TFormatSettings fs = EnUsSettings();
    // The volatile operands make the additions happen at run time on stored doubles, rather than
    // being folded by the compiler.
    volatile double one = 1;
    volatile double small = 0x1.0000008p-53;  // 2^-53 + 2^-78
    volatile double quarter = 0x1p-54;
    // The decimal texts used in the cells must parse to exactly these doubles, or the two sum
    // cases would not land on the intended ties.
    EXPECT_EQ(numtext::ParseReal(u"1.110223057712381e-16", fs), 0x1.0000008p-53);
    EXPECT_EQ(numtext::ParseReal(u"5.551115123125783e-17", fs), 0x1p-54);
    EXPECT_EQ(one + small, 1.0 + 0x1p-52);
    // The three parts add up to 0.75 of the spacing 2^-52 above 1, held exactly until the single
    // final rounding, which goes up. Adding them one at a time to a double leaves 1 each time.
    EXPECT_EQ(static_cast<double>(one + 3 * static_cast<long double>(quarter)), 1.0 + 0x1p-52);
}

TEST(PresentValue, FreshTableHasNoCompleteRow) {
    table::MemoryTable table;
    table::ClearTable(table);
    const Evaluation evaluation = Evaluate(table, 1.1);
    ASSERT_TRUE(evaluation.value.has_value());
    EXPECT_EQ(*evaluation.value, 0);
    EXPECT_TRUE(evaluation.messages.empty());
}

TEST(PresentValue, NearZeroAtTheRate) {
    const Evaluation evaluation = Evaluate(TableOf({{u"0", u"-100"}, {u"1", u"110"}}), 1.1);
    ASSERT_TRUE(evaluation.value.has_value());
    EXPECT_LT(std::fabs(*evaluation.value), 1e-14);
}

// The first row gives 1.5 / 4^0.5 = 0.75 and the second -2.5 / 4 = -0.625, so the sum is 0.125.
// The blanks around the second time are accepted.
TEST(PresentValue, CommaSettings) {
    const Evaluation evaluation =
        Evaluate(TableOf({{u"0,5", u"1,5"}, {u" 1 ", u"-0,25E1"}}), 4, DeDeSettings());
    ASSERT_TRUE(evaluation.value.has_value());
    EXPECT_EQ(*evaluation.value, 0.75 - 2.5 / 4);
}

struct MessageCase {
    const char* name;
    std::vector<Row> rows;
    int first_row;
    std::u16string_view message;
};

// Rows are numbered from first_row, so the third row of a table starting at 0 is row 2. Within a
// row the time is checked before the amount, and a row with an empty cell is passed over even if
// its other cell is junk. 1.75E308 would fit a double but is refused by the parser.
TEST(PresentValue, BadCells) {
    const MessageCase cases[] = {
        {"bad time",
         {{u"0", u"1"}, {u"1", u"2"}, {u"abc", u"3"}},
         0,
         u"time value abc in row 2 is no good."},
        {"bad time and amount: the time only",
         {{u"0", u"1"}, {u"1", u"2"}, {u"abc", u"xyz"}},
         0,
         u"time value abc in row 2 is no good."},
        {"bad amount", {{u"7", u" 12 x"}}, 0, u"amount  12 x in row 0 is no good."},
        {"first bad row only",
         {{u"5", u"x5"}, {u"", u"junk"}, {u"7", u"1"}, {u"8", u"1"}, {u"y", u"1"}},
         5,
         u"amount x5 in row 5 is no good."},
        {"two-digit row", {{u"1,5", u"1"}}, 12, u"time value 1,5 in row 12 is no good."},
        {"NUL cell quoted raw", {{u"\0"sv, u"1"}}, 0, u"time value \0 in row 0 is no good."sv},
        {"two NULs", {{u"1", u"\0\0"sv}}, 0, u"amount \0\0 in row 0 is no good."sv},
        {"beyond the parse's range",
         {{u"1", u"1.75E308"}},
         0,
         u"amount 1.75E308 in row 0 is no good."},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Evaluation evaluation = Evaluate(TableOf(c.rows, c.first_row), 1.05);
        EXPECT_FALSE(evaluation.value.has_value());
        ASSERT_EQ(evaluation.messages.size(), 1u);
        EXPECT_EQ(evaluation.messages[0], c.message);
    }
}

// At x 0 the second row would divide by zero, but the bad cell in the first row ends the
// evaluation before that row is reached.
TEST(PresentValue, BadCellBeforeFaultShowsOnlyTheMessage) {
    const Evaluation evaluation = Evaluate(TableOf({{u"x", u"1"}, {u"1", u"1"}}), 0);
    EXPECT_FALSE(evaluation.value.has_value());
    EXPECT_EQ(evaluation.messages,
              std::vector<std::u16string>{u"time value x in row 0 is no good."});
}

struct FaultCase {
    const char* name;
    std::vector<Row> rows;
    double x;
    Fault fault;
};

// Rows are worked through in order, so a fault in an early row wins over a bad cell further down.
// In the compounding case 1.27^3000, about 10^311, fits the 80-bit range and fails only when
// stored as a double.
TEST(PresentValue, Faults) {
    const FaultCase cases[] = {
        {"positive whole time at x 0", {{u"1", u"5"}}, 0, Fault::kZeroDivide},
        {"positive whole time at x 0, amount 0", {{u"3", u"0"}}, 0, Fault::kZeroDivide},
        {"power underflows to zero", {{u"2147483647", u"1"}}, 0.99, Fault::kZeroDivide},
        {"fractional time at a negative x", {{u"0.5", u"1"}}, -0.5, Fault::kInvalidOp},
        {"fractional time at a negative x, amount 0", {{u"0.5", u"0"}}, -0.5, Fault::kInvalidOp},
        {"largest whole time", {{u"2147483647", u"1"}}, 1.01, Fault::kOverflow},
        {"largest whole time, amount 0", {{u"2147483647", u"0"}}, 1.01, Fault::kOverflow},
        {"sum stored beyond the double range",
         {{u"0", u"1E308"}, {u"0", u"1E308"}},
         1,
         Fault::kOverflow},
        {"term beyond the 80-bit range", {{u"16", u"1E200"}}, 1e-300, Fault::kOverflow},
        {"compounding beyond the double range", {{u"-3000", u"1"}}, 1.27, Fault::kOverflow},
        {"fault before a bad cell: no message",
         {{u"1", u"1"}, {u"x", u"1"}},
         0,
         Fault::kZeroDivide},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const table::MemoryTable table = TableOf(c.rows);
        // Declared outside the lambda so that it can still be inspected after the fault has ended
        // the call.
        std::vector<std::u16string> messages;
        const Fault fault = FaultOf([&] {
            PresentValue(table, c.x, EnUsSettings(),
                         [&](std::u16string_view text) { messages.emplace_back(text); });
        });
        EXPECT_STREQ(FaultName(fault), FaultName(c.fault));
        EXPECT_TRUE(messages.empty());
    }
}

// The cell the window makes current after a bad cell's message is the one the message names.
TEST(FirstBadCell, IsTheCellTheMessageNames) {
    const struct Case {
        const char* what;
        std::vector<Row> rows;
        int first_row;
        std::optional<std::pair<int, int>> cell;  // column, row
    } cases[] = {
        {"every row numbers", {{u"0", u"-100"}, {u"1", u"110"}}, 0, std::nullopt},
        {"an amount", {{u"0", u"-100"}, {u"1", u"25o0"}}, 0, std::pair{1, 1}},
        {"the time before the amount", {{u"x", u"y"}}, 4, std::pair{0, 4}},
        {"an incomplete row is no flow", {{u"x", u""}, {u"3", u"1,5"}}, 7, std::pair{1, 8}},
        {"CleanCell first",
         {{u"\0"
           u"5",
           u"\0"}},
         2,
         std::nullopt},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const table::MemoryTable table = TableOf(c.rows, c.first_row);
        const std::optional<CellPlace> bad = FirstBadCell(table, EnUsSettings());
        std::vector<std::u16string> messages;
        // At x 1 the discount factor is 1 whatever the time, so no numeric row can fault and only
        // a bad cell can stop the sum.
        PresentValue(table, 1.0, EnUsSettings(),
                     [&](std::u16string_view m) { messages.emplace_back(m); });
        ASSERT_EQ(bad.has_value(), c.cell.has_value());
        ASSERT_EQ(messages.size(), c.cell ? 1U : 0U);
        if (bad) {
            EXPECT_EQ(bad->col, c.cell->first);
            EXPECT_EQ(bad->row, c.cell->second);
            EXPECT_EQ(bad->message, messages[0]);
            // The blank after the number keeps row 1 from matching a message about row 12.
            const std::u16string row_text = u" in row " + numtext::IntText(bad->row) + u" ";
            EXPECT_NE(messages[0].find(row_text), std::u16string::npos);
            EXPECT_EQ(messages[0].rfind(bad->col == 0 ? u"time value " : u"amount ", 0), 0U);
        }
    }
}

// A Power example of present_value.h: a value or a fault name.
void CheckPowerExample(const HeaderExample& e) {
    const long double x = Value(e.args[0]);
    const long double exponent = Value(e.args[1]);
    // The header's fault names start with a capital E, which no number does, so the first letter
    // tells the two kinds of result apart.
    if (e.result.front() == 'E') {
        EXPECT_EQ(FaultName(FaultOf([&] { Power(x, exponent); })), e.result);
    } else {
        EXPECT_EQ(Power(x, exponent), Value(e.result));
    }
}

// An AddDiscountedFlow example of present_value.h: a value, a fault name, or a value
// "(within E of zero)".
void CheckAddDiscountedFlowExample(const HeaderExample& e) {
    // Kept as a lambda so that the call runs inside FaultOf when a fault is expected, and directly
    // otherwise.
    const auto flow = [&] {
        return AddDiscountedFlow(
            static_cast<double>(Value(e.args[0])), static_cast<double>(Value(e.args[1])),
            static_cast<double>(Value(e.args[2])), static_cast<double>(Value(e.args[3])));
    };
    if (e.result.front() == 'E') {
        EXPECT_EQ(FaultName(FaultOf(flow)), e.result);
    } else if (e.note.rfind("within ", 0) == 0) {
        const std::size_t of = e.note.find(" of zero");
        ASSERT_NE(of, std::string::npos);
        // The bound is the text between "within ", which is 7 characters long, and " of zero". In
        // "within 1e-14 of zero" the second part starts at 12, so 5 characters, 1e-14, are taken.
        EXPECT_LE(std::fabs(flow()), Value(e.note.substr(7, of - 7)));
    } else {
        // The documented result is rounded to double as well; a decimal such as 0.1 read as long
        // double would not equal the returned double.
        EXPECT_EQ(flow(), static_cast<double>(Value(e.result)));
    }
}

// The examples of present_value.h, read from the header.
TEST(CommentExamples, PresentValueHeader) {
    // The number beside each name matches how many arguments its checker indexes, so the two must
    // change together.
    korveline::testing::CheckHeaderExamples(
        "calc/present_value.h", {{"Power", {2, CheckPowerExample}},
                                 {"AddDiscountedFlow", {4, CheckAddDiscountedFlowExample}}});
}

}  // namespace
}  // namespace korveline::calc
