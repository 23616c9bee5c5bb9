#pragma once

#include "numtext/format_settings.h"

namespace korveline::numtext::testing {

/// Fails the running GoogleTest test for each field of `actual` that differs from
/// `expected`, naming the field.
void ExpectSettings(const TFormatSettings& actual, const TFormatSettings& expected);

}  // namespace korveline::numtext::testing
