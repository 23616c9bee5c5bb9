#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QMenuBar;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

class StringGrid;

/// Keeps the keyboard focus where a person expects it around the menus of `bar`, the bar
/// of `window`, over `grid`, however a menu was opened:
/// - after a command from one of the bar's menus, once the menu has handed the focus back,
///   puts it on the grid's current cell (its open editor, or the grid) when the menu left it
///   nowhere useful: on the bar, or on a cell editor that the command closed;
/// - Escape in a menu: once the menu has closed, takes the bar out of the keyboard mode that
///   Qt leaves it in, in which it would keep every key until a second Escape, so that one
///   Escape gives the keys back to the widget that had them before the menu.
/// The menus are those on the bar when it is called, with the items they hold then. Lives as
/// long as `window`.
void KeepFocusAroundMenus(QWidget* window, QMenuBar* bar, StringGrid* grid);

}  // namespace korveline::app
