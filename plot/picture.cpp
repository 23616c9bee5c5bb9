#include "plot/picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/all_rates.h"
#include "calc/cash_flows.h"
#include "calc/commands.h"
#include "calc/dated_flows.h"
#include "calc/present_value.h"
#include "calc/rate_input.h"
#include "numtext/format_text.h"
#include "plot/ticks.h"

namespace korveline::plot {

namespace {

// The rate range of the present value table, which the picture always shows.
constexpr double kLowestTableRate = calc::kLowestTableRatePercent;
constexpr double kHighestTableRate = calc::kHighestTableRatePercent;

// Each end of the axes gets this share of its range as room.
constexpr double kRoomShare = 1.0 / 20;

// A value range narrower than this is flat: the axis then spans at least -1 to 1.
constexpr long double kFlatValueRange = 1e-300L;

// The largest value the axis may reach in its unit: far enough below the double range
// that the drawing's arithmetic on it stays finite.
constexpr int kMaxValueBinaryExponent = 1000;

// The rate axis: the table's range widened to every rate of return, with some room.
void SetRateAxis(PlotPicture& picture, const numtext::TFormatSettings& fs) {
    double low = kLowestTableRate;
    double high = kHighestTableRate;
    for (const PlotPicture::Rate& rate : picture.rates) {
        low = std::min(low, rate.at);
        high = std::max(high, rate.at);
    }
    const double room = (high - low) * kRoomShare;
    if (low < kLowestTableRate) {
        low = std::max(low - room, calc::kLowestRatePercent);
    }
    if (high > kHighestTableRate) {
        high += room;
    }
    std::vector<double> ticks = AxisTicks(low, high);
    // Rounding to whole steps must not take the axis to rates below the lowest one.
    if (low < calc::kLowestRatePercent) {
        low = calc::kLowestRatePercent;
        std::erase_if(ticks, [&](double tick) { return tick < low; });
    }
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    for (const double tick : ticks) {
        picture.rate_ticks.push_back(
            {tick, numtext::FormatText(step >= 1 ? u"%.0f %%" : u"%.2f %%",
                                       {static_cast<long double>(tick)}, fs)});
    }
    picture.rate_low = low;
    picture.rate_high = high;
}

// The value axis around the table's and the curve's values and zero, reckoned in long
// double, where neither the range nor its ticks can overflow; then the unit that brings
// the axis within the double range, where it is not already.
void SetValueAxis(PlotPicture& picture, const numtext::TFormatSettings& fs) {
    long double low = 0;
    long double high = 0;
    for (const auto* points : {&picture.table, &picture.curve}) {
        for (const PlotPicture::Point& point : *points) {
            if (std::isfinite(point.value)) {
                low = std::min<long double>(low, point.value);
                high = std::max<long double>(high, point.value);
            }
        }
    }
    if (high - low < kFlatValueRange) {
        // A flat curve (no rows, or every value zero): an axis around it.
        low = std::min(-1.0L, low);
        high = std::max(1.0L, high);
    }
    const long double room = (high - low) * kRoomShare;
    low -= room;
    high += room;
    // Ticks finer than the currency's smallest unit would print alike.
    const long double currency_unit =
        std::pow(10.0L, -static_cast<long double>(fs.CurrencyDecimals));
    const std::vector<long double> ticks = AxisTicks(low, high, currency_unit);

    const int largest = std::max(std::ilogb(low), std::ilogb(high));
    const int exponent = std::max(0, largest - kMaxValueBinaryExponent);
    auto in_unit = [&](long double value) {
        return static_cast<double>(std::scalbn(value, -exponent));
    };
    for (const long double tick : ticks) {
        picture.value_ticks.push_back({in_unit(tick), numtext::FormatText(u"%m", {tick}, fs)});
    }
    picture.value_low = in_unit(low);
    picture.value_high = in_unit(high);
    picture.value_exponent = exponent;
    if (exponent != 0) {
        for (auto* points : {&picture.table, &picture.curve}) {
            for (PlotPicture::Point& point : *points) {
                point.value = in_unit(point.value);
            }
        }
    }
}

// Whether the curve rises through `rate`: its nearest points on either side that could
// be evaluated.
bool RisesThrough(const std::vector<PlotPicture::Point>& curve, double rate) {
    double before = std::numeric_limits<double>::quiet_NaN();
    double after = std::numeric_limits<double>::quiet_NaN();
    for (const PlotPicture::Point& point : curve) {
        if (!std::isfinite(point.value)) {
            continue;
        }
        if (point.rate < rate) {
            before = point.value;
        } else if (point.rate > rate && std::isnan(after)) {
            after = point.value;
        }
    }
    if (std::isnan(before) || std::isnan(after)) {
        return std::isnan(before) ? after > 0 : before < 0;
    }
    return after > before;
}

}  // namespace

std::optional<PlotPicture> MakePlotPicture(const table::CellTable& table,
                                           const numtext::TFormatSettings& fs,
                                           const table::ShowMessageFn& show_message) {
    const std::optional<calc::TableFlows> read = calc::ReadTableFlows(table, fs, show_message);
    if (!read) {
        return std::nullopt;
    }
    const std::vector<calc::CashFlow>& flows = read->flows;
    const std::vector<calc::DiscountTerm> terms = calc::DiscountTerms(flows);
    PlotPicture picture;
    picture.per_year = read->dated;
    for (const double x : calc::PresentValueTableFactors()) {
        picture.table.push_back(
            {static_cast<double>(calc::RatePercent(x)), calc::PresentValueOf(terms, x)});
    }
    const calc::RateRange range =
        read->dated ? calc::RateRange::kTowardMinus100 : calc::RateRange::kStandard;
    for (const double growth : calc::FindAllRates(flows, range).growth_factors) {
        // A dated table's rates below the range lie beyond the rate axis' lowest end.
        if (growth <= calc::kLowestGrowthFactor) {
            continue;
        }
        picture.rates.push_back({static_cast<double>(calc::RatePercent(growth)),
                                 numtext::FormatText(u"%.2f %%", {calc::RatePercent(growth)}, fs),
                                 false});
    }
    SetRateAxis(picture, fs);

    // The curve, left out where the present value cannot be evaluated.
    const double low = picture.rate_low;
    const double high = picture.rate_high;
    for (int i = 0; i < kPlotCurvePoints; ++i) {
        const double rate = low + (high - low) * i / (kPlotCurvePoints - 1);
        const double growth = calc::GrowthFactorOfRate(rate);
        double value = std::numeric_limits<double>::quiet_NaN();
        if (rate > calc::kLowestRatePercent) {
            value = calc::PresentValueOrNothing(terms, growth).value_or(value);
        }
        picture.curve.push_back({rate, value});
    }
    for (PlotPicture::Rate& rate : picture.rates) {
        rate.rising = RisesThrough(picture.curve, rate.at);
    }
    SetValueAxis(picture, fs);
    return picture;
}

}  // namespace korveline::plot
