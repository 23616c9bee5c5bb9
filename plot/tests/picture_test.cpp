// The picture of the present value against the rate, as the model gives it: its ranges,
// points, rates and labels against the tests' own reckoning.
#include "plot/picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calc/present_value.h"
#include "numtext/utf.h"
#include "plot/c_view.h"
#include "plot/description.h"
#include "plot/drawing.h"
#include "plot/file_format.h"
#include "plot/module_api.h"
#include "plot/testing/picture_match.h"
#include "plot/testing/profile_reference.h"
#include "plot/ticks.h"
#include "table/memory_table.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::plot::testing {
namespace {

// Each set of flows is tried twice: as numbers through PictureOf, checked against the reference,
// and then as cell texts with a decimal comma, to see that the rate's label follows the regional
// settings.
TEST(PlotPicture, CoversTheTableAndEveryRateWithRegionalLabels) {
    struct Case {
        const char* name;
        std::vector<Flow> flows;
        // The reference value must have opposite signs at the two brackets, or ReferenceRoot fails
        // its own expectation. For -100 and 110 it is about 4.76 at 5 % and -4.35 at 15 %, with
        // the root at 10 %.
        long double root_low;  // brackets of the reference's roots
        long double root_high;
    };

    // The roots are 10 %, 150 %, -50 % and 5 %: with two flows at times 0 and 1 the root is the
    // ratio of the amounts less one, as in 250 / 100 - 1 = 1.5.
    const Case cases[] = {
        {"a rate inside 0 to 30 %", {{0, -100}, {1, 110}}, 5, 15},
        {"a rate above 30 %", {{0, -100}, {1, 250}}, 100, 200},
        {"a negative rate", {{0, -100}, {1, 50}}, -60, -40},
        {"values below the currency's unit", {{0, -0.01}, {1, 0.0105}}, 1, 10},
    };
    const numtext::TFormatSettings fs = korveline::testing::CommaSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long double root = ReferenceRoot(c.flows, c.root_low, c.root_high);
        const PlotPicture picture = PictureOf(c.flows, korveline::testing::PointSettings());
        // The axis has to take in 0 to 30 % as well as the root, so a root of 150 % pushes the
        // upper end out and one of -50 % the lower end.
        EXPECT_LE(picture.rate_low, std::min(0.0L, root));
        EXPECT_GE(picture.rate_high, std::max(30.0L, root));
        // A count is asserted before an element is read, so that a wrong count stops the test
        // instead of reading past the end.
        ASSERT_EQ(picture.rates.size(), 1U);
        EXPECT_NEAR(picture.rates[0].at, static_cast<double>(root), 1e-9);
        // The table's points stand at the whole rates from 0 to 30 %, which makes 31 of them, and
        // the index is also the rate.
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
        // Zero must lie on the value axis even where the values come close to it from one side,
        // since the rates of return are read off there.
        EXPECT_LE(picture.value_low, 0);
        EXPECT_GE(picture.value_high, 0);

        table::MemoryTable table;
        for (std::size_t row = 0; row < c.flows.size(); ++row) {
            // std::to_string writes six decimals, so 0.0105 becomes "0.010500" and, with the
            // comma, "0,010500"; none of the amounts here loses digits.
            std::string amount = std::to_string(c.flows[row].amount);
            std::replace(amount.begin(), amount.end(), '.', ',');  // the regional separator
            // The time is written as one digit, so a case added here must keep its times from 0 to
            // 9.
            table.SetCell(table::kColTime, static_cast<int>(row),
                          std::u16string(1, static_cast<char16_t>(u'0' + c.flows[row].time)));
            table.SetCell(table::kColAmount, static_cast<int>(row),
                          std::u16string(amount.begin(), amount.end()));
        }
        const auto regional = MakePlotPicture(table, fs, [](auto) {});
        ASSERT_TRUE(regional);
        ASSERT_EQ(regional->rates.size(), 1U);
        // The search takes the separator from the settings the picture was made with, so the label
        // is tested for the regional form and not for a fixed text.
        EXPECT_NE(regional->rates[0].label.find(fs.DecimalSeparator), std::u16string::npos);
    }
}

