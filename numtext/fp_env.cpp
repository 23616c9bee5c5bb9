#include "numtext/fp_env.h"

#include <cfenv>

namespace korveline::numtext {

EInvalidOp::EInvalidOp() : EMathError("Invalid floating point operation") {}

EZeroDivide::EZeroDivide() : EMathError("Floating point division by zero") {}

EOverflow::EOverflow() : EMathError("Floating point overflow") {}

void ClearFaults() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void CheckFaults() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised == 0) {
        return;
    }
    // The next command starts clean, whatever this one left pending.
    std::feclearexcept(FE_ALL_EXCEPT);
    if ((raised & FE_INVALID) != 0) {
        throw EInvalidOp();
    }
    if ((raised & FE_DIVBYZERO) != 0) {
        throw EZeroDivide();
    }
    throw EOverflow();
}

}  // namespace korveline::numtext
