/*
 * Answers a screen reader in offsets of the message while the view works in positions of its
 * document. A factory given to Qt picks one of two faces for an object: one for a MessageText, one
 * for the named label of a message box. The first sends incoming offsets through DocumentPosition
 * and outgoing positions through TextIndex; it keeps no state of its own, so the view's cursor is
 * the one record of selection and caret. The second follows the MessageText that stands in for a
 * hidden label.
 */
#include "app/message_text_accessible.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QTextCursor>

#include "app/message_text.h"

namespace korveline::app {
namespace {

// The accessible face of a MessageText: read-only text whose offsets are the message's.
class MessageTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MessageTextAccessible(MessageText* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    // The text interface is a second base class, at another address than the first; as the caller
    // gets a bare void pointer, the conversion has to be made here, where the type is known.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? View()->Text() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The role given to the base class is EditableText, so this flag is what tells a reader
        // that the text cannot be changed.
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    // An index other than 0, or a cursor without a selection, gives the empty range 0 to 0.
    void selection(int selection_index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor cursor = View()->textCursor();
        if (selection_index == 0 && cursor.hasSelection()) {
            *start = Offset(cursor.selectionStart());
            *end = Offset(cursor.selectionEnd());
        }
    }

    int selectionCount() const override { return View()->textCursor().hasSelection() ? 1 : 0; }

    void addSelection(int start, int end) override { setSelection(0, start, end); }

    void removeSelection(int selection_index) override {
        if (selection_index == 0) {
            QTextCursor cursor = View()->textCursor();
            cursor.clearSelection();
            View()->setTextCursor(cursor);
        }
    }

    // The anchor goes to `start` and the caret to `end`: 8 and 3 select the same units as 3 and 8,
    // with the caret in front. DocumentPosition clamps both to the message, so setPosition gets a
    // position that the document has.
    void setSelection(int selection_index, int start, int end) override {
        if (selection_index != 0) {
            return;
        }
        QTextCursor cursor = View()->textCursor();
        cursor.setPosition(View()->DocumentPosition(start));
        cursor.setPosition(View()->DocumentPosition(end), QTextCursor::KeepAnchor);
        View()->setTextCursor(cursor);
    }

    int cursorPosition() const override { return Offset(View()->textCursor().position()); }

    void setCursorPosition(int position) override {
        QTextCursor cursor = View()->textCursor();
        cursor.setPosition(View()->DocumentPosition(position));
        View()->setTextCursor(cursor);
    }

    QString text(int start, int end) const override {
        const QString& message = View()->Text();
        start = std::clamp(start, 0, characterCount());
        // The lower bound is the clamped `start`, so the length is not negative: in a message of 5
        // units, 3 to 9 gives the two units from 3, and 4 to 2 gives an empty string.
        end = std::clamp(end, start, characterCount());
        return message.mid(start, end - start);
    }

    int characterCount() const override { return static_cast<int>(View()->Text().size()); }

    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) {
            return QRect();
        }
        QTextCursor cursor(View()->document());
        cursor.setPosition(View()->DocumentPosition(offset));
        QRect rect = View()->cursorRect(cursor);
        // cursorRect gives the rectangle of a caret, in viewport coordinates; its width is
        // replaced by the advance of the unit itself. The range check above is what allows
        // at(offset).
        rect.setWidth(View()->fontMetrics().horizontalAdvance(View()->Text().at(offset)));
        return QRect(View()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = View()->viewport()->mapFromGlobal(point);
        if (!View()->viewport()->rect().contains(local)) {
            return -1;
        }
        return Offset(View()->cursorForPosition(local).position());
    }

    void scrollToSubstring(int start, int end) override {
        setSelection(0, start, end);
        View()->ensureCursorVisible();
    }

    // The offset just past the last unit is still accepted: with 5 units, offset 5 gives the run 0
    // to 5, and offset 6 gives -1 and -1.
    QString attributes(int offset, int* start, int* end) const override {
        // Plain text: one run without attributes.
        *start = offset < 0 || offset > characterCount() ? -1 : 0;
        *end = *start < 0 ? -1 : characterCount();
        return QString();
    }

private:
    MessageText* View() const { return static_cast<MessageText*>(widget()); }

    int Offset(int position) const { return static_cast<int>(View()->TextIndex(position)); }
};

// The MessageText that shows the text of a message box's own label in its place, if any.
const MessageText* ShownIn(const QLabel& label) {
    const QWidget* box = label.parentWidget();
    // isHidden() is true of a label that was itself hidden, not of one whose box is merely not on
    // screen yet, so an ordinary label keeps Qt's behaviour before its box is shown too.
    return box != nullptr && label.isHidden()
               ? box->findChild<const MessageText*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

// The accessible face of a message box's label. The box keeps its label, hidden, holding
// the text that a MessageText shows in its place; to a screen reader and a magnifier that
// label is the message, so it is where the MessageText is, and showing while it shows.
// A label that is shown is what Qt makes of it.
class MessageLabelAccessible final : public QAccessibleWidget {
public:
    explicit MessageLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        // An accessible name set on the label goes before its text.
        if (kind == QAccessible::Name && Label()->accessibleName().isEmpty()) {
            return Label()->text();  // plain text in every box of the program
        }
        return QAccessibleWidget::text(kind);
    }

    QRect rect() const override {
        const MessageText* view = ShownIn(*Label());
        if (view == nullptr) {
            return QAccessibleWidget::rect();
        }
        if (!view->isVisible()) {
            return QRect();
        }
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const MessageText* view = ShownIn(*Label())) {
            // The hidden label would be reported as invisible; only this flag is replaced, in step
            // with rect(), which is empty while the view is not visible.
            state.invisible = !view->isVisible();
        }
        return state;
    }

private:
    QLabel* Label() const { return static_cast<QLabel*>(widget()); }
};

// The class name is no help: MessageText has no Q_OBJECT, so its meta-object is that of
// QPlainTextEdit. For the same reason the test is a dynamic_cast and not a qobject_cast.
QAccessibleInterface* MakeAccessible(const QString& /*class_name*/, QObject* object) {
    if (auto* view = dynamic_cast<MessageText*>(object)) {
        return new MessageTextAccessible(view);
    }
    auto* label = qobject_cast<QLabel*>(object);
    if (label != nullptr && label->objectName() == QLatin1String(kMessageBoxLabelName)) {
        return new MessageLabelAccessible(label);
    }
    // Null leaves the object to the other factories and to Qt's own classes.
    return nullptr;
}

}  // namespace

void InstallMessageTextAccessibility() {
    // A local static is initialised once, so the call from each MessageText costs nothing after
    // the first.
    static const bool installed = [] {
        QAccessible::installFactory(MakeAccessible);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace korveline::app