// A dated table: the present value of times in years from the first row's date against
// the rate a year, which the picture's texts name; its rates are the dated ones.
TEST(PlotPicture, ADatedTableIsAgainstTheRateAYear) {
    table::MemoryTable table;
    // Neither 2025 nor 2026 is a leap year, so the dates are exactly 365 and 730 days after the
    // first and stand for the times 0, 1 and 2. The amounts are those of kTwoRates, which lets the
    // two pictures be compared.
    const std::u16string_view rows[][2] = {
        {u"2025-01-01", u"-100"}, {u"2026-01-01", u"230"}, {u"2027-01-01", u"-132"}};
    for (int row = 0; row < 3; ++row) {
        table.SetCell(table::kColTime, row, rows[row][0]);
        table.SetCell(table::kColAmount, row, rows[row][1]);
    }
    const numtext::TFormatSettings fs = korveline::testing::PointSettings();
    // The callback fails the test if it is called, so these dates must be read without a message.
    const std::optional<PlotPicture> picture = MakePlotPicture(table, fs, [](auto) { FAIL(); });
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->per_year);
    ASSERT_EQ(picture->rates.size(), 2U);
    EXPECT_EQ(picture->rates[0].label, u"10.00 %");
    EXPECT_EQ(picture->rates[1].label, u"20.00 %");
    // Whole years of 365 days: the table's points are the periodic table's.
    EXPECT_EQ(picture->table[10].value, (PictureOf(kTwoRates, fs).table[10].value));
    EXPECT_EQ(numtext::ToUtf8(DescribePicture(*picture, fs)),
              "The present value against the discount rate a year from 0 % to 30 %. It crosses "
              "zero at 2 rates of return: 10.00 % and 20.00 %.");
    // The format plays no part here; the view is made to read the titles that it hands to the
    // drawing module.
    const PlotView view(*picture, KorvelinePlotFormat{});
    EXPECT_STREQ(view.Plot().rate_title, "Discount rate a year");
    EXPECT_STREQ(view.Plot().title, "Present value against the discount rate a year");
    // The same flows with plain times must not be named as yearly, which shows that the dates made
    // the difference.
    EXPECT_FALSE(PictureOf(kTwoRates, fs).per_year);
}

// A rate of return just above -100 % next to a large one: the steps are wide, and
// rounding the axis down to a whole step must not reach rates below -100 %.
TEST(PlotPicture, TheRateAxisStaysAboveMinusOneHundredPerCent) {
    // With x = 1 + r, the roots solve 100x² - 5000x + 1 = 0, so x is about 0.0002 and 49.9998, and
    // the rates are about -99.98 % and 4899.98 %. On an axis this long, a whole step below the
    // first root would lie far under -100 %.
    const std::vector<Flow> flows = {{0, -100}, {1, 5000}, {2, -1}};
    const PlotPicture picture = PictureOf(flows, korveline::testing::PointSettings());
    ASSERT_EQ(picture.rates.size(), 2U);
    // The bound is strict, because at -100 % the discount factor's base 1 + r is zero and later
    // flows would be divided by it.
    EXPECT_GT(picture.rate_low, -100);
    EXPECT_LE(picture.rate_low, picture.rates[0].at);
    EXPECT_GE(picture.rate_high, picture.rates[1].at);
    ASSERT_GE(picture.rate_ticks.size(), 2U);
    for (const PlotPicture::Tick& tick : picture.rate_ticks) {
        // The lower end may not be a whole step here, so the ticks are held to the axis's final
        // ends and not to the rounded ones.
        EXPECT_GE(tick.at, picture.rate_low);
        EXPECT_LE(tick.at, picture.rate_high);
    }
}

