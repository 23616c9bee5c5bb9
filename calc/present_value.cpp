#include "calc/present_value.h"

#include <cassert>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "calc/cash_flows.h"
#include "numtext/fp_env.h"

namespace korveline::calc {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the calculations need the 80-bit extended format");

// The faults are found from the values rather than from the exception flags: with finite
// operands, an infinite result can only come from an overflow, and a zero divisor or a
// negative base is tested before the operation. Each test sits right after its operation,
// so a later operation can never report a different fault first (an overflowed power
// times a zero amount would otherwise turn into an invalid operation).

Exponent ExponentOf(long double e) {
    Exponent exponent;
    exponent.value = e;
    if (e == 0) {
        exponent.whole = true;
        return exponent;
    }
    if (std::fabs(e) <= kMaxWholeExponent) {
        const auto whole = static_cast<std::int64_t>(e);  // truncation: whole iff equal
        if (static_cast<long double>(whole) == e) {
            exponent.whole = true;
            exponent.negative = whole < 0;
            exponent.whole_bits = static_cast<std::uint32_t>(whole < 0 ? -whole : whole);
        }
    }
    return exponent;
}

namespace {

// The fault a step met, carried to the one place that throws it (or, for an evaluation
// that only leaves a point out, to where it is dropped).
enum class Fault : unsigned char { kNone, kInvalidOp, kZeroDivide, kOverflow };

[[noreturn]] void Throw(Fault fault) {
    switch (fault) {
        case Fault::kInvalidOp:
            numtext::RaiseFault<numtext::EInvalidOp>();
        case Fault::kZeroDivide:
            numtext::RaiseFault<numtext::EZeroDivide>();
        case Fault::kNone:
        case Fault::kOverflow:
            break;
    }
    numtext::RaiseFault<numtext::EOverflow>();
}

struct Raised {
    long double value;
    Fault fault;
};

// Power by the plan, inlined into the evaluations: a call would pass the 80-bit base
// through memory for every flow.
[[gnu::always_inline]] inline Raised RaiseTo(long double x, const Exponent& e) {
    assert(std::isfinite(x) && std::isfinite(e.value));
    if (e.whole) {
        if (e.whole_bits == 0) {
            return {1, Fault::kNone};
        }
        std::uint32_t bits = e.whole_bits;
        long double result = 1;
        long double base = x;
        for (;;) {
            if ((bits & 1u) != 0) {
                result *= base;
            }
            bits >>= 1;
            if (bits == 0) {
                break;
            }
            // Squared only while a higher bit needs it: a square the result does not
            // use must not overflow.
            base *= base;
        }
        // |x|^(2^k) moves away from 1 monotonically, so an overflowed square always
        // reaches the result.
        if (std::isinf(result)) {
            return {0, Fault::kOverflow};
        }
        if (!e.negative) {
            return {result, Fault::kNone};
        }
        if (result == 0) {
            return {0, Fault::kZeroDivide};
        }
        const long double reciprocal = 1 / result;
        if (std::isinf(reciprocal)) {  // the power was a tiny subnormal
            return {0, Fault::kOverflow};
        }
        return {reciprocal, Fault::kNone};
    }
    if (x == 0) {
        return {0, Fault::kNone};
    }
    if (x < 0) {
        return {0, Fault::kInvalidOp};
    }
    const long double exponent = e.value * std::log2(x);
    const long double result = std::exp2(exponent);
    // An exponent of -inf would give a quiet zero, but forming it overflowed.
    if (std::isinf(exponent) || std::isinf(result)) {
        return {0, Fault::kOverflow};
    }
    return {result, Fault::kNone};
}

// sum + amount * x^(-time) into `sum`, or the fault, with `sum` as it was.
[[gnu::always_inline]] inline Fault AddTerm(double& sum, double x, const Exponent& minus_time,
                                            double amount) {
    const Raised power = RaiseTo(x, minus_time);
    if (power.fault != Fault::kNone) {
        return power.fault;
    }
    const auto new_sum = static_cast<double>(sum + power.value * amount);
    // The term leaving the 80-bit range makes the sum infinite as well.
    if (std::isinf(new_sum)) {
        return Fault::kOverflow;
    }
    sum = new_sum;
    return Fault::kNone;
}

// The sum of the terms, or the first fault.
Fault SumTerms(std::span<const DiscountTerm> terms, double x, double& sum) {
    sum = 0;
    for (const DiscountTerm& term : terms) {
        const Fault fault = AddTerm(sum, x, term.minus_time, term.amount);
        if (fault != Fault::kNone) {
            return fault;
        }
    }
    return Fault::kNone;
}

}  // namespace

long double Power(long double x, const Exponent& e) {
    const Raised power = RaiseTo(x, e);
    if (power.fault != Fault::kNone) {
        Throw(power.fault);
    }
    return power.value;
}

long double Power(long double x, long double e) {
    return Power(x, ExponentOf(e));
}

double AddDiscountedFlow(double sum, double x, const Exponent& minus_time, double amount) {
    const Fault fault = AddTerm(sum, x, minus_time, amount);
    if (fault != Fault::kNone) {
        Throw(fault);
    }
    return sum;
}

double AddDiscountedFlow(double sum, double x, double time, double amount) {
    return AddDiscountedFlow(sum, x, ExponentOf(-static_cast<long double>(time)), amount);
}

std::optional<double> PresentValue(const table::CellTable& table, double x,
                                   const numtext::TFormatSettings& fs,
                                   const MessageOut& show_message) {
    double sum = 0;
    const std::optional<CellPlace> bad_cell = ForEachFlow(table, fs, [&](const CashFlow& flow) {
        sum = AddDiscountedFlow(sum, x, flow.time, flow.amount);
    });
    if (bad_cell) {
        show_message.BadCell(*bad_cell);
        return std::nullopt;
    }
    return sum;
}

std::vector<DiscountTerm> DiscountTerms(std::span<const CashFlow> flows) {
    std::vector<DiscountTerm> terms;
    terms.reserve(flows.size());
    for (const CashFlow& flow : flows) {
        terms.push_back({ExponentOf(-static_cast<long double>(flow.time)), flow.amount});
    }
    return terms;
}

double PresentValueOf(std::span<const DiscountTerm> terms, double x) {
    double sum = 0;
    const Fault fault = SumTerms(terms, x, sum);
    if (fault != Fault::kNone) {
        Throw(fault);
    }
    return sum;
}

std::optional<double> PresentValueOrNothing(std::span<const DiscountTerm> terms, double x) {
    double sum = 0;
    if (SumTerms(terms, x, sum) != Fault::kNone) {
        // As a thrown fault does, leave no condition pending.
        std::feclearexcept(FE_ALL_EXCEPT);
        return std::nullopt;
    }
    return sum;
}

}  // namespace korveline::calc
