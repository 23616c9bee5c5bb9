#pragma once

#include "numtext/format_settings.h"

namespace korveline::testing {

/// Fails the running GoogleTest test for each field of `actual` that differs from
/// `expected`, naming the field.
void ExpectSettings(const numtext::TFormatSettings& actual,
                    const numtext::TFormatSettings& expected);

}  // namespace korveline::testing
