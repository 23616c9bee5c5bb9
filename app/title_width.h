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

/// The widest a dialog is made for its title where its screen is not known.
inline constexpr int kMaxTitleWidth = 1024;

/// Makes `dialog` at least TitleWidth of its window title wide, so that its title bar
/// shows the title whole, but no wider than its screen's free area: by its minimum width,
/// or for a QMessageBox (which sizes itself to its text) by a spacer as wide across the
/// bottom of its layout. For a dialog whose title is set; the title is not read again.
void KeepTitleWhole(QWidget& dialog);

}  // namespace korveline::app
