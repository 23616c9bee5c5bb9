#pragma once

#include <span>
#include <string_view>

#include "calc/commands.h"
#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// The lines of Appraisal at Rate besides the present value's, for one kind of table, in
/// numtext::FormatText's directives; the "%.0f" is the rate as typed (RateLine,
/// calc/pv_at.h). A dated table's payback lines end in "on ", and the day follows in the
/// short date form (numtext::DateText).
struct AppraisalTexts {
    std::u16string_view future_value;
    std::u16string_view profitability_index;
    std::u16string_view no_profitability_index;
    std::u16string_view payback;
    std::u16string_view never_negative;
    std::u16string_view stays_negative;
    std::u16string_view negative_again;
    std::u16string_view discounted_payback;
    std::u16string_view discounted_never_negative;
    std::u16string_view discounted_stays_negative;
    std::u16string_view discounted_negative_again;
};

/// The texts on a periodic table: times are numbers of periods, shown with two decimals.
inline constexpr AppraisalTexts kPeriodicAppraisalTexts = {
    u"at %.0f %% future value is %m",
    u"at %.0f %% profitability index is %.2f",
    u"No profitability index: no amount is negative",
    u"Payback at time %.2f",
    u"No payback: the running total of the amounts is never negative",
    u"No payback: the running total of the amounts stays negative",
    u"The running total of the amounts turns negative again at time %.2f",
    u"at %.0f %% discounted payback at time %.2f",
    u"at %.0f %% no discounted payback: the running total of the discounted amounts is never "
    u"negative",
    u"at %.0f %% no discounted payback: the running total of the discounted amounts stays "
    u"negative",
    u"at %.0f %% the running total of the discounted amounts turns negative again at time %.2f",
};

/// The texts on a dated table: rates a year, days in the short date form.
inline constexpr AppraisalTexts kDatedAppraisalTexts = {
    u"at %.0f %% a year future value is %m",
    u"at %.0f %% a year profitability index is %.2f",
    u"No profitability index: no amount is negative",
    u"Payback on ",
    u"No payback: the running total of the amounts is never negative",
    u"No payback: the running total of the amounts stays negative",
    u"The running total of the amounts turns negative again on ",
    u"at %.0f %% a year discounted payback on ",
    u"at %.0f %% a year no discounted payback: the running total of the discounted amounts is "
    u"never negative",
    u"at %.0f %% a year no discounted payback: the running total of the discounted amounts "
    u"stays negative",
    u"at %.0f %% a year the running total of the discounted amounts turns negative again on ",
};

/// The amount of all flows at one time: a dated table's days, or a periodic table's time.
struct TimedAmount {
    long double time = 0;
    long double amount = 0;
};

/// When a running total first turns from negative to zero or more.
struct Payback {
    enum class Kind {
        kNeverNegative,  ///< the total is never below zero
        kStaysNegative,  ///< it falls below zero and never comes back
        kTurns,          ///< it turns at `at`
    };
    Kind kind = Kind::kNeverNegative;
    /// kTurns: the time before the amount that turns it plus the part of that amount
    /// needed times the time between the two: t[j-1] + (-total[j-1] / a[j]) (t[j] - t[j-1]).
    long double at = 0;
    /// kTurns: the part of the amount that turns it, -total[j-1] / a[j], 0 < part <= 1,
    /// and the two times, for a caller that needs the day exactly (PaybackDay).
    long double deficit = 0;  ///< -total[j-1]
    long double turning = 0;  ///< a[j]
    long double before = 0;   ///< t[j-1]
    long double after = 0;    ///< t[j]
    /// kTurns: whether the total is below zero again after a later amount, and that
    /// amount's time.
    bool negative_again = false;
    long double again_at = 0;
};

/// The payback of the running total of `amounts`, each the sum of all flows at its time,
/// in order of time, the total before the first being zero; the totals are summed with a
/// 64-bit significand.
///   (0, -100), (1, 60), (2, 60) gives kTurns at 1 + 40 / 60 (about 1.67)
///   (0, 100), (1, -50) gives kNeverNegative
///   (0, -100), (1, 60) gives kStaysNegative
///   (0, -100), (1, 150), (2, -80) gives kTurns at 0.67, negative again at 2
Payback PaybackOf(std::span<const TimedAmount> amounts);

/// The whole days from the first complete row's date to the day on which a dated
/// payback turns: `payback.before` plus the whole days of the part of the time between
/// (the fraction of a day cut off), worked out exactly from the deficit, the amount and
/// the days between. `payback` is kTurns with whole days as its times.
///   deficit 1, turning 3, days 10 to 13 gives 11  (one third of 3 days)
long double PaybackDay(const Payback& payback);

/// Calculate > Appraisal at Rate: the rate in per cent as typed (ReadRatePercent), the
/// complete rows parsed once (ReadTableFlows, calc/dated_flows.h: a bad cell gives its
/// message and no line), then, at the rate's growth factor (GrowthFactorOfRate), these
/// lines by the texts of the table's kind (kPeriodicAppraisalTexts, kDatedAppraisalTexts):
/// - Present Value at Rate's line (kPresentValueLine, or kDatedPresentValueLine on a dated
///   table), its value to the bit;
/// - future_value: the amounts carried to the latest time T, the sum of
///   amount * x^(T - time) formed as the present value's (AddDiscountedFlow, in row order),
///   zero without flows;
/// - profitability_index: the present value of the positive amounts over minus that of the
///   negative ones, each summed as the present value is; no_profitability_index without a
///   negative amount;
/// - the payback of the amounts ordered by time (PaybackOf, the amounts at one time
///   together): payback with the time, or on a dated table the day (PaybackDay) in the
///   short date form; never_negative or stays_negative; and after a payback,
///   negative_again with the time or day of the amount after which the total is negative
///   again;
/// - the same for the amounts discounted at the rate (amount * x^-time, with a 64-bit
///   significand): discounted_payback, discounted_never_negative,
///   discounted_stays_negative, discounted_negative_again.
/// A fault throws after the lines already added.
///   rows (0, -1000), (1, 300), (2, 400), (3, 500), (4, 200), "10" gives
///     "at 10 % PV is $115.57", "at 10 % future value is $169.20",
///     "at 10 % profitability index is 1.12", "Payback at time 2.60",
///     "at 10 % discounted payback at time 3.15"
///   rows (2026-01-01, -1000), (2026-07-01, 600), (2027-01-01, 600), "10" gives, after
///     its present value, future value and index, "Payback on 10/31/2026"
void AppraisalAtRate(const table::CellTable& table, std::u16string_view rate_text,
                     const numtext::TFormatSettings& fs, const MessageOut& show_message,
                     const AddLineFn& add_line);

}  // namespace korveline::calc
