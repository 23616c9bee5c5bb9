// The plot command's picture, rendered by real renderers and looked at pixel by pixel:
// the SVG through rsvg-convert, the PNG as written, both decoded by Cairo.
#include "batch/plot.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "batch/plot_module.h"
#include "batch/testing/run_program.h"
#include "numtext/testing/example_settings.h"
#include "numtext/testing/header_examples.h"
#include "table/memory_table.h"

namespace korveline::batch::testing {
namespace {

namespace fs = std::filesystem;

struct Flow {
    int time;
    double amount;
};

// The reference present value, summed term by term in long double.
long double ReferencePv(const std::vector<Flow>& flows, long double rate_percent) {
    long double sum = 0;
    for (const Flow& flow : flows) {
        sum += flow.amount / std::pow(1 + rate_percent / 100, static_cast<long double>(flow.time));
    }
    return sum;
}

// Where the reference present value crosses zero, by bisection between two rates where
// its sign differs.
long double ReferenceRoot(const std::vector<Flow>& flows, long double low, long double high) {
    const bool low_positive = ReferencePv(flows, low) > 0;
    EXPECT_NE(low_positive, ReferencePv(flows, high) > 0);
    for (int i = 0; i < 200; ++i) {
        const long double mid = (low + high) / 2;
        ((ReferencePv(flows, mid) > 0) == low_positive ? low : high) = mid;
    }
    return (low + high) / 2;
}

// The cells for `flows`; whole amounts without a decimal separator, so that any locale
// reads them.
std::vector<std::string> Arguments(const std::vector<Flow>& flows) {
    std::vector<std::string> args;
    int row = 0;
    for (const Flow& flow : flows) {
        const std::string amount = flow.amount == std::trunc(flow.amount)
                                       ? std::to_string(std::llround(flow.amount))
                                       : std::to_string(flow.amount);
        args.insert(args.end(), {"cell", std::to_string(row), "time", std::to_string(flow.time),
                                 "cell", std::to_string(row), "amount", amount});
        ++row;
    }
    return args;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface ReadPng(const std::string& path) {
    return Surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
}

// The picture decoded, scaled from the picture's own units to its pixels.
class Picture {
public:
    Picture(Surface surface, const PlotPicture& plot) : surface_(std::move(surface)), plot_(plot) {
        EXPECT_EQ(cairo_surface_status(surface_.get()), CAIRO_STATUS_SUCCESS);
        cairo_surface_flush(surface_.get());
        width_ = cairo_image_surface_get_width(surface_.get());
        height_ = cairo_image_surface_get_height(surface_.get());
        scale_ = static_cast<double>(width_) / kPlotWidth;
        EXPECT_NEAR(height_, kPlotHeight * scale_, 1);
        left_ = FindLeft();
    }

    // The plotting area's left edge, in the picture's units, as drawn.
    double Left() const { return left_; }

    // True when the pixel at (px, py) is ink: dark in every channel, as text and the frame
    // are drawn (the grid is light, the curve blue).
    bool IsInk(int px, int py) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, data + py * stride + px * 4, 4);  // native 0xAARRGGBB
        return ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80
               && (pixel & 0xFF) < 0x80;
    }

    // The rows of the plotting area, in pixels.
    int TopRow() const { return static_cast<int>(std::ceil(kPlotTop * scale_)) + 2; }

    int BottomRow() const {
        return static_cast<int>(std::floor((kPlotHeight - kPlotBottom) * scale_)) - 2;
    }

    // The columns left of the plotting area that hold ink between its top and bottom.
    std::vector<bool> InkLeftOfArea() const {
        std::vector<bool> ink(static_cast<std::size_t>(std::floor(left_ * scale_)), false);
        for (std::size_t px = 0; px < ink.size(); ++px) {
            for (int py = TopRow(); py <= BottomRow() && !ink[px]; ++py) {
                ink[px] = IsInk(static_cast<int>(px), py);
            }
        }
        return ink;
    }

    // The rows of ink in columns [from, to).
    std::vector<int> InkRows(int from, int to) const {
        std::vector<int> rows;
        for (int py = TopRow(); py <= BottomRow(); ++py) {
            for (int px = from; px < to; ++px) {
                if (IsInk(px, py)) {
                    rows.push_back(py);
                    break;
                }
            }
        }
        return rows;
    }

    double X(long double rate) const {
        return static_cast<double>(scale_
                                   * (left_
                                      + (rate - plot_.rate_low) / (plot_.rate_high - plot_.rate_low)
                                            * (kPlotWidth - left_ - kPlotRight)));
    }

    double Y(long double value) const {
        return static_cast<double>(
            scale_
            * (kPlotTop
               + (plot_.value_high - value) / (plot_.value_high - plot_.value_low)
                     * (kPlotHeight - kPlotTop - kPlotBottom)));
    }

