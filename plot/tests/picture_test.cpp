// The picture of the present value against the rate, as the model gives it: its ranges,
// points, rates and labels against the tests' own reckoning.
#include "plot/picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/testing/example_settings.h"
#include "numtext/testing/header_examples.h"
#include "plot/file_format.h"
#include "plot/testing/profile_reference.h"
#include "table/memory_table.h"

namespace korveline::plot::testing {
namespace {

TEST(PlotPicture, CoversTheTableAndEveryRateWithRegionalLabels) {
    struct Case {
        const char* name;
        std::vector<Flow> flows;
        long double root_low;  // brackets of the reference's roots
        long double root_high;
    };

    const Case cases[] = {
        {"a rate inside 0 to 30 %", {{0, -100}, {1, 110}}, 5, 15},
        {"a rate above 30 %", {{0, -100}, {1, 250}}, 100, 200},
        {"a negative rate", {{0, -100}, {1, 50}}, -60, -40},
        {"values below the currency's unit", {{0, -0.01}, {1, 0.0105}}, 1, 10},
    };
    const numtext::TFormatSettings fs = numtext::testing::CommaSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long double root = ReferenceRoot(c.flows, c.root_low, c.root_high);
        const PlotPicture picture = PictureOf(c.flows, numtext::testing::PointSettings());
        EXPECT_LE(picture.rate_low, std::min(0.0L, root));
        EXPECT_GE(picture.rate_high, std::max(30.0L, root));
        ASSERT_EQ(picture.rates.size(), 1U);
        EXPECT_NEAR(picture.rates[0].at, static_cast<double>(root), 1e-9);
        ASSERT_EQ(picture.table.size(), 31U);
        for (std::size_t k = 0; k < picture.table.size(); ++k) {
            EXPECT_NEAR(picture.table[k].rate, static_cast<double>(k), 1e-12);
            EXPECT_NEAR(picture.table[k].value, static_cast<double>(ReferencePv(c.flows, k)), 1e-9);
        }
        EXPECT_EQ(picture.curve.size(), static_cast<std::size_t>(kPlotCurvePoints));
        EXPECT_GE(picture.rate_ticks.size(), 3U);
        EXPECT_GE(picture.value_ticks.size(), 3U);
        // Each value label names its own tick, whatever the currency's decimals.
        for (std::size_t i = 1; i < picture.value_ticks.size(); ++i) {
            EXPECT_NE(picture.value_ticks[i].label, picture.value_ticks[i - 1].label) << i;
        }
        EXPECT_LE(picture.value_low, 0);
        EXPECT_GE(picture.value_high, 0);

        table::MemoryTable table;
        for (std::size_t row = 0; row < c.flows.size(); ++row) {
            std::string amount = std::to_string(c.flows[row].amount);
            std::replace(amount.begin(), amount.end(), '.', ',');  // the regional separator
            table.SetCell(table::kColTime, static_cast<int>(row),
                          std::u16string(1, static_cast<char16_t>(u'0' + c.flows[row].time)));
            table.SetCell(table::kColAmount, static_cast<int>(row),
                          std::u16string(amount.begin(), amount.end()));
        }
        const auto regional = MakePlotPicture(table, fs, [](auto) {});
        ASSERT_TRUE(regional);
        ASSERT_EQ(regional->rates.size(), 1U);
        EXPECT_NE(regional->rates[0].label.find(fs.DecimalSeparator), std::u16string::npos);
    }
}

// A rate of return just above -100 % next to a large one: the steps are wide, and
// rounding the axis down to a whole step must not reach rates below -100 %.
TEST(PlotPicture, TheRateAxisStaysAboveMinusOneHundredPerCent) {
    const std::vector<Flow> flows = {{0, -100}, {1, 5000}, {2, -1}};
    const PlotPicture picture = PictureOf(flows, numtext::testing::PointSettings());
    ASSERT_EQ(picture.rates.size(), 2U);
    EXPECT_GT(picture.rate_low, -100);
    EXPECT_LE(picture.rate_low, picture.rates[0].at);
    EXPECT_GE(picture.rate_high, picture.rates[1].at);
    ASSERT_GE(picture.rate_ticks.size(), 2U);
    for (const PlotPicture::Tick& tick : picture.rate_ticks) {
        EXPECT_GE(tick.at, picture.rate_low);
        EXPECT_LE(tick.at, picture.rate_high);
    }
}

TEST(PlotFormatOf, ChoosesByTheEnding) {
    struct Case {
        std::string_view name;
        std::optional<KorvelinePlotFormat> format;
    };

    const Case cases[] = {
        {"npv.svg", kKorvelinePlotSvg},   {"npv.SVG", kKorvelinePlotSvg},
        {"a/b.c.png", kKorvelinePlotPng}, {"x.Pdf", kKorvelinePlotPdf},
        {"npv.jpg", std::nullopt},        {"svg", std::nullopt},
        {"npv.svg.tsv", std::nullopt},    {"npv.", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlotFormatOf(c.name), c.format) << c.name;
    }
}

// The examples of plot.h, read from the header: a format's name, or nothing.
TEST(PlotFormatOf, CommentExamples) {
    using numtext::testing::Bytes;
    using numtext::testing::HeaderExample;
    numtext::testing::CheckHeaderExamples(
        "plot/file_format.h",
        {{"PlotFormatOf", {1, [](const HeaderExample& e) {
                               static constexpr std::string_view kFormats[] = {
                                   "kKorvelinePlotSvg", "kKorvelinePlotPng", "kKorvelinePlotPdf"};
                               const std::optional<KorvelinePlotFormat> format =
                                   PlotFormatOf(Bytes(e.args[0]));
                               if (e.result == "nothing") {
                                   EXPECT_EQ(format, std::nullopt);
                                   return;
                               }
                               ASSERT_TRUE(format.has_value());
                               ASSERT_GE(*format, 0);
                               ASSERT_LT(static_cast<std::size_t>(*format), std::size(kFormats));
                               EXPECT_EQ(kFormats[*format], e.result);
                           }}}});
}

}  // namespace
}  // namespace korveline::plot::testing