TEST(PlotFormatOf, ChoosesByTheEnding) {
    struct Case {
        std::string_view name;
        std::optional<KorvelinePlotFormat> format;
    };

    // The last ending decides, in any mixture of capitals: "a/b.c.png" is a PNG, while
    // "npv.svg.tsv" is nothing. A name without a point, such as "svg", or with nothing after it,
    // such as "npv.", has no format either.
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
    using korveline::testing::Bytes;
    using korveline::testing::HeaderExample;
    korveline::testing::CheckHeaderExamples(
        "plot/file_format.h",
        {{"PlotFormatOf", {1, [](const HeaderExample& e) {
                               // The names are looked up by the format's value, so they have to
                               // stand in the order of the enumerators, counted from 0; a new
                               // format needs its name added here.
                               static constexpr std::string_view kFormats[] = {
                                   "kKorvelinePlotSvg", "kKorvelinePlotPng", "kKorvelinePlotPdf"};
                               const std::optional<KorvelinePlotFormat> format =
                                   PlotFormatOf(Bytes(e.args[0]));
                               // An example with the result "nothing" stands for an empty optional
                               // and has to be dealt with before the format is read.
                               if (e.result == "nothing") {
                                   EXPECT_EQ(format, std::nullopt);
                                   return;
                               }
                               ASSERT_TRUE(format.has_value());
                               // Both ends are asserted before the value is used as an index, so
                               // an unlisted format fails the test and does not read outside the
                               // array.
                               ASSERT_GE(*format, 0);
                               ASSERT_LT(static_cast<std::size_t>(*format), std::size(kFormats));
                               EXPECT_EQ(kFormats[*format], e.result);
                           }}}});
}

// A table of cell texts, as typed.
table::MemoryTable TextTable(const std::vector<std::pair<std::u16string, std::u16string>>& rows) {
    // Cells are given as text because FlowTable goes through std::to_string, which would turn an
    // amount such as 4.9E-324 into "0.000000".
    table::MemoryTable table;
    int row = 0;
    for (const auto& [time, amount] : rows) {
        table.SetCell(table::kColTime, row, time);
        table.SetCell(table::kColAmount, row, amount);
        ++row;
    }
    return table;
}

// Present values at either end of the double range, and none at all: every picture is
// whole, with finite axes wider than zero, ticks on them, each labelled apart, and the
// points where the values put them in the axes' unit.
TEST(PlotPicture, IsWholeAtTheEndsOfTheDoubleRange) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::u16string, std::u16string>> rows;
        bool scaled;  // the values need a unit beyond 1
    };

    // In the first case the flow at time -22 is compounded: at 30 % it is -1E306 × 1.3^22, about
    // -3.21E308, and the sum about -1.51E308. That fits a double, but its distance from the
    // 1.69E308 at 0 % does not.
    const Case cases[] = {
        {"finite values whose difference overflows",
         {{u"0", u"1.7E308"}, {u"-22", u"-1E306"}},
         true},
        {"the largest amount a cell takes", {{u"0", u"1.7E308"}}, true},
        {"the most negative amount", {{u"0", u"-1.7E308"}}, true},
        {"both ends at once", {{u"0", u"1.7E308"}, {u"1", u"-1.7E308"}}, true},
        {"the smallest subnormal", {{u"0", u"4.9E-324"}}, false},
        {"the smallest normal, negative", {{u"0", u"-2.2250738585072014E-308"}}, false},
        {"no rows: a range of zero width", {}, false},
        {"every amount zero", {{u"0", u"0"}, {u"5", u"0"}}, false},
    };
    const numtext::TFormatSettings fs = korveline::testing::EnUsSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const table::MemoryTable table = TextTable(c.rows);
        const std::optional<PlotPicture> picture =
            MakePlotPicture(table, fs, [](auto) { ADD_FAILURE() << "no message expected"; });
        ASSERT_TRUE(picture);
        // Values too large for the axis are held in a unit of a power of two. Tiny values and
        // zeros must keep the exponent 0, so scaling is expected for the large cases alone.
        EXPECT_EQ(picture->value_exponent != 0, c.scaled);
        for (const auto& [low, high] : {std::pair{picture->rate_low, picture->rate_high},
                                        std::pair{picture->value_low, picture->value_high}}) {
            EXPECT_TRUE(std::isfinite(low) && std::isfinite(high)) << low << " " << high;
            EXPECT_LT(low, high);
            // Two finite ends do not make a finite width: from -1.7E308 to 1.7E308 is 3.4E308,
            // beyond the largest double. Placing a point on the axis needs that width.
            EXPECT_TRUE(std::isfinite(high - low));
        }
        ASSERT_GE(picture->value_ticks.size(), 2U);
        for (std::size_t i = 0; i < picture->value_ticks.size(); ++i) {
            const PlotPicture::Tick& tick = picture->value_ticks[i];
            EXPECT_TRUE(std::isfinite(tick.at));
            EXPECT_GE(tick.at, picture->value_low);
            EXPECT_LE(tick.at, picture->value_high);
            EXPECT_FALSE(tick.label.empty());
            if (i > 0) {
                // Neighbouring labels are compared as texts, since ticks that differ as numbers
                // can still be written alike when rounded to too few digits.
                EXPECT_NE(tick.label, picture->value_ticks[i - 1].label) << i;
            }
        }
        // The table's points in the unit: the present values of pv, scaled exactly.
        ASSERT_EQ(picture->table.size(), 31U);
        const auto pv = calc::PresentValue(table, 1.0, fs, [](auto) {});
        ASSERT_TRUE(pv);
        // std::ldexp multiplies by a power of two, which changes the exponent and not the digits,
        // so the value can be compared for equality without a tolerance.
        EXPECT_EQ(std::ldexp(picture->table[0].value, picture->value_exponent), *pv);
        std::size_t finite = 0;
        for (const PlotPicture::Point& point : picture->curve) {
            // A curve point may be infinite or not a number where its value has no place in the
            // double range. Such points are left out of the range check below, and more than half
            // must be finite so that the check means something.
            finite += std::isfinite(point.value) ? 1 : 0;
            if (std::isfinite(point.value)) {
                EXPECT_GE(point.value, picture->value_low);
                EXPECT_LE(point.value, picture->value_high);
            }
        }
        EXPECT_GT(finite, picture->curve.size() / 2);
    }
}