    // True when a pixel within `radius` of (x, y) is near `colour` (0xRRGGBB).
    bool HasColourNear(double x, double y, unsigned colour, int radius = 2) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = static_cast<int>(std::lround(x)) + dx;
                const int py = static_cast<int>(std::lround(y)) + dy;
                if (px < 0 || py < 0 || px >= width_ || py >= height_) {
                    continue;
                }
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, data + py * stride + px * 4, 4);  // native 0xAARRGGBB
                auto near = [&](int shift) {
                    return std::abs(static_cast<int>((pixel >> shift) & 0xFF)
                                    - static_cast<int>((colour >> shift) & 0xFF))
                           < 40;
                };
                if (near(16) && near(8) && near(0)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    // The frame's left side: the first column that is ink along nearly all the area's
    // height (a label or the title covers only part of it, the curve may cross it).
    double FindLeft() const {
        for (int px = 0; px < width_ / 2; ++px) {
            int ink = 0;
            for (int py = TopRow(); py <= BottomRow(); ++py) {
                ink += IsInk(px, py) ? 1 : 0;
            }
            if (ink * 10 >= (BottomRow() - TopRow() + 1) * 9) {
                return px / scale_;
            }
        }
        ADD_FAILURE() << "no frame";
        return kPlotLeft;
    }

    Surface surface_;
    PlotPicture plot_;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    double left_ = kPlotLeft;
};

// The rates' flows, with rates of return at 10 % and 20 %.
const std::vector<Flow> kTwoRates = {{0, -100}, {1, 230}, {2, -132}};

class PlotRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korveline-plot-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override { fs::remove_all(dir_); }

    RunResult Plot(const std::vector<Flow>& flows, const std::string& file) {
        RunOptions options;
        options.locale = "en_US.UTF-8";
        options.args = Arguments(flows);
        options.args.insert(options.args.end(), {"plot", dir_ + "/" + file});
        return RunProgram(KORVELINE_BATCH_PROGRAM, options);
    }

    // Checks the curve and the rate markers of `picture` against the reference.
    static void CheckPicture(const Picture& picture, const std::vector<Flow>& flows,
                             const std::vector<long double>& roots) {
        // The curve where the reference puts it, and not a little above or below.
        for (const long double rate : {2.5L, 6.5L, 13.5L, 16.5L, 23.5L, 27.5L}) {
            SCOPED_TRACE(static_cast<double>(rate));
            const double x = picture.X(rate);
            const double y = picture.Y(ReferencePv(flows, rate));
            EXPECT_TRUE(picture.HasColourNear(x, y, kPlotCurveColour));
            EXPECT_FALSE(picture.HasColourNear(x, y - 25, kPlotCurveColour));
            EXPECT_FALSE(picture.HasColourNear(x, y + 25, kPlotCurveColour));
        }
        // A marker at each zero crossing, and none on the zero line between them.
        for (const long double root : roots) {
            SCOPED_TRACE(static_cast<double>(root));
            EXPECT_TRUE(picture.HasColourNear(picture.X(root), picture.Y(0), kPlotRateColour, 1));
        }
        for (const long double rate : {5.0L, 15.0L, 25.0L}) {
            EXPECT_FALSE(picture.HasColourNear(picture.X(rate), picture.Y(0), kPlotRateColour, 3));
        }
    }

    std::string dir_;
};

// The picture as the program makes it; the pixel tests run the program under en_US, whose
// currency decimals (two) bound the value ticks.
PlotPicture PictureOf(const std::vector<Flow>& flows,
                      const numtext::TFormatSettings& fs = numtext::testing::EnUsSettings()) {
    table::MemoryTable table;
    int row = 0;
    for (const Flow& flow : flows) {
        const std::string time = std::to_string(flow.time);
        table.SetCell(table::kColTime, row, std::u16string(time.begin(), time.end()));
        const std::string amount = std::to_string(flow.amount);
        table.SetCell(table::kColAmount, row, std::u16string(amount.begin(), amount.end()));
        ++row;
    }
    const auto picture = MakePlotPicture(table, fs, [](auto) {});
    EXPECT_TRUE(picture);
    return picture.value_or(PlotPicture{});
}

TEST_F(PlotRun, TheSvgShowsTheCurveAndItsZeroCrossings) {
    const RunResult run = Plot(kTwoRates, "profile.svg");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string png = dir_ + "/rendered.png";
    RunOptions render;
    render.args = {"-o", png, dir_ + "/profile.svg"};
    const RunResult rendered = RunProgram("/usr/bin/rsvg-convert", render);
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    const std::vector<long double> roots = {ReferenceRoot(kTwoRates, 5, 15),
                                            ReferenceRoot(kTwoRates, 15, 25)};
    CheckPicture(Picture(ReadPng(png), PictureOf(kTwoRates)), kTwoRates, roots);
}

