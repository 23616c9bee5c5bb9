#pragma once

#include <optional>

#include <QMargins>
#include <QRect>
#include <QSize>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// Where a window designed as `designed` (its frame's top-left corner on the screen and its
/// client size, the menu bar included) opens on a screen whose free area is `available`,
/// its decorations adding `frame` on each side: nothing where the whole frame fits in the
/// area there, so the window opens as designed. Otherwise the client rectangle whose frame
/// has its top-left corner at the area's, each side as long as designed where the area has
/// room for it and cut to the area where it has not, but never shorter than `least`.
///   FitWithin({0, 0, 600, 839}, {}, {0, 0, 1280, 1024}, {440, 200}) -> nothing
///   FitWithin({0, 0, 600, 839}, {}, {0, 0, 1024, 768}, {440, 200})  -> {0, 0, 600, 768}
///   FitWithin({0, 0, 600, 839}, {4, 24, 4, 4}, {0, 28, 800, 600}, {440, 200}) -> {4, 52, 600, 572}
///   FitWithin({0, 0, 600, 839}, {}, {0, 0, 400, 150}, {440, 200})  -> {0, 0, 440, 200}
std::optional<QRect> FitWithin(const QRect& designed, const QMargins& frame, const QRect& available,
                               QSize least);

/// Keeps `window`, built hidden at its designed geometry, within its screen's free area as
/// it opens (FitWithin, `least` its least client size): at once, with the decorations the
/// window has then, and again each time the window system makes them known anew, for as
/// long as the window keeps the size it was given. Where the window does not fit, `log`
/// follows the height of its parent from then on, its bottom at the parent's bottom, and
/// keeps within the parent's width; where it fits, nothing changes. Lives as long as the
/// window.
void KeepWithinScreen(QWidget& window, QWidget& log, QSize least);

}  // namespace korveline::app
