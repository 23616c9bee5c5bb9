#include "numtext/civil_date.h"

namespace korveline::numtext {

namespace {

// The days of the 400-year cycle of the calendar, which repeats exactly.
constexpr std::int64_t kDaysPer400Years = 146097;

// The days from 0000-03-01 to 1970-01-01: counting from 1 March puts the leap day at the
// end of the counted year.
constexpr std::int64_t kDaysFromMarchYear0 = 719468;

// Floor division for a positive divisor: the cycle of a date before year 0 is negative.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const CivilDate& date) {
    return date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

std::int64_t DaysFromCivil(const CivilDate& date) {
    // The year counted from March: January and February belong to the year before.
    const std::int64_t year = static_cast<std::int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t year_of_era = year - era * 400;            // 0 to 399
    const std::int64_t month_from_march = (date.month + 9) % 12;  // March 0 to February 11
    // The days before each month from March, 153 days in every five months.
    const std::int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * kDaysPer400Years + day_of_era - kDaysFromMarchYear0;
}

CivilDate CivilFromDays(std::int64_t days) {
    const std::int64_t from_march = days + kDaysFromMarchYear0;
    const std::int64_t era = FloorDiv(from_march, kDaysPer400Years);
    const std::int64_t day_of_era = from_march - era * kDaysPer400Years;  // 0 to 146096
    // The year of the era: a leap day every 4 years (1460 days), none every 100 (36524),
    // one again every 400 (146096).
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    date.month =
        static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

}  // namespace korveline::numtext
