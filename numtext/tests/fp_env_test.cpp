/*
 * Drives ClearFaults and CheckFaults through the real floating-point status flags, raised either
 * by arithmetic on volatile operands or directly by std::feraiseexcept. FaultOf clears the flags,
 * runs one operation and turns the exception that CheckFaults throws into a Fault, so that table
 * rows can compare it. The flags are shared by all the tests here and stay set until something
 * clears them, so each test brings them to a known state before it looks at them.
 */
#include "numtext/fp_env.h"

#include <cfenv>
#include <cfloat>
#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

namespace korveline::numtext {
namespace {

// Operands the compiler cannot see, so every operation runs and sets its flags.
volatile double g_zero = 0.0;
volatile double g_one = 1.0;
volatile double g_three = 3.0;
volatile double g_double_max = DBL_MAX;
volatile double g_double_min = DBL_MIN;
volatile long double g_long_max = LDBL_MAX;
volatile long double g_long_min = LDBL_MIN;
volatile long double g_long_two = 2.0L;
// A store to a volatile must be performed, so the result is computed even though nothing reads it.
volatile double g_sink = 0.0;
volatile long double g_long_sink = 0.0L;

enum class Fault { kNone, kInvalid, kZeroDivide, kOverflow };

// Runs `operation` after clearing the flags, then CheckFaults; says what it threw.
Fault FaultOf(const std::function<void()>& operation, std::string& message) {
    // The flags are sticky: one left over from an earlier case would otherwise be reported as this
    // operation's fault.
    ClearFaults();
    operation();
    try {
        CheckFaults();
    } catch (const EInvalidOp& e) {
        message = e.what();
        return Fault::kInvalid;
    } catch (const EZeroDivide& e) {
        message = e.what();
        return Fault::kZeroDivide;
    } catch (const EOverflow& e) {
        message = e.what();
        return Fault::kOverflow;
    }
    // `message` is left untouched on this path, which is why the quiet rows expect an empty
    // string.
    return Fault::kNone;
}

TEST(FpEnv, FaultsOfRealOperations) {
    struct Case {
        const char* name;
        std::function<void()> operation;
        Fault fault;
        const char* message;
    };

    // In the row that stores to double, the product fits where long double has a wider range than
    // double, and the overflow then comes from the narrowing cast.
    const Case cases[] = {
        {"0/0", [] { g_sink = g_zero / g_zero; }, Fault::kInvalid,
         "Invalid floating point operation"},
        {"long double 0/0", [] { g_long_sink = g_long_min * 0.0L / (g_long_min * 0.0L); },
         Fault::kInvalid, "Invalid floating point operation"},
        {"1/0", [] { g_sink = g_one / g_zero; }, Fault::kZeroDivide,
         "Floating point division by zero"},
        {"DBL_MAX*2", [] { g_sink = g_double_max * 2.0; }, Fault::kOverflow,
         "Floating point overflow"},
        {"long double DBL_MAX*2 stored to double",
         [] { g_sink = static_cast<double>(g_double_max * g_long_two); }, Fault::kOverflow,
         "Floating point overflow"},
        {"LDBL_MAX*2", [] { g_long_sink = g_long_max * g_long_two; }, Fault::kOverflow,
         "Floating point overflow"},
        {"underflow is quiet", [] { g_sink = g_double_min / 1e10; }, Fault::kNone, ""},
        {"long double underflow is quiet", [] { g_long_sink = g_long_min * g_long_min; },
         Fault::kNone, ""},
        {"inexact is quiet", [] { g_sink = g_one / g_three; }, Fault::kNone, ""},
        {"nothing", [] {}, Fault::kNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        EXPECT_EQ(FaultOf(c.operation, message), c.fault);
        EXPECT_EQ(message, c.message);
    }
}

TEST(FpEnv, QuietConditionsRaiseTheirFlags) {
    // The quiet cases above pass only because CheckFaults ignores these flags, not
    // because the operations were left out.
    ClearFaults();
    // DBL_MIN / 1e10 is about 2.2E-318, a subnormal that cannot hold the quotient exactly; being
    // both tiny and inexact is what raises underflow.
    g_sink = g_double_min / 1e10;
    EXPECT_NE(std::fetestexcept(FE_UNDERFLOW), 0);
    ClearFaults();
    // One third has no finite binary form, so the quotient is rounded.
    g_sink = g_one / g_three;
    EXPECT_NE(std::fetestexcept(FE_INEXACT), 0);
    ClearFaults();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(FpEnv, ThrowClearsEveryFlag) {
    const std::function<void()> faults[] = {
        [] { g_sink = g_zero / g_zero; },
        [] { g_sink = g_one / g_zero; },
        [] { g_sink = g_double_max * 2.0; },
    };
    for (const auto& operation : faults) {
        ClearFaults();
        g_sink = g_double_min / 1e10;  // underflow and inexact pending as well
        operation();
        // Naming the common type EMathError lets one expectation accept all three faults; which
        // one is thrown is checked by the other tests.
        EXPECT_THROW(CheckFaults(), EMathError);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
        // A second check finds nothing left to report, so one fault is thrown once.
        EXPECT_NO_THROW(CheckFaults());
    }
}

TEST(FpEnv, InvalidFirstThenZeroDivideThenOverflow) {
    struct Case {
        int flags;
        Fault fault;
    };

    const Case cases[] = {
        {FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW, Fault::kInvalid},
        {FE_INVALID | FE_OVERFLOW, Fault::kInvalid},
        {FE_DIVBYZERO | FE_OVERFLOW, Fault::kZeroDivide},
        {FE_OVERFLOW | FE_INEXACT, Fault::kOverflow},
        {FE_UNDERFLOW | FE_INEXACT, Fault::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        std::string message;
        // The flags are raised inside the operation because FaultOf clears them first; raised
        // before the call, they would be lost.
        EXPECT_EQ(FaultOf([&] { std::feraiseexcept(c.flags); }, message), c.fault);
    }
}

TEST(FpEnv, ClearFaultsClearsEveryFlag) {
    // Every flag is set first, so that the test cannot pass merely because the flags were clear
    // already.
    std::feraiseexcept(FE_ALL_EXCEPT);
    ClearFaults();
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_NO_THROW(CheckFaults());
}

}  // namespace
}  // namespace korveline::numtext
