#pragma once

#include <string>

#include "numtext/format_settings.h"
#include "plot/picture.h"

namespace korveline::plot {

/// What `picture` shows, in one paragraph for those who cannot see it (a screen reader
/// reads it as the picture's description): the rates it spans, as general real texts,
/// and each rate of return as its label gives it, lowest first; for a picture of rates a
/// year (`per_year`) "the discount rate a year".
///   rates 10.00 % and 20.00 % over 0 to 30 gives
///   "The present value against the discount rate from 0 % to 30 %. It crosses zero at
///   2 rates of return: 10.00 % and 20.00 %."
///   no rate over 0 to 30 gives
///   "The present value against the discount rate from 0 % to 30 %. It does not cross
///   zero there: no rate of return."
std::u16string DescribePicture(const PlotPicture& picture, const numtext::TFormatSettings& fs);

}  // namespace korveline::plot
