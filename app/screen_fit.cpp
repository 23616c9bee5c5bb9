#include "app/screen_fit.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace korveline::app {

std::optional<QRect> FitWithin(const QRect& designed, const QMargins& frame, const QRect& available,
                               QSize least) {
    const QSize decorations(frame.left() + frame.right(), frame.top() + frame.bottom());
    if (available.contains(QRect(designed.topLeft(), designed.size() + decorations))) {
        return std::nullopt;
    }
    const QSize room = available.size() - decorations;
    const QSize size = designed.size().boundedTo(room).expandedTo(least);
    return QRect(available.topLeft() + QPoint(frame.left(), frame.top()), size);
}

namespace {

// Keeps a log's bottom at its parent's bottom and its right edge within the parent, no
// wider than it was made.
class LogFollower final : public QObject {
public:
    explicit LogFollower(QWidget& log) : QObject(&log), log_(log), width_(log.width()) {
        log_.parentWidget()->installEventFilter(this);
        Follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == log_.parentWidget() && event->type() == QEvent::Resize) {
            Follow();
        }
        return false;
    }

private:
    void Follow() {
        const QWidget& parent = *log_.parentWidget();
        log_.resize(std::max(1, std::min(width_, parent.width() - log_.x())),
                    std::max(1, parent.height() - log_.y()));
    }

    QWidget& log_;
    int width_;
};

// The fit of one window: made once, redone while the window system tells the decorations
// and the window keeps the size it was given.
class WithinScreen final : public QObject {
public:
    WithinScreen(QWidget& window, QWidget& log, QSize least)
        : QObject(&window),
          window_(window),
          log_(log),
          least_(least),
          designed_(window.geometry()),
          given_(designed_.size()) {
        window_.installEventFilter(this);
        Fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            switch (event->type()) {
                // The window system tells the decorations once it has framed the window,
                // which Qt passes on with no event of its own: looked at whenever the
                // window shows, moves, changes size, is activated or painted.
                case QEvent::Show:
                case QEvent::Move:
                case QEvent::Resize:
                case QEvent::WindowActivate:
                case QEvent::Paint:
                    if (Frame() != frame_ && window_.size() == given_) {
                        Fit();
                    }
                    break;
                default:
                    break;
            }
        }
        return false;
    }

private:
    // What the decorations add on each side, as far as the window system has told.
    QMargins Frame() const {
        const QRect outer = window_.frameGeometry();
        const QRect inner = window_.geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }

    void Fit() {
        frame_ = Frame();
        const QScreen* screen = window_.screen();
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen == nullptr) {
            return;
        }
        const std::optional<QRect> place =
            FitWithin(designed_, frame_, screen->availableGeometry(), least_);
        if (!place) {
            return;
        }
        given_ = place->size();
        // The frame's corner by move(), so that the window system puts its decorations
        // inside the area rather than above it.
        const QPoint corner = place->topLeft() - QPoint(frame_.left(), frame_.top());
        if (window_.pos() != corner) {
            window_.move(corner);
        }
        if (window_.size() != place->size()) {
            window_.resize(place->size());
        }
        if (follower_ == nullptr) {
            follower_ = new LogFollower(log_);
        }
    }

    QWidget& window_;
    QWidget& log_;
    QSize least_;
    QRect designed_;
    QSize given_;
    QMargins frame_;
    LogFollower* follower_ = nullptr;
};

}  // namespace

void KeepWithinScreen(QWidget& window, QWidget& log, QSize least) {
    new WithinScreen(window, log, least);
}

}  // namespace korveline::app
