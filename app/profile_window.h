#pragma once

#include <optional>
#include <string>

#include <QImage>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "numtext/format_settings.h"
#include "plot/picture.h"

QT_BEGIN_NAMESPACE
class QAction;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
QT_END_NAMESPACE

namespace korveline::app {

class FileDialog;
class StringGrid;

/// Where a window opened beside `main_frame` goes on a screen whose free area is
/// `available` (both frames, window decorations included): the window's frame rectangle,
/// `wanted` in size when there is room and never smaller than `least` (client sizes;
/// `frame` is what the decorations add on each side, taken as the main window's). Beside
/// the main window, kBesideGap pixels off, on the right or else on the left where the
/// whole window fits; else on the side with more room, narrowed to it, if that is at least
/// `least`; else over the main window against the right edge of the free area, as wide as
/// the area allows. Top-aligned with the main window, moved up to stay on the screen and
/// no taller than the area: the whole window, its buttons included, is always in reach.
/// An area smaller than `least` gets the window at its top left, `least` in size.
QRect PlaceBeside(const QRect& main_frame, const QRect& available, const QMargins& frame,
                  QSize wanted, QSize least);

/// The room PlaceBeside leaves between the main window and the one beside it.
inline constexpr int kBesideGap = 8;

/// Calculate > Profile: a window of its own, beside the main window and not modal, that
/// shows the picture korveline-batch's plot draws (the same model, the same drawing
/// module), sized to the window. It follows the table: every change of a cell, however
/// made, redraws it once the changes pause (kRedrawDelayMs), so typing never waits for
/// it. A bad cell or a fault shows its message in place of the picture. By the keyboard:
/// Save Picture has the focus when the window opens (Space saves, Alt+S too), and Escape
/// closes the window.
class ProfileWindow : public QWidget {
public:
    /// How long after the last change of the table the picture is made again.
    static constexpr int kRedrawDelayMs = 120;

    /// A window titled with "Profile" over `grid`, whose cells it reads by `settings`.
    /// Hidden until shown; `parent` (the main window) owns it.
    ProfileWindow(StringGrid& grid, const numtext::TFormatSettings& settings, QWidget* parent);

    ~ProfileWindow() override;

    /// Places the window (PlaceBeside) beside `main_window`, on its screen's available
    /// area; the window's decorations are taken to be as wide as the main window's.
    void PlaceBeside(const QWidget& main_window);

    /// Makes the keys of `actions` (the main window's File and Edit items) work while this
    /// window is active too, running the same actions.
    void ShareShortcuts(const QList<QAction*>& actions);

    /// Makes the picture again now from the table, and draws it at the window's size.
    void Refresh();

    /// The picture shown; nothing while a message is shown instead.
    const std::optional<plot::PlotPicture>& Picture() const { return picture_; }

    /// The message shown in place of the picture; empty while the picture is shown.
    const std::u16string& Message() const { return message_; }

    /// The pixels shown, as drawn at the picture area's size.
    const QImage& Image() const { return image_; }

    /// Asks for a file name (SVG, PNG or PDF by its ending) and writes the picture of the
    /// table as it is now to it, as plot does: the one writer of every saved file. Where
    /// the program draws no pictures (plot::DrawingAvailable), says so (ShowMessage) and asks
    /// nothing.
    void SavePicture();

    /// "&Save Picture…"; disabled, with the reason as its tool tip, where the program draws
    /// no pictures (known when the window is shown).
    QPushButton* btSavePicture = nullptr;
    FileDialog* SaveDialog = nullptr;  ///< the name to save the picture to

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;

    void ScheduleRefresh();
    void Draw();

    StringGrid& grid_;
    numtext::TFormatSettings settings_;
    QStackedWidget* stack_ = nullptr;
    Canvas* canvas_ = nullptr;
    QPlainTextEdit* message_view_ = nullptr;
    QTimer* refresh_timer_ = nullptr;
    std::optional<plot::PlotPicture> picture_;
    std::u16string message_;
    QImage image_;
};

}  // namespace korveline::app
