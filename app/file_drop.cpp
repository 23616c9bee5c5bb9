/*
 * Turns a drag of exactly one local file into a call with that file's name. AcceptFileDrops puts
 * one shared event filter on the window and the extra widgets. The filter asks DroppedFileName on
 * enter, on move and again on the drop, so hovering and dropping follow one rule.
 */
#include "app/file_drop.h"

#include <string_view>
#include <utility>

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "app/desktop.h"

namespace korveline::app {
namespace {

// Takes the drags of one file from the widgets it watches, and opens the file dropped.
class FileDropFilter final : public QObject {
public:
    FileDropFilter(QWidget* window, OpenDroppedFn open) : QObject(window), open_(std::move(open)) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // Enter and move events both derive from QDropEvent, so one cast serves both.
                auto* drag = static_cast<QDropEvent*>(event);
                if (drag->mimeData() == nullptr || !DroppedFileName(*drag->mimeData())) {
                    // Unfiltered, the event goes on to the widget, so a text box can still take
                    // dragged text.
                    return false;
                }
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const std::optional<std::u16string> name =
                    drop->mimeData() != nullptr ? DroppedFileName(*drop->mimeData()) : std::nullopt;
                if (!name) {
                    return false;
                }
                drop->acceptProposedAction();
                open_(*name);
                // Keeps the drop from the widget, which could otherwise insert the URL as text.
                return true;
            }
            default:
                return false;
        }
    }

private:
    OpenDroppedFn open_;
};

}  // namespace

void AcceptFileDrops(QWidget* window, std::initializer_list<QWidget*> also, OpenDroppedFn open) {
    // The window, as QObject parent, deletes the filter.
    auto* filter = new FileDropFilter(window, std::move(open));
    window->setAcceptDrops(true);
    window->installEventFilter(filter);
    // Drop acceptance is not switched on for these; they keep their own setting.
    for (QWidget* widget : also) {
        widget->installEventFilter(filter);
    }
}

std::optional<std::u16string> DroppedFileName(const QMimeData& data) {
    if (!data.hasUrls()) {
        return std::nullopt;
    }
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return std::nullopt;
    }
    return LocalFileName(urls.front());
}

}  // namespace korveline::app
