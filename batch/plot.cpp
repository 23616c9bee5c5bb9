#include "batch/plot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/all_rates.h"
#include "calc/commands.h"
#include "calc/present_value.h"
#include "numtext/format_text.h"
#include "numtext/fp_env.h"
#include "numtext/utf.h"
#include "table/file_error.h"
#include "table/file_name.h"
#include "table/file_system.h"
#include "table/save_target.h"

#ifndef KORVELINE_PLOT_MODULE_DIR
#error "KORVELINE_PLOT_MODULE_DIR must name the drawing module's folder, relative to the program's"
#endif

namespace korveline::batch {

namespace {

// The present value table's growth factors are formed as pv forms them: from 1.0,
// each the last plus calc::kRateStep, stored as a double.
constexpr double kLowestTableRate = 0;
constexpr double kHighestTableRate = 30;

// At most this many ticks on an axis.
constexpr double kMaxTicks = 8;

// The step between ticks for `span`: 1, 2 or 5 times a power of ten, so that the span
// holds at most kMaxTicks steps.
double TickStep(double span) {
    const double raw = span / kMaxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    return 10 * power;
}

// Widens [low, high] to the ticks around it and lists them; the step is at least
// `min_step`.
std::vector<double> Ticks(double& low, double& high, double min_step = 0) {
    const double step = std::max(TickStep(high - low), min_step);
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    std::vector<double> ticks;
    const auto count = static_cast<int>(std::lround((high - low) / step));
    for (int i = 0; i <= count; ++i) {
        ticks.push_back(low + step * i);
    }
    return ticks;
}

}  // namespace

std::optional<PlotPicture> MakePlotPicture(const table::CellTable& table,
                                           const numtext::TFormatSettings& fs,
                                           const table::ShowMessageFn& show_message) {
    PlotPicture picture;
    double x = 1.0;
    for (int k = 0; k < calc::kRateCount; ++k) {
        const std::optional<double> pv = calc::PresentValue(table, x, fs, show_message);
        if (!pv) {
            return std::nullopt;
        }
        picture.table.push_back({static_cast<double>(calc::RatePercent(x)), *pv});
        x = static_cast<double>(x + calc::kRateStep);
    }
    const std::optional<calc::AllRates> rates = calc::FindAllRates(table, fs, show_message);
    if (!rates) {
        return std::nullopt;
    }

    // The rate range: the table's, widened to every rate of return, with some room.
    double low = kLowestTableRate;
    double high = kHighestTableRate;
    for (const double growth : rates->growth_factors) {
        const auto rate = static_cast<double>(calc::RatePercent(growth));
        picture.rates.push_back(
            {rate, numtext::FormatText(u"%.2f %%", {calc::RatePercent(growth)}, fs)});
        low = std::min(low, rate);
        high = std::max(high, rate);
    }
    const double room = (high - low) / 20;
    if (low < kLowestTableRate) {
        low = std::max(low - room, calc::kLowestRatePercent);
    }
    if (high > kHighestTableRate) {
        high += room;
    }
    std::vector<double> rate_ticks = Ticks(low, high);
    // Rounding to whole steps must not take the axis to rates below the lowest one.
    if (low < calc::kLowestRatePercent) {
        low = calc::kLowestRatePercent;
        std::erase_if(rate_ticks, [&](double tick) { return tick < low; });
    }
    const double rate_step = rate_ticks.size() > 1 ? rate_ticks[1] - rate_ticks[0] : 1;
    for (const double tick : rate_ticks) {
        picture.rate_ticks.push_back(
            {tick, numtext::FormatText(rate_step >= 1 ? u"%.0f %%" : u"%.2f %%",
                                       {static_cast<long double>(tick)}, fs)});
    }
    picture.rate_low = low;
    picture.rate_high = high;

    // The curve, left out where the present value cannot be evaluated.
    const table::ShowMessageFn quiet = [](std::u16string_view) {};
    double value_low = 0;
    double value_high = 0;
    for (const PlotPicture::Point& point : picture.table) {
        value_low = std::min(value_low, point.value);
        value_high = std::max(value_high, point.value);
    }
    for (int i = 0; i < kPlotCurvePoints; ++i) {
        const double rate = low + (high - low) * i / (kPlotCurvePoints - 1);
        const double growth = 1 + rate / 100;
        double value = std::numeric_limits<double>::quiet_NaN();
        if (rate > calc::kLowestRatePercent) {
            try {
                value = calc::PresentValue(table, growth, fs, quiet).value_or(value);
            } catch (const numtext::EMathError&) {
            }
        }
        picture.curve.push_back({rate, value});
        if (std::isfinite(value)) {
            value_low = std::min(value_low, value);
            value_high = std::max(value_high, value);
        }
    }
    if (value_high - value_low < 1e-300 || !std::isfinite(value_high - value_low)) {
        // A flat curve (no rows) or one too steep to scale: show the table's values.
        value_low = std::min(-1.0, value_low);
        value_high = std::max(1.0, value_high);
    }
    const double value_room = (value_high - value_low) / 20;
    value_low -= value_room;
    value_high += value_room;
    // Ticks finer than the currency's smallest unit would print alike.
    const double currency_unit = std::pow(10.0, -static_cast<double>(fs.CurrencyDecimals));
    for (const double tick : Ticks(value_low, value_high, currency_unit)) {
        picture.value_ticks.push_back(
            {tick, numtext::FormatText(u"%m", {static_cast<long double>(tick)}, fs)});
    }
    picture.value_low = value_low;
    picture.value_high = value_high;
    return picture;
}

std::optional<KorvelinePlotFormat> PlotFormatOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string ending(name.substr(dot + 1));
    for (char& c : ending) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (ending == "svg") {
        return kKorvelinePlotSvg;
    }
    if (ending == "png") {
        return kKorvelinePlotPng;
    }
    if (ending == "pdf") {
        return kKorvelinePlotPdf;
    }
    return std::nullopt;
}

