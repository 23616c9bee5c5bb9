#pragma once

#include <optional>

#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "table/message.h"

namespace korveline::calc {

/// x to the power e, with a 64-bit significand:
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

/// The present value of the complete rows of `table` at growth factor `x`: the sum of
/// amount * x^(-time) over the rows in order, each term formed with a 64-bit significand
/// and the sum rounded to a double after each row. Each cell is parsed afresh (CleanCell,
/// then the real parse). At the first cell that is not a number (time before amount) it
/// shows "time value <raw> in row <r> is no good." or "amount <raw> in row <r> is no
/// good." and gives nothing. Floating-point faults throw (numtext/fp_env.h).
std::optional<double> PresentValue(const table::CellTable& table, double x,
                                   const numtext::TFormatSettings& fs,
                                   const table::ShowMessageFn& show_message);

}  // namespace korveline::calc
