/*
 * Writes the present value at one typed rate in the wording of the table's lines. The rate is
 * parsed, turned into a growth factor and applied to the table; a failed reading of either ends
 * the command with no line.
 */
#include "calc/pv_at.h"

#include <optional>
#include <string>

#include "calc/present_value.h"
#include "calc/rate_input.h"
#include "numtext/format_text.h"
#include "numtext/real_text.h"

namespace korveline::calc {

void PresentValueAtRate(const table::CellTable& table, std::u16string_view rate_text,
                        const numtext::TFormatSettings& fs, const MessageOut& show_message,
                        const AddLineFn& add_line) {
    const std::optional<double> rate = ReadRatePercent(rate_text, fs, show_message);
    if (!rate) {
        return;
    }
    const std::optional<double> pv =
        PresentValue(table, GrowthFactorOfRate(*rate), fs, show_message);
    if (!pv) {
        return;
    }
    // The table's line, with the general text of the rate in place of its "%.0f".
    constexpr std::u16string_view kRateDirective = u"%.0f";
    // The split gives the head "at " and the tail " %% PV is %m". Only the tail goes through
    // FormatText, so the head must hold no directive.
    constexpr std::size_t kRateAt = kPresentValueLine.find(kRateDirective);
    static_assert(kRateAt != std::u16string_view::npos);
    constexpr std::u16string_view kHead = kPresentValueLine.substr(0, kRateAt);
    constexpr std::u16string_view kTail = kPresentValueLine.substr(kRateAt + kRateDirective.size());
    add_line(std::u16string(kHead) + numtext::GeneralText(*rate, fs)
             + numtext::FormatText(kTail, {static_cast<long double>(*pv)}, fs));
}

}  // namespace korveline::calc
