// Which cells show as numbers: the calculations' own reading of a cell, nothing more.

#include "calc/cell_reading.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/cash_flows.h"
#include "calc/tests/calc_test_util.h"
#include "numtext/real_text.h"
#include "numtext/utf.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::calc {
namespace {

using korveline::testing::OddSettings;

// A cell shows as a number exactly when the calculations take it for one: a row of two
// cells that each read as a number is a flow, and a row with one that does not is a bad
// cell, over numbers in every form and texts that only nearly are numbers.
TEST(ReadsAsNumber, IsTheCalculationsReading) {
    std::mt19937_64 random(33);
    const numtext::TFormatSettings settings[] = {korveline::testing::EnUsSettings(),
                                                 korveline::testing::DeDeSettings(), OddSettings()};
    const std::u16string_view near_misses[] = {
        u"x",    u"1,000",  u"1.000",   u"- 5", u"5-", u"1e999", u"--1", u"1 2", u"\u00A05",
        u"0x10", u"\u0000", u"\u00001", u"?",   u"~",  u"1?5?",  u"12%", u"$5",  u"5 €"};
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(near_misses) - 1);
    for (const numtext::TFormatSettings& fs : settings) {
        int numbers = 0;
        for (int trial = 0; trial < 400; ++trial) {
            // The number as the program writes it, or a text that is nearly one.
            const std::u16string cell =
                trial % 3 == 0 ? std::u16string(near_misses[pick(random)])
                               : numtext::GeneralText(static_cast<long double>(value(random)), fs);
            SCOPED_TRACE(numtext::ToUtf8(cell));
            table::MemoryTable table = test::TableOf({{u"1", cell}});
            std::u16string time;
            std::u16string amount;
            const RowParse parse = ParseRow(table, 0, fs, time, amount);
            const bool number = ReadsAsNumber(cell, fs);
            EXPECT_EQ(number, parse.kind == RowParse::Kind::kFlow);
            numbers += number ? 1 : 0;
        }
        EXPECT_GT(numbers, 200);
    }
}

TEST(ReadsAsNumber, ALongTextIsText) {
    const std::u16string zeros(kLongestNumberRead, u'0');  // the number 0, however long
    EXPECT_TRUE(ReadsAsNumber(zeros, korveline::testing::EnUsSettings()));
    EXPECT_FALSE(ReadsAsNumber(zeros + u"0", korveline::testing::EnUsSettings()));
}

// The examples of cell_reading.h, read from the header.
TEST(CommentExamples, CellReadingHeader) {
    using korveline::testing::HeaderExample;
    korveline::testing::CheckHeaderExamples(
        "calc/cell_reading.h",
        {{"ReadsAsNumber", {2, [](const HeaderExample& e) {
                                const auto fs = korveline::testing::SettingsNamed(e.args[1]);
                                ASSERT_TRUE(fs.has_value());
                                ASSERT_TRUE(e.result == "true" || e.result == "false");
                                EXPECT_EQ(ReadsAsNumber(korveline::testing::Units(e.args[0]), *fs),
                                          e.result == "true");
                            }}}});
}

}  // namespace
}  // namespace korveline::calc
