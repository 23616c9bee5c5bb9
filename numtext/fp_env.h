#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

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

/// Clears every floating-point exception flag. Commands call it before their first
/// calculation; `CheckFaults` calls it before it throws.
void ClearFaults();

/// Throws the fault whose flag is raised (invalid operation first, then division by zero,
/// then overflow), after clearing all flags; returns quietly when none is raised.
/// Underflow and inexact never fault. Call it right after the operations it guards;
/// numeric code is built with -frounding-math so nothing moves across the check.
void CheckFaults();

}  // namespace korveline::numtext
