/*
 * Answers the questions a TForm1 asks while a test drives it. The hooks that init() sets in
 * person_ log messages and questions and take the replies from queues; a question with an empty
 * queue gets false and a note in unexpected_. A timer looks for stray modal windows meanwhile and
 * adds to the same note. CloseWindow() destroys the window and then fails on unread messages,
 * unused replies or notes. The grid and editor helpers work on form_, so a window must exist
 * before they are called.
 */
#include "app/tests/window_test.h"

#include <utility>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "app/memo.h"
#include "app/qt_text.h"
#include "app/repeat_box.h"
#include "app/string_grid.h"
#include "testing/example_literal.h"

namespace korveline::app::testing {

QString WrittenFile(const QTemporaryDir& dir, const char* name, const QByteArray& contents) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        return {};
    }
    return path;
}

void AddBoolRows(const char* column, const char* when_false, const char* when_true) {
    QTest::addColumn<bool>(column);
    QTest::newRow(when_false) << false;
    QTest::newRow(when_true) << true;
}

QString ExampleText(std::string_view literal) {
    const std::optional<std::u16string> units = korveline::testing::Literal16(literal);
    return units ? ToQString(*units)
                 : QStringLiteral("(not a literal: %1)")
                       .arg(QString::fromUtf8(literal.data(),
                                              static_cast<qsizetype>(literal.size())));
}

std::vector<korveline::testing::HeaderExample> HeaderExamplesOf(std::string_view header,
                                                                std::string_view name) {
    const korveline::testing::HeaderExampleLines lines =
        korveline::testing::ReadExampleLines(header);
    std::vector<korveline::testing::HeaderExample> examples;
    for (const korveline::testing::HeaderExample& example : lines.examples) {
        if (example.name == name) {
            examples.push_back(example);
        }
    }
    // QVERIFY2 returns without a value, which this function cannot do, so the checks sit in a
    // lambda. A failure leaves only the lambda: the caller still gets the examples, perhaps none.
    [&] {
        QVERIFY2(lines.read, header.data());
        QVERIFY2(lines.unreadable.empty(),
                 lines.unreadable.empty() ? "" : lines.unreadable.front().c_str());
        QVERIFY2(!examples.empty(), name.data());
    }();
    return examples;
}

QStringList MemoLines(const TForm1& form) {
    const QString text = form.Memo1->toPlainText();
    // Splitting an empty string gives one empty line, so an empty log is handled apart.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

WindowTest::WindowTest(Start start) : start_(start) {
    // The safety net: a modal window nobody expected would wait for a person forever.
    modal_watch_.setInterval(100);
    QObject::connect(&modal_watch_, &QTimer::timeout, this, [this] {
        // inherits() accepts subclasses too: while "QDialog" is expected, a QMessageBox is left
        // open as well.
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && !(modal_expected_ && modal->inherits(modal_expected_))) {
            unexpected_ += QStringLiteral("a modal %1 was left open; ")
                               .arg(QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
        }
    });
}

void WindowTest::init() {
    // CloseWindow() stops at its first failed check and empties none of these, so leftovers of one
    // test are dropped here before the next.
    messages_.clear();
    answers_.clear();
    showings_.clear();
    unexpected_.clear();
    modal_expected_ = nullptr;
    person_.message = [this](std::u16string_view text) { messages_.append(ToQString(text)); };
    person_.file = [this](FileDialog& dialog) {
        showings_.push_back(
            {dialog.DialogKind(), ToQString(dialog.Filter()), ToQString(dialog.FileName())});
        if (answers_.empty()) {
            unexpected_ += QStringLiteral("a file dialog was shown that the test did not expect; ");
            return false;
        }
        // With answers_ holding "a.tsv" and then nullopt, the first dialog takes the name and
        // returns true, the second is cancelled, and a third is noted as unexpected.
        const std::optional<QString> answer = answers_.front();
        answers_.pop_front();
        if (!answer) {
            return false;
        }
        dialog.SetFileName(FromQString(*answer));
        return true;
    };
    person_.rates = nullptr;  // the real dialogs
    person_.close = nullptr;
    replace_answers_.clear();
    replace_asked_.clear();
    person_.replace = [this](std::u16string_view name) {
        replace_asked_.append(ToQString(name));
        if (replace_answers_.empty()) {
            unexpected_ += QStringLiteral("a replace question the test did not expect; ");
            return false;
        }
        const bool answer = replace_answers_.front();
        replace_answers_.pop_front();
        return answer;
    };
    modal_watch_.start();
    if (start_ == Start::kEnUsWindow) {
        QVERIFY(OpenWindow(korveline::testing::EnUsSettings()));
    }
}

TForm1& WindowTest::MakeWindow(const numtext::TFormatSettings& settings) {
    // Without this the new window would be built while the old one still exists, as the assignment
    // destroys the old one last.
    form_.reset();
    form_ = std::make_unique<TForm1>(settings);
    return *form_;
}

bool WindowTest::OpenWindow(const numtext::TFormatSettings& settings) {
    MakeWindow(settings).show();
    return QTest::qWaitForWindowExposed(form_.get());
}

void WindowTest::CloseWindow() {
    // Destroying the window does not go through TForm1::closeEvent(), so an unsaved table raises
    // no question here. The modal watch still runs meanwhile.
    form_.reset();
    modal_watch_.stop();
    person_.message = nullptr;
    person_.file = nullptr;
    person_.rates = nullptr;
    person_.close = nullptr;
    person_.replace = nullptr;
    // A failed check returns at once, so the timer and the hooks are dealt with above, and only
    // the first failure is reported.
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_));
    QVERIFY2(messages_.isEmpty(), qPrintable(QStringLiteral("messages nobody checked: ")
                                             + messages_.join(QStringLiteral(" / "))));
    QVERIFY2(answers_.empty(), "a dialog answer was never asked for");
    QVERIFY2(replace_answers_.empty(), "a Replace answer was never asked for");
}

