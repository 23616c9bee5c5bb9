/*
 * Gives each of the three faults its fixed message, which what() then returns.
 */
#include "numtext/fp_env.h"

namespace korveline::numtext {

EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}

EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}

EOverflow::EOverflow() : EMathError("Floating point overflow") {}

}  // namespace korveline::numtext
