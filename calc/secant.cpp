#include "calc/secant.h"

#include <cmath>
#include <limits>

#include "numtext/fp_env.h"

namespace korveline::calc {

bool WithinTolerance(double pv) {
    return std::fabs(static_cast<long double>(pv)) <= kTolerance;
}

std::optional<double> SecantPoint(double x0, double f0, double x1, double f1) {
    const long double rise = static_cast<long double>(f1) - f0;
    const long double run = static_cast<long double>(x1) - x0;
    // Differences of doubles are never zero in the 80-bit format unless the doubles are
    // equal, and never leave its range; so the quotient below is finite, and only its
    // store to a double can overflow.
    if (run == 0) {
        if (rise == 0) {
            numtext::RaiseFault<numtext::EInvalidOp>();
        }
        numtext::RaiseFault<numtext::EZeroDivide>();
    }
    const auto slope = static_cast<double>(rise / run);
    if (std::isinf(slope)) {
        numtext::RaiseFault<numtext::EOverflow>();
    }
    const auto intercept = static_cast<double>(f0 - static_cast<long double>(slope) * x0);
    if (std::isinf(intercept)) {
        numtext::RaiseFault<numtext::EOverflow>();
    }
    if (slope == 0) {
        return std::nullopt;
    }
    const auto next_x = static_cast<double>(-static_cast<long double>(intercept) / slope);
    if (std::isinf(next_x)) {
        numtext::RaiseFault<numtext::EOverflow>();
    }
    return next_x;
}

std::optional<std::pair<double, double>> SignCheckPoints(double x) {
    if (!(x > 0)) {
        return std::nullopt;
    }
    const long double above = x * (1 + kSignCheckStep);
    // Tested in the 80-bit format, where it cannot overflow, before the store that would.
    if (above > std::numeric_limits<double>::max()) {
        return std::nullopt;
    }
    return std::pair{static_cast<double>(x * (1 - kSignCheckStep)), static_cast<double>(above)};
}

}  // namespace korveline::calc