void WindowTest::OnModalDialog(std::function<void(QDialog&)> act) {
    // Kept from the time of the call, so that an act that itself calls OnModalDialog() gets its
    // own expectation back afterwards.
    const char* const expected_before = modal_expected_;
    modal_expected_ = "QDialog";
    // Call this before the step that opens the dialog: that step blocks in the dialog's event
    // loop, and the zero timer fires from there.
    QTimer::singleShot(0, this, [this, act = std::move(act), expected_before] {
        const auto restore = qScopeGuard([&] { modal_expected_ = expected_before; });
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->focusWidget() == nullptr) {
            if (dialog != nullptr) {
                dialog->reject();  // a failure, never a hang
            }
            QFAIL("no dialog is open, or nothing in it has the focus");
        }
        act(*dialog);
        if (dialog->isVisible()) {
            // A check that fails in act returns early and can leave the dialog open; that failure
            // is already reported, so no second one is added.
            if (!QTest::currentTestFailed()) {
                unexpected_ += QStringLiteral("a dialog stayed open after the test's steps; ");
            }
            dialog->reject();  // a failed check, never a hang
        }
    });
}

QStringList WindowTest::Table() const {
    QStringList cells;
    for (int row = 0; row < form_->StringGrid1->RowCount(); ++row) {
        cells << Cell(0, row) << Cell(1, row);
    }
    return cells;
}

QString WindowTest::Cell(int col, int row) const {
    return ToQString(form_->StringGrid1->Cells(col, row));
}

void WindowTest::Fill(const QStringList& cells) const {
    for (const QString& cell : cells) {
        // "2|1.5|-100" writes 1.5 and -100 into row 2. Both bars are needed; "2||-100" writes an
        // empty time.
        const QStringList parts = cell.split(QLatin1Char('|'));
        const int row = parts[0].toInt();
        form_->StringGrid1->WriteCell(0, row, FromQString(parts[1]));
        form_->StringGrid1->WriteCell(1, row, FromQString(parts[2]));
    }
}

QStringList WindowTest::TakeMessages() {
    return std::exchange(messages_, {});
}

QWidget* WindowTest::ControlNamed(const QString& name) const {
    const std::pair<const char*, QWidget*> controls[] = {
        {"StringGrid1", form_->StringGrid1},
        {"Memo1", form_->Memo1},
        {"ebRepeat", form_->ebRepeat},
        {"btRepeat", form_->btRepeat},
    };
    for (const auto& [control_name, widget] : controls) {
        if (name == QLatin1String(control_name)) {
            return widget;
        }
    }
    return nullptr;
}

QLineEdit* WindowTest::OpenEditor() const {
    return form_->StringGrid1->viewport()->findChild<QLineEdit*>();
}

bool WindowTest::EditorOpen() const {
    QCoreApplication::processEvents();  // Enter closes an editor through a queued call
    // processEvents() can leave objects given to deleteLater() alive, so without this a closed
    // editor could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QLineEdit* editor = OpenEditor();
    return editor != nullptr && editor->isVisible();
}

bool WindowTest::MakeActive() const {
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
}

// The row comes first here, unlike in Cell(). The grid gets key events only in an active window,
// so MakeActive() goes before this.
StringGrid* WindowTest::FocusCell(int row, int col) const {
    auto* grid = form_->StringGrid1;
    grid->setCurrentCell(row, col);
    grid->setFocus();
    return grid;
}

void WindowTest::TypeIntoGrid(const QString& text) const {
    // For "-100" the grid gets "-" and the editor "100", since keyClicks() sends to the very
    // widget it is given.
    QTest::keyClicks(form_->StringGrid1, text.left(1));
    QLineEdit* editor = OpenEditor();
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, text.mid(1));
}

void WindowTest::SelectBlock(int from_row, int from_col, int to_row, int to_col) const {
    auto* grid = form_->StringGrid1;
    const QModelIndex from = grid->model()->index(from_row, from_col);
    const QModelIndex to = grid->model()->index(to_row, to_col);
    // A click lands only on a cell in view, so each corner is scrolled to before its rectangle is
    // read.
    grid->scrollTo(from);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(from).center());
    grid->scrollTo(to);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid->visualRect(to).center());
}

}  // namespace korveline::app::testing
