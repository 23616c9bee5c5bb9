#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/plot_module.h"
#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::batch {

/// The picture of the present value against the discount rate, in rates (per cent) and
/// values, with its texts as the user reads them.
struct PlotPicture {
    struct Point {
        double rate;
        double value;  ///< not finite where the present value cannot be evaluated
    };

    struct Tick {
        double at;
        std::u16string label;
    };

    double rate_low = 0;            ///< the plotting area's range: at least 0 % to 30 %, widened
    double rate_high = 0;           ///< to every rate of return, ends on a tick or at
                                    ///< calc::kLowestRatePercent
    double value_low = 0;           ///< below the lowest value shown and zero, on a tick
    double value_high = 0;          ///< above the highest value shown and zero, on a tick
    std::vector<Point> curve;       ///< kPlotCurvePoints evenly over the rate range
    std::vector<Point> table;       ///< the 31 points of the present value table
    std::vector<Tick> rates;        ///< each rate of return, "%.2f %%"
    std::vector<Tick> rate_ticks;   ///< "%.0f %%", or "%.2f %%" for steps below 1 %
    std::vector<Tick> value_ticks;  ///< "%m"
};

/// The number of points the curve is drawn through.
inline constexpr int kPlotCurvePoints = 801;

/// The picture for `table`: the 31 points of the present value table (the growth factors
/// of pv, evaluated as pv evaluates them: a bad cell gives pv's message and nothing, a
/// fault throws as in pv), the rates of return that FindAllRates finds, and the curve
/// between, left out where it cannot be evaluated.
std::optional<PlotPicture> MakePlotPicture(const table::CellTable& table,
                                           const numtext::TFormatSettings& fs,
                                           const table::ShowMessageFn& show_message);

/// The picture format that `name` asks for by its ending (.svg, .png or .pdf, either
/// case); nothing for any other.
///   PlotFormatOf("npv.SVG") -> kKorvelinePlotSvg
///   PlotFormatOf("npv.jpg") -> nothing
std::optional<KorvelinePlotFormat> PlotFormatOf(std::string_view name);

/// The plot command: draws MakePlotPicture into the file `name` (a name as the table's
/// file functions hold it) in the format its ending names. The file is written whole or
/// not at all: the picture goes to a new file in the same folder that is renamed over
/// it (a symbolic link stays, and the file it names is replaced). Nothing is written
/// after a bad cell (its message) or a fault (thrown). Throws table::EInOutError for a
/// name that Save would refuse ("Invalid file name - <name>"), and std::runtime_error
/// with the message to show for a name without a known ending, a drawing module that
/// cannot be loaded, and a file that cannot be written.
void PlotCommand(const table::CellTable& table, const numtext::TFormatSettings& fs,
                 std::u16string_view name, const table::ShowMessageFn& show_message);

}  // namespace korveline::batch
