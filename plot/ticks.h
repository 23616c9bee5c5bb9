#pragma once

#include <vector>

namespace korveline::plot {

/// At most this many steps between the ticks of an axis.
inline constexpr int kMaxTickSteps = 8;

/// The step between the ticks of an axis of length `span` (> 0): 1, 2 or 5 times a power
/// of ten, the smallest that the span holds at most kMaxTickSteps times.
///   TickStep(30)      -> 5
///   TickStep(100)     -> 20
///   TickStep(1000000) -> 200000
template <class Real>
Real TickStep(Real span);

/// The ticks of the axis from `low` to `high` (low < high): the ends widened to whole
/// steps of TickStep(high - low), or of `min_step` when that is larger, and a tick at each
/// step from the new `low` to the new `high`.
template <class Real>
std::vector<Real> AxisTicks(Real& low, Real& high, Real min_step = 0);

}  // namespace korveline::plot