TEST_F(PlotRun, ThePngShowsTheSameAndEachFormatIsItsOwn) {
    for (const std::string name : {"profile.png", "profile.PDF", "profile.svg"}) {
        const RunResult run = Plot(kTwoRates, name);
        ASSERT_EQ(run.status, 0) << name << run.err;
    }
    const std::vector<long double> roots = {ReferenceRoot(kTwoRates, 5, 15),
                                            ReferenceRoot(kTwoRates, 15, 25)};
    CheckPicture(Picture(ReadPng(dir_ + "/profile.png"), PictureOf(kTwoRates)), kTwoRates, roots);
    auto head = [&](const std::string& name) {
        std::string bytes(8, '\0');
        std::FILE* f = std::fopen((dir_ + "/" + name).c_str(), "rb");
        EXPECT_NE(f, nullptr) << name;
        if (f != nullptr) {
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
            std::fclose(f);
        }
        return bytes;
    };
    EXPECT_EQ(head("profile.png").substr(1, 3), "PNG");
    EXPECT_EQ(head("profile.PDF").substr(0, 5), "%PDF-");
    EXPECT_EQ(head("profile.svg").substr(0, 5), "<?xml");
    // Only the three pictures: no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

// A symbolic link stays a link and the picture goes to the file it names, which is made
// when missing; a relative link is read from the link's folder.
TEST_F(PlotRun, ALinkStaysAndItsFileGetsThePicture) {
    struct Case {
        const char* link;
        const char* target;  // the link's text, relative to the folder
        bool target_exists;
    };

    const Case cases[] = {
        {"to-missing.svg", "missing.svg", false},
        {"to-existing.svg", "existing.svg", true},
        {"to-link.svg", "to-missing-too.svg", false},
    };
    fs::create_symlink("missing-too.svg", dir_ + "/to-missing-too.svg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        if (c.target_exists) {
            std::FILE* f = std::fopen((dir_ + "/" + c.target).c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        fs::create_symlink(c.target, dir_ + "/" + c.link);
        const RunResult run = Plot(kTwoRates, c.link);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(dir_ + "/" + c.link));
        EXPECT_EQ(fs::read_symlink(dir_ + "/" + c.link), c.target);
        const fs::path file = fs::canonical(dir_ + "/" + c.link);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_GT(fs::file_size(file), 0U);
    }
    EXPECT_TRUE(fs::is_symlink(dir_ + "/to-missing-too.svg"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ + "/missing-too.svg")));
}

// Wide value labels widen the left margin: no label is cut at the picture's edge, and
// the value axis's title (the first ink from the left) stands apart from the labels, in
// one band of rows, not spread over the labels' rows.
TEST_F(PlotRun, WideValueLabelsFitBesideTheAxisTitle) {
    struct Case {
        const char* locale;
        std::vector<Flow> flows;
    };

    const Case cases[] = {
        {"en_US.UTF-8", {{0, -1000000000}, {1, 1100000000}}},
        {"de_DE.UTF-8", {{0, -1000000}, {1, 1100000}}},
        {"en_US.UTF-8", kTwoRates},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale + std::string(" ") + std::to_string(c.flows[0].amount));
        RunOptions options;
        options.locale = c.locale;
        options.args = Arguments(c.flows);
        options.args.insert(options.args.end(), {"plot", dir_ + "/wide.png"});
        const RunResult run = RunProgram(KORVELINE_BATCH_PROGRAM, options);
        ASSERT_EQ(run.status, 0) << run.err;
        const Picture picture(ReadPng(dir_ + "/wide.png"), PlotPicture{});
        EXPECT_GE(picture.Left(), kPlotLeft);
        const std::vector<bool> ink = picture.InkLeftOfArea();
        ASSERT_GT(ink.size(), 2U);
        EXPECT_FALSE(ink[0]);
        EXPECT_FALSE(ink[1]);
        // The columns: blank, the title, blank, the labels.
        const auto title_begin = std::find(ink.begin(), ink.end(), true);
        const auto title_end = std::find(title_begin, ink.end(), false);
        ASSERT_NE(title_end, ink.end());
        EXPECT_NE(std::find(title_end, ink.end(), true), ink.end());
        const std::vector<int> rows = picture.InkRows(static_cast<int>(title_begin - ink.begin()),
                                                      static_cast<int>(title_end - ink.begin()));
        ASSERT_FALSE(rows.empty());
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_LE(rows[i] - rows[i - 1], 8) << "a second band of ink at row " << rows[i];
        }
    }
}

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
        "batch/plot.h",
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
}  // namespace korveline::batch::testing
