/*
 * Values a table at one typed rate and writes the result as a single line. The rate is read first,
 * then the table is valued at its growth factor, and the line is built last; a step that gives
 * nothing ends the command before add_line, its message already sent through show_message.
 */
#include "calc/pv_at.h"

#include <cassert>
#include <optional>
#include <string>

#include "calc/dated_flows.h"
#include "calc/rate_input.h"
#include "numtext/real_text.h"

namespace korveline::calc {

std::u16string RateLine(std::u16string_view format, double rate_percent,
                        std::initializer_list<numtext::FormatArg> rest,
                        const numtext::TFormatSettings& fs) {
    constexpr std::u16string_view kRateDirective = u"%.0f";
    // In u"at %.0f %% PV is %m" the directive is at 3, so the head is u"at " and the tail u" %% PV
    // is %m". The rate's text is joined in after formatting and is not itself read as a format.
    const std::size_t at = format.find(kRateDirective);
    assert(at != std::u16string_view::npos);
    if (at == std::u16string_view::npos) {
        return numtext::FormatText(format, rest, fs);
    }
    // The head holds no directive but "%%".
    return numtext::FormatText(format.substr(0, at), {}, fs)
           + numtext::GeneralText(rate_percent, fs)
           + numtext::FormatText(format.substr(at + kRateDirective.size()), rest, fs);
}

void PresentValueAtRate(const table::CellTable& table, std::u16string_view rate_text,
                        const numtext::TFormatSettings& fs, const MessageOut& show_message,
                        const AddLineFn& add_line) {
    const std::optional<double> rate = ReadRatePercent(rate_text, fs, show_message);
    if (!rate) {
        return;
    }
    const bool dated = IsDatedTable(table, fs);
    const std::optional<double> pv =
        TablePresentValue(table, GrowthFactorOfRate(*rate), fs, show_message);
    if (!pv) {
        return;
    }
    add_line(RateLine(dated ? kDatedPresentValueLine : kPresentValueLine, *rate,
                      {static_cast<long double>(*pv)}, fs));
}

}  // namespace korveline::calc
