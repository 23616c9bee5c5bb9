#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/cash_flows.h"
#include "calc/commands.h"
#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// The range of discount rates that FindAllRates searches, in per cent: rates above
/// kLowestRatePercent up to and including kHighestRatePercent.
inline constexpr double kLowestRatePercent = -99.99;
inline constexpr double kHighestRatePercent = 10000;

/// The same range as growth factors: above kLowestGrowthFactor up to kHighestGrowthFactor.
inline constexpr double kLowestGrowthFactor = GrowthFactor(kLowestRatePercent);
inline constexpr double kHighestGrowthFactor = GrowthFactor(kHighestRatePercent);

/// The number of equal steps in the logarithm of the growth factor by which the range is
/// scanned for sign changes of the present value. Two rates closer together than one
/// step (about 0.34 % of the growth factor) can cancel out and go unseen.
inline constexpr int kScanSteps = 4096;

/// Where FindAllRates searches: the range alone, or also below it toward -100 %.
enum class RateRange {
    kStandard,        ///< above kLowestRatePercent up to kHighestRatePercent
    kTowardMinus100,  ///< and below kLowestRatePercent down to kSmallestScannedFactor
};

/// The golden-section steps by which the search toward -100 % looks for a rate where the
/// present value touches zero, or crosses it twice, between two points of the scan; and
/// the most such places it looks at.
inline constexpr int kTouchIterations = 90;
inline constexpr int kMaxTouchSearches = 64;

/// The lowest growth factor that the search toward -100 % reaches: the smallest normal
/// double (rates within about 2E-306 % of -100 %).
inline constexpr double kSmallestScannedFactor = 2.2250738585072014e-308;

/// The step below the range, in the logarithm of the growth factor, times the span of the
/// flows' times (latest less earliest): the present value's largest power changes by the
/// same factor each step whatever the span; never finer than a step of the range.
inline constexpr long double kLowScanSpanStep = 1.0L / 16;

/// A part of the range, as growth factors, where the present value could be evaluated.
struct GrowthFactorInterval {
    double low = 0;
    double high = 0;
    bool operator==(const GrowthFactorInterval&) const = default;
};

/// What FindAllRates found.
struct AllRates {
    /// Each growth factor at which the present value changes sign, lowest first, refined
    /// by bisection until the bracket is two neighbouring doubles (or one of them gives
    /// exactly zero); the one of the two with the smaller present value in magnitude.
    std::vector<double> growth_factors;
    /// How many times the amounts change sign, the complete rows ordered by time and the
    /// amounts at one time added together; zero sums do not count.
    int sign_changes = 0;
    /// The parts of the scan where the present value could be evaluated, lowest first;
    /// one part spanning the whole range when nothing overflowed.
    std::vector<GrowthFactorInterval> searched;
    /// True when `searched` is the whole range.
    bool whole_range = false;
    /// The sign of the present value at kHighestGrowthFactor (0 where it is zero or could
    /// not be evaluated).
    int highest_sign = 0;
    /// The sign of the present value at the highest point of the range's scan where it
    /// could be evaluated and was not zero; 0 when there is none.
    int last_sign = 0;
    /// The sign of the present value at the lowest point of the whole search (below the
    /// range too) where it could be evaluated and was not zero; 0 when there is none.
    int lowest_sign = 0;
};

/// Every rate of return in the range: the cells are parsed once (ReadCashFlows) and the
/// present value of the flows (PresentValueOf: pv's and rr's value to the bit) is
/// evaluated at kScanSteps + 1 growth factors spread evenly in their logarithm, from just above
/// kLowestGrowthFactor to kHighestGrowthFactor, and each change of sign between neighbouring points
/// that could both be evaluated is narrowed by bisection. A point where the evaluation faults (an
/// overflow near -100 % or for huge times) is left out, and no sign change is claimed across it. A
/// bracketing search finds only where the present value changes sign: a rate at which it touches
/// zero without crossing (a double root) is not found, nor two rates within one scan step of each
/// other. The signs at the scan's points come from a fast evaluation where it is certain of them
/// (GeometricScan, calc/geometric_scan.h) and from PresentValueOf elsewhere, which gives every
/// point the sign PresentValueOf gives it; the bisection evaluates PresentValueOf alone. A bad
/// cell: the message pv shows for it and nothing; a fault that pv would report before reaching the
/// bad cell is thrown as pv throws it (ReadCashFlows).
///   rows (0, -100), (1, 230), (2, -132) gives growth factors 1.1 and 1.2, 2 sign changes
///   rows (0, -100), (1, 220), (2, -121) gives none (touches zero at 1.1), 2 sign changes
std::optional<AllRates> FindAllRates(const table::CellTable& table,
                                     const numtext::TFormatSettings& fs,
                                     const MessageOut& show_message);