// The rates of the flows: one, where the value falls from 1.7E308.
TEST(PlotPicture, FindsTheRateOfValuesAtTheEndOfTheRange) {
    // These are the flows whose range overflows a double; the rate must still be found from them.
    // It is about 26.3 %, inside the usual 0 to 30 %.
    const table::MemoryTable table = TextTable({{u"0", u"1.7E308"}, {u"-22", u"-1E306"}});
    const auto picture = MakePlotPicture(table, korveline::testing::PointSettings(), [](auto) {});
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->rates.size(), 1U);
    // 1.7E308 = 1E306 (1 + r)^22: r = 170^(1/22) - 1.
    EXPECT_NEAR(picture->rates[0].at, static_cast<double>((std::pow(170.0L, 1.0L / 22) - 1) * 100),
                1e-9);
    // At 0 % the value is 1.69E308, and it turns negative beyond the rate, so the crossing goes
    // downwards.
    EXPECT_FALSE(picture->rates[0].rising);
}

TEST(PlotPicture, KnowsWhichWayTheValueCrossesEachRate) {
    // Between the two rates the value is positive: at 15 % it is -100 + 200 - 99.81, about 0.19.
    // At 30 % it is negative again, about -1.18.
    const PlotPicture picture = PictureOf(kTwoRates, korveline::testing::PointSettings());
    ASSERT_EQ(picture.rates.size(), 2U);
    EXPECT_TRUE(picture.rates[0].rising);   // -2 at 0 %, up through 10 %
    EXPECT_FALSE(picture.rates[1].rising);  // and down through 20 %
}

// The header's examples are the test data, compared without a tolerance, so a change to TickStep's
// results has to go together with its comment.
TEST(TickStep, CommentExamples) {
    korveline::testing::CheckHeaderExamples(
        "plot/ticks.h", {{"TickStep", {1, [](const korveline::testing::HeaderExample& e) {
                                           EXPECT_EQ(TickStep(korveline::testing::Value(e.args[0])),
                                                     korveline::testing::Value(e.result));
                                       }}}});
}