namespace {

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// The drawing module beside the program (a build folder) or in its library folder (an
// installed program); loaded once.
KorvelinePlotDrawFn LoadDrawFunction() {
    static KorvelinePlotDrawFn draw = nullptr;
    if (draw != nullptr) {
        return draw;
    }
    std::string program(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= program.size()) {
        Fail("Plotting is not available: the program cannot find its own folder");
    }
    program.resize(static_cast<std::size_t>(length));
    const std::string folder = program.substr(0, program.rfind('/') + 1);
    std::string reason;
    for (const std::string& candidate :
         {folder + kPlotModuleName, folder + KORVELINE_PLOT_MODULE_DIR + "/" + kPlotModuleName}) {
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            if (reason.empty() || access(candidate.c_str(), F_OK) == 0) {
                reason = dlerror();
            }
            continue;
        }
        draw = reinterpret_cast<KorvelinePlotDrawFn>(dlsym(module, kPlotDrawSymbol));
        if (draw == nullptr) {
            reason = dlerror();
            dlclose(module);
            continue;
        }
        return draw;
    }
    Fail("Plotting is not available: " + reason);
}

int AppendBytes(void* closure, const unsigned char* data, size_t length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return 0;
}

std::string Draw(const PlotPicture& picture, KorvelinePlotFormat format) {
    // The C view of the picture, its texts as UTF-8.
    std::vector<std::string> texts;
    auto text = [&](std::u16string_view utf16) {
        texts.push_back(numtext::ToUtf8(utf16));
        return texts.size() - 1;
    };
    std::vector<KorvelinePlotPoint> curve;
    for (const PlotPicture::Point& p : picture.curve) {
        curve.push_back({p.rate, p.value});
    }
    std::vector<KorvelinePlotPoint> table;
    for (const PlotPicture::Point& p : picture.table) {
        table.push_back({p.rate, p.value});
    }
    std::vector<std::size_t> rate_texts;
    std::vector<std::size_t> rate_tick_texts;
    std::vector<std::size_t> value_tick_texts;
    for (const PlotPicture::Tick& t : picture.rates) {
        rate_texts.push_back(text(t.label));
    }
    for (const PlotPicture::Tick& t : picture.rate_ticks) {
        rate_tick_texts.push_back(text(t.label));
    }
    for (const PlotPicture::Tick& t : picture.value_ticks) {
        value_tick_texts.push_back(text(t.label));
    }
    // The texts stay put from here on: the views below point into them.
    std::vector<KorvelinePlotRate> rates;
    for (std::size_t i = 0; i < picture.rates.size(); ++i) {
        rates.push_back({picture.rates[i].at, texts[rate_texts[i]].c_str()});
    }
    std::vector<KorvelinePlotTick> rate_ticks;
    for (std::size_t i = 0; i < picture.rate_ticks.size(); ++i) {
        rate_ticks.push_back({picture.rate_ticks[i].at, texts[rate_tick_texts[i]].c_str()});
    }
    std::vector<KorvelinePlotTick> value_ticks;
    for (std::size_t i = 0; i < picture.value_ticks.size(); ++i) {
        value_ticks.push_back({picture.value_ticks[i].at, texts[value_tick_texts[i]].c_str()});
    }
    const KorvelinePlot plot{
        format,
        "Present value against the discount rate",
        "Discount rate",
        "Present value",
        picture.rate_low,
        picture.rate_high,
        picture.value_low,
        picture.value_high,
        curve.data(),
        curve.size(),
        table.data(),
        table.size(),
        rates.data(),
        rates.size(),
        rate_ticks.data(),
        rate_ticks.size(),
        value_ticks.data(),
        value_ticks.size(),
    };
    const KorvelinePlotDrawFn draw = LoadDrawFunction();
    std::string bytes;
    char error[256] = "";
    if (draw(&plot, AppendBytes, &bytes, error, sizeof error) != 0) {
        Fail(std::string("Cannot draw the picture: ") + error);
    }
    return bytes;
}