/// FindAllRates of the flows that ReadCashFlows (calc/cash_flows.h) read from a table. With
/// RateRange::kTowardMinus100 the search also finds, in the range, the rates it cannot
/// bracket: wherever the present value at three neighbouring points of the scan has one
/// sign and comes nearest zero at the middle one (at most kMaxTouchSearches places), the
/// extreme between the outer two is found by golden-section search (kTouchIterations
/// steps); beyond zero, it gives the two rates on either side; zero to within the rounding
/// of the sum (the terms' magnitudes times (terms + 2) 2^-48), a rate where the present
/// value touches zero (a double root). And while fewer rates were found in the range than
/// the amounts change sign (no more can exist), the search goes on below the range, toward
/// growth factor 0 by steps of kLowScanSpanStep over the flows' span, as far as the present
/// value can be evaluated and down to kSmallestScannedFactor at most; those rates come
/// first. `searched` and `whole_range` tell of the range alone.
AllRates FindAllRates(std::span<const CashFlow> flows, RateRange range = RateRange::kStandard);

/// The rates command's first line: how many times the amounts change sign (AllRates's
/// sign_changes), none, once, or the count.
inline constexpr std::u16string_view kNeverChangeSignLine = u"The amounts never change sign";
inline constexpr std::u16string_view kChangeSignOnceLine = u"The amounts change sign once";
inline constexpr std::u16string_view kChangeSignTimesLine =
    u"The amounts change sign %d times: several rates of return may exist";

/// The rates command's line when no point of the range could be evaluated: the range's
/// ends in per cent.
inline constexpr std::u16string_view kCannotEvaluateLine =
    u"The present value cannot be evaluated from %.2f %% to %.2f %%";

/// The rates command's line when only parts of the range could be evaluated:
/// kEvaluatedOnlyLine, then kEvaluatedFirstPart for the first part and
/// kEvaluatedFurtherPart for each further one, each with the part's ends in per cent.
inline constexpr std::u16string_view kEvaluatedOnlyLine =
    u"The present value can be evaluated only";
inline constexpr std::u16string_view kEvaluatedFirstPart = u" from %.2f %% to %.2f %%";
inline constexpr std::u16string_view kEvaluatedFurtherPart = u", and from %.2f %% to %.2f %%";

/// The rates command's line for each rate of return found, in per cent.
inline constexpr std::u16string_view kRateFoundLine = u"Rate of return is %.2f %%";

/// The rates command's line when it found no rate: over the whole range (its ends in per
/// cent), or in the parts that could be evaluated.
inline constexpr std::u16string_view kNoRateLine = u"No rate of return from %.2f %% to %.2f %%";
inline constexpr std::u16string_view kNoRateInPartsLine = u"No rate of return in the part searched";

/// The rates command's first line for `sign_changes` (AllRates): kNeverChangeSignLine,
/// kChangeSignOnceLine or kChangeSignTimesLine.
std::u16string SignChangesLine(int sign_changes, const numtext::TFormatSettings& fs);

/// The rates command's line for the parts of the range that could be evaluated:
/// kEvaluatedOnlyLine, kEvaluatedFirstPart for the first part and kEvaluatedFurtherPart for
/// each further one, each with the part's ends in per cent.
std::u16string SearchedPartsLine(const AllRates& rates, const numtext::TFormatSettings& fs);

/// The rates command's lines for the flows of a periodic table: FindAllRates written as
/// lines, each by the text formatting: SignChangesLine; then, when part of the range could
/// not be evaluated, SearchedPartsLine, or kCannotEvaluateLine (and nothing more) when no
/// point could be; then kRateFoundLine for each rate, lowest first, or kNoRateLine when the
/// whole range was searched, else kNoRateInPartsLine.
void PeriodicRatesLines(std::span<const CashFlow> flows, const numtext::TFormatSettings& fs,
                        const AddLineFn& add_line);

/// The rates command: the complete rows of `table` read once (ReadTableFlows,
/// calc/dated_flows.h) and written as lines, by PeriodicRatesLines or, for a dated table,
/// by DatedRatesLines (calc/dated_rates.h). A bad cell: its message and no line.
void AllRatesCommand(const table::CellTable& table, const numtext::TFormatSettings& fs,
                     const MessageOut& show_message, const AddLineFn& add_line);

}  // namespace korveline::calc