TEST(AxisTicks, EndOnWholeStepsAroundTheRange) {
    struct Case {
        long double low;
        long double high;
        // A smallest step of 0 sets no lower bound, as in the cases where the range alone decides
        // the step.
        long double min_step;
        long double expected_low;
        long double expected_high;
        std::size_t count;
    };

    // The count is the widened range divided by the step, plus one: -5 to 30 in steps of 5 has 35
    // / 5 + 1 = 8 ticks, and -2e308 to 2e308 in steps of 5e307 has 9.
    const Case cases[] = {
        {0, 30, 0, 0, 30, 7},                          // steps of 5
        {-3, 27, 0, -5, 30, 8},                        // widened both ways
        {-0.004L, 0.003L, 0.01L, -0.01L, 0.01L, 3},    // no step below the currency's unit
        {-1.9e308L, 1.9e308L, 0, -2e308L, 2e308L, 9},  // beyond the double range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.high));
        // AxisTicks takes the ends by reference and widens them, so it works on copies, and the
        // case keeps its own values.
        long double low = c.low;
        long double high = c.high;
        const std::vector<long double> ticks = AxisTicks(low, high, c.min_step);
        // Within a few units of the last place of the long double, relative to the step.
        const long double slack = (c.expected_high - c.expected_low) * 1e-15L;
        EXPECT_LE(std::fabs(low - c.expected_low), slack);
        EXPECT_LE(std::fabs(high - c.expected_high), slack);
        ASSERT_EQ(ticks.size(), c.count);
        // The first tick has to be the low end itself, whereas the last may differ from the high
        // end by rounding.
        EXPECT_EQ(ticks.front(), low);
        EXPECT_LE(std::fabs(ticks.back() - high), slack);
    }
}

TEST(DescribePicture, SaysTheRangeAndEachRate) {
    struct Case {
        std::vector<Flow> flows;
        const char* expected;
    };

    // The cases cover the wording for two rates, one rate and none; a single flow of 5 at time 0
    // is worth 5 at any rate and never crosses zero. In the last case the axis takes in both the
    // root at -50 % and the usual 30 %, and ends at -60 % and 40 %.
    const Case cases[] = {
        {kTwoRates,
         "The present value against the discount rate from 0 % to 30 %. It crosses zero at 2 "
         "rates of return: 10.00 % and 20.00 %."},
        {{{0, -100}, {1, 110}},
         "The present value against the discount rate from 0 % to 30 %. It crosses zero at 1 "
         "rate of return: 10.00 %."},
        {{{0, 5}},
         "The present value against the discount rate from 0 % to 30 %. It does not "
         "cross zero there: no rate of return."},
        {{{0, -100}, {1, 50}},
         "The present value against the discount rate from -60 % to 40 %. It crosses zero at 1 "
         "rate of return: -50.00 %."},
    };
    const numtext::TFormatSettings fs = korveline::testing::PointSettings();
    for (const Case& c : cases) {
        const PlotPicture picture = PictureOf(c.flows, fs);
        EXPECT_EQ(numtext::ToUtf8(DescribePicture(picture, fs)), c.expected);
    }
}

// The drawing module paints every pixel of a window's buffer, at its own size and below
// the smallest layout, with the curve and the rate markers in their colours.
TEST(DrawPicturePixels, PaintsTheWholeBufferAtAnySize) {
    // What the program finds when it runs must agree with what the build was set to, before the
    // test decides whether to skip. A drawing module that fails to load thus fails the test and is
    // not passed over.
    ASSERT_EQ(DrawingAvailable(), KORVELINE_DRAWS) << NoDrawingMessage();
    if (!KORVELINE_DRAWS) {
        GTEST_SKIP() << "this build draws no pictures";
    }
    const PlotPicture picture = PictureOf(kTwoRates);
    for (const auto& [width, height] :
         {std::pair{640, 400}, std::pair{1203, 517}, std::pair{200, 120}, std::pair{1, 1}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const int stride = width * 4;
        // The buffer starts at zero, alpha included, so a pixel that the module leaves unpainted
        // is caught by the check for an alpha of 0xFF.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0);
        DrawPicturePixels(picture, reinterpret_cast<unsigned char*>(pixels.data()), width, height,
                          stride);
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                                [](std::uint32_t p) { return (p >> 24) == 0xFF; }));
        // A single pixel has no room for the curve and the markers, so the colours are looked for
        // in the larger sizes.
        if (width < 100) {
            continue;
        }
        // The colour must match exactly, with the alpha masked off, so at least one pixel has to
        // be fully covered and not merely tinted at a smoothed edge.
        auto has = [&](unsigned colour) {
            return std::any_of(pixels.begin(), pixels.end(),
                               [&](std::uint32_t p) { return (p & 0xFFFFFF) == colour; });
        };
        EXPECT_TRUE(has(kPlotCurveColour));
        EXPECT_TRUE(has(kPlotRateColour));
    }
    // Two pixels of four bytes need a stride of at least 8. With 6 the rows would overlap, and the
    // call has to refuse it with an exception.
    std::vector<std::uint32_t> small(4, 0);
    EXPECT_THROW(
        DrawPicturePixels(picture, reinterpret_cast<unsigned char*>(small.data()), 2, 2, 6),
        std::runtime_error);
    // This test draws no more: Cairo's and fontconfig's caches go back, as LeakSanitizer
    // wants.
    ReleaseDrawing();
}

