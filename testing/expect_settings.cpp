/*
 * Compares two settings field by field with EXPECT_EQ, which does not stop at a failure, so one
 * call reports all the compared fields that differ. A field without a line here goes unchecked, so
 * a new settings field needs its own.
 */
#include "testing/expect_settings.h"

#include <gtest/gtest.h>

namespace korveline::testing {

void ExpectSettings(const numtext::TFormatSettings& actual,
                    const numtext::TFormatSettings& expected) {
    EXPECT_EQ(actual.DecimalSeparator, expected.DecimalSeparator);
    EXPECT_EQ(actual.ThousandSeparator, expected.ThousandSeparator);
    EXPECT_EQ(actual.CurrencyString, expected.CurrencyString);
    // As numbers: GoogleTest prints an 8-bit value as a character.
    EXPECT_EQ(int{actual.CurrencyFormat}, int{expected.CurrencyFormat});
    EXPECT_EQ(int{actual.NegCurrFormat}, int{expected.NegCurrFormat});
    EXPECT_EQ(int{actual.CurrencyDecimals}, int{expected.CurrencyDecimals});
    // Compared as a number too, so a failure shows the enumerator's value.
    EXPECT_EQ(static_cast<int>(actual.ShortDate.order), static_cast<int>(expected.ShortDate.order));
    EXPECT_EQ(actual.ShortDate.separator, expected.ShortDate.separator);
    EXPECT_EQ(actual.ShortDate.two_digit_day, expected.ShortDate.two_digit_day);
    EXPECT_EQ(actual.ShortDate.two_digit_month, expected.ShortDate.two_digit_month);
}

}  // namespace korveline::testing
