/*
 * Builds the sentence on the rate range first, then either ends with the no-crossing sentence or
 * appends the count and the labels in the order the picture holds them.
 */
#include "plot/description.h"

#include <cstdint>

#include "numtext/format_text.h"
#include "numtext/real_text.h"

namespace korveline::plot {

std::u16string DescribePicture(const PlotPicture& picture, const numtext::TFormatSettings& fs) {
    std::u16string text = picture.per_year
                              ? u"The present value against the discount rate a year from "
                              : u"The present value against the discount rate from ";
    text += numtext::GeneralText(picture.rate_low, fs);
    text += u" % to ";
    text += numtext::GeneralText(picture.rate_high, fs);
    text += u" %. ";
    const std::size_t count = picture.rates.size();
    if (count == 0) {
        text += u"It does not cross zero there: no rate of return.";
        return text;
    }
    text += count == 1 ? std::u16string(u"It crosses zero at 1 rate of return: ")
                       : numtext::FormatText(u"It crosses zero at %d rates of return: ",
                                             {static_cast<std::int32_t>(count)}, fs);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            // The last label is joined by "and", the middle ones by commas: with three, i = 1 adds
            // ", " and i = 2 adds " and ", giving "a, b and c".
            text += i + 1 == count ? u" and " : u", ";
        }
        text += picture.rates[i].label;
    }
    text += u".";
    return text;
}

}  // namespace korveline::plot