// A build without the drawing has the picture's model, and where it would draw, it says so
// in its one line.
TEST(Drawing, ABuildWithoutItSaysSoInOneLine) {
    // In a build that draws, the message must be empty; the rest of the test concerns the other
    // build.
    if (KORVELINE_DRAWS) {
        EXPECT_EQ(NoDrawingMessage(), "");
        GTEST_SKIP() << "this build draws pictures";
    }
    EXPECT_FALSE(DrawingAvailable());
    EXPECT_EQ(NoDrawingMessage(), kNoDrawingInThisBuild);
    EXPECT_EQ(NoDrawingMessage().find('\n'), std::string::npos);
    const PlotPicture picture = PictureOf(kTwoRates);
    for (const KorvelinePlotFormat format :
         {kKorvelinePlotSvg, kKorvelinePlotPng, kKorvelinePlotPdf}) {
        try {
            DrawPictureFile(picture, format);
            // ADD_FAILURE records the failure and lets the loop go on, so the remaining formats
            // are still tried.
            ADD_FAILURE() << "a picture was drawn";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), kNoDrawingInThisBuild);
        }
    }
    // The buffer, size and stride fit one pixel exactly, so the exception expected here cannot be
    // put down to bad arguments.
    std::uint32_t pixel = 0;
    EXPECT_THROW(DrawPicturePixels(picture, reinterpret_cast<unsigned char*>(&pixel), 1, 1, 4),
                 std::runtime_error);
    // Callers may release the drawing without asking whether there is any, so the call has to work
    // in this build too.
    ReleaseDrawing();
}

