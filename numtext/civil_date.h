#pragma once

#include <cstdint>

namespace korveline::numtext {

/// A day of the proleptic Gregorian calendar: the Gregorian leap rule (every fourth year,
/// except the hundredth unless it is the four-hundredth) applied to every year, before
/// 1582 too; year 0 is the year before 1. No calendar of a spreadsheet's own (no
/// 1900-02-29).
struct CivilDate {
    int year = 1970;
    int month = 1;  ///< 1 to 12
    int day = 1;    ///< 1 to DaysInMonth(year, month)
    bool operator==(const CivilDate&) const = default;
};

/// Whether `year` has a 29 February.
///   IsLeapYear(2024) -> true
///   IsLeapYear(1900) -> false
///   IsLeapYear(2000) -> true
bool IsLeapYear(int year);

/// The days of `month` (1 to 12) in `year`; 0 for a month outside 1 to 12.
///   DaysInMonth(2023, 2) -> 28
///   DaysInMonth(2024, 2) -> 29
///   DaysInMonth(2024, 4) -> 30
///   DaysInMonth(2024, 13) -> 0
int DaysInMonth(int year, int month);

/// Whether `date` is a day of the calendar: a month from 1 to 12 and a day from 1 to the
/// days of that month.
bool IsValidDate(const CivilDate& date);

/// The days from 1970-01-01 to `date` (negative before it), in exact integer arithmetic
/// for every valid date of years from kMinCivilYear to kMaxCivilYear.
std::int64_t DaysFromCivil(const CivilDate& date);

/// The date `days` days after 1970-01-01 (before it when negative): the inverse of
/// DaysFromCivil over the same years.
CivilDate CivilFromDays(std::int64_t days);

/// The years for which DaysFromCivil and CivilFromDays are exact and inverse; every date
/// the program reads (four-digit years) lies within them.
inline constexpr int kMinCivilYear = -1000000;
inline constexpr int kMaxCivilYear = 1000000;

}  // namespace korveline::numtext
