#include "app/profile_window.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/file_dialog.h"
#include "app/grid_cells.h"
#include "app/message_box.h"
#include "app/qt_text.h"
#include "app/string_grid.h"
#include "numtext/display_text.h"
#include "numtext/utf.h"
#include "plot/description.h"
#include "plot/drawing.h"
#include "plot/module_api.h"
#include "plot/picture_file.h"

namespace korveline::app {

namespace {

// Room below the picture for the row of buttons, at first.
constexpr int kButtonRowHeight = 40;

constexpr std::u16string_view kPictureFilter =
    u"SVG picture|*.svg|PNG picture|*.png|PDF document|*.pdf";

// Where the span [start, start + length) starts once moved, as little as it can be, to lie
// within [low, high); a span longer than that starts at `low`.
int Fit(int start, int length, int low, int high) {
    // The outer max lets `low` win. Within 0 to 1000, a span of 300 starting at 900 moves to 700;
    // one of 1200 gets min(900, -200) and then starts at 0.
    return std::max(low, std::min(start, high - length));
}

}  // namespace

// Tries, in order: full width on the right, full width on the left, the roomier side at reduced
// width, and last the right edge of the screen, over the main window. The sizes given are without
// a frame, but the result includes it, so the caller has to take the frame off again.
QRect PlaceBeside(const QRect& main_frame, const QRect& available, const QMargins& frame,
                  QSize wanted, QSize least) {
    const QSize decorations(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize most = wanted.expandedTo(least) + decorations;
    const QSize fewest = least + decorations;
    // The least height wins over the screen's: a window too tall for the screen starts at its top
    // and runs out at the bottom.
    const int height = std::max(fewest.height(), std::min(most.height(), available.height()));
    const int top = Fit(main_frame.top(), height, available.top(), available.bottom() + 1);
    // The widths free on either side of the main window, the gap left out.
    const int right_room = available.right() - main_frame.right() - kBesideGap;
    const int left_room = main_frame.left() - kBesideGap - available.left();
    const auto on_right = [&](int width) {
        // QRect::right() is the last pixel inside, hence the + 1. With a width of right_room the
        // window ends exactly at available.right().
        return QRect(main_frame.right() + 1 + kBesideGap, top, width, height);
    };
    const auto on_left = [&](int width) {
        return QRect(main_frame.left() - kBesideGap - width, top, width, height);
    };
    if (right_room >= most.width()) {
        return on_right(most.width());
    }
    if (left_room >= most.width()) {
        return on_left(most.width());
    }
    // Both sides are narrower than `most` by now, so the room taken here lies between `fewest` and
    // `most`. A tie goes to the right.
    if (std::max(right_room, left_room) >= fewest.width()) {
        return right_room >= left_room ? on_right(right_room) : on_left(left_room);
    }
    const int width = std::max(fewest.width(), std::min(most.width(), available.width()));
    // The start is already flush with the right edge; Fit changes it only when the least width
    // exceeds the screen's, and then the window starts at the left edge.
    const int left =
        Fit(available.right() + 1 - width, width, available.left(), available.right() + 1);
    return QRect(left, top, width, height);
}

// The picture area: paints the image the window drew for its size.
class ProfileWindow::Canvas : public QWidget {
public:
    Canvas(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
        // The layout carries this minimum into the window's minimumSizeHint(), which PlaceBeside
        // uses as the least size.
        setMinimumSize(plot::kPlotMinWidth, plot::kPlotMinHeight);
        setFocusPolicy(Qt::StrongFocus);  // a screen reader reaches its description
    }

    // Its face to a screen reader: a picture (QAccessible::Graphic) with the picture's
    // description, where a plain widget would read as an empty filler.
    static QAccessibleInterface* MakeAccessible(const QString& /*class_name*/, QObject* object);

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(QPoint(0, 0), image_);
    }

private:
    const QImage& image_;
};

namespace {

class CanvasAccessible final : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    CanvasAccessible(QWidget* canvas, const QImage& image)
        : QAccessibleWidget(canvas, QAccessible::Graphic), image_(image) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface) {
            return static_cast<QAccessibleImageInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The description is the one Draw sets on the canvas with each new image, so it goes with the
    // picture shown.
    QString imageDescription() const override { return text(QAccessible::Description); }

    QSize imageSize() const override { return image_.size(); }

    QPoint imagePosition() const override { return rect().topLeft(); }

private:
    const QImage& image_;
};

}  // namespace

QAccessibleInterface* ProfileWindow::Canvas::MakeAccessible(const QString& /*class_name*/,
                                                            QObject* object) {
    // Canvas has no Q_OBJECT, so only a dynamic_cast can tell it from other widgets; for those the
    // result is null and Qt looks further.
    auto* canvas = dynamic_cast<Canvas*>(object);
    return canvas != nullptr ? new CanvasAccessible(canvas, canvas->image_) : nullptr;
}

