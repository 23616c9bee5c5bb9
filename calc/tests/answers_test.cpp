// Present value at any rate and the modified rate of return, against values worked out
// independently: by hand, in 50-digit decimal arithmetic, or by the test itself in a
// different arrangement of the sums.

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "calc/commands.h"
#include "calc/mirr.h"
#include "calc/pv_at.h"
#include "calc/rate_input.h"
#include "calc/tests/calc_test_util.h"
#include "numtext/format_text.h"
#include "numtext/real_text.h"
#include "numtext/utf.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::calc {
namespace {

using korveline::testing::DeDeSettings;
using korveline::testing::EnUsSettings;
using namespace test;

// Runs present value at a typed rate over text rows and gathers what came of it in one Outcome:
// the lines in log, the messages shown and the fault. The tests pass that Outcome to ExpectOnly
// for a success and to ExpectNoLine for a refusal. The rate stays text, so fs governs both how it
// is read and how the line is printed.
Outcome PvAt(const std::vector<Row>& rows, std::u16string_view rate,
             const numtext::TFormatSettings& fs) {
    const table::MemoryTable table = TableOf(rows);
    return OutcomeOf([&](const auto& message, const auto& line) {
        PresentValueAtRate(table, rate, fs, message, line);
    });
}

// finance comes before reinvest, and both are plain text views, so swapped arguments still
// compile. The later-outlay cases would show a swap: they pass 10 or 7 against 99, and only the
// first of the two affects their result.
Outcome Mirr(const std::vector<Row>& rows, std::u16string_view finance,
             std::u16string_view reinvest, const numtext::TFormatSettings& fs) {
    const table::MemoryTable table = TableOf(rows);
    return OutcomeOf([&](const auto& message, const auto& line) {
        ModifiedRateOfReturn(table, finance, reinvest, fs, message, line);
    });
}

// A command that wrote `line` and nothing else.
void ExpectOnly(const Outcome& out, std::u16string_view line) {
    // Comparing the whole list catches a surplus line as well as a missing or wrong one.
    EXPECT_EQ(out.log, Lines{std::u16string(line)});
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(out.fault, Fault::kNone);
}

// A command that wrote no line and showed `message` (none when empty) or ended in `fault`.
void ExpectNoLine(const Outcome& out, std::u16string_view message, Fault fault) {
    EXPECT_TRUE(out.log.empty());
    // An empty message stands for no message at all, so a case that expects a fault also demands
    // that nothing was shown before it.
    EXPECT_EQ(out.messages, message.empty() ? Lines{} : Lines{std::u16string(message)});
    // Comparing names instead of values makes a failure print which fault was expected and which
    // one came.
    EXPECT_STREQ(FaultName(out.fault), FaultName(fault));
}

// The two amounts cancel at 10 %, since 110 / 1.1 = 100. At 1E-5 % the sum is -100 + 110 /
// 1.0000001, a little under 10, which prints as $10.00.
const std::vector<Row> kTenPerCent = {{u"0", u"-100"}, {u"1", u"110"}};

// The textbook case: a 120,000 investment returning five years of income, financed at
// 10 % and reinvested at 12 %; a spreadsheet's MIRR gives 12.61 % (12.6094130365905...
// in 50-digit decimal arithmetic).
const std::vector<Row> kFiveYears = {{u"0", u"-120000"}, {u"1", u"39000"}, {u"2", u"30000"},
                                     {u"3", u"21000"},   {u"4", u"37000"}, {u"5", u"46000"}};

TEST(PresentValueAtRate, WritesOneLineInTheTablesForm) {
    const struct Case {
        const char* what;
        std::vector<Row> rows;
        std::u16string_view rate;
        // Selects the settings for reading and printing together: when true, "7,25" is read as
        // 7.25 and the amount prints as 2,56 €.
        bool german;
        std::u16string_view line;
    } cases[] = {
        // -100 + 110 / 1.0725 = 2.5641...
        {"a fractional rate", kTenPerCent, u"7.25", false, u"at 7.25 % PV is $2.56"},
        {"a decimal comma", kTenPerCent, u"7,25", true, u"at 7,25 % PV is 2,56 €"},
        {"a whole rate", kTenPerCent, u"10", false, u"at 10 % PV is $0.00"},
        {"the rate as its general text", kTenPerCent, u" 10.000", false, u"at 10 % PV is $0.00"},
        // 100 * 1.055
        {"a negative time", {{u"-1", u"100"}}, u"5.5", false, u"at 5.5 % PV is $105.50"},
        // 100 / 1.1
        {"a half period", {{u"0.5", u"100"}}, u"21", false, u"at 21 % PV is $90.91"},
        // -100 + 121 / 1.0314159265358979^2 = 13.7411732741...
        {"fifteen digits",
         {{u"2", u"121"}, {u"0", u"-100"}},
         u"3.14159265358979",
         false,
         u"at 3.14159265358979 % PV is $13.74"},
        {"a tiny rate", kTenPerCent, u"1e-5", false, u"at 1E-5 % PV is $10.00"},
        // 1 + 1/0.5 + 1/0.25
        {"a negative rate",
         {{u"0", u"1"}, {u"1", u"1"}, {u"2", u"1"}},
         u"-50",
         false,
         u"at -50 % PV is $7.00"},
        {"no complete row", {{u"3", u""}}, u"12", false, u"at 12 % PV is $0.00"},
        {"a per-cent sign after a blank", kTenPerCent, u"7.25 %", false, u"at 7.25 % PV is $2.56"},
        {"a per-cent sign, decimal comma", kTenPerCent, u"7,25%", true, u"at 7,25 % PV is 2,56 €"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOnly(PvAt(c.rows, c.rate, c.german ? DeDeSettings() : EnUsSettings()), c.line);
    }
}

// The dialogs ask for a rate in per cent: one sign at the end is the unit, anything else
// with it is no number.
TEST(ReadRatePercent, TakesOnePerCentSignAtTheEnd) {
    const struct Case {
        std::u16string_view text;
        bool german;
        // Empty when the text must be refused. 1e999 is well formed but beyond the range of
        // double, so it is refused like a malformed text. "7.25 %" fails under German settings,
        // and a no-break space before the sign does not count as a blank.
        std::optional<double> rate;
    } cases[] = {
        {u"7.25%", false, 7.25},
        {u"7.25 %", false, 7.25},
        {u"  7.25   %  ", false, 7.25},
        {u"-3%", false, -3},
        {u"7,25%", true, 7.25},
        {u"7,25 %", true, 7.25},
        {u"1e1 %", false, 10},
        {u"%", false, std::nullopt},
        {u" % ", false, std::nullopt},
        {u"7%%", false, std::nullopt},
        {u"7 % %", false, std::nullopt},
        {u"%7", false, std::nullopt},
        {u"7 % 5", false, std::nullopt},
        {u"- 7%", false, std::nullopt},
        {u"7.25 %", true, std::nullopt},
        {u"1e999 %", false, std::nullopt},
        {u"7\u00A0%", false, std::nullopt},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(numtext::ToUtf8(c.text));
        // Fresh for each case, so that a message from one text cannot be counted against the next.
        Lines messages;
        const std::optional<double> rate =
            ReadRatePercent(c.text, c.german ? DeDeSettings() : EnUsSettings(),
                            [&](std::u16string_view m) { messages.emplace_back(m); });
        // Exact equality works here because 7.25, -3 and 10 all have exact binary forms.
        EXPECT_EQ(rate, c.rate);
        // A refused text is named as typed, the sign and blanks included.
        EXPECT_EQ(messages,
                  c.rate ? Lines{} : Lines{u"rate " + std::u16string(c.text) + u" is no good."});
    }
}

// Ties the two commands together: line k of the whole-rate table must equal, character for
// character, the line for the typed rate k on the same rows.
TEST(PresentValueAtRate, WholeRatesGiveThePresentValueTablesLines) {
    // The fixed seed repeats the same tables from run to run with the same standard library, so
    // the trial number in a failure is enough to find the table again.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> amount(-100000, 100000);
    // Drawn in quarters of a period: -40 to 400 becomes -10 to 100. The six decimals of
    // std::to_string hold a quarter exactly, as in 12.250000.
    std::uniform_int_distribution<int> time(-40, 400);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<std::u16string> texts;
        for (int i = 0; i < 12; ++i) {
            const std::string t = std::to_string(time(random) / 4.0);
            // The decimals are appended to the integer's text, so -5 becomes -5.37 and 0 becomes
            // 0.37. No amount is therefore zero.
            const std::string a = std::to_string(amount(random)) + ".37";
            texts.emplace_back(t.begin(), t.end());
            texts.emplace_back(a.begin(), a.end());
        }
        // texts is complete before the rows are built from it and outlives them, so this holds
        // even if a Row keeps only views. Even positions are times and odd ones amounts, which
        // makes twelve rows of the 24 texts.
        std::vector<Row> rows;
        for (std::size_t i = 0; i < texts.size(); i += 2) {
            rows.push_back({texts[i], texts[i + 1]});
        }
        const table::MemoryTable table = TableOf(rows);
        Lines table_lines;
        // FAIL returns from the lambda alone and needs it to return void. The test itself carries
        // on to the size check below.
        PresentValueTable(
            table, EnUsSettings(), [](std::u16string_view) { FAIL(); },
            [&](std::u16string_view line) { table_lines.emplace_back(line); });
        // Has to stop the trial on a mismatch, because the loop below indexes table_lines by the
        // rate.
        ASSERT_EQ(table_lines.size(), static_cast<std::size_t>(kRateCount));
        for (int k = 0; k < kRateCount; ++k) {
            const std::string rate = std::to_string(k);
            EXPECT_EQ(PvAt(rows, std::u16string(rate.begin(), rate.end()), EnUsSettings()).log,
                      Lines{table_lines[static_cast<std::size_t>(k)]})
                << "trial " << trial << ", " << k << " %";
        }
    }
}

// The rate is read before the cells, so a bad rate hides a bad cell. Faults come from the growth
// factor: -100 % makes it 0 and 110 is divided by it, -150 % makes it -0.5, which has no real
// square root, and 100 % at time -3000 asks for 2^3000, beyond double.
TEST(PresentValueAtRate, BadInputActsAsPresentValue) {
    const struct Case {
        const char* what;
        std::vector<Row> rows;
        std::u16string_view rate;
        // Rows are counted from 0 in the message, so the second row is row 1. The text is inserted
        // as typed, and an empty rate leaves two blanks in a row.
        std::u16string_view message;
        Fault fault;
    } cases[] = {
        {"a rate that is no number", kTenPerCent, u"7%%", u"rate 7%% is no good.", Fault::kNone},
        {"an empty rate", kTenPerCent, u"", u"rate  is no good.", Fault::kNone},
        {"grouping in the rate", kTenPerCent, u"1,000", u"rate 1,000 is no good.", Fault::kNone},
        {"the rate before the cells",
         {{u"x", u"1"}},
         u"abc",
         u"rate abc is no good.",
         Fault::kNone},
        {"a bad cell",
         {{u"0", u"1"}, {u"1", u"25o0"}},
         u"5",
         u"amount 25o0 in row 1 is no good.",
         Fault::kNone},
        {"-100 % at a later time", kTenPerCent, u"-100", u"", Fault::kZeroDivide},
        {"below -100 % at a fractional time", {{u"0.5", u"1"}}, u"-150", u"", Fault::kInvalidOp},
        {"an overflowing power", {{u"-3000", u"1"}}, u"100", u"", Fault::kOverflow},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNoLine(PvAt(c.rows, c.rate, EnUsSettings()), c.message, c.fault);
    }
}

TEST(ModifiedRateOfReturn, AgreesWithIndependentValues) {
    const struct Case {
        const char* what;
        // Each case owns its rows. The three-year case copies the first four rows of kFiveYears,
        // times 0 to 3, so the latest time moves to 3 and the root becomes a cube root.
        std::vector<Row> rows;
        // Discounts negative amounts to the earliest time. With a later outlay of 10 at 10 %, the
        // outlays are worth 100 + 10 / 1.1 = 109.09, and the square root of 121 / 109.09 is
        // 1.0532, hence 5.32 %.
        std::u16string_view finance;
        // Carries positive amounts to the latest time. An amount already at that time does not
        // grow, which is why 99 leaves the later-outlay results alone.
        std::u16string_view reinvest;
        bool german;
        std::u16string_view line;
    } cases[] = {
        {"five years", kFiveYears, u"10", u"12", false, u"Modified rate of return is 12.61 %"},
        {"five years, a comma", kFiveYears, u"10", u"12", true,
         u"Modified rate of return is 12,61 %"},
        {"per-cent signs", kFiveYears, u"10 %", u"12%", true,
         u"Modified rate of return is 12,61 %"},
        // -4.8044655...
        {"three years",
         {kFiveYears.begin(), kFiveYears.begin() + 4},
         u"10",
         u"12",
         false,
         u"Modified rate of return is -4.80 %"},
        // 13.4759110...
        {"reinvested at 14 %", kFiveYears, u"10", u"14", false,
         u"Modified rate of return is 13.48 %"},
        // (121 / 100)^(1/2) - 1 over two periods from -0.5 to 1.5, rows out of order and a
        // zero amount between.
        {"negative and fractional times",
         {{u"1.5", u"121"}, {u"0.25", u"0"}, {u"-0.5", u"-100"}},
         u"10",
         u"10",
         false,
         u"Modified rate of return is 10.00 %"},
        // 5.3169818... and 5.1941631...: the finance rate discounts the later outlay
        {"a later outlay at 10 %",
         {{u"0", u"-100"}, {u"1", u"-10"}, {u"2", u"121"}},
         u"10",
         u"99",
         false,
         u"Modified rate of return is 5.32 %"},
        {"a later outlay at 7 %",
         {{u"0", u"-100"}, {u"1", u"-10"}, {u"2", u"121"}},
         u"7",
         u"99",
         false,
         u"Modified rate of return is 5.19 %"},
        // 7.3545527...
        {"fractional rates and times",
         {{u"1.5", u"50"}, {u"-0.5", u"-100"}, {u"0.5", u"60"}},
         u"2.5",
         u"8.75",
         false,
         u"Modified rate of return is 7.35 %"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOnly(Mirr(c.rows, c.finance, c.reinvest, c.german ? DeDeSettings() : EnUsSettings()),
                   c.line);
    }
}

// Random flows against the definition evaluated with std::pow: each negative amount's
// present value at the earliest time, each positive amount's future value at the latest.
TEST(ModifiedRateOfReturn, AgreesWithTheDefinitionOnRandomFlows) {
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> amount(-1000, 1000);
    std::uniform_int_distribution<int> quarter(-20, 60);
    // Rates from -50 to 80 keep both growth factors between 0.5 and 1.8, so a fractional power of
    // them is real and no division by zero can occur.
    std::uniform_real_distribution<double> rate(-50, 80);
    for (int trial = 0; trial < 200; ++trial) {
        // One to nine random flows, so short and longer lists both occur; the two flows added
        // below come on top.
        std::vector<CashFlow> flows(1 + trial % 9);
        for (CashFlow& f : flows) {
            f = {quarter(random) / 4.0, amount(random)};
        }
        // Guarantees a positive amount at a time from 15 to 35. With the negative one below at -25
        // to -5, the random flows always have both signs and a span of at least 20 periods, so a
        // rate exists.
        flows.push_back({quarter(random) / 4.0 + 20, 500});
        flows.push_back({quarter(random) / 4.0 - 20, -500});
        const double finance_factor = 1 + rate(random) / 100;
        const double reinvest_factor = 1 + rate(random) / 100;
        long double t0 = flows[0].time;
        long double tn = flows[0].time;
        for (const CashFlow& f : flows) {
            t0 = std::min<long double>(t0, f.time);
            tn = std::max<long double>(tn, f.time);
        }
        long double pv = 0;
        long double fv = 0;
        for (const CashFlow& f : flows) {
            // A zero amount falls into the other branch and adds nothing there, so it affects only
            // the earliest and latest times.
            if (f.amount < 0) {
                pv += f.amount / std::pow(static_cast<long double>(finance_factor), f.time - t0);
            } else {
                fv += f.amount * std::pow(static_cast<long double>(reinvest_factor), tn - f.time);
            }
        }
        // pv is negative, so its sign is turned before the division; a fractional root of a
        // negative ratio would give no number. The result is a fraction, 0.1 standing for 10 %.
        const long double expected = std::pow(fv / -pv, 1 / (tn - t0)) - 1;
        const ModifiedRate got = ModifiedRateOf(flows, finance_factor, reinvest_factor);
        // An empty reason means that a rate was found, so this is checked before the rate is used.
        ASSERT_TRUE(got.reason.empty());
        // The tolerance is about 1e-12 absolute for a rate near zero and grows in proportion for a
        // large one.
        EXPECT_NEAR(static_cast<double>(got.rate), static_cast<double>(expected),
                    1e-12 * (1 + std::fabs(static_cast<double>(expected))))
            << "trial " << trial;
    }
}

// Input errors come first, finance rate before reinvestment rate: "ten" with "x" names only ten. A
// table without rows gets the missing-negative message, so that check precedes the one for a
// positive amount. 3 and 3.0 are one time and leave no span.
TEST(ModifiedRateOfReturn, SaysWhyThereIsNone) {
    const struct Case {
        const char* what;
        std::vector<Row> rows;
        std::u16string_view finance;
        std::u16string_view reinvest;
        std::u16string_view message;
        // Set where the arithmetic itself fails. -1 discounted by a factor of 0 divides by zero;
        // times 0 and 1e-300 call for 2 to the power 1e300; times 3e308 apart exceed the largest
        // double, about 1.8e308.
        Fault fault;
    } cases[] = {
        {"no complete row", {}, u"10", u"12", kNoNegativeAmount, Fault::kNone},
        {"only positive amounts",
         {{u"0", u"100"}, {u"1", u"0"}},
         u"10",
         u"12",
         kNoNegativeAmount,
         Fault::kNone},
        {"only negative amounts",
         {{u"0", u"-100"}, {u"1", u"-5"}},
         u"10",
         u"12",
         kNoPositiveAmount,
         Fault::kNone},
        {"one time", {{u"3", u"-100"}, {u"3.0", u"110"}}, u"10", u"12", kNoTimeSpan, Fault::kNone},
        {"a bad finance rate", kFiveYears, u"ten", u"x", u"rate ten is no good.", Fault::kNone},
        {"a bad reinvestment rate", kFiveYears, u"10", u"12 p.c.", u"rate 12 p.c. is no good.",
         Fault::kNone},
        {"a bad cell",
         {{u"0", u"-1"}, {u"1x", u"3"}},
         u"10",
         u"12",
         u"time value 1x in row 1 is no good.",
         Fault::kNone},
        {"financed at -100 %",
         {{u"0", u"1"}, {u"1", u"-1"}},
         u"-100",
         u"5",
         u"",
         Fault::kZeroDivide},
        {"a root beyond the range",
         {{u"0", u"-1"}, {u"1e-300", u"2"}},
         u"10",
         u"12",
         u"",
         Fault::kOverflow},
        {"times too far apart",
         {{u"-1.5e308", u"-1"}, {u"1.5e308", u"2"}},
         u"10",
         u"12",
         u"",
         Fault::kOverflow},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNoLine(Mirr(c.rows, c.finance, c.reinvest, EnUsSettings()), c.message, c.fault);
    }
}

// The examples of rate_input.h, read from the header.
TEST(CommentExamples, RateInputHeader) {
    using korveline::testing::HeaderExample;
    using korveline::testing::SettingsNamed;
    using korveline::testing::Units;
    using korveline::testing::Value;
    // Runs the examples found in the header's comments through the functions they describe, so an
    // example that no longer matches the code fails here.
    korveline::testing::CheckHeaderExamples(
        "calc/rate_input.h",
        {{"ReadRatePercent",
          {2,
           [](const HeaderExample& e) {
               Lines messages;
               // The second argument of an example names its settings. An unknown name gives
               // nothing, and the check below must stop before fs is dereferenced.
               const std::optional<numtext::TFormatSettings> fs = SettingsNamed(e.args[1]);
               ASSERT_TRUE(fs.has_value());
               const std::optional<double> rate = ReadRatePercent(
                   Units(e.args[0]), *fs, [&](std::u16string_view m) { messages.emplace_back(m); });
               // A result starting with this word marks a refusal, and the field after it is the
               // expected message. The size is asserted before that field is read.
               if (e.fields[0] == "nothing") {
                   ASSERT_EQ(e.fields.size(), 2U);
                   EXPECT_EQ(rate, std::nullopt);
                   EXPECT_EQ(messages, Lines{Units(e.fields[1])});
               } else {
                   EXPECT_EQ(rate, static_cast<double>(Value(e.result)));
                   EXPECT_TRUE(messages.empty());
               }
           }}},
         {"GrowthFactorOfRate", {1, [](const HeaderExample& e) {
                                     // Both sides are narrowed to double and compared exactly, so
                                     // the example must state the factor to the last bit that
                                     // double holds.
                                     EXPECT_EQ(
                                         GrowthFactorOfRate(static_cast<double>(Value(e.args[0]))),
                                         static_cast<double>(Value(e.result)));
                                 }}}});
}

}  // namespace
}  // namespace korveline::calc
