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
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "batch/testing/run_program.h"
#include "plot/module_api.h"
#include "plot/picture.h"
#include "plot/testing/profile_reference.h"
#include "table/memory_table.h"
#include "testing/example_settings.h"

namespace korveline::batch::testing {
namespace {

namespace fs = std::filesystem;

using plot::kPlotBottom;
using plot::kPlotCurveColour;
using plot::kPlotHeight;
using plot::kPlotLeft;
using plot::kPlotRateColour;
using plot::kPlotRight;
using plot::kPlotTop;
using plot::kPlotWidth;
using plot::PlotPicture;
using plot::testing::Flow;
using plot::testing::kTwoRates;
using plot::testing::PictureOf;
using plot::testing::ReferencePv;
using plot::testing::ReferenceRoot;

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

// The user the writer cases run as: an ordinary one (root may write what others may not,
// and keeps set-id bits whatever it writes).
RunOptions::User OrdinaryUser() {
    if (::geteuid() == 0) {
        return {65534, 65534};  // nobody, nogroup
    }
    return {::geteuid(), ::getegid()};
}

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
            bytes.append(buffer, n);
        }
        std::fclose(f);
    }
    return bytes;
}

// What a save or a plot left of its target: what it said, and what the target and its
// folder became.
struct WriteOutcome {
    int status = -1;
    std::string err;  // the target's path written as {target}
    bool replaced = false;
    unsigned mode = 0;
    std::uintmax_t links = 0;
    bool same_inode_as_other_name = false;
    std::vector<std::string> folder;

    bool operator==(const WriteOutcome&) const = default;
};

// A picture is written as Save writes a table: for each target, `plot` and `save` (run
// as an ordinary user) keep and refuse the same, with the same messages, whatever the
// file is.
TEST_F(PlotRun, APictureIsWrittenAsSaveWritesATable) {
    // 82 three-byte characters and the ending: a name of 250 bytes, near the 255 a folder
    // takes, which a temporary name must not pass.
    std::string long_base;
    for (int i = 0; i < 82; ++i) {
        long_base += "\xE2\x82\xAC";
    }

    struct Case {
        const char* name;
        std::string base;  // the target's name without its ending
        unsigned mode;     // the target's bits; 0: no target
        bool hard_link;    // a second name "other" for the target
        int status;        // what both commands end with
        const char* err;   // and say
        bool replaced;     // whether the target gets new contents
    };

    const Case cases[] = {
        {"a hard-linked file keeps its link", "linked", 0644, true, 0, "", true},
        {"a read-only file is refused", "read-only", 0444, false, 1, "File access denied.\n",
         false},
        {"set-id bits stay", "set-id", 06755, false, 0, "", true},
        {"a long name", long_base, 0640, false, 0, "", true},
        {"a missing folder", "none/p", 0, false, 1, "Invalid file name - {target}.\n", false},
    };
    const RunOptions::User user = OrdinaryUser();
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOutcome outcomes[2];
        const char* const commands[2] = {"save", "plot"};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(commands[k]);
            const std::string folder = dir_ + "/" + commands[k];
            fs::remove_all(folder);
            fs::create_directory(folder);
            ASSERT_EQ(::chown(folder.c_str(), user.uid, user.gid), 0);
            const std::string target = folder + "/" + c.base + (k == 0 ? ".tsv" : ".png");
            if (c.mode != 0) {
                std::FILE* f = std::fopen(target.c_str(), "wb");
                ASSERT_NE(f, nullptr);
                std::fputs("old", f);
                std::fclose(f);
                ASSERT_EQ(::chown(target.c_str(), user.uid, user.gid), 0);
                ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
                if (c.hard_link) {
                    fs::create_hard_link(target, folder + "/other");
                }
            }
            RunOptions options;
            options.locale = "en_US.UTF-8";
            options.args = Arguments(kTwoRates);
            options.args.insert(options.args.end(), {commands[k], target});
            options.user = user;
            const RunResult run = RunProgram(KORVELINE_BATCH_PROGRAM, options);

            WriteOutcome& outcome = outcomes[k];
            outcome.status = run.status;
            outcome.err = run.err;
            if (const std::size_t at = outcome.err.find(target); at != std::string::npos) {
                outcome.err.replace(at, target.size(), "{target}");
            }

            struct stat st {};

            if (::stat(target.c_str(), &st) == 0) {
                outcome.replaced = ReadWhole(target) != "old";
                outcome.mode = st.st_mode & 07777;
                outcome.links = st.st_nlink;
            }

            struct stat other {};

            outcome.same_inode_as_other_name =
                ::stat((folder + "/other").c_str(), &other) == 0 && other.st_ino == st.st_ino;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
                std::string name = entry.path().filename().string();
                outcome.folder.push_back(name == fs::path(target).filename() ? "{target}" : name);
            }
            std::sort(outcome.folder.begin(), outcome.folder.end());

            EXPECT_EQ(outcome.status, c.status) << run.err;
            EXPECT_EQ(outcome.err, c.err);
            EXPECT_EQ(outcome.replaced, c.replaced);
            if (c.mode != 0) {
                EXPECT_EQ(outcome.mode, c.mode);
                EXPECT_EQ(outcome.links, c.hard_link ? 2U : 1U);
                EXPECT_EQ(outcome.same_inode_as_other_name, c.hard_link);
                if (c.hard_link) {
                    EXPECT_EQ(ReadWhole(folder + "/other"), ReadWhole(target));
                }
            }
        }
        EXPECT_TRUE(outcomes[0] == outcomes[1])
            << "plot: " << outcomes[1].err << ", save: " << outcomes[0].err;
    }
}