// Two drawings of one picture show the same; every part that a picture may show otherwise
// is found, and named.
TEST(PictureDifferences, FindsEachPartThatAPictureShowsOtherwise) {
    if (!KORVELINE_DRAWS) {
        GTEST_SKIP() << "this build draws no pictures";
    }
    const int stride = kPlotWidth * 4;
    const auto draw = [&](const PlotPicture& picture) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kPlotWidth * kPlotHeight));
        DrawPicturePixels(picture, reinterpret_cast<unsigned char*>(pixels.data()), kPlotWidth,
                          kPlotHeight, stride);
        return pixels;
    };
    const auto view = [&](const std::vector<std::uint32_t>& pixels) {
        // The view borrows the vector's memory. A temporary, as in view(draw(base)), lives until
        // the end of the full expression, which covers the comparison; a view of one must not be
        // kept in a variable.
        return testing::Pixels{reinterpret_cast<const unsigned char*>(pixels.data()), kPlotWidth,
                               kPlotHeight, stride};
    };
    const PlotPicture base = PictureOf(kTwoRates);
    const std::vector<std::uint32_t> drawn = draw(base);
    // The picture is drawn a second time and not compared with its own buffer, so this also shows
    // that drawing it again gives the same parts.
    EXPECT_EQ(testing::PictureDifferences(view(drawn), view(draw(base))),
              std::vector<std::string>{});

    struct Case {
        const char* name;
        // The change is made to the model and drawn anew, so each case tests the comparison on
        // real pixels.
        std::function<void(PlotPicture&)> change;
        const char* difference;
    };

    const Case cases[] = {
        {"a curve of other flows",
         [](PlotPicture& p) {
             // These flows cross zero near -3.5 % and 28.5 % instead of 10 % and 20 %, so the
             // markers and the rate axis move along with the curve.
             p = PictureOf({{0, -100}, {1, 225}, {2, -124}});
         },
         "the curve"},
        {"a rate fewer", [](PlotPicture& p) { p.rates.pop_back(); }, "the rate markers"},
        {"a rate's label left out", [](PlotPicture& p) { p.rates[0].label.clear(); }, "a label"},
        {"a value's label left out", [](PlotPicture& p) { p.value_ticks[1].label.clear(); },
         "a label"},
        {"a rate tick fewer", [](PlotPicture& p) { p.rate_ticks.erase(p.rate_ticks.begin() + 2); },
         "the rates' grid lines"},
        {"a value tick fewer",
         [](PlotPicture& p) { p.value_ticks.erase(p.value_ticks.begin() + 2); },
         "the values' grid lines"},
        {"no table points", [](PlotPicture& p) { p.table.clear(); }, "the table's points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of the base, so that the changes do not add up.
        PlotPicture changed = base;
        c.change(changed);
        const std::vector<std::string> found =
            testing::PictureDifferences(view(drawn), view(draw(changed)));
        // One change can show in several parts, as a missing rate takes its marker and may take
        // its label, so the expected part has to be among the differences and need not be the sole
        // one.
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& d) {
            return d.find(c.difference) != std::string::npos;
        })) << ::testing::PrintToString(found);
    }

    // The whole picture three pixels to the right: the plotting area is elsewhere.
    std::vector<std::uint32_t> shifted(drawn.size(), 0xFFFFFFFF);
    for (int y = 0; y < kPlotHeight; ++y) {
        // Three pixels fewer are copied from each row, so the picture's last three columns drop
        // out; a full row would run on into the next one, and the last row past the end of the
        // buffer.
        std::copy_n(drawn.begin() + y * kPlotWidth, kPlotWidth - 3,
                    shifted.begin() + y * kPlotWidth + 3);
    }
    const std::vector<std::string> found = testing::PictureDifferences(view(drawn), view(shifted));
    ASSERT_FALSE(found.empty());
    // Searching backwards from position 0 matches just at the start of the text. The area can be
    // expected first because PictureDifferences compares the frames before the other parts, and a
    // shift of 3 exceeds its tolerance of 1.
    EXPECT_EQ(found[0].rfind("the plotting area", 0), 0U) << found[0];
    ReleaseDrawing();
}

// The module is never handed an axis it cannot draw: not finite, or no wider than zero.
TEST(PlotView, RefusesAnAxisThatCannotBeDrawn) {
    const PlotPicture whole = PictureOf(kTwoRates);
    // The unchanged picture is accepted first, which ties the refusals below to the changed axes.
    EXPECT_NO_THROW(PlotView(whole, kKorvelinePlotSvg));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case {
        const char* name;
        double rate_low;
        double rate_high;
        double value_low;
        double value_high;
    };

    // Each case spoils one axis and leaves the other drawable, so both are tested by themselves.
    // Not a number compares false with anything, so a test for high <= low alone would let it
    // through.
    const Case cases[] = {
        {"a rate range of zero width", 30, 30, -1, 1},
        {"a rate end not a number", nan, 30, -1, 1},
        {"rate ends the wrong way round", 30, 0, -1, 1},
        {"a value range of zero width", 0, 30, 1, 1},
        {"an infinite value end", 0, 30, -1, inf},
        {"a value end not a number", 0, 30, nan, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four ends are overwritten on a copy; the curve, ticks and rates stay as they were,
        // so the refusal has to come from the axes.
        PlotPicture broken = whole;
        broken.rate_low = c.rate_low;
        broken.rate_high = c.rate_high;
        broken.value_low = c.value_low;
        broken.value_high = c.value_high;
        try {
            PlotView view(broken, kKorvelinePlotPng);
            // This is reached when the constructor does not throw, and without it a missing
            // refusal would pass unseen.
            ADD_FAILURE() << "no refusal";
        } catch (const std::runtime_error& error) {
            // The same text is expected whichever axis is at fault, and it is compared in full
            // since it is the message a user would read.
            EXPECT_STREQ(error.what(), "Cannot draw the picture: its axes cannot be shown");
        }
    }
}

}  // namespace
}  // namespace korveline::plot::testing
