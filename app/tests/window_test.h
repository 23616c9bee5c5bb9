#pragma once

// The fixture of the tests that drive the window as a user drives it: menu actions, the
// Repeat button, typing into the grid, the real dialogs. The message box and the file
// dialogs are answered by a scripted person, so nothing waits for anyone, and a modal window
// that shows up anyway is closed and fails the test.
//
// A test class derives from WindowTest, whose init() and cleanup() slots Qt Test finds
// through the meta-object: before each test function the person is ready (and a fresh
// en_US TForm1 is shown, unless the class starts without one); after it the window is
// closed and anything the test did not look at fails it. The fixture is the library
// korveline::window_test, which every window test program links (korveline_add_ui_test).

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The window and the controls the tests drive, with the example readers.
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

QT_BEGIN_NAMESPACE
class QDialog;
QT_END_NAMESPACE

namespace korveline::app::testing {

/// The file `name` in `dir`, holding `contents`; empty when it cannot be written.
QString WrittenFile(const QTemporaryDir& dir, const char* name, const QByteArray& contents);

/// A test's data of one bool column `column`: the row `when_false`, then the row `when_true`.
void AddBoolRows(const char* column, const char* when_false, const char* when_true);

/// The text of a literal in an example line, as a QString.
QString ExampleText(std::string_view literal);

/// The examples that `header` gives of `name`, read as every test reads header examples;
/// a failure when the header cannot be read, has none, or has a line that looks like an
/// example but is none.
std::vector<korveline::testing::HeaderExample> HeaderExamplesOf(std::string_view header,
                                                                std::string_view name);

/// The lines of the results log of `form`, top to bottom; none for an empty log.
QStringList MemoLines(const TForm1& form);

/// One showing of a file dialog as the test saw it.
struct DialogShowing {
    FileDialog::Kind kind;
    QString filter;
    QString start_name;  // FileName when the dialog was shown
};

class WindowTest : public QObject {
    Q_OBJECT

public:
    /// What each test function starts with.
    enum class Start {
        kEnUsWindow,  ///< a fresh window in en_US settings, shown
        kNoWindow,    ///< none: the test makes its own (MakeWindow, OpenWindow)
    };

protected:
    explicit WindowTest(Start start = Start::kEnUsWindow);

private Q_SLOTS:
    void init();

    void cleanup() { CloseWindow(); }

protected:
    /// A fresh window in `settings`, not yet shown, in place of the one open before.
    TForm1& MakeWindow(const numtext::TFormatSettings& settings);

    /// A fresh window in `settings`, shown; false when it did not reach the screen.
    [[nodiscard]] bool OpenWindow(const numtext::TFormatSettings& settings);

    /// Closes the window; fails the test if anything happened that it did not look at: a
    /// message, a file dialog or a question nobody expected, a modal window left open, or
    /// an answer (file dialog, Replace) never asked for.
    void CloseWindow();

    /// Runs `act` on the modal dialog as soon as it is open (the modal watch leaves it to
    /// `act`); no dialog, or nothing in it with the focus, fails the test. A dialog still
    /// open after `act` is rejected: a failure, never a hang.
    void OnModalDialog(std::function<void(QDialog&)> act);

    /// Every cell's text, row by row.
    QStringList Table() const;

    QString Cell(int col, int row) const;

    /// Writes cells given as "row|time|amount" each.
    void Fill(const QStringList& cells) const;

    /// Texts shown since the last call; the test fails in CloseWindow() if any is left unread.
    QStringList TakeMessages();

    QWidget* ControlNamed(const QString& name) const;

    QLineEdit* OpenEditor() const;

    /// A cell's editor shown, once closed editors are gone.
    bool EditorOpen() const;

    bool MakeActive() const;

    /// The grid, with the cell at `row`, `col` current and the keyboard focus.
    StringGrid* FocusCell(int row, int col) const;

    /// Types `text` into the focused grid as a person does: the first key opens the current
    /// cell's editor, the others go to the editor. Leaves the editor open.
    void TypeIntoGrid(const QString& text) const;

    /// A click on one corner, a Shift+click on the other, as a person selects a block.
    void SelectBlock(int from_row, int from_col, int to_row, int to_col) const;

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
    Start start_;
    QTimer modal_watch_;
};

}  // namespace korveline::app::testing
