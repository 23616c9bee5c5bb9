/*
 * Turns typed rate text into a number above -100, and such a number into a growth factor. The
 * steps are separate, so a caller can stop at a missing rate before asking for the factor.
 */
#include "calc/rate_input.h"

#include <cmath>
#include <string>

#include "calc/commands.h"
#include "numtext/real_parse.h"

namespace korveline::calc {

std::optional<double> ReadRatePercent(std::u16string_view text, const numtext::TFormatSettings& fs,
                                      const table::ShowMessageFn& show_message) {
    // The dialogs ask for per cent, so "7.25 %" is read as 7.25; the blanks around the
    // number are the parse's to skip.
    std::u16string_view number = text;
    const std::size_t last = number.find_last_not_of(u' ');
    // Empty or all-blank text has no last character to look at, so npos is tested before the
    // index.
    if (last != std::u16string_view::npos && number[last] == u'%') {
        number = number.substr(0, last);
    }
    const std::optional<double> rate = numtext::ParseReal(number, fs);
    if (rate && *rate > kNoRateAtOrBelowPercent) {
        return rate;
    }
    std::u16string message = u"rate ";
    message += text;
    message += rate ? kRateAboveFloor : u" is no good.";
    show_message(message);
    return std::nullopt;
}

double GrowthFactorOfRate(double rate_percent) {
    // The tests come before the cast, so the index is whole and not negative; 7.25 fails the trunc
    // test and goes to GrowthFactor.
    if (rate_percent >= kLowestTableRatePercent && rate_percent <= kHighestTableRatePercent
        && std::trunc(rate_percent) == rate_percent) {
        return PresentValueTableFactors()[static_cast<std::size_t>(rate_percent
                                                                   - kLowestTableRatePercent)];
    }
    return GrowthFactor(rate_percent);
}

}  // namespace korveline::calc
