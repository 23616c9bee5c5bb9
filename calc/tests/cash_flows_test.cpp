#include "calc/cash_flows.h"

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/present_value.h"
#include "calc/tests/calc_test_util.h"
#include "numtext/utf.h"
#include "testing/example_settings.h"

namespace korveline::calc {
namespace {

using test::Fault;
using test::FaultName;
using test::FaultOf;

// A random cell text: mostly numbers of every kind the parse takes (signs, fractions,
// exponents, huge and tiny values), now and then an empty cell or one that is no number.
std::u16string RandomCell(std::mt19937_64& random, bool is_time) {
    std::uniform_int_distribution<int> pick(0, 19);
    switch (pick(random)) {
        case 0:
            return u"";
        case 1:
            return u"x";
        case 2:
            return u"1e999";  // no number: beyond the double range
        default:
            break;
    }
    std::uniform_int_distribution<int> whole(-200, 200);
    std::uniform_int_distribution<int> cents(0, 99);
    std::uniform_int_distribution<int> exponent(-320, 308);
    std::string text;
    switch (pick(random) % 4) {
        case 0:
            text = std::to_string(whole(random));
            break;
        case 1:
            text = std::to_string(whole(random)) + "." + std::to_string(cents(random));
            break;
        case 2:
            text = std::to_string(whole(random) % 10) + "E" + std::to_string(exponent(random));
            break;
        default:
            text = std::to_string(whole(random) * 1000 + cents(random));
            break;
    }
    if (is_time && pick(random) < 15) {
        text = std::to_string(whole(random) / 2);  // times are mostly small and whole
    }
    return numtext::FromUtf8(text);
}

// On random tables PresentValueOf the terms of the flows that ReadCashFlows parsed gives what
// PresentValue gives, to the bit, or the same fault (PresentValueOrNothing: nothing); a bad cell
// gives the same message and the same fault before it.
TEST(PresentValueOf, AgreesWithPresentValueToTheBit) {
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> rows(0, 12);
    std::uniform_real_distribution<double> growth(0.0005, 3.0);
    const numtext::TFormatSettings fs = korveline::testing::PointSettings();
    int compared = 0;
    int faults = 0;
    int bad_cells = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        table::MemoryTable table;
        const int count = rows(random);
        for (int row = 0; row < count; ++row) {
            table.SetCell(table::kColTime, row * 3, RandomCell(random, true));
            table.SetCell(table::kColAmount, row * 3, RandomCell(random, false));
        }
        std::u16string read_message;
        std::optional<std::vector<CashFlow>> flows;
        const Fault read_fault = FaultOf([&] {
            flows = ReadCashFlows(table, fs, [&](std::u16string_view m) { read_message = m; });
        });
        std::u16string pv_message;
        std::optional<double> at_one;
        const Fault pv_fault = FaultOf([&] {
            at_one = PresentValue(table, 1.0, fs, [&](std::u16string_view m) { pv_message = m; });
        });
        SCOPED_TRACE(trial);
        ASSERT_STREQ(FaultName(read_fault), FaultName(pv_fault));
        ASSERT_EQ(numtext::ToUtf8(read_message), numtext::ToUtf8(pv_message));
        ASSERT_EQ(flows.has_value(), read_fault == Fault::kNone && at_one.has_value());
        if (!flows) {
            bad_cells += read_fault == Fault::kNone ? 1 : 0;
            continue;
        }
        const std::vector<DiscountTerm> terms = DiscountTerms(*flows);
        for (int k = 0; k < 8; ++k) {
            const double x = k == 0 ? 1.0 : growth(random);
            std::optional<double> expected;
            double got = 0;
            const Fault expected_fault =
                FaultOf([&] { expected = PresentValue(table, x, fs, [](std::u16string_view) {}); });
            const Fault got_fault = FaultOf([&] { got = PresentValueOf(terms, x); });
            ASSERT_STREQ(FaultName(got_fault), FaultName(expected_fault)) << x;
            const std::optional<double> quiet = PresentValueOrNothing(terms, x);
            EXPECT_EQ(quiet.has_value(), got_fault == Fault::kNone) << x;
            if (got_fault != Fault::kNone) {
                ++faults;
                continue;
            }
            ASSERT_TRUE(expected);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(*expected))
                << x;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*quiet), std::bit_cast<std::uint64_t>(got)) << x;
            ++compared;
        }
    }
    // The cases cover each road.
    EXPECT_GT(compared, 5000);
    EXPECT_GT(faults, 100);
    EXPECT_GT(bad_cells, 100);
}

}  // namespace
}  // namespace korveline::calc
