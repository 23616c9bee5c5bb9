#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// Room in a title bar beside its title, in title bar heights: the window's icon and its
/// close, help and maximise buttons, with the gaps between them.
inline constexpr int kTitleBarRoom = 5;

/// The least width of a window whose title bar shows `title` whole: the title in the
/// application's font made bold, as window managers draw titles, and kTitleBarRoom title
/// bar heights of the style beside it.
int TitleWidth(const QString& title);

/// The widest a window is made for its title where its screen is not known.
inline constexpr int kMaxTitleWidth = 1024;

/// The width `window` needs for its title bar to show its window title whole (TitleWidth,
/// without the unsaved mark's placeholder "[*]"), but no more than its screen's free area
/// is wide: a longer title is cut in any case.
int WidthForTitle(const QWidget& window);

/// Makes `dialog` at least WidthForTitle wide, by its minimum width. For a dialog whose
/// title is set; the title is not read again. (A QMessageBox fixes its own size as it is
/// shown, no wider than its own limit: MakeCloseQuestion's box widens itself after that.)
void KeepTitleWhole(QWidget& dialog);

}  // namespace korveline::app