// Writes `bytes` to a new file in the folder of `path` and renames it over `path`, so
// that the file is either the whole picture or what it was before.
void WriteWhole(std::string path, std::u16string_view name, const std::string& bytes) {
    auto fail = [&](int error) {
        Fail("Cannot write " + table::DisplayFileName(name) + ": " + std::strerror(error));
    };

    // A symbolic link stays and the file it names is replaced, or made when missing, as
    // Save does.
    table::SaveTarget target;
    try {
        target = table::ResolveSaveTarget(table::RealFileSystem(), std::move(path));
    } catch (const table::SystemFailure& failure) {
        fail(failure.error);
    }
    path = std::move(target.path);
    const bool exists = target.exists;
    const struct stat& st = target.st;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        fail(errno);
    }
    // A replaced file keeps its permission bits; a new one gets what the umask allows of
    // 0666, as any file the user creates.
    const mode_t mask = umask(0);
    umask(mask);
    int error = 0;
    if (fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~mask)) != 0) {
        error = errno;
    }
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EINTR) {
                error = errno;
            }
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        fail(error);
    }
}

}  // namespace

void PlotCommand(const table::CellTable& table, const numtext::TFormatSettings& fs,
                 std::u16string_view name, const table::ShowMessageFn& show_message) {
    const std::string path = table::CheckedFileName(name);
    const std::optional<KorvelinePlotFormat> format = PlotFormatOf(path);
    if (!format) {
        Fail("Cannot plot to " + table::DisplayFileName(name)
             + ": the file name must end in .svg, .png or .pdf");
    }
    const std::optional<PlotPicture> picture = MakePlotPicture(table, fs, show_message);
    if (!picture) {
        return;
    }
    WriteWhole(path, name, Draw(*picture, *format));
}

}  // namespace korveline::batch
