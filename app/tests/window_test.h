#pragma once

// The fixture of the tests that drive the window as a user drives it: menu actions, the
// Repeat button, typing into the grid. A fresh TForm1 is shown for each test function; the
// message box and the file dialogs are answered by a scripted person, so nothing waits for
// anyone, and a modal window that shows up anyway is closed and fails the test.
//
// A test class derives from WindowTest, whose init() and cleanup() slots open the window
// before each test function and close it after; Qt Test finds them through the meta-object.
// Each test program includes "moc_window_test.cpp" beside its own moc file.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/file_dialog.h"
#include "app/memo.h"
#include "app/qt_text.h"
#include "app/repeat_box.h"
#include "app/string_grid.h"
#include "app/tests/scripted_questions.h"
#include "app/uMain.h"
#include "numtext/format_settings.h"
#include "testing/example_header.h"
#include "testing/example_literal.h"
#include "testing/example_settings.h"

namespace korveline::app::testing {

// The file `name` in `dir`, holding `contents`; empty when it cannot be written.
inline QString WrittenFile(const QTemporaryDir& dir, const char* name, const QByteArray& contents) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        return {};
    }
    return path;
}

// A test's data of one bool column `column`: the row `when_false`, then the row `when_true`.
inline void AddBoolRows(const char* column, const char* when_false, const char* when_true) {
    QTest::addColumn<bool>(column);
    QTest::newRow(when_false) << false;
    QTest::newRow(when_true) << true;
}

// The text of a literal in an example line, as a QString.
inline QString ExampleText(std::string_view literal) {
    const std::optional<std::u16string> units = korveline::testing::Literal16(literal);
    return units ? ToQString(*units)
                 : QStringLiteral("(not a literal: %1)")
                       .arg(QString::fromUtf8(literal.data(),
                                              static_cast<qsizetype>(literal.size())));
}

// The examples that `header` gives of `name`, read as every test reads header examples;
// a failure when the header cannot be read, has none, or has a line that looks like an
// example but is none.
inline std::vector<korveline::testing::HeaderExample> HeaderExamplesOf(std::string_view header,
                                                                       std::string_view name) {
    const korveline::testing::HeaderExampleLines lines =
        korveline::testing::ReadExampleLines(header);
    std::vector<korveline::testing::HeaderExample> examples;
    for (const korveline::testing::HeaderExample& example : lines.examples) {
        if (example.name == name) {
            examples.push_back(example);
        }
    }
    [&] {
        QVERIFY2(lines.read, header.data());
        QVERIFY2(lines.unreadable.empty(),
                 lines.unreadable.empty() ? "" : lines.unreadable.front().c_str());
        QVERIFY2(!examples.empty(), name.data());
    }();
    return examples;
}

// One showing of a file dialog as the test saw it.
struct DialogShowing {
    FileDialog::Kind kind;
    QString filter;
    QString start_name;  // FileName when the dialog was shown
};

class WindowTest : public QObject {
    Q_OBJECT

private slots:

    void init() { OpenWindow(); }