ProfileWindow::ProfileWindow(StringGrid& grid, const numtext::TFormatSettings& settings,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), grid_(grid), settings_(settings) {
    static const bool accessible = [] {
        QAccessible::installFactory(&Canvas::MakeAccessible);
        return true;
    }();
    static_cast<void>(accessible);
    setWindowTitle(QStringLiteral("Profile — KORVELINE"));
    resize(plot::kPlotWidth, plot::kPlotHeight + kButtonRowHeight);

    stack_ = new QStackedWidget(this);
    canvas_ = new Canvas(image_, stack_);
    canvas_->setObjectName(QStringLiteral("canvas"));
    canvas_->setAccessibleName(QStringLiteral("Profile"));
    canvas_->installEventFilter(this);
    message_view_ = new QPlainTextEdit(stack_);
    message_view_->setReadOnly(true);
    message_view_->setFrameShape(QFrame::NoFrame);
    message_view_->setAccessibleName(QStringLiteral("Why there is no picture"));
    stack_->addWidget(canvas_);
    stack_->addWidget(message_view_);

    btSavePicture = new QPushButton(QStringLiteral("&Save Picture…"), this);
    btSavePicture->setAutoDefault(true);  // Enter on the focused button runs it, as Space does
    btSavePicture->setAccessibleDescription(
        QStringLiteral("Writes the picture to an SVG, PNG or PDF file"));
    SaveDialog = new FileDialog(FileDialog::Kind::kSave, this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSavePicture);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stack_, 1);
    layout->addLayout(buttons);

    refresh_timer_ = new QTimer(this);
    refresh_timer_->setSingleShot(true);
    refresh_timer_->setInterval(kRedrawDelayMs);
    connect(refresh_timer_, &QTimer::timeout, this, [this] { Refresh(); });
    // Every change of the table reaches the grid's model, however it was made.
    QAbstractItemModel* model = grid_.model();
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { ScheduleRefresh(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { ScheduleRefresh(); });
    connect(btSavePicture, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { SavePicture(); }); });
    // Escape closes the window, as it closes a dialog.
    auto* close_window = new QAction(this);
    close_window->setShortcut(QKeySequence::Cancel);
    addAction(close_window);
    connect(close_window, &QAction::triggered, this, [this] { close(); });
}

void ProfileWindow::ShareShortcuts(const QList<QAction*>& actions) {
    // An action's keys work in every window it is added to.
    addActions(actions);
}

ProfileWindow::~ProfileWindow() = default;

// The frame is measured on the main window and taken to be this window's too. Without a screen the
// window stays where it is.
void ProfileWindow::PlaceBeside(const QWidget& main_window) {
    const QScreen* screen = main_window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect outer = main_window.frameGeometry();
    const QRect inner = main_window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // The qualifier is needed: in here the plain name finds the member function, which hides the
    // free one.
    const QRect place = app::PlaceBeside(
        outer, screen->availableGeometry(), frame,
        QSize(plot::kPlotWidth, plot::kPlotHeight + kButtonRowHeight), minimumSizeHint());
    // setGeometry takes the area inside the frame.
    setGeometry(place.marginsRemoved(frame));
}

// A hidden window starts no timer, as showEvent refreshes in any case.
void ProfileWindow::ScheduleRefresh() {
    if (isVisible()) {
        refresh_timer_->start();  // restarted by each change: one picture when they pause
    }
}

void ProfileWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Asked here, not earlier: where the drawing is a module loaded late, this loads it.
    const bool draws = plot::DrawingAvailable();
    btSavePicture->setEnabled(draws);
    btSavePicture->setToolTip(draws ? QString()
                                    : ToQString(numtext::FromUtf8(plot::NoDrawingMessage())));
    // The keys reach the window at once: Space or Enter saves the picture, Tab goes on. As
    // the keyboard's focus, the button shows that it has it.
    btSavePicture->setFocus(Qt::TabFocusReason);
    Refresh();  // the table may have changed while the window was closed
}

bool ProfileWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && event->type() == QEvent::Resize) {
        Draw();
    }
    return QWidget::eventFilter(watched, event);
}

// Stopping the timer spares a second run for changes this one already covers. Picture and message
// are both cleared first, so that after a failure neither is left over from the table's earlier
// state.
void ProfileWindow::Refresh() {
    refresh_timer_->stop();
    picture_.reset();
    message_.clear();
    // A bad cell's message and a fault's go into the window, never into a message box.
    try {
        picture_ = plot::MakePlotPicture(GridCells(grid_), settings_,
                                         [this](std::u16string_view text) { message_ = text; });
    } catch (const std::exception& error) {
        message_ = numtext::DisplayText(numtext::FromUtf8(error.what()));
    }
    Draw();
}

void ProfileWindow::Draw() {
    if (picture_ && !plot::DrawingAvailable()) {
        picture_.reset();
        message_ = numtext::FromUtf8(plot::NoDrawingMessage());
    }
    if (picture_) {
        try {
            const QSize size = canvas_->size().expandedTo(canvas_->minimumSize());
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            plot::DrawPicturePixels(*picture_, image.bits(), image.width(), image.height(),
                                    static_cast<int>(image.bytesPerLine()));
            image_ = std::move(image);
            canvas_->setAccessibleDescription(
                ToQString(plot::DescribePicture(*picture_, settings_)));
        } catch (const std::exception& error) {  // a drawing that failed
            picture_.reset();
            message_ = numtext::FromUtf8(error.what());
        }
    }
    if (picture_) {
        stack_->setCurrentWidget(canvas_);
        canvas_->update();
    } else {
        image_ = QImage();
        message_view_->setPlainText(ToQString(message_));
        stack_->setCurrentWidget(message_view_);
    }
}

void ProfileWindow::SavePicture() {
    // Its button is disabled then; the name is not asked for a picture that cannot be drawn.
    if (!plot::DrawingAvailable()) {
        ShowMessage(numtext::FromUtf8(plot::NoDrawingMessage()));
        return;
    }
    SaveDialog->SetFilter(kPictureFilter);
    if (!SaveDialog->Execute()) {
        return;
    }
    const plot::PictureFile file = plot::CheckPictureFile(SaveDialog->FileName());
    Refresh();  // the table as it is now, not as it was at the last pause
    if (!picture_) {
        ShowMessage(message_);
        return;
    }
    plot::SavePictureFile(file, plot::DrawPictureFile(*picture_, file.format));
}

}  // namespace korveline::app
