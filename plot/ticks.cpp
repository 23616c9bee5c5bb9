#include "plot/ticks.h"

#include <algorithm>
#include <cmath>

namespace korveline::plot {

template <class Real>
Real TickStep(Real span) {
    const Real raw = span / kMaxTickSteps;
    const Real power = std::pow(Real{10}, std::floor(std::log10(raw)));
    for (const Real factor : {Real{1}, Real{2}, Real{5}}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    return 10 * power;
}

template <class Real>
std::vector<Real> AxisTicks(Real& low, Real& high, Real min_step) {
    const Real step = std::max(TickStep(high - low), min_step);
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    std::vector<Real> ticks;
    const auto count = static_cast<int>(std::lround((high - low) / step));
    for (int i = 0; i <= count; ++i) {
        ticks.push_back(low + step * i);
    }
    return ticks;
}

// The rate axis is reckoned in double, the value axis in long double, whose range holds
// the ticks around present values at either end of the double range.
template double TickStep(double);
template long double TickStep(long double);
template std::vector<double> AxisTicks(double&, double&, double);
template std::vector<long double> AxisTicks(long double&, long double&, long double);

}  // namespace korveline::plot
