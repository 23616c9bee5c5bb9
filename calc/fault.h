#pragma once

#include "numtext/fp_env.h"

namespace korveline::calc {

/// Ends the running command with `Fault` (numtext::EInvalidOp, EZeroDivide or EOverflow),
/// after clearing the floating-point flags that the faulting operation raised, so that
/// the next command starts with no condition pending.
template <class Fault>
[[noreturn, gnu::cold, gnu::noinline]] void RaiseFault() {
    numtext::ClearFaults();
    throw Fault();
}

}  // namespace korveline::calc
