#pragma once

#include <optional>
#include <string>
#include <vector>

#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::plot {

/// The picture of the present value against the discount rate, in rates (per cent) and
/// values, with its texts as the user reads them. Values are in units of
/// 2^value_exponent: 0 unless the axis around them would reach beyond the double range,
/// where a power of two keeps every point where it is against the others.
struct PlotPicture {
    struct Point {
        double rate;
        double value;  ///< not finite where the present value cannot be evaluated
    };

    struct Tick {
        double at;
        std::u16string label;
    };

    struct Rate {
        double at;
        std::u16string label;  ///< "%.2f %%"
        bool rising;           ///< the present value rises through it
    };

    double rate_low = 0;            ///< the plotting area's range: at least 0 % to 30 %, widened
    double rate_high = 0;           ///< to every rate of return, ends on a tick or at
                                    ///< calc::kLowestRatePercent
    double value_low = 0;           ///< below the lowest value shown and zero, on a tick
    double value_high = 0;          ///< above the highest value shown and zero, on a tick
    int value_exponent = 0;         ///< the values' unit is 2^value_exponent
    std::vector<Point> curve;       ///< kPlotCurvePoints evenly over the rate range
    std::vector<Point> table;       ///< the 31 points of the present value table
    std::vector<Rate> rates;        ///< each rate of return, lowest first
    std::vector<Tick> rate_ticks;   ///< "%.0f %%", or "%.2f %%" for steps below 1 %
    std::vector<Tick> value_ticks;  ///< "%m" of the value in currency (not in the unit)
    bool per_year = false;          ///< a dated table's: rates a year (the axis says so)
};

/// The number of points the curve is drawn through.
inline constexpr int kPlotCurvePoints = 801;

/// The picture for `table`, each cell parsed once (calc::ReadTableFlows, either kind of
/// table): the 31 points of the present value table (at calc::PresentValueTableFactors,
/// evaluated as pv evaluates them: a bad cell gives pv's message and nothing, a fault throws
/// as in pv), the rates of return that calc::FindAllRates finds (on a dated table toward
/// -100 % too, and there only those on the rate axis, above calc::kLowestRatePercent), and
/// the curve between, left out where it cannot be evaluated; on a dated table the present
/// value's times are in years and the rates a year (`per_year`). Every range and tick it
/// gives is finite, each range wider than zero.
std::optional<PlotPicture> MakePlotPicture(const table::CellTable& table,
                                           const numtext::TFormatSettings& fs,
                                           const table::ShowMessageFn& show_message);

}  // namespace korveline::plot