// Present values at the end of the double range whose difference overflows: the whole
// picture, its values in the picture's unit, the curve where the reference puts it and
// the rate marked.
TEST_F(PlotRun, ValuesAtTheEndOfTheDoubleRangeGiveAWholePicture) {
    const std::vector<Flow> flows = {{0, 1.7e308}, {-22, -1e306}};
    RunOptions options;
    options.locale = "en_US.UTF-8";
    options.args = {"cell", "0",    "amount", "1.7E308", "cell",   "1",    "time",
                    "-22",  "cell", "1",      "amount",  "-1E306", "plot", dir_ + "/whole.png"};
    const RunResult run = RunProgram(KORVELINE_BATCH_PROGRAM, options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    table::MemoryTable table;
    table.SetCell(table::kColAmount, 0, u"1.7E308");
    table.SetCell(table::kColTime, 0, u"0");
    table.SetCell(table::kColAmount, 1, u"-1E306");
    table.SetCell(table::kColTime, 1, u"-22");
    const auto plot = plot::MakePlotPicture(table, korveline::testing::EnUsSettings(), [](auto) {});
    ASSERT_TRUE(plot);
    ASSERT_GT(plot->value_exponent, 0);
    EXPECT_GE(plot->value_ticks.size(), 3U);
    const Picture picture(ReadPng(dir_ + "/whole.png"), *plot);
    const long double unit = std::ldexp(1.0L, plot->value_exponent);
    for (const long double rate : {2.5L, 12.5L, 22.5L, 28.5L}) {
        SCOPED_TRACE(static_cast<double>(rate));
        const double x = picture.X(rate);
        const double y = picture.Y(ReferencePv(flows, rate) / unit);
        EXPECT_TRUE(picture.HasColourNear(x, y, kPlotCurveColour));
        EXPECT_FALSE(picture.HasColourNear(x, y - 25, kPlotCurveColour));
        EXPECT_FALSE(picture.HasColourNear(x, y + 25, kPlotCurveColour));
    }
    const long double root = ReferenceRoot(flows, 20, 30);
    EXPECT_TRUE(picture.HasColourNear(picture.X(root), picture.Y(0), kPlotRateColour, 1));
}

// Each rate's label stands clear of the curve, whichever way the curve crosses and however
// steeply: no pixel of the curve in the box around the label's ink.
TEST_F(PlotRun, ARatesLabelKeepsClearOfTheCurve) {
    const std::vector<Flow> cases[] = {
        {{0, -100}, {1, 110.48}}, kTwoRates,
        {{0, 100}, {1, -112}},    {{0, -1000}, {1, 0}, {2, 0}, {3, 1500}},
        {{0, -100}, {1, 500}},
    };
    int labels = 0;
    for (const std::vector<Flow>& flows : cases) {
        SCOPED_TRACE(flows[1].amount);
        const RunResult run = Plot(flows, "labels.png");
        ASSERT_EQ(run.status, 0) << run.err;
        const PlotPicture plot = PictureOf(flows);
        const Picture picture(ReadPng(dir_ + "/labels.png"), plot);
        for (const PlotPicture::Rate& rate : plot.rates) {
            SCOPED_TRACE(rate.at);
            const int cx = static_cast<int>(std::lround(picture.X(rate.at)));
            const int cy = static_cast<int>(std::lround(picture.Y(0)));
            // The label's ink: the rates' colour near the marker, but off the marker itself.
            int left = cx;
            int right = cx;
            int top = cy;
            int bottom = cy;
            bool found = false;
            for (int py = cy - 40; py <= cy + 40; ++py) {
                for (int px = cx - 100; px <= cx + 100; ++px) {
                    const double distance = std::hypot(px - cx, py - cy);
                    if (distance > 8 && picture.HasColourNear(px, py, kPlotRateColour, 0)) {
                        left = found ? std::min(left, px) : px;
                        right = found ? std::max(right, px) : px;
                        top = found ? std::min(top, py) : py;
                        bottom = found ? std::max(bottom, py) : py;
                        found = true;
                    }
                }
            }
            ASSERT_TRUE(found) << "no label";
            ++labels;
            for (int py = top - 1; py <= bottom + 1; ++py) {
                for (int px = left - 1; px <= right + 1; ++px) {
                    EXPECT_FALSE(picture.HasColourNear(px, py, kPlotCurveColour, 0))
                        << "the curve at (" << px << ", " << py << ") in the label's box (" << left
                        << ", " << top << ")-(" << right << ", " << bottom << ")";
                }
            }
        }
    }
    EXPECT_GE(labels, 6);
}

// Without its drawing module (a copy of the program alone in a folder, as on a system
// that has none) plot says so in one line and writes nothing.
TEST_F(PlotRun, WithoutTheDrawingModulePlotSaysSoInOneLine) {
    const std::string alone = dir_ + "/alone";
    fs::create_directory(alone);
    fs::copy_file(KORVELINE_BATCH_PROGRAM, alone + "/korveline-batch");
    RunOptions options;
    options.locale = "en_US.UTF-8";
    options.args = Arguments(kTwoRates);
    options.args.insert(options.args.end(), {"plot", dir_ + "/none.svg", "rates"});
    const RunResult run = RunProgram(alone + "/korveline-batch", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("Plotting is not available: ", 0), 0U) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(dir_ + "/none.svg"));
    // The commands after it run as before.
    EXPECT_NE(run.out.find("Rate of return is 10.00 %"), std::string::npos) << run.out;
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

}  // namespace
}  // namespace korveline::batch::testing
