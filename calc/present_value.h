#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "calc/cash_flows.h"
#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// x to the power e, with a 64-bit significand, for finite x and e:
/// - e = 0: exactly 1, for every x;
/// - e whole and 0 < |e| <= 2147483647: multiply and square over the bits of |e| from the
///   lowest (squaring only while bits remain); for e < 0 then 1 / x^|e|, where a zero
///   x^|e| is the division-by-zero fault;
/// - otherwise: 0 for x = 0, 2^(e * log2 x) for x > 0, the invalid-operation fault for x < 0.
/// A step beyond the 80-bit range is the overflow fault. Faults throw EInvalidOp,
/// EZeroDivide or EOverflow.
///   Power(2, 10)     -> 1024
///   Power(-0.5, -2)  -> 4
///   Power(0, -1)     -> EZeroDivide
///   Power(-0.5, 0.5) -> EInvalidOp
long double Power(long double x, long double e);

/// The largest |e| that Power raises to by multiplication.
inline constexpr long double kMaxWholeExponent = 2147483647;

/// An exponent as Power reads it, worked out once for evaluations at many bases: whether
/// it is whole (0 < |e| <= kMaxWholeExponent, or 0) and its bits, so that
/// Power(x, ExponentOf(e)) is Power(x, e) to the bit, without reading e again.
struct Exponent {
    long double value = 0;
    bool whole = false;            ///< raised by multiplication
    bool negative = false;         ///< with `whole`: e < 0, so the reciprocal is taken
    std::uint32_t whole_bits = 0;  ///< with `whole`: |e|
};

Exponent ExponentOf(long double e);

/// Power(x, e.value), by the plan `e`.
long double Power(long double x, const Exponent& e);

/// One row of the evaluation: sum + amount * x^(-time), the power and the product formed
/// with a 64-bit significand and the new sum rounded to a double. Throws as Power does,
/// and EOverflow when the term leaves the 80-bit range or the new sum the double range.
/// `sum`, `x`, `time` and `amount` are finite.
///   AddDiscountedFlow(-100, 1.1, 1, 110) -> -100 + 110 / 1.1 (within 1e-14 of zero)
///   AddDiscountedFlow(0, 2, -3, 1)       -> 8
///   AddDiscountedFlow(1, 1, 0, 1.7e308)  -> 1.7e308
///   AddDiscountedFlow(1.7e308, 1, 0, 1.7e308) -> EOverflow
double AddDiscountedFlow(double sum, double x, double time, double amount);

/// AddDiscountedFlow with the exponent -time worked out before: `minus_time` is
/// ExponentOf(-time).
double AddDiscountedFlow(double sum, double x, const Exponent& minus_time, double amount);

/// The present value of the complete rows of `table` at growth factor `x`: the sum of
/// amount * x^(-time) over the rows in order, each term formed with a 64-bit significand
/// and the sum rounded to a double after each row (AddDiscountedFlow). Each row is read
/// by the complete-row parse (ParseRow, calc/cash_flows.h); a row with an empty cell, as
/// stored, is skipped. At the first cell that is not a number (time before amount) it
/// shows "time value <raw> in row <r> is no good." or "amount <raw> in row <r> is no good."
/// (the cell as stored, r counted from 0) and gives nothing. Floating-point faults throw
/// (numtext/fp_env.h); no message is shown for a row after a fault.
std::optional<double> PresentValue(const table::CellTable& table, double x,
                                   const numtext::TFormatSettings& fs,
                                   const MessageOut& show_message);

/// A flow made ready to be evaluated at many growth factors: the exponent -time worked out
/// once (ExponentOf).
struct DiscountTerm {
    Exponent minus_time;
    double amount;
};

/// The terms of `flows`, in their order.
std::vector<DiscountTerm> DiscountTerms(std::span<const CashFlow> flows);

/// The present value of the flows at growth factor `x` by PresentValue's arithmetic
/// (AddDiscountedFlow, term by term in order): it equals PresentValue of the table the
/// flows were read from to the bit, and faults as it does.
double PresentValueOf(std::span<const DiscountTerm> terms, double x);

/// PresentValueOf, nothing where it would fault: for searches that leave such a point out.
std::optional<double> PresentValueOrNothing(std::span<const DiscountTerm> terms, double x);

}  // namespace korveline::calc