    void cleanup() { CloseWindow(); }

protected:
    // Shows a fresh window in en_US settings, with the scripted person answering.
    void OpenWindow() {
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
                unexpected_ +=
                    QStringLiteral("a file dialog was shown that the test did not expect; ");
                return false;
            }
            const std::optional<QString> answer = answers_.front();
            answers_.pop_front();
            if (!answer) {
                return false;
            }
            dialog.SetFileName(FromQString(*answer));
            return true;
        };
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
        // The safety net: a modal window nobody expected would wait for a person forever.
        modal_watch_.setInterval(100);
        QObject::connect(&modal_watch_, &QTimer::timeout, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget();
                modal && !(modal_expected_ && modal->inherits(modal_expected_))) {
                unexpected_ += QStringLiteral("a modal %1 was left open; ")
                                   .arg(QString::fromLatin1(modal->metaObject()->className()));
                modal->close();
            }
        });
        modal_watch_.start();

        form_ = std::make_unique<TForm1>(korveline::testing::EnUsSettings());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Closes the window; fails the test if anything happened that it did not look at.
    void CloseWindow() {
        form_.reset();
        modal_watch_.stop();
        modal_watch_.disconnect();
        person_.message = nullptr;
        person_.file = nullptr;
        person_.close = nullptr;
        QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_));
        QVERIFY2(messages_.isEmpty(), qPrintable(QStringLiteral("messages nobody checked: ")
                                                 + messages_.join(QStringLiteral(" / "))));
        QVERIFY2(answers_.empty(), "a dialog answer was never asked for");
    }

    // Every cell's text, row by row.
    QStringList Table() const {
        QStringList cells;
        for (int row = 0; row < form_->StringGrid1->RowCount(); ++row) {
            cells << Cell(0, row) << Cell(1, row);
        }
        return cells;
    }

    QString Cell(int col, int row) const { return ToQString(form_->StringGrid1->Cells(col, row)); }

    // Writes cells given as "row|time|amount" each.
    void Fill(const QStringList& cells) const {
        for (const QString& cell : cells) {
            const QStringList parts = cell.split(QLatin1Char('|'));
            const int row = parts[0].toInt();
            form_->StringGrid1->WriteCell(0, row, FromQString(parts[1]));
            form_->StringGrid1->WriteCell(1, row, FromQString(parts[2]));
        }
    }

    // Texts shown since the last call; the test fails in CloseWindow() if any is left unread.
    QStringList TakeMessages() { return std::exchange(messages_, {}); }

    QStringList MemoLines() const {
        const QString text = form_->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    QWidget* ControlNamed(const QString& name) const {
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

    QLineEdit* OpenEditor() const {
        return form_->StringGrid1->viewport()->findChild<QLineEdit*>();
    }

    // A cell's editor shown, once closed editors are gone.
    bool EditorOpen() const {
        QCoreApplication::processEvents();  // Enter closes an editor through a queued call
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QLineEdit* editor = OpenEditor();
        return editor != nullptr && editor->isVisible();
    }

    bool MakeActive() const {
        form_->activateWindow();
        return QTest::qWaitForWindowActive(form_.get());
    }

    // The grid, with the cell at `row`, `col` current and the keyboard focus.
    StringGrid* FocusCell(int row, int col) const {
        auto* grid = form_->StringGrid1;
        grid->setCurrentCell(row, col);
        grid->setFocus();
        return grid;
    }

    // Types `text` into the focused grid as a person does: the first key opens the current
    // cell's editor, the others go to the editor. Leaves the editor open.
    void TypeIntoGrid(const QString& text) const {
        QTest::keyClicks(form_->StringGrid1, text.left(1));
        QLineEdit* editor = OpenEditor();
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, text.mid(1));
    }

    void SelectBlock(int from_row, int from_col, int to_row, int to_col) const {
        // A click on one corner, a Shift+click on the other, as a person selects a block.
        auto* grid = form_->StringGrid1;
        const QModelIndex from = grid->model()->index(from_row, from_col);
        const QModelIndex to = grid->model()->index(to_row, to_col);
        grid->scrollTo(from);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(from).center());
        grid->scrollTo(to);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          grid->visualRect(to).center());
    }

    ScriptedQuestions person_;
    std::unique_ptr<TForm1> form_;
    QStringList messages_;
    std::deque<std::optional<QString>> answers_;  // for the next dialogs: a name, or cancel
    std::deque<bool> replace_answers_;            // for the next replace questions
    QStringList replace_asked_;                   // the names they were asked about
    std::vector<DialogShowing> showings_;
    QString unexpected_;                    // what went wrong outside the test's own checks
    const char* modal_expected_ = nullptr;  // the class of the one modal a test handles

private:
    QTimer modal_watch_;
};

}  // namespace korveline::app::testing
