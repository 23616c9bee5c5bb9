#pragma once

#include <cfenv>
#include <stdexcept>

namespace korveline::numtext {

/// A floating-point fault that ends the running command. Its message is the text the
/// top-level error display shows.
class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// "Invalid floating point operation"
class EInvalidOp : public EMathError {
public:
    EInvalidOp();
};

/// "Floating point division by zero"
class EZeroDivide : public EMathError {
public:
    EZeroDivide();
};

/// "Floating point overflow"
class EOverflow : public EMathError {
public:
    EOverflow();
};

/// Ends the running command with `Fault` (EInvalidOp, EZeroDivide or EOverflow). The
/// calculations find a fault from the values, right after the operation that can fault
/// (an infinite result is an overflow; a divisor or a base is tested before the
/// operation), and call this there. It first clears the floating-point flags that the
/// faulting operation raised, so that no condition is left pending after the command.
template <class Fault>
[[noreturn, gnu::cold, gnu::noinline]] void RaiseFault() {
    std::feclearexcept(FE_ALL_EXCEPT);
    throw Fault();
}

}  // namespace korveline::numtext
