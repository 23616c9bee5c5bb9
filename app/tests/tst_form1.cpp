// The window driven as a user drives it: menu actions, the Repeat button, typing into the
// grid. The message box and the file dialogs are replaced through their hooks, so nothing
// waits for a person; a modal window that shows up anyway is closed and fails the test.

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QWindow>

#include "app/application.h"
#include "app/document.h"
#include "app/file_dialog.h"
#include "app/file_drop.h"
#include "app/grid_cells.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/qt_text.h"
#include "app/question_boxes.h"
#include "app/questions.h"
#include "app/repeat_box.h"
#include "app/string_column.h"
#include "app/string_grid.h"
#include "app/tests/scripted_questions.h"
#include "app/uMain.h"
#include "numtext/display_text.h"
#include "numtext/utf.h"
#include "table/cash_flow_file.h"
#include "table/file_error.h"
#include "table/memory_table.h"
#include "table/table_ops.h"
#include "testing/example_header.h"
#include "testing/example_literal.h"
#include "testing/example_settings.h"

using korveline::app::Application;
using korveline::app::FileDialog;
using korveline::app::FromQString;
using korveline::app::TForm1;
using korveline::app::ToQString;
namespace numtext = korveline::numtext;
namespace table = korveline::table;

namespace {

// The file `name` in `dir`, holding `contents`; empty when it cannot be written.
QString WrittenFile(const QTemporaryDir& dir, const char* name, const QByteArray& contents) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    // A short write counts as a failure too, so a caller never loads half a file. On success the
    // QFile is closed by its destructor as the function returns, which puts the bytes on disk
    // before the path is used.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        return {};
    }
    return path;
}

// One showing of a file dialog as the test saw it.
struct DialogShowing {
    // Together with the filter this tells a Save showing from a Load showing when a test runs
    // several dialogs in a row.
    FileDialog::Kind kind;
    QString filter;
    QString start_name;  // FileName when the dialog was shown
};

}  // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot named like a test
// with _data on the end fills that test's table, and init() and cleanup() run around every row of
// it, so each row gets a window of its own.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    // init() sets the hooks, starts the modal watch and opens the window; cleanup() takes the
    // window down first and then fails the row if anything was left unread or came unasked.
    void init();
    void cleanup();

    void startState();
    void menus_data();
    void menus();
    void geometry_data();
    void geometry();
    void resizeMovesOnlyTheGrid_data();
    void resizeMovesOnlyTheGrid();
    void tabOrder();

    void presentValue();
    void rateOfReturn_data();
    void rateOfReturn();
    void clearMemo();
    void memoLinesAppend();
    void memoKeepsLastLineInView();
    void memoLeavesMovedCaretAlone();
    void clearTableKeepsSelection();
    void repeatFromSelectedRow_data();
    void repeatFromSelectedRow();
    void saveThenLoad();
    void saveAsksBeforeReplacingAnotherFile();
    void replaceQuestionDefaultsToCancel();
    void cancelledDialogsDoNothing();
    void dialogsRememberTheirOwnNames();
    void loadReportsLinesLeftOut();

    void commandMessages_data();
    void commandMessages();
    void saveRefusedMessage();
    void topLevelDisplay_data();
    void topLevelDisplay();
    void faultLeavesWindowUsable();

    void commandSeesOpenEditor();
    void commandRewritesOpenEditor();

    void memoLastLineAndBarsInView();
    void memoSelectionSurvivesAppend_data();
    void memoSelectionSurvivesAppend();
    void tabKeysFollowTabOrder_data();
    void tabKeysFollowTabOrder();
    void arrowKeysMoveBetweenCells_data();
    void arrowKeysMoveBetweenCells();
    void keysOnRepeatButton_data();
    void keysOnRepeatButton();
    void deleteEmptiesSelectedCells_data();
    void deleteEmptiesSelectedCells();
    void longCellSurvivesEditor_data();
    void longCellSurvivesEditor();
    void hugeCellIsNotEditedInPlace_data();
    void hugeCellIsNotEditedInPlace();
    void pasteBlock_data();
    void pasteBlock();
    void copiedBlockPastesBack();
    void loadedLongLineStaysWholeAndPaintsAsItsStart();
    void longWordBreaksInMessageBox();
    void tallMessageStaysOnScreen();
    void accessibleNames_data();
    void accessibleNames();
    void programWithoutDisplay_data();
    void programWithoutDisplay();
    void startOnFile_data();
    void startOnFile();
    void startRefusesBadArguments_data();
    void startRefusesBadArguments();

    void messageBoxBuild();
    void messageBoxCloses_data();
    void messageBoxCloses();
    void messageTextIsTheMessage_data();
    void messageTextIsTheMessage();
    void fileDialogBuild_data();
    void fileDialogBuild();
    void fileDialogNameFilters_data();
    void fileDialogNameFilters();
    void appHeaderExamples();
    void fileDialogExecute_data();
    void fileDialogExecute();
    void applicationRunsUntilClosed();

    void undoRedoEachChange_data();
    void undoRedoEachChange();
    void undoKeepsSharedTexts();
    void historyKeepsItsStepLimit();
    void clearMemoUndone();
    void editorUndoesItsOwnTypingFirst();
    void editMenuActsOnTableOrEditor_data();
    void editMenuActsOnTableOrEditor();
    void closeQuestion_data();
    void closeQuestion();
    void closeQuestionBox();
    void quitAsksAsCloseDoes_data();
    void quitAsksAsCloseDoes();
    void logOutAsks();
    void titleFollowsFileAndChanges();
    void startFileIsNoStep();
    void exitWithHistoryIsClean();
    void resultLinesAreNoTypingOfTheLog();
    void keysAfterCancelledMenu_data();
    void keysAfterCancelledMenu();
    void menuActsAlikeHoweverOpened_data();
    void menuActsAlikeHoweverOpened();
    void droppedFileLoads();
    void menuKeys_data();
    void menuKeys();
    void focusReturnsToGridAfterMenu_data();
    void focusReturnsToGridAfterMenu();
    void badCellMadeCurrent_data();
    void badCellMadeCurrent();
    void saveNameGetsEnding_data();
    void saveNameGetsEnding();

private:
    // Nested in the test class so that its functions may use the class's private helpers and
    // members.
    struct ChangeCase;
    static const std::vector<ChangeCase>& ChangeCases();

    // Every cell's text, row by row.
    QStringList Table() const;
    static int StringGridMaxEdited();
    // Types `text` into the focused grid as a person does: the first key opens the current
    // cell's editor, the others go to the editor. Leaves the editor open.
    void TypeIntoGrid(const QString& text) const;
    // The selection as text: the current cell and the selected blocks.
    QString SelectionText() const;

    // Texts shown since the last call; the test fails in cleanup() if any is left unread.
    QStringList TakeMessages() { return std::exchange(messages_, {}); }

    QAction* Command(const QString& name) const;
    void Fill(const QStringList& cells) const;  // "row|time|amount" each

    // Column first, then row, as the grid's own Cells and WriteCell take them. FocusCell and
    // setCurrentCell take the row first, so the two orders meet in many tests and are easily
    // swapped.
    QString Cell(int col, int row) const { return ToQString(form_->StringGrid1->Cells(col, row)); }

    QStringList MemoLines() const;
    QWidget* ControlNamed(const QString& name) const;
    QLineEdit* OpenEditor() const;
    bool EditorOpen() const;  // a cell's editor shown, once closed editors are gone
    bool MakeActive() const;
    // Whether `rect`, in `widget`'s coordinates, lies wholly inside the window.
    bool InWindow(const QWidget* widget, const QRect& rect) const;
    // The caret's rectangle at the end of the log, in its viewport's coordinates.
    QRect LastLineRect() const;
    // Rows come before columns here, and both corners belong to the block.
    void SelectBlock(int from_row, int from_col, int to_row, int to_col) const;
    // The grid, with the cell at `row`, `col` current and the keyboard focus.
    korveline::app::StringGrid* FocusCell(int row, int col) const;
    // The next message box is the real one: once it is on the screen, `look` sees it,
    // then the box is closed. The screen's available area and the box's frame are kept.
    void LookAtNextMessageBox(std::function<void(const QMessageBox&)> look);
    QRect box_screen_;
    QRect box_frame_;

    // Holds the hooks through which the program asks a person something. It lives as long as the
    // test object, so hooks that point at a test's local variables have to be cleared or replaced
    // before those variables go.
    korveline::app::testing::ScriptedQuestions person_;
    // Made anew by init() for each row and destroyed by cleanup(). It is null while a _data
    // function runs, so table rows name commands and controls by text and do not point at them.
    std::unique_ptr<TForm1> form_;
    // Filled by the message hook. Reading through TakeMessages() empties it, so every text has to
    // be claimed by some check or cleanup() fails.
    QStringList messages_;
    std::deque<std::optional<QString>> answers_;  // for the next dialogs: a name, or cancel
    std::deque<bool> replace_answers_;            // for the next replace questions
    QStringList replace_asked_;                   // the names they were asked about
    // One entry for each file dialog asked for, in order, including those that were cancelled.
    std::vector<DialogShowing> showings_;
    QString unexpected_;                    // what went wrong outside the test's own checks
    const char* modal_expected_ = nullptr;  // the class of the one modal a test handles
    // Runs from init() to cleanup(). Its timeouts are also served by the event loop of a blocking
    // dialog, which is how it can close one from outside.
    QTimer modal_watch_;
};

// The order matters: the records are cleared, the hooks set and the watch started before the
// window is made, so nothing the window shows while opening can wait for a person.
void Form1Test::init() {
    messages_.clear();
    answers_.clear();
    showings_.clear();
    unexpected_.clear();
    modal_expected_ = nullptr;
    person_.message = [this](std::u16string_view text) { messages_.append(ToQString(text)); };
    person_.file = [this](FileDialog& dialog) {
        // The showing is recorded before an answer is chosen, so start_name is what the dialog was
        // given to begin with and not the test's own answer.
        showings_.push_back(
            {dialog.DialogKind(), ToQString(dialog.Filter()), ToQString(dialog.FileName())});
        // A check macro here would return from the hook and not from the test. The surprise is
        // written into unexpected_ instead, the dialog counts as cancelled, and cleanup() reports
        // it.
        if (answers_.empty()) {
            unexpected_ += QStringLiteral("a file dialog was shown that the test did not expect; ");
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
    // Without a hook the real question box appears. A test that expects to be asked sets its own
    // hook; in any other, the modal watch closes the box and the row fails.
    person_.close = nullptr;
    replace_answers_.clear();
    replace_asked_.clear();
    person_.replace = [this](std::u16string_view name) {
        replace_asked_.append(ToQString(name));
        // As with the file dialogs, a question without a prepared answer is noted and answered
        // with no, so that a test's mistake cannot overwrite a file.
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
    // A test that handles a real modal window names its class in modal_expected_. inherits() also
    // accepts classes derived from it, which matters where a box is a subclass of the Qt one.
    QObject::connect(&modal_watch_, &QTimer::timeout, this, [this] {
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && !(modal_expected_ && modal->inherits(modal_expected_))) {
            unexpected_ += QStringLiteral("a modal %1 was left open; ")
                               .arg(QString::fromLatin1(modal->metaObject()->className()));
            // Closing ends the nested event loop, so the command that opened the window returns
            // and the test can go on to fail in cleanup().
            modal->close();
        }
    });
    modal_watch_.start();

    // The US settings fix the decimal point, the thousands comma and the dollar sign that the
    // expected log lines are written with, whatever the machine's own locale is.
    form_ = std::make_unique<TForm1>(numtext::testing::EnUsSettings());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// Runs after every row, also after one that failed. The checks stand last because a failing
// QVERIFY2 returns at once, and the window, the timer and the hooks have to be dealt with before
// that.
void Form1Test::cleanup() {
    // The window goes while the hooks are still set, so anything it shows during its destruction
    // is still caught.
    form_.reset();
    modal_watch_.stop();
    // init() connects the timer for every row. Without this the old connections would pile up and
    // one stray window would be noted several times.
    modal_watch_.disconnect();
    person_.message = nullptr;
    person_.file = nullptr;
    person_.close = nullptr;
    QVERIFY2(unexpected_.isEmpty(), qPrintable(unexpected_));
    QVERIFY2(messages_.isEmpty(), qPrintable(QStringLiteral("messages nobody checked: ")
                                             + messages_.join(QStringLiteral(" / "))));
    // An answer left over means that a dialog the test counted on was not shown, which the test's
    // other checks might not notice.
    QVERIFY2(answers_.empty(), "a dialog answer was never asked for");
}

// Turns a table row's text into the action of this row's window. An unknown name gives a null
// pointer, which commandMessages checks before it triggers the action.
QAction* Form1Test::Command(const QString& name) const {
    const std::pair<const char*, QAction*> commands[] = {
        {"menLoad", form_->menLoad},       {"menSave", form_->menSave},
        {"menPV", form_->menPV},           {"menRR", form_->menRR},
        {"menClrMemo", form_->menClrMemo}, {"menuClearTable", form_->menuClearTable},
    };
    for (const auto& [command_name, action] : commands) {
        if (name == QLatin1String(command_name)) {
            return action;
        }
    }
    return nullptr;
}

// Writes cells as data, not as an edit: after Fill the history is empty and the document
// unchanged. Tests that need an undo step or a changed document use RecordChange or type. The bar
// separates the parts, so no part may contain one.
void Form1Test::Fill(const QStringList& cells) const {
    for (const QString& cell : cells) {
        const QStringList parts = cell.split(QLatin1Char('|'));
        const int row = parts[0].toInt();
        form_->StringGrid1->WriteCell(0, row, FromQString(parts[1]));
        form_->StringGrid1->WriteCell(1, row, FromQString(parts[2]));
    }
}

// One flat list with the time and amount of row 0 first, so a whole table can be compared before
// and after a change. With 100 rows it has 200 entries, and row r starts at index 2r.
QStringList Form1Test::Table() const {
    QStringList cells;
    for (int row = 0; row < form_->StringGrid1->RowCount(); ++row) {
        cells << Cell(0, row) << Cell(1, row);
    }
    return cells;
}

// Written out as text so that two selections compare in one check and a failure shows both. A
// block of rows 2 to 4 over both columns reads "block 2,0-4,1".
QString Form1Test::SelectionText() const {
    const auto& grid = *form_->StringGrid1;
    QString text = QStringLiteral("current %1,%2").arg(grid.currentRow()).arg(grid.currentColumn());
    for (const QTableWidgetSelectionRange& block : grid.selectedRanges()) {
        text += QStringLiteral(" block %1,%2-%3,%4")
                    .arg(block.topRow())
                    .arg(block.leftColumn())
                    .arg(block.bottomRow())
                    .arg(block.rightColumn());
    }
    return text;
}

// An empty log gives an empty list, not a list with one empty string, so size() is the number of
// lines shown.
QStringList Form1Test::MemoLines() const {
    const QString text = form_->Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Serves the table rows that name a control by text. The order here has no meaning; the tests of
// the Tab key keep their own list.
QWidget* Form1Test::ControlNamed(const QString& name) const {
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

// The item view makes a cell's editor a child of its viewport. A closed editor is deleted later,
// so this may still find one that is on its way out; EditorOpen() is the one to ask whether an
// edit is going on.
QLineEdit* Form1Test::OpenEditor() const {
    return form_->StringGrid1->viewport()->findChild<QLineEdit*>();
}

// Two turns are needed: the first lets a queued close run, the second carries out the deletion it
// posted. processEvents() alone does not reliably handle deferred deletions, and a dead editor
// could still be found.
bool Form1Test::EditorOpen() const {
    QCoreApplication::processEvents();  // Enter closes an editor through a queued call
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QLineEdit* editor = OpenEditor();
    return editor != nullptr && editor->isVisible();
}

// QApplication::focusWidget() is null while no window of the program is active, so tests that look
// at the focus or send keys to it call this first.
bool Form1Test::MakeActive() const {
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
}

// Makes the cell current before the grid gets the focus and hands the grid back, so a key can be
// sent to it in the same expression.
korveline::app::StringGrid* Form1Test::FocusCell(int row, int col) const {
    auto* grid = form_->StringGrid1;
    grid->setCurrentCell(row, col);
    grid->setFocus();
    return grid;
}

// Only the top left corner is mapped and the size is kept, which is enough because child widgets
// are not scaled.
bool Form1Test::InWindow(const QWidget* widget, const QRect& rect) const {
    return form_->rect().contains(QRect(widget->mapTo(form_.get(), rect.topLeft()), rect.size()));
}

// Uses a cursor of its own on the document. Moving the log's cursor would destroy the caret and
// selection that some tests are about.
QRect Form1Test::LastLineRect() const {
    QTextCursor end(form_->Memo1->document());
    end.movePosition(QTextCursor::End);
    return form_->Memo1->cursorRect(end);
}

void Form1Test::SelectBlock(int from_row, int from_col, int to_row, int to_col) const {
    // A click on one corner, a Shift+click on the other, as a person selects a block.
    auto* grid = form_->StringGrid1;
    const QModelIndex from = grid->model()->index(from_row, from_col);
    const QModelIndex to = grid->model()->index(to_row, to_col);
    // visualRect() depends on the scroll position, so each corner is scrolled into view just
    // before its place is worked out. Otherwise the click could fall outside the viewport and
    // select nothing.
    grid->scrollTo(from);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(from).center());
    grid->scrollTo(to);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid->visualRect(to).center());
}

// --- The window as it opens ---------------------------------------------------------------

void Form1Test::startState() {
    // The first sight of the window, before any command: later tests build on these values, above
    // all on times equal to the row numbers and on empty amounts.
    const auto& grid = *form_->StringGrid1;
    QCOMPARE(form_->windowTitle(), QStringLiteral("KORVELINE  Rate of Return calculator"));
    QCOMPARE(grid.RowCount(), 100);
    QCOMPARE(grid.columnCount(), 2);
    QCOMPARE(form_->colTime->Index(), 0);
    QCOMPARE(form_->colAmount->Index(), 1);
    QCOMPARE(grid.horizontalHeaderItem(0)->text(), QStringLiteral("Time"));
    QCOMPARE(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Amount"));
    QVERIFY(grid.horizontalHeader()->isVisible());
    QVERIFY(grid.showGrid());
    for (int row = 0; row < 100; ++row) {
        QCOMPARE(Cell(0, row), QString::number(row));
        QCOMPARE(Cell(1, row), QString());
    }
    // Selected() is a row number, so a Repeat pressed at once starts from row 0.
    QCOMPARE(grid.Selected(), 0);
    // This trigger is what opens a cell's editor at the first key typed, which TypeIntoGrid and
    // most of the editing tests depend on.
    QVERIFY(grid.editTriggers().testFlag(QAbstractItemView::AnyKeyPressed));
    QVERIFY(grid.model()->flags(grid.model()->index(0, 1)).testFlag(Qt::ItemIsEditable));
    QVERIFY(grid.model()->flags(grid.model()->index(5, 0)).testFlag(Qt::ItemIsEditable));

    QCOMPARE(form_->Memo1->toPlainText(), QString());
    // Without wrapping each result stays on one visible line, and a longer one brings up the
    // horizontal scroll bar.
    QCOMPARE(form_->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The log accepts typing: notes can be added below results, and other tests check how such
    // typing and appended results live together.
    QVERIFY(!form_->Memo1->isReadOnly());
    QCOMPARE(form_->ebRepeat->text(), QStringLiteral("10"));
    QCOMPARE(form_->ebRepeat->echoMode(), QLineEdit::Normal);
    QCOMPARE(form_->btRepeat->text(), QStringLiteral("Repeat"));
}

void Form1Test::menus_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");  // "&" before the access key
    QTest::addColumn<QStringList>("items");
    // Each item's shortcuts, "" for none; "<Cut>" and so on: the platform's standard keys
    // (Ctrl+X... first), Delete's then Backspace; "<Redo>": Ctrl+Shift+Z, Ctrl+Y, then the
    // platform's others.
    QTest::addColumn<QStringList>("keys");
    // The items of File, Calculate and Clear keep their captions' text, access keys added.
    QTest::newRow("File") << 0 << "&File" << QStringList{"&Load", "&Save", "", "&Quit"}
                          << QStringList{"Ctrl+O", "Ctrl+S", "", "Ctrl+Q"};
    QTest::newRow("Edit") << 1 << "&Edit"
                          << QStringList{"&Undo",  "&Redo",   "", "Cu&t",       "&Copy",
                                         "&Paste", "&Delete", "", "Select &All"}
                          << QStringList{"<Undo>",  "<Redo>",   "", "<Cut>",      "<Copy>",
                                         "<Paste>", "<Delete>", "", "<SelectAll>"};
    QTest::newRow("Calculate") << 2 << "&Calculate" << QStringList{"&Present Value",
                                                                   "&Rate of Return",
                                                                   "",
                                                                   "Present Value &at Rate…",
                                                                   "&Every Rate of Return",
                                                                   "&Modified Rate of Return…",
                                                                   "",
                                                                   "Pr&ofile"}
                               << QStringList{"", "", "", "", "", "", "", ""};
    // The access key is the l of Clear, as C already opens Calculate. Neither item has a shortcut,
    // so clearing takes the menu.
    QTest::newRow("Clear") << 3 << "C&lear" << QStringList{"Clear &Memo", "Clear &Table"}
                           << QStringList{"", ""};
}

void Form1Test::menus() {
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QFETCH(QStringList, keys);
    QCOMPARE(form_->menuBar(), form_->MainMenu1);
    const QList<QAction*> bar = form_->MainMenu1->actions();
    QCOMPARE(bar.size(), 4);
    QAction* top = bar[position];
    QCOMPARE(top->text(), caption);
    // A menu's own title carries no shortcut; it is opened by its access key, which is part of the
    // caption.
    QVERIFY(top->shortcut().isEmpty());
    QVERIFY(top->menu() != nullptr);
    const QList<QAction*> sub = top->menu()->actions();
    QCOMPARE(sub.size(), items.size());
    for (qsizetype i = 0; i < sub.size(); ++i) {
        QCOMPARE(sub[i]->text(), items[i]);
        // An empty caption has to go with a real separator, and a separator with an empty caption,
        // so a command without a text cannot slip through.
        QCOMPARE(sub[i]->isSeparator(), items[i].isEmpty());
        QStringList shortcuts;
        for (const QKeySequence& shortcut : sub[i]->shortcuts()) {
            shortcuts.append(shortcut.toString(QKeySequence::PortableText));
        }
        QString expected = keys[i];
        // Standard keys differ between platforms, so the expected list is built from Qt's own
        // table at run time. A name in angle brackets marks the entries to be replaced; plain ones
        // such as Ctrl+O are compared as they stand.
        const std::pair<const char*, QKeySequence::StandardKey> standard[] = {
            {"<Undo>", QKeySequence::Undo},     {"<Cut>", QKeySequence::Cut},
            {"<Copy>", QKeySequence::Copy},     {"<Paste>", QKeySequence::Paste},
            {"<Delete>", QKeySequence::Delete}, {"<SelectAll>", QKeySequence::SelectAll}};
        // Pins the first key of each group. Without it the test would compare the platform's list
        // with itself and accept any binding at all.
        const std::pair<const char*, const char*> first_key[] = {
            {"<Undo>", "Ctrl+Z"},  {"<Cut>", "Ctrl+X"}, {"<Copy>", "Ctrl+C"},
            {"<Paste>", "Ctrl+V"}, {"<Delete>", "Del"}, {"<SelectAll>", "Ctrl+A"}};
        for (qsizetype k = 0; k < std::ssize(standard); ++k) {
            if (expected == QLatin1String(standard[k].first)) {
                QStringList platform_keys;
                for (const QKeySequence& key : QKeySequence::keyBindings(standard[k].second)) {
                    platform_keys.append(key.toString(QKeySequence::PortableText));
                }
                QCOMPARE(platform_keys.value(0), QLatin1String(first_key[k].second));
                expected = platform_keys.join(QStringLiteral(", "));
                if (standard[k].second == QKeySequence::Delete) {
                    expected += QStringLiteral(", Backspace");  // as in a spreadsheet
                }
            }
        }
        // Redo is put together by hand: the two fixed keys come first, then whatever else the
        // platform has, skipping repeats. Where the platform's list is just Ctrl+Shift+Z, the
        // result is still "Ctrl+Shift+Z, Ctrl+Y".
        if (expected == QLatin1String("<Redo>")) {
            QStringList redo_keys{QStringLiteral("Ctrl+Shift+Z"), QStringLiteral("Ctrl+Y")};
            for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo)) {
                if (!redo_keys.contains(key.toString(QKeySequence::PortableText))) {
                    redo_keys.append(key.toString(QKeySequence::PortableText));
                }
            }
            expected = redo_keys.join(QStringLiteral(", "));
        }
        QCOMPARE(shortcuts.join(QStringLiteral(", ")), expected);
    }
}

void Form1Test::geometry_data() {
    QTest::addColumn<QString>("control");
    // Height -1: as high as the client area; -2: down to the bottom of the client area.
    QTest::addColumn<QRect>("expected");
    // The numbers are x, y, width and height inside the client area. The two that end in a
    // negative height depend on the menu bar, whose height comes from the style and is known once
    // the window exists.
    QTest::newRow("StringGrid1") << "StringGrid1" << QRect(0, 0, 225, -1);
    QTest::newRow("Memo1") << "Memo1" << QRect(240, 40, 360, -2);
    QTest::newRow("ebRepeat") << "ebRepeat" << QRect(240, 8, 100, 22);
    QTest::newRow("btRepeat") << "btRepeat" << QRect(360, 8, 80, 22);
}

// Checks one control for each row. The window and the client area are measured anew each time,
// since the expected heights are derived from them.
void Form1Test::geometry() {
    QFETCH(QString, control);
    QFETCH(QRect, expected);
    // The window: at the screen's corner, 600 x 839 with the menu bar taking its height
    // from the top of that area.
    QCOMPARE(form_->pos(), QPoint(0, 0));
    QCOMPARE(form_->size(), QSize(600, 839));
    const int bar = form_->MainMenu1->height();
    QVERIFY(bar > 0);
    QWidget* client = form_->centralWidget();
    // The menu bar takes its height out of the 839 pixels and is not added to them, so the client
    // area is shorter by just that much.
    QCOMPARE(client->geometry(), QRect(0, bar, 600, 839 - bar));

    QWidget* widget = ControlNamed(control);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->parentWidget(), client);
    // For a menu bar 25 pixels high the client area is 814 high: the grid is then expected 814
    // high, and the log, which starts at 40, is 774 high.
    if (expected.height() == -1) {
        expected.setHeight(client->height());
    } else if (expected.height() == -2) {
        expected.setHeight(client->height() - expected.y());
    }
    QCOMPARE(widget->geometry(), expected);
    QVERIFY(
        form_->rect().contains(QRect(widget->mapTo(form_.get(), QPoint(0, 0)), widget->size())));

    QCOMPARE(form_->StringGrid1->columnWidth(0), 100);
    QCOMPARE(form_->StringGrid1->columnWidth(1), 100);
    // Every row is measured, as one row that resized itself to its contents would move all rows
    // below it.
    for (int row = 0; row < 100; ++row) {
        QCOMPARE(form_->StringGrid1->rowHeight(row), 21);
    }
}

// One size below and one above the designed 600 x 839. In the smaller one the log reaches past the
// window's right edge at 500, since it keeps its place from 240 to 600.
void Form1Test::resizeMovesOnlyTheGrid_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("smaller") << QSize(500, 400);
    QTest::newRow("larger") << QSize(900, 1000);
}

void Form1Test::resizeMovesOnlyTheGrid() {
    QFETCH(QSize, size);
    // The memo keeps the place and size it has at the designed window size: down to the
    // bottom of the client area under the menu bar.
    const QRect memo(240, 40, 360, 839 - form_->MainMenu1->height() - 40);
    QCOMPARE(form_->Memo1->geometry(), memo);
    form_->resize(size);
    // A window system may apply a new size later, so the size is waited for. The checks below read
    // the geometry that follows from it.
    QTRY_COMPARE(form_->size(), size);
    const int client_height = form_->centralWidget()->height();
    QCOMPARE(client_height, size.height() - form_->MainMenu1->height());
    // The grid is the one control that follows the window, and only in height: its width stays
    // 225.
    QCOMPARE(form_->StringGrid1->geometry(), QRect(0, 0, 225, client_height));
    QCOMPARE(form_->Memo1->geometry(), memo);
    QCOMPARE(form_->ebRepeat->geometry(), QRect(240, 8, 100, 22));
    QCOMPARE(form_->btRepeat->geometry(), QRect(360, 8, 80, 22));
}

// Walks Qt's focus chain, which is a ring, once round from the grid. Widgets between the controls,
// such as viewports and the menu bar, are passed over, so only the order of the four counts.
void Form1Test::tabOrder() {
    const QList<QWidget*> controls = {form_->StringGrid1, form_->Memo1, form_->ebRepeat,
                                      form_->btRepeat};
    QList<QWidget*> order;
    QWidget* widget = form_->StringGrid1;
    do {
        // A control must also accept focus by Tab to be listed: one that is in the chain but
        // refuses Tab would be missing from the order and fail the comparison.
        if (controls.contains(widget) && !order.contains(widget)
            && (widget->focusPolicy() & Qt::TabFocus)) {
            order.append(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != form_->StringGrid1);
    QCOMPARE(order, controls);
}

// --- Commands -----------------------------------------------------------------------------

void Form1Test::presentValue() {
    // One outlay and one return a step later, so each figure is easy to check: at 1 % the value is
    // 110 / 1.01 - 100 = 8.91, and at 30 % it is 110 / 1.3 - 100 = -15.38.
    Fill({"0|0|-100", "1|1|110"});
    form_->menPV->trigger();
    QStringList lines = MemoLines();
    // The rates run from 0 to 30 in whole percents with both ends included, which makes 31 lines.
    QCOMPARE(lines.size(), 31);
    QCOMPARE(lines[0], QStringLiteral("at 0 % PV is $10.00"));
    QCOMPARE(lines[1], QStringLiteral("at 1 % PV is $8.91"));
    QCOMPARE(lines[30], QStringLiteral("at 30 % PV is -$15.38"));
    // Checks that line k speaks of k percent, so a skipped or doubled rate is noticed even where
    // its amount is not compared.
    for (int k = 0; k < 31; ++k) {
        QVERIFY2(lines[k].startsWith(QStringLiteral("at %1 % PV is ").arg(k)),
                 qPrintable(lines[k]));
    }
    // A second run appends 31 more below the first.
    form_->menPV->trigger();
    lines = MemoLines();
    QCOMPARE(lines.size(), 62);
    QCOMPARE(lines[31], QStringLiteral("at 0 % PV is $10.00"));
}

// The number of iterations is part of the logged line, so these rows also hold the solver to its
// path: a change in its start or its stopping rule shows here even when the rate stays right.
void Form1Test::rateOfReturn_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("line");
    QTest::newRow("10 % in one step")
        << QStringList{"0|0|-100", "1|1|110"} << "Rate of return is 10.00 % after 1 iterations";
    QTest::newRow("annuity") << QStringList{"0|0|-100", "1|1|30", "2|2|30",
                                            "3|3|30",   "4|4|30", "5|5|30"}
                             << "Rate of return is 15.23 % after 3 iterations";
    // 50 at time 10 for 100 at time 0 is a loss: 0.5^(1/10) = 0.9330, hence -6.70 %. The gap
    // between the times has to count, not the gap between the rows, as the two flows stand in rows
    // 0 and 1.
    QTest::newRow("negative rate")
        << QStringList{"0|0|-100", "1|10|50"} << "Rate of return is -6.70 % after 6 iterations";
    // A single flow at time 0 has the same value at every rate, so there is no slope to follow.
    // The next row meets the same answer with nothing but times in the table.
    QTest::newRow("zero slope") << QStringList{"0|0|100"} << "Failed to converge";
    QTest::newRow("no complete rows") << QStringList{} << "Failed to converge";
}

void Form1Test::rateOfReturn() {
    QFETCH(QStringList, cells);
    QFETCH(QString, line);
    Fill(cells);
    form_->menRR->trigger();
    // The whole log is compared, so a second line or a leftover blank one fails as well.
    QCOMPARE(MemoLines(), QStringList{line});
}

void Form1Test::clearMemo() {
    Fill({"0|0|-100", "1|1|110"});
    form_->menRR->trigger();
    form_->menClrMemo->trigger();
    QCOMPARE(form_->Memo1->toPlainText(), QString());
    // Clearing an empty log has to be harmless; a message shown here would be caught by cleanup().
    form_->menClrMemo->trigger();  // on an empty log: still empty, nothing shown
    QCOMPARE(form_->Memo1->toPlainText(), QString());
    QCOMPARE(Cell(1, 1), QStringLiteral("110"));  // the table stays
    QCOMPARE(form_->ebRepeat->text(), QStringLiteral("10"));
    // A line added after clearing must start at the top, without an empty line left from the old
    // text.
    form_->menRR->trigger();  // the next line stands alone
    QCOMPARE(form_->Memo1->toPlainText(),
             QStringLiteral("Rate of return is 10.00 % after 1 iterations"));
}

void Form1Test::memoLinesAppend() {
    // The one reference is used across adding and clearing, so it has to stay valid for the life
    // of the log.
    auto& lines = form_->Memo1->Lines();
    lines.Add(u"first");
    QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("first"));
    lines.Add(u"second");
    QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("first\nsecond"));
    // Two blocks for two lines: a line break goes between lines and not after the last, which
    // would show as an empty third block.
    QCOMPARE(form_->Memo1->blockCount(), 2);
    lines.Clear();
    lines.Add(u"alone");
    QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("alone"));
}

void Form1Test::memoKeepsLastLineInView() {
    Fill({"0|0|-100", "1|1|110"});
    // Three runs make 93 lines, more than the log can show, so there is something to scroll and
    // the checks below are not met by accident.
    for (int run = 0; run < 3; ++run) {
        form_->menPV->trigger();
    }
    QCOMPARE(MemoLines().size(), 93);
    const QScrollBar* bar = form_->Memo1->verticalScrollBar();
    // A maximum of 0 would mean that everything fits, and value equal to maximum would then prove
    // nothing.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(form_->Memo1->textCursor().atEnd());
    QVERIFY(form_->Memo1->viewport()->rect().contains(form_->Memo1->cursorRect()));

    // Scrolled up with the scroll bar alone, the caret still at the end: the next line
    // is brought into view all the same.
    form_->Memo1->verticalScrollBar()->setValue(0);
    form_->menRR->trigger();
    QCOMPARE(MemoLines().size(), 94);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(form_->Memo1->viewport()->rect().contains(form_->Memo1->cursorRect()));
}

void Form1Test::memoLeavesMovedCaretAlone() {
    Fill({"0|0|-100", "1|1|110"});
    form_->menPV->trigger();
    form_->menPV->trigger();
    QTextCursor caret = form_->Memo1->textCursor();
    caret.movePosition(QTextCursor::Start);
    // textCursor() gives a copy, so moving it changes nothing until it is set on the log again.
    form_->Memo1->setTextCursor(caret);  // the user goes back to the top
    QCOMPARE(form_->Memo1->verticalScrollBar()->value(), 0);
    // A caret away from the end says that the person is reading further up. New lines are still
    // added, 31 more to make 93, but neither the caret nor the view follows them.
    form_->menPV->trigger();
    QCOMPARE(MemoLines().size(), 93);
    QCOMPARE(form_->Memo1->textCursor().position(), 0);
    QCOMPARE(form_->Memo1->verticalScrollBar()->value(), 0);
}

void Form1Test::clearTableKeepsSelection() {
    // Texts that are no numbers and the very last row are included, so clearing is shown to work
    // on any content and over the whole length.
    Fill({"3|3|100", "5|x|y", "99|1e5|-7"});
    // The selected row is one of those cleared; it has to remain the selected row.
    form_->StringGrid1->setCurrentCell(5, 1);
    form_->menuClearTable->trigger();
    for (int row = 0; row < 100; ++row) {
        QCOMPARE(Cell(0, row), QString::number(row));
        QCOMPARE(Cell(1, row), QString());
    }
    QCOMPARE(form_->StringGrid1->Selected(), 5);
}

// The count includes the selected row itself. With row 2 and count 5 the last row written is 2 + 5
// - 1 = 6; with row 97 and count 10 it would be 106, so writing stops at 99.
void Form1Test::repeatFromSelectedRow_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("last");  // the last row written; `selected` when none
    QTest::newRow("fresh table, count 10") << 0 << ""
                                           << "10" << 9;
    QTest::newRow("row 2, count 5") << 2 << "100"
                                    << "5" << 6;
    QTest::newRow("stops at the last row") << 97 << "7"
                                           << "10" << 99;
    // With a count of 1 the selected row is all there is, so nothing is written below it.
    QTest::newRow("count 1 writes nothing") << 2 << "100"
                                            << "1" << 2;
    // A count that is no number writes nothing and shows no message either, as cleanup() would
    // report one.
    QTest::newRow("count not a number") << 2 << "100"
                                        << "abc" << 2;
}

// Presses the real button and then compares all 100 rows, so a write outside the expected range is
// found wherever it falls.
void Form1Test::repeatFromSelectedRow() {
    QFETCH(int, selected);
    QFETCH(QString, amount);
    QFETCH(QString, count);
    QFETCH(int, last);
    // Every time is first made distinct from its row number, so that a row Repeat writes
    // shows, and one it leaves alone keeps its mark.
    for (int row = 0; row < 100; ++row) {
        // The selected row keeps its own time, since it is the source of the repetition.
        if (row != selected) {
            form_->StringGrid1->WriteCell(0, row, u"-");
        }
    }
    form_->StringGrid1->WriteCell(1, selected, FromQString(amount));
    form_->StringGrid1->setCurrentCell(selected, 1);
    form_->ebRepeat->setText(count);
    QTest::mouseClick(form_->btRepeat, Qt::LeftButton);
    for (int row = 0; row < 100; ++row) {
        // The selected row is the source and is not counted as written, hence the strict
        // comparison at the lower end.
        const bool written = row > selected && row <= last;
        QCOMPARE(Cell(0, row),
                 row == selected || written ? QString::number(row) : QStringLiteral("-"));
        QCOMPARE(Cell(1, row), row == selected || written ? amount : QString());
    }
    QCOMPARE(form_->StringGrid1->Selected(), selected);
    // The count stays in its field, so the same repetition can be done again elsewhere.
    QCOMPARE(form_->ebRepeat->text(), count);
}

void Form1Test::saveThenLoad() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("flows.tsv"));
    // Rows 3 and 7 leave gaps on purpose: they show what the file keeps and what it leaves out.
    Fill({"3|3|100", "7|7|-50.5"});

    answers_ = {path};
    form_->menSave->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the rows with an amount are written, two of the 100. Each cell is followed by a tab and
    // each line ends in CR LF.
    QCOMPARE(file.readAll(), QByteArray("3\t100\t\r\n7\t-50.5\t\r\n"));
    file.close();

    // Emptied first, so that what is found afterwards must come from the file.
    form_->menuClearTable->trigger();
    answers_ = {path};
    form_->menLoad->trigger();
    // Loading fills from the top: the row a line was saved from is not in the file, so rows 3 and
    // 7 come back as rows 0 and 1 with their times 3 and 7.
    QCOMPARE(Cell(0, 0), QStringLiteral("3"));
    QCOMPARE(Cell(1, 0), QStringLiteral("100"));
    QCOMPARE(Cell(0, 1), QStringLiteral("7"));
    QCOMPARE(Cell(1, 1), QStringLiteral("-50.5"));
    // Below the loaded lines the table is as new, with row numbers for times; the two rows the
    // loaded lines replaced are the ones that differ.
    for (int row = 2; row < 100; ++row) {
        QCOMPARE(Cell(0, row), QString::number(row));
        QCOMPARE(Cell(1, row), QString());
    }

    QCOMPARE(showings_.size(), std::size_t{2});
    QCOMPARE(showings_[0].kind, FileDialog::Kind::kSave);
    QCOMPARE(showings_[1].kind, FileDialog::Kind::kOpen);
    for (const DialogShowing& showing : showings_) {
        QCOMPARE(showing.filter, QStringLiteral("tab separated values|*.tsv"));
    }
}

// Save writes over an existing file other than the table's own only after Replace; the
// table's own file, by whatever spelling of its name, is saved again without a question.
void Form1Test::saveAsksBeforeReplacingAnotherFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString own = dir.filePath(QStringLiteral("flows.tsv"));
    const QString other = dir.filePath(QStringLiteral("other.tsv"));
    // Opens the file anew on each call, so it sees what is on disk now. The text for an unreadable
    // file equals none of the expected contents, so a missing file fails the comparison.
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    };
    {
        // The inner block closes this file before the first save, so its bytes are on disk and no
        // handle is held when the program replaces it.
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious\t1\t\r\n");
    }
    Fill({"3|3|100"});

    // Three answers for three saves, the last one with a needless /./ in the path. Comparing the
    // names as text would take it for another file and ask.
    answers_ = {own, own, dir.path() + QStringLiteral("/./flows.tsv")};
    form_->menSave->trigger();  // a new file
    form_->menSave->trigger();  // its own file again
    form_->menSave->trigger();  // the same file by another spelling
    QCOMPARE(replace_asked_, QStringList());
    QCOMPARE(contents(own), QByteArray("3\t100\t\r\n"));

    Fill({"4|4|200"});
    answers_ = {other};
    // With the answer no, the other file keeps its bytes and the document keeps its own name, so
    // the next plain save does not drift to the refused file.
    replace_answers_ = {false};
    form_->menSave->trigger();
    QCOMPARE(replace_asked_, QStringList{other});
    QCOMPARE(contents(other), QByteArray("precious\t1\t\r\n"));
    // Compared as files and not as text, because the name held may be the spelling with /./ in it.
    QVERIFY(QFileInfo(ToQString(form_->Doc().FileName())) == QFileInfo(own));

    answers_ = {other};
    replace_answers_ = {true};
    form_->menSave->trigger();
    // The list of questions keeps growing through the test: one from the refused save and one from
    // this one.
    QCOMPARE(replace_asked_, (QStringList{other, other}));
    QCOMPARE(contents(other), QByteArray("3\t100\t\r\n4\t200\t\r\n"));
    QCOMPARE(form_->Doc().FileName(), FromQString(other));
    QVERIFY(!form_->Doc().Changed());

    // other.tsv is now the table's own, and flows.tsv another file.
    answers_ = {other, own};
    // One prepared answer serves two saves. The first goes to the table's own file and must not
    // ask; had it asked, the answer would be used up and the second question would be noted as
    // unexpected.
    replace_answers_ = {false};
    form_->menSave->trigger();
    form_->menSave->trigger();
    QCOMPARE(replace_asked_, (QStringList{other, other, own}));
    // flows.tsv still holds the single row of the first saves: the 200 added since then went to
    // other.tsv.
    QCOMPARE(contents(own), QByteArray("3\t100\t\r\n"));
}

// The real question: its words name the file without its folder; Cancel is the default
// and the escape button, so that Return or Escape replaces nothing.
void Form1Test::replaceQuestionDefaultsToCancel() {
    // The box is built but not shown, so its texts and buttons can be read without a modal loop.
    const std::unique_ptr<QMessageBox> box =
        korveline::app::MakeReplaceQuestion(u"/home/a/cash flows.tsv", form_.get());
    QCOMPARE(box->text(),
             QStringLiteral("cash flows.tsv already exists. Do you want to replace it?"));
    // Plain text keeps a file name with markup characters in it from being drawn as formatting.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->buttons().size(), 2);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
    QAbstractButton* replace = nullptr;
    // Replace is not one of Qt's standard buttons, so it cannot be looked up by name and is found
    // by its role.
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::AcceptRole) {
            replace = button;
        }
    }
    QVERIFY(replace != nullptr);
    QCOMPARE(replace->text(), QStringLiteral("&Replace"));
    QCOMPARE(box->windowTitle(), QStringLiteral("KORVELINE  Rate of Return calculator"));
}

void Form1Test::cancelledDialogsDoNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Fill({"3|3|100"});
    form_->menRR->trigger();
    const QStringList memo = MemoLines();

    // Two cancels, one for Save and one for Load. Both dialogs have to be shown and both must
    // leave everything as it was.
    answers_ = {std::nullopt, std::nullopt};
    form_->menSave->trigger();
    form_->menLoad->trigger();
    QCOMPARE(showings_.size(), std::size_t{2});
    // Lists files and folders alike, so not even an empty or temporary file may remain after a
    // cancelled save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(Cell(0, 3), QStringLiteral("3"));
    QCOMPARE(Cell(1, 3), QStringLiteral("100"));
    QCOMPARE(Cell(1, 4), QString());
    QCOMPARE(MemoLines(), memo);
    // The dialogs have been shown but have no name to remember, so the next showing starts as the
    // first did.
    QCOMPARE(form_->SaveDialog1->FileName(), std::u16string());
    QCOMPARE(form_->OpenDialog1->FileName(), std::u16string());
}

void Form1Test::dialogsRememberTheirOwnNames() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("a.tsv"));
    const QString loaded = dir.filePath(QStringLiteral("b.tsv"));
    // The temporary object creates the file and closes it again at the end of the statement.
    QFile(loaded).open(QIODevice::WriteOnly);  // an empty file loads as "no lines"

    // Used up in this order: Save chooses a name, Save is cancelled, Load chooses a name, Load is
    // cancelled. The two cancelled showings exist to reveal the name each dialog starts with.
    answers_ = {saved, std::nullopt, loaded, std::nullopt};
    form_->menSave->trigger();
    form_->SaveDialog1->SetFilter(u"something else|*");  // set again before every showing
    form_->menSave->trigger();
    form_->menLoad->trigger();
    form_->menLoad->trigger();
    QCOMPARE(showings_.size(), std::size_t{4});
    QCOMPARE(showings_[0].start_name, QString());
    QCOMPARE(showings_[1].start_name, saved);
    // The filter was spoiled after the first save, so seeing the right one here proves that it is
    // set anew before the dialog opens.
    QCOMPARE(showings_[1].filter, QStringLiteral("tab separated values|*.tsv"));
    QCOMPARE(showings_[2].start_name, QString());  // the open dialog has its own name
    QCOMPARE(showings_[3].start_name, loaded);
}

void Form1Test::loadReportsLinesLeftOut() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.tsv"));
    QByteArray bytes;
    // 150 lines for 100 rows, so 50 have to be left out. Each amount carries the number of its
    // line, which shows which lines were kept.
    for (int line = 0; line < 150; ++line) {
        bytes += QByteArray::number(line) + "\tv" + QByteArray::number(line) + "\t\r\n";
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // What the loader itself says about this file, to compare the window's box with.
    std::vector<std::u16string> expected;
    // The same loader is run on a plain table in memory. The test then asks for the same message
    // in the window without repeating its wording here.
    table::MemoryTable memory;
    table::LoadCashFlowFile(memory, FromQString(path),
                            [&](std::u16string_view text) { expected.emplace_back(text); });
    QCOMPARE(expected.size(), std::size_t{1});

    answers_ = {path};
    form_->menLoad->trigger();
    QCOMPARE(TakeMessages(), QStringList{ToQString(expected[0])});
    QCOMPARE(Cell(0, 99), QStringLiteral("99"));
    QCOMPARE(Cell(1, 99), QStringLiteral("v99"));
}

// --- Messages -----------------------------------------------------------------------------

void Form1Test::commandMessages_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");   // the file name chosen; %1 is a fresh folder
    QTest::addColumn<QString>("message");  // %1 as above
    QTest::addColumn<int>("lines");        // in the results log afterwards

    QTest::newRow("bad time") << QStringList{"2|abc|5"} << "menPV"
                              << ""
                              << "time value abc in row 2 is no good." << 0;
    QTest::newRow("bad amount") << QStringList{"0|1|x"} << "menRR"
                                << ""
                                << "amount x in row 0 is no good." << 0;
    // The angle brackets have to come through untouched, so a cell's text cannot turn into
    // formatting in the message.
    QTest::newRow("markup is shown as typed") << QStringList{"0|<b>x</b>|5"} << "menPV"
                                              << ""
                                              << "time value <b>x</b> in row 0 is no good." << 0;
    QTest::newRow("file not found") << QStringList{} << "menLoad"
                                    << "%1/missing.tsv"
                                    << "The specified file was not found." << 0;
    // The answer is the folder itself, which exists but cannot be written as a file.
    QTest::newRow("access denied") << QStringList{"0|1|2"} << "menSave"
                                   << "%1"
                                   << "File access denied." << 0;
    // The folder named no does not exist, so the file cannot be created there; unlike the access
    // message, this one quotes the whole name.
    QTest::newRow("invalid file name") << QStringList{"0|1|2"} << "menSave"
                                       << "%1/no/f.tsv"
                                       << "Invalid file name - %1/no/f.tsv." << 0;
    // A time of -3000 makes the value (1 + r)^3000. At 26 % that is about 10^301 and still fits a
    // double; at 27 % it is about 10^311 and does not. So the lines for 0 to 26 stay, 27 of them.
    QTest::newRow("overflow keeps the lines before it") << QStringList{"0|-3000|1"} << "menPV"
                                                        << ""
                                                        << "Floating point overflow." << 27;
    QTest::newRow("division by zero") << QStringList{"0|-1|-100", "1|1000|-100"} << "menRR"
                                      << ""
                                      << "Floating point division by zero." << 0;
    QTest::newRow("invalid operation") << QStringList{"0|0|-100", "1|0.5|10"} << "menRR"
                                       << ""
                                       << "Invalid floating point operation." << 0;
}

// Runs one command on one table and expects exactly one message. The folder is made for this row,
// so its path is put into the answer and the message here and not in the table.
void Form1Test::commandMessages() {
    QFETCH(QStringList, cells);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(int, lines);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Fill(cells);
    // An answer is prepared only where a dialog will open, because cleanup() fails on one that
    // nobody asked for.
    if (!answer.isEmpty()) {
        answers_ = {QString(answer).replace(QStringLiteral("%1"), dir.path())};
    }
    QAction* action = Command(command);
    QVERIFY(action != nullptr);
    action->trigger();
    QCOMPARE(TakeMessages(),
             QStringList{QString(message).replace(QStringLiteral("%1"), dir.path())});
    // The log is counted as well: a command that fails must leave the lines it had already written
    // and add none about the failure.
    QCOMPARE(MemoLines().size(), lines);
}

void Form1Test::saveRefusedMessage() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("refused.tsv"));
    Fill({"0|1\t2|5"});  // a tab in a cell would not load back as it is

    QString expected;
    // The same two cells are saved directly from a table in memory to learn the exact words of the
    // refusal, which the window then has to show.
    table::MemoryTable memory;
    memory.SetCell(0, 0, u"1\t2");
    memory.SetCell(1, 0, u"5");
    try {
        table::SaveCashFlowFile(memory, FromQString(path));
    } catch (const table::ESaveRefused& refused) {
        // The error text is UTF-8, so it is converted first and then given its ending as the
        // program does for display.
        expected = ToQString(numtext::DisplayText(numtext::FromUtf8(refused.what())));
    }
    // Makes sure that the direct save was refused. If it had gone through, an empty expectation
    // would compare against nothing useful.
    QVERIFY(!expected.isEmpty());

    answers_ = {path};
    form_->menSave->trigger();
    QCOMPARE(TakeMessages(), QStringList{expected});
    // Neither the direct save nor the one from the window may have left a file behind.
    QVERIFY(!QFile::exists(path));
}

void Form1Test::topLevelDisplay_data() {
    QTest::addColumn<QByteArray>("what");  // UTF-8, as every error of the program gives it
    QTest::addColumn<QString>("shown");
    // The rows follow one rule: a full stop is added when the last character comes after it in the
    // character table. The slash is the next one up and gets it; the hyphen is the one just below
    // and does not.
    QTest::newRow("letter") << QByteArray("Floating point division by zero")
                            << "Floating point division by zero.";
    QTest::newRow("digit") << QByteArray("I/O error 28") << "I/O error 28.";
    QTest::newRow("slash, just above the full stop") << QByteArray("a/") << "a/.";
    // The last letter lies outside ASCII and takes two bytes, so the rule has to look at the
    // converted text and not at the last byte.
    QTest::newRow("non-ASCII letter") << QByteArray("Gr\xc3\xb6\xc3\x9f") << "Gr\u00f6\u00df.";
    QTest::newRow("full stop") << QByteArray("Done.") << "Done.";
    QTest::newRow("exclamation mark") << QByteArray("No good!") << "No good!";
    QTest::newRow("closing parenthesis") << QByteArray("(x)") << "(x)";
    QTest::newRow("hyphen") << QByteArray("a -") << "a -";
    QTest::newRow("blank") << QByteArray("a ") << "a ";
    // An empty text has no last character to look at and stays empty.
    QTest::newRow("empty") << QByteArray() << "";
}

void Form1Test::topLevelDisplay() {
    QFETCH(QByteArray, what);
    QFETCH(QString, shown);
    // The exception leaves the function given to RunGuarded and must be turned into a message
    // there. If it got through, the test itself would end with it.
    korveline::app::RunGuarded([&] { throw std::runtime_error(what.toStdString()); });
    QCOMPARE(TakeMessages(), QStringList{shown});
}

void Form1Test::faultLeavesWindowUsable() {
    Fill({"0|-3000|1"});
    form_->menPV->trigger();
    QCOMPARE(TakeMessages(), QStringList{"Floating point overflow."});
    // The 27 lines from before the fault stay, and the rate line below becomes the 28th: the
    // window goes on from where it was.
    QCOMPARE(MemoLines().size(), 27);

    form_->menuClearTable->trigger();
    Fill({"0|0|-100", "1|1|110"});
    form_->menRR->trigger();
    QCOMPARE(MemoLines().size(), 28);
    QCOMPARE(MemoLines().last(), QStringLiteral("Rate of return is 10.00 % after 1 iterations"));
    form_->menClrMemo->trigger();
    QCOMPARE(MemoLines(), QStringList());
}

// --- A command while a cell is being edited -----------------------------------------------

void Form1Test::commandSeesOpenEditor() {
    // Only the second flow is filled in; the first is typed below, so the rate can come out right
    // only if the typed cell is counted.
    Fill({"1|1|110"});
    auto* grid = FocusCell(0, 1);
    QTest::keyClick(grid, Qt::Key_0);  // typing into the grid opens the cell's editor
    // Looked up after the key, as there is no editor before it. The remaining keys go to the
    // editor directly.
    QLineEdit* editor = OpenEditor();
    QVERIFY(editor != nullptr);
    QVERIFY(editor->isVisible());
    // "0", "0", Home, "-", "1": the caret must stay where the user put it while each
    // keystroke is stored, giving -100 (a caret sent to the end would give -001).
    QTest::keyClick(editor, Qt::Key_0);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Minus);
    QTest::keyClick(editor, Qt::Key_1);
    QCOMPARE(editor->text(), QStringLiteral("-100"));
    // The cell already holds the text although no Enter was pressed: each keystroke is stored as
    // it is typed.
    QCOMPARE(Cell(1, 0), QStringLiteral("-100"));

    // The command sees the cell as typed, and the edit ends first, as in a spreadsheet.
    form_->menRR->trigger();
    QCOMPARE(MemoLines(), QStringList{"Rate of return is 10.00 % after 1 iterations"});
    QVERIFY(!EditorOpen());
    QCOMPARE(Cell(1, 0), QStringLiteral("-100"));
    // All the keystrokes together are one step, so a single undo takes the whole edit back.
    QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Typing"));
}

void Form1Test::commandRewritesOpenEditor() {
    auto* grid = FocusCell(0, 0);
    QTest::keyClick(grid, Qt::Key_7);
    QVERIFY(OpenEditor() != nullptr);
    // Stored while the editor is still open, which is what makes the order of the two steps below
    // matter.
    QCOMPARE(Cell(0, 0), QStringLiteral("7"));
    form_->menuClearTable->trigger();  // the typing ends as one step, then the table clears
    QVERIFY(!EditorOpen());
    QCOMPARE(Cell(0, 0), QStringLiteral("0"));
    // Two steps were recorded, the typing and then the clearing. Undoing the second brings back
    // the 7 and leaves the typing as the next to undo.
    form_->menUndo->trigger();
    QCOMPARE(Cell(0, 0), QStringLiteral("7"));
    QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Typing"));
}

// --- The window as a person uses it ---------------------------------------------------------

void Form1Test::memoLastLineAndBarsInView() {
    // Present Value three times, a note typed after the last line that is far wider than
    // the log, then once more: both scroll bars show.
    Fill({"0|0|-100", "1|1|110"});
    for (int run = 0; run < 3; ++run) {
        form_->menPV->trigger();
    }
    // The note continues the last line and adds none, so after the fourth run there are 4 x 31 =
    // 124 lines. At 201 characters it is far wider than the 360 pixels of the log, which brings up
    // the horizontal bar.
    QTest::keyClicks(form_->Memo1, QStringLiteral(" ") + QString(200, QLatin1Char('x')));
    form_->menPV->trigger();
    QCOMPARE(MemoLines().size(), 124);
    const QScrollBar* vertical = form_->Memo1->verticalScrollBar();
    const QScrollBar* horizontal = form_->Memo1->horizontalScrollBar();
    // Scroll bars appear when the layout has been worked out again, so they are waited for.
    QTRY_VERIFY(vertical->isVisible());
    QTRY_VERIFY(horizontal->isVisible());
    // The bars, their arrows with them, and the last line lie wholly inside the window.
    QVERIFY(InWindow(vertical, vertical->rect()));
    QVERIFY(InWindow(horizontal, horizontal->rect()));
    // With the horizontal bar shown the viewport is lower, and the last line has to be above the
    // bar and not hidden behind it.
    const QRect last = LastLineRect();
    QVERIFY(form_->Memo1->viewport()->rect().contains(last));
    QVERIFY(InWindow(form_->Memo1->viewport(), last));
    QCOMPARE(horizontal->value(), 0);  // the new lines show from their start
}

void Form1Test::memoSelectionSurvivesAppend_data() {
    // The two cases differ in what the view does: a person at the last line wants to see new ones,
    // a person further up wants to stay there.
    QTest::addColumn<bool>("last");  // the line the user selects: the last, or the first
    QTest::newRow("last line") << true;
    QTest::newRow("first line") << false;
}

void Form1Test::memoSelectionSurvivesAppend() {
    QFETCH(bool, last);
    Fill({"0|0|-100", "1|1|110"});
    form_->menPV->trigger();
    form_->menPV->trigger();
    QPlainTextEdit* memo = form_->Memo1;
    QScrollBar* vertical = memo->verticalScrollBar();
    if (!last) {
        // The view is at the end after two runs, so the first line must be scrolled to before it
        // can be clicked.
        vertical->setValue(0);
    }
    const QTextBlock block = last ? memo->document()->lastBlock() : memo->document()->firstBlock();
    // The height comes from the line itself, and 20 pixels from the left is inside its text.
    const QPoint point(20, memo->cursorRect(QTextCursor(block)).center().y());
    // A triple click selects the line, the usual way to copy a result.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, point);
    // A click that follows a double click at the same place within the double-click time counts as
    // the third, so no call may come between the two.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, point);
    // The cursor's numbers, not the cursor: a copy follows the document's changes.
    const int anchor = memo->textCursor().anchor();
    const int position = memo->textCursor().position();
    const QString selected = memo->textCursor().selectedText();
    // A line selected by a triple click may take its line break along, so only the beginning is
    // compared.
    QVERIFY(selected.startsWith(block.text()));
    QVERIFY(anchor != position);
    const int scrolled = vertical->value();

    form_->menPV->trigger();
    QCOMPARE(MemoLines().size(), 93);
    QCOMPARE(memo->textCursor().anchor(), anchor);
    QCOMPARE(memo->textCursor().position(), position);
    QCOMPARE(memo->textCursor().selectedText(), selected);
    // The log follows the new lines although the caret is in a selection, because the selection
    // was on the line that was last. For the first line the scroll position has to stay as it was.
    if (last) {
        const QRect newest = LastLineRect();
        QVERIFY(memo->viewport()->rect().contains(newest));
        QVERIFY(InWindow(memo->viewport(), newest));
    } else {
        QCOMPARE(vertical->value(), scrolled);
    }
    // The next key replaces the selected line, not the log.
    QString expected = memo->toPlainText();
    // The selection may run either way, so its start is the smaller of the two positions and its
    // length their distance. The offsets fit toPlainText() because every line break takes one
    // character in both.
    expected.replace(std::min(anchor, position), std::abs(position - anchor), QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_A);
    QCOMPARE(memo->toPlainText(), expected);
}

void Form1Test::tabKeysFollowTabOrder_data() {
    QTest::addColumn<QString>("from");  // "editor": a cell's open editor
    QTest::addColumn<bool>("forward");  // Tab, or Shift+Tab
    QTest::addColumn<QString>("to");
    // The four controls form a ring. (i + 3) % 4 is one step back without a negative number: for
    // the grid, i = 0, it gives 3, the button.
    const char* order[] = {"StringGrid1", "Memo1", "ebRepeat", "btRepeat"};
    for (int i = 0; i < 4; ++i) {
        const char* next = order[(i + 1) % 4];
        const char* previous = order[(i + 3) % 4];
        QTest::addRow("%s, Tab", order[i]) << order[i] << true << next;
        QTest::addRow("%s, Shift+Tab", order[i]) << order[i] << false << previous;
    }
    // An open editor counts as the grid: Tab goes to the grid's neighbours and not to the next
    // cell.
    QTest::newRow("editor, Tab") << "editor" << true << "Memo1";
    QTest::newRow("editor, Shift+Tab") << "editor" << false << "btRepeat";
}

void Form1Test::tabKeysFollowTabOrder() {
    QFETCH(QString, from);
    QFETCH(bool, forward);
    QFETCH(QString, to);
    QVERIFY(MakeActive());
    auto* grid = form_->StringGrid1;
    // The current cell is set for every row, so the checks at the end can tell whether a Tab moved
    // it.
    grid->setCurrentCell(2, 1);
    if (from == QLatin1String("editor")) {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(OpenEditor() != nullptr);
        QTest::keyClick(OpenEditor(), Qt::Key_5);
    } else {
        ControlNamed(from)->setFocus();
        // Confirms the starting point, so a control that refused the focus is not mistaken for a
        // wrong Tab order.
        QCOMPARE(QApplication::focusWidget(), ControlNamed(from));
    }
    // As the keyboard sends them: Tab, and Shift+Tab as Backtab with Shift held.
    QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                    forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), ControlNamed(to));
    QCOMPARE(form_->Memo1->toPlainText(), QString());  // no tab typed into the log
    QCOMPARE(grid->Selected(), 2);
    QCOMPARE(grid->currentColumn(), 1);
    QVERIFY(!EditorOpen());
    // Leaving an editor by Tab keeps what was typed in it; in the other rows the cell has to be
    // untouched.
    QCOMPARE(Cell(1, 2), from == QLatin1String("editor") ? QStringLiteral("5") : QString());
}

// The points are column and row, so x is 0 for a time and 1 for an amount. The starting cells are
// inside the table, so each arrow has a cell to go to.
void Form1Test::arrowKeysMoveBetweenCells_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("from");  // column, row
    QTest::addColumn<QPoint>("to");
    QTest::newRow("Right") << int(Qt::Key_Right) << QPoint(0, 5) << QPoint(1, 5);
    QTest::newRow("Left") << int(Qt::Key_Left) << QPoint(1, 5) << QPoint(0, 5);
    QTest::newRow("Down") << int(Qt::Key_Down) << QPoint(1, 5) << QPoint(1, 6);
    QTest::newRow("Up") << int(Qt::Key_Up) << QPoint(0, 5) << QPoint(0, 4);
}

void Form1Test::arrowKeysMoveBetweenCells() {
    QFETCH(int, key);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QVERIFY(MakeActive());
    // The point holds the column first and FocusCell takes the row first, hence y before x.
    auto* grid = FocusCell(from.y(), from.x());
    QTest::keyClick(grid, Qt::Key(key));
    QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), to);
    QCOMPARE(QApplication::focusWidget(), grid);
}

// Qt has separate codes for the main Enter key and the one on the keypad, so both are tried along
// with Space.
void Form1Test::keysOnRepeatButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void Form1Test::keysOnRepeatButton() {
    QFETCH(int, key);
    QVERIFY(MakeActive());
    Fill({"2|2|100"});
    form_->StringGrid1->setCurrentCell(2, 1);
    form_->ebRepeat->setText(QStringLiteral("3"));
    form_->btRepeat->setFocus();
    QTest::keyClick(form_->btRepeat, Qt::Key(key));
    for (int row = 0; row < 100; ++row) {
        QCOMPARE(Cell(0, row), QString::number(row));
        // The count of 3 includes row 2 itself, so rows 3 and 4 are written and the 100 stands in
        // rows 2 to 4.
        QCOMPARE(Cell(1, row), row >= 2 && row <= 4 ? QStringLiteral("100") : QString());
    }
}

void Form1Test::deleteEmptiesSelectedCells_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QRect>("block");  // columns and rows selected
    // A rectangle is given as column, row, number of columns, number of rows: QRect(0, 2, 2, 3)
    // covers both columns of rows 2 to 4.
    QTest::newRow("Delete, one cell") << int(Qt::Key_Delete) << QRect(1, 3, 1, 1);
    QTest::newRow("Backspace, one cell") << int(Qt::Key_Backspace) << QRect(0, 3, 1, 1);
    QTest::newRow("Delete, a block") << int(Qt::Key_Delete) << QRect(0, 2, 2, 3);
    QTest::newRow("Backspace, a block") << int(Qt::Key_Backspace) << QRect(1, 1, 1, 4);
}

void Form1Test::deleteEmptiesSelectedCells() {
    QFETCH(int, key);
    QFETCH(QRect, block);
    QVERIFY(MakeActive());
    // Six rows of data leave filled cells on every side of each block, so emptying one cell too
    // many is noticed.
    Fill({"0|0|10", "1|1|11", "2|2|12", "3|3|13", "4|4|14", "5|5|15"});
    // bottom() and right() of a QRect are the last row and column inside it, 2 + 3 - 1 = 4 for the
    // block above, which is what SelectBlock expects.
    SelectBlock(block.top(), block.left(), block.bottom(), block.right());
    // Counts the cells before the key is pressed. With a selection of the wrong size the rest
    // would test something else.
    QCOMPARE(form_->StringGrid1->selectionModel()->selectedIndexes().size(),
             block.width() * block.height());
    QTest::keyClick(form_->StringGrid1, Qt::Key(key));
    // Backspace and Delete must act on the cells and not start an edit, as other keys do in the
    // grid.
    QVERIFY(!EditorOpen());
    for (int row = 0; row < 100; ++row) {
        for (int col = 0; col < 2; ++col) {
            const QString before = col == 0   ? QString::number(row)
                                   : row <= 5 ? QString::number(10 + row)
                                              : QString();
            QCOMPARE(Cell(col, row), block.contains(col, row) ? QString() : before);
        }
    }
}

void Form1Test::longCellSurvivesEditor_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("close");     // the key that closes the editor
    QTest::addColumn<QString>("type");  // typed at the end of the text before closing
    // A line edit takes 32767 characters unless told otherwise, so this cell is one character too
    // long for it and would lose its end.
    QTest::newRow("just over the line editor's limit, Enter")
        << 32768 << int(Qt::Key_Return) << QString();
    QTest::newRow("100,000 characters, Escape") << 100000 << int(Qt::Key_Escape) << QString();
    QTest::newRow("100,000 characters, Tab") << 100000 << int(Qt::Key_Tab) << QString();
    QTest::newRow("100,000 characters, typed into") << 100000 << int(Qt::Key_Return) << "9";
}

void Form1Test::longCellSurvivesEditor() {
    QFETCH(int, length);
    QFETCH(int, close);
    QFETCH(QString, type);
    QVERIFY(MakeActive());
    QString text;
    // Running digits instead of one repeated character: a piece cut out or moved would change the
    // text and not just its length. Each turn adds one digit, so the loop ends at exactly the
    // length asked for.
    for (int i = 0; text.size() < length; ++i) {
        text += QString::number(i % 10);
    }
    auto* grid = form_->StringGrid1;
    grid->WriteCell(1, 4, FromQString(text));
    FocusCell(4, 1);
    // Created after the cell was filled, so it counts only what the editor does to it.
    QSignalSpy writes(grid->model(), &QAbstractItemModel::dataChanged);
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = OpenEditor();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text().size(), text.size());
    if (!type.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, type);
    }
    QTest::keyClick(editor, Qt::Key(close));
    QVERIFY(!EditorOpen());
    QCOMPARE(Cell(1, 4), text + type);
    // An editor closed without typing never rewrote its cell.
    QCOMPARE(writes.count(), type.size());
}

void Form1Test::hugeCellIsNotEditedInPlace_data() {
    QTest::addColumn<QString>("how");  // "F2", "double click", or the text typed
    QTest::addColumn<bool>("replaced");
    QTest::newRow("F2") << "F2" << false;
    QTest::newRow("double click") << "double click" << false;
    QTest::newRow("typing replaces it") << "42" << true;
}

void Form1Test::hugeCellIsNotEditedInPlace() {
    QFETCH(QString, how);
    QFETCH(bool, replaced);
    QVERIFY(MakeActive());
    // One unit above the limit, the smallest cell that is refused an editor.
    const QString text(korveline::app::StringGrid::kMaxEditedUnits + 1, QLatin1Char('8'));
    auto* grid = form_->StringGrid1;
    grid->WriteCell(1, 3, FromQString(text));
    FocusCell(3, 1);
    const QPoint centre = grid->visualRect(grid->model()->index(3, 1)).center();
    if (how == QLatin1String("F2")) {
        QTest::keyClick(grid, Qt::Key_F2);
    } else if (how == QLatin1String("double click")) {
        // A real double click starts with a plain click, which by itself must not open an editor
        // or show a message.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    } else {
        for (const QChar key : how) {  // each to where the keyboard's focus is
            // The first character goes to the grid, which opens an editor on it; the second then
            // goes to that editor, as it has the focus.
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        }
    }
    if (replaced) {
        // Typing replaces the text and does not need the old one in the editor, so the size of the
        // old text is no obstacle and no message is shown.
        QVERIFY(EditorOpen());
        QCOMPARE(OpenEditor()->text(), how);
        QCOMPARE(Cell(1, 3), how);
        QTest::keyClick(OpenEditor(), Qt::Key_Return);
        QCOMPARE(Cell(1, 3), how);
        QCOMPARE(TakeMessages(), QStringList());
    } else {
        QVERIFY(!EditorOpen());
        QCOMPARE(Cell(1, 3), text);
        const QStringList shown = TakeMessages();
        QCOMPARE(shown.size(), 1);
        // The message has to give the length of the cell, so that the person learns why it cannot
        // be edited.
        QVERIFY2(shown.front().contains(QString::number(text.size())), qPrintable(shown.front()));
    }
}

void Form1Test::pasteBlock_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QPoint>("at");            // column, row of the current cell
    QTest::addColumn<QStringList>("written");  // "row|column|text"
    QTest::addColumn<QString>("message");
    // A line break at the end of the clipboard closes the last line and does not begin another, so
    // nothing is written to row 2.
    QTest::newRow("CR LF lines, last break ignored")
        << "1\t-100\r\n2\t50\r\n"
        << QPoint(0, 0) << QStringList{"0|0|1", "0|1|-100", "1|0|2", "1|1|50"} << "";
    QTest::newRow("LF lines, no last break")
        << "5\t7\n6\t8" << QPoint(0, 3) << QStringList{"3|0|5", "3|1|7", "4|0|6", "4|1|8"} << "";
    // The comma is no separator: without a tab the whole text goes into the one cell, whichever
    // column that is.
    QTest::newRow("one line without a tab: the current cell")
        << "12,5" << QPoint(1, 4) << QStringList{"4|1|12,5"} << "";
    QTest::newRow("one cell with its line break") << "abc\n"
                                                  << QPoint(1, 7) << QStringList{"7|1|abc"} << "";
    QTest::newRow("one line with a tab")
        << "9\t10" << QPoint(0, 0) << QStringList{"0|0|9", "0|1|10"} << "";
    // The empty line is a row with one empty cell. It empties the time of row 6, while the amount
    // there is not part of the block.
    QTest::newRow("an empty line empties its first cell")
        << "1\t2\n\n3\t4" << QPoint(0, 5) << QStringList{"5|0|1", "5|1|2", "6|0|", "7|0|3", "7|1|4"}
        << "";
    QTest::newRow("lines of different lengths")
        << "1\n2\t3" << QPoint(0, 0) << QStringList{"0|0|1", "1|0|2", "1|1|3"} << "";
    // The block starts at row 98 and the table ends at 99, so two of its three rows fit. The
    // message tells the size of the block, what fitted and what did not.
    QTest::newRow("rows below the last left out")
        << "a\tb\nc\td\ne\tf" << QPoint(0, 98)
        << QStringList{"98|0|a", "98|1|b", "99|0|c", "99|1|d"}
        << "The pasted block has 3 rows and 2 columns; from row 98, Time, the table holds 2 "
           "rows and 2 columns of it, so 1 row was not pasted.";
    // Starting in the amount column leaves room for one column of three. The single row fits, so
    // only columns are named as left out.
    QTest::newRow("columns right of the amount left out")
        << "1\t2\t3" << QPoint(1, 0) << QStringList{"0|1|1"}
        << "The pasted block has 1 row and 3 columns; from row 0, Amount, the table holds 1 "
           "row and 1 column of it, so 2 columns were not pasted.";
    QTest::newRow("both left out")
        << "1\t2\t3\n4\t5\t6" << QPoint(0, 99) << QStringList{"99|0|1", "99|1|2"}
        << "The pasted block has 2 rows and 3 columns; from row 99, "
           "Time, the table holds 1 row and 2 columns of it, so 1 "
           "row and 1 column were not pasted.";
}

// Pastes by the keyboard into a new table and compares all 200 cells, so a write outside the block
// is caught as well as a missing one.
void Form1Test::pasteBlock() {
    QFETCH(QString, clipboard);
    QFETCH(QPoint, at);
    QFETCH(QStringList, written);
    QFETCH(QString, message);
    QVERIFY(MakeActive());
    auto* grid = FocusCell(at.y(), at.x());
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!EditorOpen());
    QCOMPARE(TakeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    // Built as the new table looks, row numbers and empty amounts; the cells the row lists are
    // then laid over it.
    QString expected[100][2];
    for (int row = 0; row < 100; ++row) {
        expected[row][0] = QString::number(row);
    }
    for (const QString& cell : written) {
        const QStringList parts = cell.split(QLatin1Char('|'));
        expected[parts[0].toInt()][parts[1].toInt()] = parts[2];
    }
    for (int row = 0; row < 100; ++row) {
        for (int col = 0; col < 2; ++col) {
            QCOMPARE(Cell(col, row), expected[row][col]);
        }
    }
}

void Form1Test::copiedBlockPastesBack() {
    QVERIFY(MakeActive());
    Fill({"0|0|-100", "1|1|50,5", "2|2.5|x y"});
    auto* grid = form_->StringGrid1;
    // One cell: its text as it is.
    SelectBlock(1, 1, 1, 1);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // A single cell is copied without a tab or a line break, so it can be pasted into other
    // programs as plain text.
    QCOMPARE(QGuiApplication::clipboard()->text(), Cell(1, 1));
    // A block: cells joined by tabs, rows by line breaks.
    SelectBlock(0, 0, 2, 1);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QStringList rows;
    for (int row = 0; row < 3; ++row) {
        rows.append(Cell(0, row) + QLatin1Char('\t') + Cell(1, row));
    }
    QCOMPARE(QGuiApplication::clipboard()->text().split(QLatin1Char('\n')), rows);
    // Pasted back elsewhere, the same block.
    SelectBlock(10, 0, 10, 0);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(Cell(0, 10 + row), Cell(0, row));
        QCOMPARE(Cell(1, 10 + row), Cell(1, row));
    }
    // Row 13 keeps its own time: three rows were copied, and no empty fourth one may come along
    // with them.
    QCOMPARE(Cell(0, 13), QStringLiteral("13"));
}

void Form1Test::loadedLongLineStaysWholeAndPaintsAsItsStart() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.tsv"));
    QByteArray amount;
    // Four MiB of running digits. Each turn adds one byte, so the size is exact, and a text cut
    // short or shifted would not compare equal.
    for (int i = 0; amount.size() < 4 * 1024 * 1024; ++i) {
        amount += QByteArray::number(i % 10);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0\t" + amount + "\t\r\n");
    file.close();
    form_->StringGrid1->setCurrentCell(50, 0);  // no painted cell is the current one
    // The rows compared below are the first three, and they have to be on the screen to be
    // painted.
    form_->StringGrid1->scrollToTop();

    answers_ = {path};
    form_->menLoad->trigger();
    QCOMPARE(Cell(1, 0), QString::fromLatin1(amount));
    // The huge cell looks as a cell holding only its start: the same pixels.
    auto* grid = form_->StringGrid1;
    // 200 characters are more than a column 100 pixels wide can show, so the two cells should look
    // alike although one holds four million.
    grid->WriteCell(1, 1, FromQString(QString::fromLatin1(amount.left(200))));
    const QRect huge = grid->visualRect(grid->model()->index(0, 1));
    const QRect start = grid->visualRect(grid->model()->index(1, 1));
    QCOMPARE(huge.size(), start.size());
    const QImage painted = grid->viewport()->grab(huge).toImage();
    // Painting only the start is what keeps a huge cell from slowing the window. Equal pixels show
    // that the shortcut cannot be seen.
    QCOMPARE(painted, grid->viewport()->grab(start).toImage());
    QVERIFY(painted
            != grid->viewport()
                   ->grab(grid->visualRect(grid->model()->index(2, 1)))
                   .toImage());  // an empty cell looks different: text was painted
    // Looked at again after the painting, which may shorten what it draws but not what the cell
    // holds.
    QCOMPARE(Cell(1, 0), QString::fromLatin1(amount));
}

// The object name of the text view that shows a long message in the box.
QString MessageTextName() {
    return ToQString(korveline::app::kMessageTextName);
}

void Form1Test::LookAtNextMessageBox(std::function<void(const QMessageBox&)> look) {
    person_.message = nullptr;  // the real box
    // Tells the modal watch to leave this box alone, as it would otherwise be closed as a stray
    // window.
    modal_expected_ = "QMessageBox";
    box_screen_ = QRect();
    box_frame_ = QRect();
    // The timer is armed before the command runs and fires inside the box's own event loop. The
    // function is moved into the lambda because the caller's copy is gone by then.
    QTimer::singleShot(0, this, [this, look = std::move(look)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            unexpected_ += QStringLiteral("no modal message box; ");
            return;
        }
        // Sizes and positions are final only once the box is on the screen, so look and the two
        // rectangles wait for that.
        if (QTest::qWaitForWindowExposed(box)) {
            look(*box);
            box_screen_ = box->screen()->availableGeometry();
            box_frame_ = box->frameGeometry();
        }
        // Ends the box's loop whether or not it was exposed, so that the command that showed it
        // returns.
        box->done(0);
    });
}

void Form1Test::longWordBreaksInMessageBox() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 270 letters and the ending are more than the 255 bytes common file systems allow for one
    // name, so saving has to fail with a message that holds a very long word.
    const QString path = dir.filePath(QString(270, QLatin1Char('n')) + QStringLiteral(".tsv"));
    Fill({"0|1|2"});
    QString expected;  // what Save itself says of this name
    try {
        // An empty table will do: it is the name that is refused, and the words of the refusal are
        // what the test needs.
        table::SaveCashFlowFile(table::MemoryTable(), FromQString(path));
    } catch (const std::exception& error) {
        expected = ToQString(numtext::DisplayText(numtext::FromUtf8(error.what())));
    }
    QVERIFY(expected.contains(path));

    QString box_text;
    QString shown;
    QRect view_rect;
    int last_line_bottom = -1;  // of the text's last line, in the view's own area
    int view_height = 0;
    int scroll_range = -1;
    LookAtNextMessageBox([&](const QMessageBox& box) {
        // The box is gone when the command returns, so everything to be checked is copied out here
        // and compared afterwards.
        box_text = box.text();
        const auto* view = box.findChild<QPlainTextEdit*>(MessageTextName());
        if (view != nullptr && view->isVisible()) {
            shown = view->toPlainText();
            view_rect = view->geometry();
            QTextCursor end(view->document());
            end.movePosition(QTextCursor::End);
            last_line_bottom = view->cursorRect(end).bottom();
            view_height = view->viewport()->height();
            scroll_range = view->verticalScrollBar()->maximum();
        }
    });
    answers_ = {path};
    form_->menSave->trigger();
    const QRect screen = box_screen_;
    QCOMPARE(box_text, expected);
    // Both the box's own text and the visible view hold the message as it was. A break put into
    // the long name by inserting characters would show up here.
    QCOMPARE(shown, expected);  // wrapped inside the name, not a character added
    QVERIFY2(view_rect.width() <= screen.width() / 2,
             qPrintable(QString::number(view_rect.width())));
    // The box has grown to the height of this text, so there is nothing to scroll; the taller text
    // of the next test is the one that needs it.
    QCOMPARE(scroll_range, 0);  // every line in view
    QVERIFY2(last_line_bottom > 0 && last_line_bottom < view_height,
             qPrintable(QStringLiteral("%1 >= %2").arg(last_line_bottom).arg(view_height)));
    QVERIFY(screen.contains(box_frame_));
}

void Form1Test::tallMessageStaysOnScreen() {
    // Present Value names a bad cell with its whole text: 40,000 characters make a text
    // taller than any screen. It scrolls inside a box that stays on the screen.
    const QString cell = QString(QStringLiteral("2x ")).repeated(13'000) + QStringLiteral("end");
    Fill({"0|0|-100", "1|1|" + cell});
    QString shown;
    QRect ok_button;
    int scroll_range = 0;
    LookAtNextMessageBox([&](const QMessageBox& box) {
        if (const auto* view = box.findChild<QPlainTextEdit*>(MessageTextName())) {
            scroll_range = view->verticalScrollBar()->maximum();
            shown = view->isVisible() ? view->toPlainText() : QString();
        }
        // The button's place is taken in screen coordinates, since it is to be compared with the
        // screen and not with the box.
        if (const QAbstractButton* ok = box.buttons().value(0)) {
            ok_button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        }
    });
    form_->menPV->trigger();
    const QRect& screen = box_screen_;
    const QRect& frame = box_frame_;
    // The view breaks a long text into paragraphs of its own, so the line breaks are taken out
    // before the cell's text is looked for.
    QVERIFY(shown.remove(QLatin1Char('\n')).contains(cell));  // the view's paragraphs aside
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    QVERIFY(!ok_button.isEmpty());
    // A box taller than the screen would push its only button out of reach, and then it could not
    // be closed with the mouse.
    QVERIFY(screen.contains(ok_button));
    QVERIFY(scroll_range > 0);  // the rest of the text is a scroll away
}

// The names a screen reader speaks. They describe what a control is for, as the window shows no
// labels beside the grid, the log or the count.
void Form1Test::accessibleNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("StringGrid1") << "StringGrid1"
                                 << "Cash flows";
    QTest::newRow("Memo1") << "Memo1"
                           << "Results";
    QTest::newRow("ebRepeat") << "ebRepeat"
                              << "Repeat count";
    QTest::newRow("btRepeat") << "btRepeat"
                              << "Repeat";
}

void Form1Test::accessibleNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QWidget* widget = ControlNamed(control);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // The description adds to the name and must not merely say it again, or it would be read out
    // twice.
    const QString description = accessible->text(QAccessible::Description);
    QVERIFY(!description.isEmpty());
    QVERIFY(description != name);
    // Nothing a sighted user sees changes.
    QCOMPARE(widget->toolTip(), QString());
    QCOMPARE(widget->whatsThis(), QString());
    QCOMPARE(widget->statusTip(), QString());
}

// Each row starts the real program as a process of its own. Status 1 goes with the message about
// the display, and 0 with the two options that must work without one.
void Form1Test::programWithoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");  // DISPLAY, or unset when empty
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");  // the start of standard output
    QTest::addColumn<QByteArray>("err");  // all of standard error
    // The program ends the message with a line break, so one is added for the exact comparison of
    // standard error.
    const QByteArray no_display = QByteArray(korveline::app::kNoDisplayMessage.data(),
                                             qsizetype(korveline::app::kNoDisplayMessage.size()))
                                  + '\n';
    QTest::newRow("no display named") << QStringList{} << "" << 1 << QByteArray() << no_display;
    QTest::newRow("a file, no display named")
        << QStringList{"flows.tsv"} << "" << 1 << QByteArray() << no_display;
    // Here a display is named but nothing listens on it, which has to end in the same message as
    // having none.
    QTest::newRow("a display that does not answer")
        << QStringList{} << ":97" << 1 << QByteArray() << no_display;
    QTest::newRow("--help") << QStringList{"--help"} << "" << 0
                            << QByteArray(korveline::app::kUsageText.data(),
                                          qsizetype(korveline::app::kUsageText.size()))
                            << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << QByteArray("korveline ")
                               << QByteArray();
}

void Form1Test::programWithoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    // For :97 this looks for the socket /tmp/.X11-unix/X97. If a display really runs there, the
    // program would open a window and the case would mean nothing.
    if (!display.isEmpty() && QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + display.mid(1))) {
        QSKIP("that display exists on this machine");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three could give the program a platform to start on, among them the setting the tests
    // may themselves run under, so none may be inherited.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KORVELINE_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    // Only the beginning is compared, so the version may change without changing the test.
    // Standard error is compared in full, which also rules out extra warnings.
    QVERIFY2(program.readAllStandardOutput().startsWith(out), qPrintable(QString::fromLatin1(out)));
    QCOMPARE(program.readAllStandardError(), err);
}

void Form1Test::startOnFile_data() {
    QTest::addColumn<QByteArray>("contents");  // empty: no such file
    QTest::newRow("flows") << QByteArray("0\t-100\t\r\n1\t110\t\r\n7\t5,5\t\r\n");
    QByteArray many;
    // 130 lines for 100 rows, so the start has to show the message about lines left out.
    for (int line = 0; line < 130; ++line) {
        many += QByteArray::number(line) + "\ta" + QByteArray::number(line) + "\t\r\n";
    }
    QTest::newRow("more lines than rows") << many;
    // Empty contents mean that the file is not written at all, so this row tests a name that leads
    // nowhere.
    QTest::newRow("no such file") << QByteArray();
}

void Form1Test::startOnFile() {
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("start.tsv"));
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // What File > Load gives for the same file, to compare with.
    table::MemoryTable loaded;
    // Puts the row numbers in first, as a new window has them. A load that fails then leaves the
    // same table here as in the window.
    table::ClearTable(loaded);
    QStringList expected_messages;
    const auto note = [&](std::u16string_view text) { expected_messages.append(ToQString(text)); };
    try {
        table::LoadCashFlowFile(loaded, FromQString(path), note);
    } catch (const std::exception& error) {
        // An error is turned into its display text and noted like any message, so a missing file
        // and lines left out are compared in the same way.
        note(numtext::DisplayText(numtext::FromUtf8(error.what())));
    }

    form_->hide();  // so that the program's window is the last one to close
    const QByteArray path_bytes = QFile::encodeName(path);
    char name[] = "korveline";
    // The application takes a writable argument list, so the path is copied into a buffer with its
    // closing zero. The buffer has to outlive the application object that may point into it.
    std::vector<char> file_argument(path_bytes.begin(), path_bytes.end());
    file_argument.push_back('\0');
    char* argv[] = {name, file_argument.data(), nullptr};
    int argc = 2;
    // Filled in by the application when the window is made, which happens during Run. Until then
    // the timer and the hook below have to reckon with null.
    TForm1* made = nullptr;
    bool shown_before_message = true;
    person_.message = [&](std::u16string_view text) {
        // Once false this stays false, so a single message shown before the window was on the
        // screen is remembered to the end.
        shown_before_message = shown_before_message && made != nullptr && made->isVisible()
                               && made->windowHandle()->isExposed();
        messages_.append(ToQString(text));
    };
    Application application(argc, argv);
    application.Initialize();
    application.CreateForm(made);
    QTableWidget* grid = nullptr;
    QString table_seen;
    QString remembered;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    // Run() blocks until the window closes, so the test looks in from a timer, reads the table
    // once it is ready, and then closes the window itself.
    QObject::connect(&poll, &QTimer::timeout, this, [&] {
        if (made == nullptr) {
            return;
        }
        // The load runs once the name is set and may tell of lines left out while the
        // window waits to be on the screen: done when the name and every message are there.
        const bool load_done =
            !made->OpenDialog1->FileName().empty() && messages_.size() >= expected_messages.size();
        // After ten seconds the table is read as it is. The comparisons below then fail with both
        // texts, which says more than a test that hangs.
        if (!load_done && waited.elapsed() < 10000) {
            return;
        }
        poll.stop();  // read once: closing may take more turns of the loop
        remembered = ToQString(made->OpenDialog1->FileName());
        grid = made->StringGrid1;
        for (int row = 0; row < 100; ++row) {
            table_seen += ToQString(made->StringGrid1->Cells(0, row)) + QLatin1Char('|')
                          + ToQString(made->StringGrid1->Cells(1, row)) + QLatin1Char('\n');
        }
        // This is the last window left, so closing it ends Run with status 0.
        made->close();
    });
    poll.start(10);
    QCOMPARE(application.Run(), 0);
    QVERIFY(grid != nullptr);
    QCOMPARE(remembered, path);
    QString table_expected;
    for (int row = 0; row < 100; ++row) {
        table_expected += ToQString(loaded.Cells(0, row)) + QLatin1Char('|')
                          + ToQString(loaded.Cells(1, row)) + QLatin1Char('\n');
    }
    // The whole table is compared, so the file's lines and the untouched rows below them must both
    // be right.
    QCOMPARE(table_seen, table_expected);
    QCOMPARE(TakeMessages(), expected_messages);
    QVERIFY(shown_before_message);
}

void Form1Test::startRefusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown option") << QStringList{"-x"};
    QTest::newRow("two files") << QStringList{"a.tsv", "b.tsv"};
}

// Bad arguments have to end the program before a window is made, with a status of 2 that tells
// them apart from a missing display.
void Form1Test::startRefusesBadArguments() {
    QFETCH(QStringList, arguments);
    std::vector<QByteArray> bytes{QByteArray("korveline")};
    for (const QString& argument : arguments) {
        bytes.push_back(argument.toUtf8());
    }
    std::vector<char*> argv;
    // The pointers are taken in a second loop, when the list of texts is complete: a vector that
    // grows moves its elements. data() through a plain reference also gives each text a buffer of
    // its own that may be written to.
    for (QByteArray& argument : bytes) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // Counts the arguments without the closing null pointer that was just added to the other list.
    int argc = static_cast<int>(bytes.size());
    TForm1* made = nullptr;
    Application application(argc, argv.data());
    application.Initialize();
    application.CreateForm(made);
    QCOMPARE(application.Run(), 2);
    QVERIFY(made == nullptr);
}

// --- The platform pieces themselves ---------------------------------------------------------

void Form1Test::messageBoxBuild() {
    // Begins with markup to show that it stays text, and goes on long enough that the label must
    // wrap it.
    const QString text =
        QStringLiteral("<b>x</b> ") + QString(QStringLiteral("word ")).repeated(200);
    const std::unique_ptr<QMessageBox> box =
        korveline::app::MakeMessageBox(FromQString(text), form_.get());
    QVERIFY(!box->windowTitle().isEmpty());  // an empty title would show the program's name
    // The title is made of blanks only: not empty, but with nothing to read.
    QVERIFY(box->windowTitle().trimmed().isEmpty());
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), text);
    const QList<QAbstractButton*> buttons = box->buttons();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
    QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), buttons[0]);
    // With OK as both the default and the escape button, Enter, Escape and the close box all end
    // the box in the same way.
    QCOMPARE(box->escapeButton(), buttons[0]);

    modal_expected_ = "QMessageBox";
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The name Qt itself gives to the label inside its message box, through which the label can be
    // looked at.
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->wordWrap());
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY(box->width() <= screen.width());
    // Two pixels of slack, because the centre of a width or height that is an even number of
    // pixels has to be rounded.
    QVERIFY((box->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
    box->close();
}

void Form1Test::messageBoxCloses_data() {
    QTest::addColumn<int>("key");  // 0: the window's close box
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("close box") << 0;
}

void Form1Test::messageBoxCloses() {
    QFETCH(int, key);
    person_.message = nullptr;  // the real box
    modal_expected_ = "QMessageBox";
    QString seen;
    bool closed = false;
    // The lambda may use the test's locals by reference: ShowMessage does not return before the
    // box is closed, so they are still there when the timer fires.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            unexpected_ += QStringLiteral("no modal message box; ");
            return;
        }
        seen = box->text();
        if (key != 0) {
            QTest::keyClick(box, Qt::Key(key));
        } else {
            box->close();
        }
        // Read at once, before the rescue below, so closed tells whether the key or the close box
        // did it and not the test.
        closed = !box->isVisible();
        if (!closed) {
            box->done(0);  // never leave it waiting
        }
    });
    korveline::app::ShowMessage(u"Floating point overflow.");
    QCOMPARE(seen, QStringLiteral("Floating point overflow."));
    QVERIFY(closed);
}

void Form1Test::messageTextIsTheMessage_data() {
    QTest::addColumn<QString>("text");
    // Tells which of two displays is expected: the label for a short text, or a scrolling view of
    // its own for one that would not fit well.
    QTest::addColumn<bool>("in_label");  // shown in the box's own label, as short texts are
    const QString word = QString(300, QLatin1Char('n'));
    // 24581 characters without a single blank, so any break has to fall inside the word.
    const QString blankless = QString(QStringLiteral("7")).repeated(3 * 8192 + 5);
    QString words;
    for (int i = 0; words.size() < 3 * 8192; ++i) {
        words += QStringLiteral("word%1 ").arg(i);
    }
    QTest::newRow("short") << "Floating point overflow." << true;
    QTest::newRow("two lines") << "amount 25o0 in row 5 is no good.\nSecond line" << true;
    QTest::newRow("file name wider than a line")
        << QStringLiteral("Invalid file name - /tmp/") + word + QStringLiteral(".tsv") << false;
    // Every kind of line break and some characters that a text widget tends to replace. The view
    // has to give each of them back as it was, the zero character included.
    QTest::newRow("no-break space, CR LF, CR, U+2028, U+2029, tab, NUL")
        << QStringLiteral("1\u00A0234,50 a\r\nb\rc\u2028d\u2029e\tf") + QChar(0) + "g" << false;
    QTest::newRow("surrogate pairs and a combining mark in a long word")
        << QString(QStringLiteral("\U0001F600e\u0301")).repeated(4000) << false;
    QTest::newRow("blank-less, three paragraphs and more") << blankless << false;
    QTest::newRow("words, three paragraphs and more") << words << false;
    // 8191 letters and the line feed make exactly 8192 units, so the text's own break falls where
    // the view might put one of its own.
    QTest::newRow("LF where a paragraph would end")
        << QString(8191, QLatin1Char('x')) + QStringLiteral("\n\r\n") + blankless << false;
    QTest::newRow("many lines, CR LF and LF")
        << QStringLiteral("a\r\n").repeated(300) + QStringLiteral("b\n").repeated(300) << false;
    // Marks that combine with a letter belong to it as one character, so there is no good place to
    // break for a thousand units in a row.
    QTest::newRow("a letter with a thousand marks, then a long word")
        << QStringLiteral("x e") + QString(1000, QChar(0x0301)) + blankless << false;
}

// The box holds the message exactly: its text, what a screen reader reads of it, and
// what Ctrl+C copies of its text, all of it or a part.
void Form1Test::messageTextIsTheMessage() {
    QFETCH(QString, text);
    QFETCH(bool, in_label);
    const std::unique_ptr<QMessageBox> box =
        korveline::app::MakeMessageBox(FromQString(text), form_.get());
    modal_expected_ = "QMessageBox";
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->text(), text);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(reader != nullptr);
    // The box gives a screen reader the message as its value, whichever of the two displays is
    // used.
    QCOMPARE(reader->text(QAccessible::Value), text);

    QClipboard* clipboard = QApplication::clipboard();
    auto* view = box->findChild<QPlainTextEdit*>(MessageTextName());
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->isVisible(), in_label);
    // Exactly one of the two shows the text: the label is hidden when the view exists, and the
    // view does not exist when the label is used.
    QCOMPARE(view != nullptr, !in_label);
    if (in_label) {
        QCOMPARE(label->text(), text);
        QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))
                     ->text(QAccessible::Name),
                 text);
        // Whether the label's text can be selected depends on the style, so the copy is tried only
        // where it can.
        if (label->textInteractionFlags() & Qt::TextSelectableByMouse) {
            const_cast<QLabel*>(label)->setSelection(0, static_cast<int>(text.size()));
            clipboard->clear();
            QTest::keyClick(const_cast<QLabel*>(label), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(clipboard->text(), text);
        }
        box->close();
        return;
    }
    QVERIFY(view->isVisible());
    QVERIFY(view->isReadOnly());
    // The view's paragraphs never part the two halves of a character.
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        const QString paragraph = block.text();
        // A character beyond U+FFFF is stored as two halves. A paragraph that began with the
        // second half or ended with the first would draw two broken signs.
        QVERIFY(paragraph.isEmpty()
                || (!paragraph.front().isLowSurrogate() && !paragraph.back().isHighSurrogate()));
    }
    // A screen reader reads the view's text as the message, character for character.
    QAccessibleInterface* view_reader = QAccessible::queryAccessibleInterface(view);
    QVERIFY(view_reader != nullptr);
    QAccessibleTextInterface* characters = view_reader->textInterface();
    QVERIFY(characters != nullptr);
    QCOMPARE(view_reader->text(QAccessible::Value), text);
    // The count is the message's and not the view's: paragraphs the view adds for its own layout
    // must not shift the positions a screen reader uses.
    QCOMPARE(characters->characterCount(), text.size());
    QCOMPARE(characters->text(0, characters->characterCount()), text);
    int selected_from = -1;
    int selected_to = -1;

    view->setFocus();
    view->selectAll();
    characters->selection(0, &selected_from, &selected_to);
    QCOMPARE(selected_from, 0);
    QCOMPARE(selected_to, text.size());
    // Emptied before every copy, so that text left from an earlier one cannot pass the comparison.
    clipboard->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), text);
    // From the second character to the one before the last, by the keyboard.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The arrow keys move by whole characters and not by units, so the expected ends come from the
    // same division. For the face, e and accent repeated 4000 times, 16000 units long, second is 2
    // and last is 15998.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype second = graphemes.toNextBoundary();
    graphemes.toEnd();
    const qsizetype last = graphemes.toPreviousBoundary();
    QCOMPARE(clipboard->text(), text.mid(second, last - second));
    characters->selection(0, &selected_from, &selected_to);
    // The offsets reported to a screen reader have to be those of the message too, not those
    // inside the view.
    QCOMPARE(selected_from, second);
    QCOMPARE(selected_to, last);
    // A selection the screen reader makes is the same part of the message.
    characters->removeSelection(0);
    // The old selection is removed first and seen to be gone, so that the one made next comes from
    // the accessibility call alone.
    QCOMPARE(characters->selectionCount(), 0);
    characters->setSelection(0, static_cast<int>(second), static_cast<int>(last));
    clipboard->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), text.mid(second, last - second));
    box->close();
}

void Form1Test::fileDialogBuild_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void Form1Test::fileDialogBuild() {
    QFETCH(bool, save);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("last.tsv"));
    FileDialog* dialog = save ? form_->SaveDialog1 : form_->OpenDialog1;
    dialog->SetFilter(u"tab separated values|*.tsv");
    dialog->SetFileName(FromQString(name));
    // Builds the Qt dialog without showing it, so its settings can be read without a modal loop.
    const std::unique_ptr<QFileDialog> qt = dialog->MakeQtDialog();
    // The program keeps its filter as description, bar and pattern; Qt wants the pattern in
    // parentheses behind the description.
    QCOMPARE(qt->nameFilters(), QStringList{"tab separated values (*.tsv)"});
    QCOMPARE(qt->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(qt->fileMode(), QFileDialog::AnyFile);
    // Qt's own question is turned off for saving because the window asks one of its own, and only
    // when the file is not the table's.
    QCOMPARE(qt->testOption(QFileDialog::DontConfirmOverwrite), save);
    QCOMPARE(qt->selectedFiles(), QStringList{name});
    QCOMPARE(qt->parentWidget(), form_.get());
}

// The text of a literal in an example line, as a QString.
QString ExampleText(std::string_view literal) {
    const std::optional<std::u16string> units = numtext::testing::Literal16(literal);
    // A literal that cannot be read gives a text that says so. The comparison then fails with the
    // offending part in view, where an empty string could pass by accident.
    return units ? ToQString(*units)
                 : QStringLiteral("(not a literal: %1)")
                       .arg(QString::fromUtf8(literal.data(),
                                              static_cast<qsizetype>(literal.size())));
}

// The examples that `header` gives of `name`, read as every test reads header examples;
// a failure when the header cannot be read, has none, or has a line that looks like an
// example but is none.
std::vector<numtext::testing::HeaderExample> HeaderExamplesOf(std::string_view header,
                                                              std::string_view name) {
    const numtext::testing::HeaderExampleLines lines = numtext::testing::ReadExampleLines(header);
    std::vector<numtext::testing::HeaderExample> examples;
    for (const numtext::testing::HeaderExample& example : lines.examples) {
        if (example.name == name) {
            examples.push_back(example);
        }
    }
    // The check macros leave a function by a plain return, which does not compile in one that
    // gives back a value. Inside this lambda they are allowed: it is called on the spot, and the
    // list is returned whatever it found.
    [&] {
        QVERIFY2(lines.read, header.data());
        QVERIFY2(lines.unreadable.empty(),
                 lines.unreadable.empty() ? "" : lines.unreadable.front().c_str());
        QVERIFY2(!examples.empty(), name.data());
    }();
    return examples;
}

void Form1Test::fileDialogNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    for (const auto& example : HeaderExamplesOf("app/file_dialog.h", "QtNameFilters")) {
        QStringList expected;
        const std::string_view list = example.result;
        // The result in the header is written as a list in braces. Both are checked before they
        // are cut off, so a malformed example stops here and is not misread.
        QVERIFY(list.size() >= 2 && list.front() == '{' && list.back() == '}');
        for (const std::string& part :
             numtext::testing::SplitList(list.substr(1, list.size() - 2))) {
            expected.append(ExampleText(part));
        }
        QTest::newRow(example.text.c_str()) << ExampleText(example.args.at(0)) << expected;
    }
    // The empty filter is added by hand to the header's examples: it gives no name filters at all,
    // not one empty one.
    QTest::newRow("empty") << "" << QStringList{};
}

// The examples of the window's own headers hold.
void Form1Test::appHeaderExamples() {
    for (const auto& example : HeaderExamplesOf("app/qt_text.h", "ToQString")) {
        const std::optional<std::u16string> units = numtext::testing::Literal16(example.args.at(0));
        QVERIFY2(units.has_value(), example.text.c_str());
        QCOMPARE(korveline::app::ToQString(*units), ExampleText(example.result));
    }
    // The header writes the argument as the construction of an exception. Cutting off this
    // beginning and the last parenthesis leaves the quoted text: std::runtime_error("a") becomes
    // "a".
    constexpr std::string_view kError = "std::runtime_error(";
    for (const auto& example : HeaderExamplesOf("app/application.h", "ShowException")) {
        std::string_view argument = example.args.at(0);
        QVERIFY2(argument.starts_with(kError) && argument.ends_with(')'), example.text.c_str());
        argument = argument.substr(kError.size(), argument.size() - kError.size() - 1);
        const std::optional<std::string> what = numtext::testing::LiteralBytes(argument);
        QVERIFY2(what.has_value(), example.text.c_str());
        Application::ShowException(std::runtime_error(*what));
        // ShowException reports through the message hook, so its text arrives in the same list as
        // the window's messages.
        QCOMPARE(TakeMessages(), QStringList{ExampleText(example.result)});
    }
}

void Form1Test::fileDialogNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(FileDialog::QtNameFilters(FromQString(filter)), expected);
}

void Form1Test::fileDialogExecute_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("accept");
    QTest::newRow("open, chosen") << false << true;
    QTest::newRow("open, cancelled") << false << false;
    QTest::newRow("save over an existing file, no question") << true << true;
    QTest::newRow("save, cancelled") << true << false;
}

void Form1Test::fileDialogExecute() {
    QFETCH(bool, save);
    QFETCH(bool, accept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = dir.filePath(QStringLiteral("before.tsv"));
    const QString chosen = dir.filePath(QStringLiteral("chosen.tsv"));
    if (save) {
        // Creates the file so that there is something to write over: if the dialog asked about it,
        // a second modal window would appear and fail the row.
        QFile(chosen).open(QIODevice::WriteOnly);  // replaced without a question
    }
    // Both dialogs are the window's own, so this runs the objects that Load and Save use.
    FileDialog* dialog = save ? form_->SaveDialog1 : form_->OpenDialog1;
    person_.file = nullptr;           // the real dialog
    modal_expected_ = "QFileDialog";  // any other modal, a question above all, fails
    dialog->SetFilter(u"tab separated values|*.tsv");
    dialog->SetFileName(FromQString(before));
    bool found = false;
    QTimer::singleShot(0, this, [&] {
        auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        found = qt != nullptr;
        if (!found) {
            unexpected_ += QStringLiteral("no modal file dialog; ");
            return;
        }
        if (accept) {
            qt->selectFile(chosen);
            // accept() is protected in QFileDialog and cannot be called from here, but Qt lets a
            // slot be invoked by its name.
            QMetaObject::invokeMethod(qt, "accept");  // as the dialog's own button does
        } else {
            qt->reject();
        }
        // Execute() would wait for ever on a dialog that did not take the answer, so it is
        // dismissed and the fact is noted for cleanup().
        if (qt->isVisible()) {
            unexpected_ += QStringLiteral("the file dialog stayed open; ");
            qt->reject();  // never leave it waiting
        }
    });
    const bool result = dialog->Execute();
    QVERIFY(found);
    QCOMPARE(result, accept);
    // A cancelled dialog keeps the name it had; the chosen one replaces it only when the dialog is
    // accepted.
    QCOMPARE(ToQString(dialog->FileName()), accept ? chosen : before);
}

void Form1Test::applicationRunsUntilClosed() {
    form_->hide();  // so that the program's window is the last one to close
    int argc = 1;
    char name[] = "korveline";
    char* argv[] = {name, nullptr};
    // The application is given this pointer and keeps it up to date: null before Run, the window
    // during and after it, and null again when the application object is gone.
    TForm1* made = nullptr;
    {
        // The inner block ends the application's life before the last check, which looks at what
        // its destructor did.
        Application application(argc, argv);
        application.Initialize();
        application.CreateForm(made);
        QVERIFY(made == nullptr);  // nothing is made before Run

        QString filled_when_shown;
        bool visible = false;
        QTimer::singleShot(0, this, [&] {
            visible = made != nullptr && made->isVisible();
            if (made != nullptr) {
                // The last row already has its number when the window is first seen, so the table
                // is prepared before it is shown and not filled in front of the person.
                filled_when_shown = ToQString(made->StringGrid1->Cells(0, 99));
                made->StringGrid1->WriteCell(1, 0, u"5");  // data in the table: no question
                made->close();
            }
        });
        QSignalSpy last_closed(qApp, &QGuiApplication::lastWindowClosed);
        QCOMPARE(application.Run(), 0);
        QVERIFY(visible);
        QCOMPARE(filled_when_shown, QStringLiteral("99"));
        QCOMPARE(last_closed.count(), 1);
        // Closing hides the window but does not destroy it: the pointer still holds after Run, so
        // what the person left in it can still be read.
        QVERIFY(made != nullptr);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("korveline"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.korveline.Korveline"));
    }
    QVERIFY(made == nullptr);  // the window went with the application object
}

// --- History, closing, title, keys -----------------------------------------------------------

// One kind of change to the table, for undoRedoEachChange: `prepare` puts the focus and the
// selection where the change starts, `change` makes it as a person does.
struct Form1Test::ChangeCase {
    // Names the data row. All cases share one test, and the table passes only the index of the
    // case.
    const char* name;
    const char* step;  // the Undo item's text after the change
    bool loads;        // the table is then the file's: unchanged
    // Plain function pointers, so the lambdas cannot capture anything and get the test object as
    // an argument instead.
    void (*prepare)(Form1Test& test);
    void (*change)(Form1Test& test, const QString& file);
};

// The list is made once and used twice: by the data function for the names and by the test for the
// steps, so both see the same order.
const std::vector<Form1Test::ChangeCase>& Form1Test::ChangeCases() {
    static const std::vector<ChangeCase> cases = {
        {"typing", "&Undo Typing", false, [](Form1Test& t) { t.FocusCell(4, 1); },
         [](Form1Test& t, const QString&) {
             t.TypeIntoGrid(QStringLiteral("1e3"));
             QTest::keyClick(t.OpenEditor(), Qt::Key_Return);
         }},
        {"Delete on a block", "&Undo Delete", false,
         [](Form1Test& t) { t.SelectBlock(2, 0, 4, 1); },
         [](Form1Test& t, const QString&) {
             QTest::keyClick(t.form_->StringGrid1, Qt::Key_Delete);
         }},
        {"Backspace on a block", "&Undo Delete", false,
         [](Form1Test& t) { t.SelectBlock(2, 0, 4, 1); },
         [](Form1Test& t, const QString&) {
             QTest::keyClick(t.form_->StringGrid1, Qt::Key_Backspace);
         }},
        {"paste", "&Undo Paste", false,
         [](Form1Test& t) {
             t.FocusCell(2, 0);
             // The clipboard is filled while preparing, so the change itself is the single
             // keystroke a person would make.
             QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td\n"));
         },
         [](Form1Test& t, const QString&) {
             QTest::keyClick(t.form_->StringGrid1, Qt::Key_V, Qt::ControlModifier);
         }},
        {"cut", "&Undo Cut", false, [](Form1Test& t) { t.SelectBlock(2, 0, 4, 1); },
         [](Form1Test& t, const QString&) {
             QTest::keyClick(t.form_->StringGrid1, Qt::Key_X, Qt::ControlModifier);
         }},
        {"Repeat", "&Undo Repeat", false,
         [](Form1Test& t) {
             t.FocusCell(2, 0);
             t.form_->ebRepeat->setText(QStringLiteral("4"));
         },
         [](Form1Test& t, const QString&) {
             QTest::mouseClick(t.form_->btRepeat, Qt::LeftButton);
         }},
        {"Clear Table", "&Undo Clear Table", false, [](Form1Test& t) { t.SelectBlock(2, 0, 4, 1); },
         [](Form1Test& t, const QString&) { t.form_->menuClearTable->trigger(); }},
        {"File > Load", "&Undo Load", true, [](Form1Test& t) { t.SelectBlock(2, 0, 4, 1); },
         [](Form1Test& t, const QString& file) {
             // Load asks for a name, so the answer is laid ready just before the shortcut is
             // pressed.
             t.answers_ = {file};
             QTest::keyClick(t.form_.get(), Qt::Key_O, Qt::ControlModifier);
         }},
        {"a dropped file", "&Undo Load", true, [](Form1Test& t) { t.SelectBlock(2, 0, 4, 1); },
         [](Form1Test& t, const QString& file) { t.form_->OpenFile(FromQString(file)); }},
        {"a huge cell replaced by typing", "&Undo Typing", false,
         [](Form1Test& t) { t.FocusCell(5, 1); },
         [](Form1Test& t, const QString&) {
             t.TypeIntoGrid(QStringLiteral("8"));
             QTest::keyClick(t.OpenEditor(), Qt::Key_Return);
         }},
    };
    return cases;
}

void Form1Test::undoRedoEachChange_data() {
    QTest::addColumn<int>("index");
    const std::vector<ChangeCase>& cases = ChangeCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        QTest::newRow(cases[i].name) << static_cast<int>(i);
    }
}

// Every change is held to the same rules: it is exactly one step, undo gives back the table, the
// selection and the unchanged state, and redo gives the change back, by keys and by menu alike.
void Form1Test::undoRedoEachChange() {
    QFETCH(int, index);
    const ChangeCase& change = ChangeCases()[static_cast<std::size_t>(index)];
    QTemporaryDir dir;
    const QString path = WrittenFile(dir, "loaded.tsv", "10\t-1000\r\n11\t1100\r\n");
    QVERIFY(!path.isEmpty());
    // Five units above the size that can be edited in place, so this cell takes part in every
    // change and has to come back whole from each undo.
    const QString huge(StringGridMaxEdited() + 5, QLatin1Char('7'));
    Fill({"2|2|-100", "3|3|60", "4|4|70", "5|5|" + huge});
    QVERIFY(MakeActive());
    QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo"));
    QVERIFY(!form_->menUndo->isEnabled());
    QVERIFY(!form_->menRedo->isEnabled());
    QVERIFY(!form_->Doc().Changed());
    const QStringList before = Table();
    change.prepare(*this);
    form_->StringGrid1->setFocus();
    // Taken after the focus is set, as the very state that undo has to bring back.
    const QString selection_before = SelectionText();

    change.change(*this, path);
    QVERIFY(!EditorOpen());
    const QStringList after = Table();
    const QString selection_after = SelectionText();
    QVERIFY(after != before);
    // One step for the whole change, whether it touched one cell with three keystrokes or the
    // entire table.
    QCOMPARE(form_->Doc().History().count(), 1);
    QCOMPARE(form_->menUndo->text(), QLatin1String(change.step));
    QVERIFY(form_->menUndo->isEnabled());
    // After a load the table is what its file holds, so there is nothing to save; every other
    // change leaves something to save.
    QCOMPARE(form_->Doc().Changed(), !change.loads);

    // Each way of undoing and redoing, in turn: the keys, then the menu. Undo puts the
    // selection back where the change started, redo where it left it.
    QTest::keyClick(form_->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Table(), before);
    QCOMPARE(SelectionText(), selection_before);
    QVERIFY(!form_->Doc().Changed());  // as it was, and the file name and saved state too
    // The redo item carries the same words as the undo item did: "&Undo Paste" gives "&Redo
    // Paste".
    QCOMPARE(
        form_->menRedo->text(),
        QString::fromUtf8(change.step).replace(QStringLiteral("&Undo"), QStringLiteral("&Redo")));
    QTest::keyClick(form_->focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Table(), after);
    QCOMPARE(SelectionText(), selection_after);
    form_->menUndo->trigger();
    QCOMPARE(Table(), before);
    QCOMPARE(SelectionText(), selection_before);
    // Ctrl+Y has to do what Ctrl+Shift+Z did above, as both belong to Redo.
    QTest::keyClick(form_->focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Table(), after);
    form_->menUndo->trigger();
    form_->menRedo->trigger();
    QCOMPARE(Table(), after);
    QCOMPARE(SelectionText(), selection_after);
    QVERIFY(!form_->menRedo->isEnabled());
    QCOMPARE(form_->Doc().Changed(), !change.loads);
}

void Form1Test::TypeIntoGrid(const QString& text) const {
    // The editor does not exist before this key, so it can be looked up only afterwards. A
    // one-character text leaves nothing for the editor, and the last call then types nothing.
    QTest::keyClicks(form_->StringGrid1, text.left(1));
    QLineEdit* editor = OpenEditor();
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, text.mid(1));
}

int Form1Test::StringGridMaxEdited() {
    return korveline::app::StringGrid::kMaxEditedUnits;
}

void Form1Test::undoKeepsSharedTexts() {
    // Undo puts back the very string the cell held, not a copy of it.
    auto* grid = form_->StringGrid1;
    const QString big(1 << 20, QLatin1Char('9'));
    // Stores the QString itself, so the cell and big share one buffer of about a million
    // characters. WriteCell takes another kind of string and would have to make a new one.
    grid->RestoreCell(1, 3, big);
    // The address of the characters. constData() does not detach the string, so equal addresses
    // mean one shared buffer and not two equal texts.
    const QChar* data = grid->item(3, 1)->text().constData();
    form_->menuClearTable->trigger();
    QCOMPARE(Cell(1, 3), QString());
    form_->menUndo->trigger();
    QCOMPARE(grid->item(3, 1)->text().constData(), data);
    // Rewriting a cell with an equal text keeps its string, and records no step.
    grid->RecordChange(QStringLiteral("Same"), [&] { grid->WriteCell(1, 3, FromQString(big)); });
    QCOMPARE(grid->item(3, 1)->text().constData(), data);
    // Still the one step from Clear Table: a recorded change that leaves every text as it was adds
    // nothing to the history.
    QCOMPARE(form_->Doc().History().count(), 1);
}

void Form1Test::historyKeepsItsStepLimit() {
    auto* grid = FocusCell(0, 1);
    // Five edits more than the history keeps, each writing its own number into the same cell, so
    // the text tells how far back undo went.
    for (int edit = 0; edit < korveline::app::Document::kHistorySteps + 5; ++edit) {
        grid->RecordChange(QStringLiteral("Edit"),
                           [&] { grid->WriteCell(1, 0, FromQString(QString::number(edit))); });
    }
    QCOMPARE(form_->Doc().History().count(), korveline::app::Document::kHistorySteps);
    QVERIFY(form_->Doc().Changed());
    while (form_->Doc().History().canUndo()) {
        form_->Doc().History().undo();
    }
    // The first five edits, 0 to 4, have lost their steps. Undoing the others ends at what edit 4
    // wrote, not at the empty cell.
    QCOMPARE(Cell(1, 0), QStringLiteral("4"));  // the oldest steps are gone
    QVERIFY(form_->Doc().Changed());            // and with them the fresh table
}

void Form1Test::clearMemoUndone() {
    Fill({"0|0|-100", "1|1|110"});
    form_->menRR->trigger();
    const QStringList first = MemoLines();
    form_->menClrMemo->trigger();
    QCOMPARE(MemoLines(), QStringList());
    // Clearing the log goes into the same history as changes to the table, so one Undo item serves
    // both.
    QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Clear Memo"));
    QVERIFY(!form_->Doc().Changed());  // the log is not saved: no change to ask about
    form_->menUndo->trigger();
    QCOMPARE(MemoLines(), first);
    // Lines added since stay below the ones put back.
    form_->menClrMemo->trigger();
    form_->menRR->trigger();
    form_->menUndo->trigger();
    // The rate line was logged again after the clearing. Undo puts the old line above it and does
    // not replace it, which gives the same text twice.
    QCOMPARE(MemoLines(), first + first);
    form_->menRedo->trigger();
    QCOMPARE(MemoLines(), QStringList());
    // An empty log's Clear Memo is no step.
    form_->menClrMemo->trigger();
    // The first clearing was undone and the second took its place, so one step is left; the
    // clearing of the empty log added none.
    QCOMPARE(form_->Doc().History().count(), 1);
}

void Form1Test::editorUndoesItsOwnTypingFirst() {
    Fill({"0|0|5"});
    auto* grid = FocusCell(0, 1);
    QVERIFY(MakeActive());
    // Leaves a step in the window's history that is older than the typing, so the test can see
    // when undo passes from the editor to the window.
    form_->menuClearTable->trigger();  // an earlier step
    QCOMPARE(Cell(1, 0), QString());
    TypeIntoGrid(QStringLiteral("1e3"));
    QLineEdit* editor = OpenEditor();
    QVERIFY(editor != nullptr);
    QCOMPARE(Cell(1, 0), QStringLiteral("1e3"));
    QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Typing"));
    // The editor's own typing first; the cell follows it, and the step goes.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(EditorOpen());
    QCOMPARE(editor->text(), QString());
    QCOMPARE(Cell(1, 0), QString());
    // The typing has been undone to nothing, so its step is gone and the older one is next again.
    QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Clear Table"));
    // Nothing left in the editor: the window's history.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!EditorOpen());
    QCOMPARE(Cell(1, 0), QStringLiteral("5"));
    QCOMPARE(form_->focusWidget(), grid);
    // Typing "1", undone in the editor and redone there.
    TypeIntoGrid(QStringLiteral("1"));
    editor = OpenEditor();
    // Undoing the only typing gives the cell its old 5 back, not an empty text, although the
    // editor began with the typed character.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Cell(1, 0), QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Cell(1, 0), QStringLiteral("1"));
    QCOMPARE(editor->text(), QStringLiteral("1"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Undone and redone in the editor, the typing still ends as one step when Enter closes it.
    QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Typing"));
}

void Form1Test::editMenuActsOnTableOrEditor_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QStringList>("cells");  // rows 2 and 3, amounts, after the item
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("editor");  // the editor's text after the item
    // Two amounts below each other are copied as lines without tabs, since only one column is
    // selected.
    QTest::newRow("Cut, table") << "cut" << false << QStringList{"", ""} << "-100\n60"
                                << "";
    QTest::newRow("Copy, table") << "copy" << false << QStringList{"-100", "60"} << "-100\n60"
                                 << "";
    // The clipboard holds one cell, so Paste fills the upper cell of the selection and leaves the
    // lower one alone.
    QTest::newRow("Paste, table") << "paste" << false << QStringList{"-100", "x"} << "x"
                                  << "";
    QTest::newRow("Delete, table") << "delete" << false << QStringList{"", ""} << "x"
                                   << "";
    // With an editor open the item takes only the text in it: row 3 keeps its 60 although it was
    // selected in the table before.
    QTest::newRow("Cut, editor") << "cut" << true << QStringList{"", "60"} << "-100"
                                 << "";
    QTest::newRow("Copy, editor") << "copy" << true << QStringList{"-100", "60"} << "-100"
                                  << "-100";
    QTest::newRow("Paste, editor") << "paste" << true << QStringList{"x", "60"} << "x"
                                   << "x";
    QTest::newRow("Delete, editor") << "delete" << true << QStringList{"", "60"} << "x"
                                    << "";
}

// Runs each item of the Edit menu once on the selected cells and once on the text of an open
// editor. The same menu item has to find out by itself which of the two is meant.
void Form1Test::editMenuActsOnTableOrEditor() {
    QFETCH(QString, item);
    QFETCH(bool, editing);
    QFETCH(QStringList, cells);
    QFETCH(QString, clipboard);
    QFETCH(QString, editor);
    Fill({"2|2|-100", "3|3|60"});
    // A known text in the clipboard shows whether an item wrote to it: Delete has to leave the x
    // alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    SelectBlock(2, 1, 3, 1);
    auto* grid = form_->StringGrid1;
    if (editing) {
        FocusCell(2, 1);
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(OpenEditor() != nullptr);
        OpenEditor()->selectAll();
    }
    QAction* action = item == QLatin1String("cut")     ? form_->menCut
                      : item == QLatin1String("copy")  ? form_->menCopy
                      : item == QLatin1String("paste") ? form_->menPaste
                                                       : form_->menDelete;
    action->trigger();
    QCOMPARE((QStringList{Cell(1, 2), Cell(1, 3)}), cells);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    if (editing) {
        // The item must not close the editor, or the person would lose the place while editing.
        QVERIFY(EditorOpen());
        QCOMPARE(OpenEditor()->text(), editor);
    }
    // In an editor the keys edit its text; in the table they act on the cells.
    if (editing) {
        QTest::keyClick(OpenEditor(), Qt::Key_Z, Qt::ControlModifier);  // the item undone
        // Home and Delete edit the text: the minus in front of 100 goes. If the grid took the
        // keys, the selected cell would be emptied or another one made current.
        QTest::keyClick(OpenEditor(), Qt::Key_Home);
        QTest::keyClick(OpenEditor(), Qt::Key_Delete);
        QCOMPARE(OpenEditor()->text(), QStringLiteral("100"));
        QCOMPARE(Cell(1, 2), QStringLiteral("100"));
        QCOMPARE(Cell(1, 3), QStringLiteral("60"));
    }
    // Select All: the whole table.
    if (editing) {
        QTest::keyClick(OpenEditor(), Qt::Key_Return);
        QVERIFY(!EditorOpen());
    }
    form_->menSelectAll->trigger();
    // One range of 100 rows and 2 columns, not many small ones, so it can be copied as a single
    // block.
    QCOMPARE(grid->selectedRanges().size(), 1);
    QCOMPARE(grid->selectedRanges().front().rowCount(), 100);
    QCOMPARE(grid->selectedRanges().front().columnCount(), 2);
}

void Form1Test::closeQuestion_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("answer");       // "save", "discard", "cancel"
    QTest::addColumn<QString>("save_answer");  // the save dialog: "ok", "cancel", "fail"
    QTest::addColumn<bool>("closes");
    QTest::newRow("no changes") << false << ""
                                << "" << true;
    QTest::newRow("Discard") << true << "discard"
                             << "" << true;
    QTest::newRow("Cancel") << true << "cancel"
                            << "" << false;
    QTest::newRow("Save") << true << "save"
                          << "ok" << true;
    // Choosing Save and then cancelling the file dialog must not lose the table, so the window
    // stays open; the same holds for a save that fails.
    QTest::newRow("Save, dialog cancelled") << true << "save"
                                            << "cancel" << false;
    QTest::newRow("Save, failing") << true << "save"
                                   << "fail" << false;
}

// Closes the window in one way for each row and checks the question, the window, the table and the
// file afterwards. The answers for the save dialog are laid ready before close() is called.
void Form1Test::closeQuestion() {
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(QString, save_answer);
    QFETCH(bool, closes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.tsv"));
    int asked = 0;
    person_.close = [&](QWidget* parent) {
        ++asked;
        if (parent != form_.get()) {
            unexpected_ += QStringLiteral("the question's parent is not the window; ");
        }
        return answer == QLatin1String("save")      ? korveline::app::CloseAnswer::kSave
               : answer == QLatin1String("discard") ? korveline::app::CloseAnswer::kDiscard
                                                    : korveline::app::CloseAnswer::kCancel;
    };
    if (changed) {
        FocusCell(0, 1);
        TypeIntoGrid(QStringLiteral("-100"));  // left open: typing counts at once
    }
    // Copied before closing, so that the table can be seen to be the same whatever the answer was.
    const QStringList typed = Table();
    if (save_answer == QLatin1String("ok")) {
        answers_ = {path};
    } else if (save_answer == QLatin1String("cancel")) {
        answers_ = {std::nullopt};
    } else if (save_answer == QLatin1String("fail")) {
        // The folder does not exist, so saving fails with a message, which has to be collected
        // below or cleanup() would object to it.
        answers_ = {dir.filePath(QStringLiteral("no such folder/saved.tsv"))};
    }
    QCOMPARE(form_->close(), closes);
    // The hook refers to this function's variables, so it is taken off as soon as the question has
    // been answered.
    person_.close = nullptr;
    // An unchanged table closes without a question, a changed one asks exactly once.
    QCOMPARE(asked, changed ? 1 : 0);
    QCOMPARE(form_->isVisible(), !closes);
    QCOMPARE(Table(), typed);
    if (save_answer == QLatin1String("fail")) {
        QCOMPARE(TakeMessages().size(), 1);
    }
    QCOMPARE(QFile::exists(path), save_answer == QLatin1String("ok"));
    if (save_answer == QLatin1String("ok")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Row 0 is the one row with an amount, so the file has one line, with the text as it was
        // typed in the still open editor.
        QCOMPARE(file.readAll(), QByteArray("0\t-100\t\r\n"));
    }
    if (changed && !closes) {
        QVERIFY(form_->Doc().Changed());  // still changed: asked again next time
    }
}

void Form1Test::quitAsksAsCloseDoes_data() {
    QTest::addColumn<bool>("by_key");  // Ctrl+Q, or the menu's item
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    const int cancel = int(korveline::app::CloseAnswer::kCancel);
    const int discard = int(korveline::app::CloseAnswer::kDiscard);
    // The prepared answer is Cancel here, which would keep the window open. That it closes shows
    // that no question was put.
    QTest::newRow("Ctrl+Q, nothing changed") << true << false << cancel << true;
    QTest::newRow("Ctrl+Q, changes, Cancel") << true << true << cancel << false;
    QTest::newRow("Ctrl+Q, changes, Discard") << true << true << discard << true;
    QTest::newRow("File > Quit, changes, Cancel") << false << true << cancel << false;
    QTest::newRow("File > Quit, changes, Discard") << false << true << discard << true;
}

void Form1Test::quitAsksAsCloseDoes() {
    QFETCH(bool, by_key);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    int asked = 0;
    person_.close = [&](QWidget*) {
        ++asked;
        // The table carries the answers as plain numbers, so they are turned back into the
        // enumeration here.
        return static_cast<korveline::app::CloseAnswer>(answer);
    };
    QVERIFY(MakeActive());
    FocusCell(0, 1);
    if (changed) {
        TypeIntoGrid(QStringLiteral("-100"));
        // The edit is finished before the quit, so that the key is sent to the grid and not typed
        // into an editor.
        QTest::keyClick(OpenEditor(), Qt::Key_Return);
    }
    if (by_key) {
        QTest::keyClick(form_->StringGrid1, Qt::Key_Q, Qt::ControlModifier);
    } else {
        form_->menQuit->trigger();
    }
    QCOMPARE(asked, changed ? 1 : 0);
    QCOMPARE(form_->isVisible(), !closes);
}

void Form1Test::closeQuestionBox() {
    const std::unique_ptr<QMessageBox> box = korveline::app::MakeCloseQuestion(form_.get());
    QCOMPARE(box->text(), QStringLiteral("Save changes to the cash flows before closing?"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    // Three ways out: keep the changes, drop them, or stay. Enter does the one that loses nothing,
    // and Escape stays.
    QCOMPARE(box->standardButtons(),
             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::Save));
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
    QCOMPARE(box->windowTitle(), QStringLiteral("KORVELINE  Rate of Return calculator"));
    // The real box answers: Enter saves, Escape cancels.
    form_->StringGrid1->RecordChange(QStringLiteral("Edit"),
                                     [&] { form_->StringGrid1->WriteCell(1, 0, u"1"); });
    modal_expected_ = "QMessageBox";
    // The second value is not whether the window closes, as it stays in both rounds. It marks the
    // round in which Enter chooses Save, so that a file dialog follows and needs an answer.
    for (const auto& [key, closes] : {std::pair{Qt::Key_Escape, false}, {Qt::Key_Return, true}}) {
        // Fires inside the question's own loop, 50 ms after close() is called, and presses the key
        // on whatever modal window is open then.
        QTimer::singleShot(50, this, [key = key] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                QTest::keyClick(modal, key);
            }
        });
        if (closes) {
            answers_ = {std::nullopt};  // Save's dialog, cancelled: the window stays
        }
        QVERIFY(!form_->close());
        QVERIFY(form_->isVisible());
    }
}

void Form1Test::logOutAsks() {
    int asked = 0;
    // The hook holds a reference to this variable, so the test changes the next answer by
    // assigning to it.
    korveline::app::CloseAnswer answer = korveline::app::CloseAnswer::kCancel;
    person_.close = [&](QWidget*) {
        ++asked;
        return answer;
    };
    QVERIFY(form_->LetSessionEnd(true));  // nothing changed: nothing asked
    QCOMPARE(asked, 0);
    auto* grid = form_->StringGrid1;
    grid->RecordChange(QStringLiteral("Edit"), [&] { grid->WriteCell(1, 0, u"-100"); });
    // The argument says whether a question may be put. Without that permission the session is let
    // go even with unsaved changes.
    QVERIFY(form_->LetSessionEnd(false));  // no asking allowed: the session may end
    QCOMPARE(asked, 0);
    QVERIFY(!form_->LetSessionEnd(true));  // Cancel stops the log-out
    QCOMPARE(asked, 1);
    answer = korveline::app::CloseAnswer::kDiscard;
    QVERIFY(form_->LetSessionEnd(true));
    QCOMPARE(asked, 2);
    // The person has already chosen to discard, so the close that ends the session must not ask
    // the same thing again.
    QVERIFY(form_->close());  // the close that follows asks no more
    QCOMPARE(asked, 2);
    // The session did not end after all and the window is used again: the earlier answer was good
    // for one close and not for those after it.
    form_->show();
    answer = korveline::app::CloseAnswer::kCancel;
    QVERIFY(!form_->close());  // but a later one does
    QCOMPARE(asked, 3);
}

void Form1Test::titleFollowsFileAndChanges() {
    const QString caption = QStringLiteral("KORVELINE  Rate of Return calculator");
    // Reads the title as the window system is given it. windowTitle() would still hold Qt's [*]
    // placeholder, which the platform title has replaced by a star or by nothing.
    const auto shown = [&] { return form_->windowHandle()->title(); };
    QCOMPARE(form_->windowTitle(), caption);
    QCOMPARE(shown(), caption);
    auto* grid = form_->StringGrid1;
    const auto edit = [&](const char16_t* text) {
        grid->RecordChange(QStringLiteral("Edit"), [&] { grid->WriteCell(1, 0, text); });
    };
    edit(u"-100");
    QVERIFY(form_->isWindowModified());
    QCOMPARE(shown(), "*" + caption);
    form_->menUndo->trigger();
    QVERIFY(!form_->isWindowModified());
    QCOMPARE(shown(), caption);
    form_->menRedo->trigger();

    QTemporaryDir dir;
    // The name contains the very sign Qt uses for its placeholder. It has to appear as it is, with
    // the star for changes put behind it and not inside it.
    const QString path = dir.filePath(QStringLiteral("flows [*].tsv"));
    answers_ = {path};
    form_->menSave->trigger();
    const QString saved = QStringLiteral("flows [*].tsv \u2014 ") + caption;
    QVERIFY(!form_->isWindowModified());
    QCOMPARE(shown(), saved);
    edit(u"-200");
    QCOMPARE(shown(), QStringLiteral("flows [*].tsv* \u2014 ") + caption);
    // The saved state is a place in the history and not a flag: stepping back to it clears the
    // star, and stepping further back brings it again.
    form_->menUndo->trigger();  // back to the saved table
    QCOMPARE(shown(), saved);
    form_->menUndo->trigger();  // before it
    QCOMPARE(shown(), QStringLiteral("flows [*].tsv* \u2014 ") + caption);
    // Clear Memo is no change to the table.
    form_->menRedo->trigger();
    form_->menPV->trigger();
    form_->menClrMemo->trigger();
    QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Clear Memo"));
    QCOMPARE(shown(), saved);

    const QString other = dir.filePath(QStringLiteral("other.tsv"));
    {
        // Closed at the end of this block, so that Load finds the whole file.
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0\t-300\r\n");
    }
    answers_ = {other};
    form_->menLoad->trigger();
    QCOMPARE(shown(), QStringLiteral("other.tsv \u2014 ") + caption);
    // The load undone: the table, its file's name and its saved state are as before it.
    form_->menUndo->trigger();
    QCOMPARE(Cell(1, 0), QStringLiteral("-100"));
    // The file's name is part of what a load changes, so undoing the load also brings back the
    // name and the clean state of the file before.
    QCOMPARE(shown(), saved);
    QVERIFY(!form_->Doc().Changed());
    form_->menRedo->trigger();
    QCOMPARE(Cell(1, 0), QStringLiteral("-300"));
    QCOMPARE(shown(), QStringLiteral("other.tsv \u2014 ") + caption);
    // Save goes to the file the title names: after the load undone, the first one.
    form_->menUndo->trigger();
    edit(u"-400");
    // Cancelled on purpose: the test only wants to see which name the dialog starts with.
    answers_ = {std::nullopt};
    form_->menSave->trigger();
    QCOMPARE(showings_.back().start_name, path);
}

void Form1Test::startFileIsNoStep() {
    QTemporaryDir dir;
    const QString path = WrittenFile(dir, "good.tsv", "0\t-100\r\n1\t110\r\n");
    QVERIFY(!path.isEmpty());
    // The file given at the start is the starting point itself and not a change, so there is no
    // step that would lead back to an empty table.
    form_->OpenStartFile(FromQString(path));
    QCOMPARE(Cell(1, 1), QStringLiteral("110"));
    QVERIFY(!form_->menUndo->isEnabled());
    QVERIFY(!form_->isWindowModified());
    QCOMPARE(form_->windowHandle()->title(),
             QStringLiteral("good.tsv \u2014 KORVELINE  Rate of Return calculator"));
    // With no step to undo the key must do nothing; emptying the table here would lose the file's
    // contents.
    QTest::keyClick(FocusCell(0, 1), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Cell(1, 1), QStringLiteral("110"));
    QVERIFY(!form_->isWindowModified());
    // A change and its undo bring back the file's table, unchanged.
    TypeIntoGrid(QStringLiteral("5"));
    QTest::keyClick(OpenEditor(), Qt::Key_Return);
    QVERIFY(form_->isWindowModified());
    form_->menUndo->trigger();
    QCOMPARE(Cell(1, 0), QStringLiteral("-100"));
    QVERIFY(!form_->isWindowModified());
    // Back at the start file the history is at its beginning again, so undo ends there.
    QVERIFY(!form_->menUndo->isEnabled());
}

void Form1Test::exitWithHistoryIsClean() {
    // Built with the sanitizers (the asan preset), this is where a window that reported
    // its history's end to itself while being destroyed failed.
    QTemporaryDir dir;
    const QString path = WrittenFile(dir, "good.tsv", "0\t-100\r\n");
    QVERIFY(!path.isEmpty());
    form_->OpenStartFile(FromQString(path));
    // One typed change gives the history a step, without which its destruction would have nothing
    // to report.
    FocusCell(0, 1);
    TypeIntoGrid(QStringLiteral("5"));
    QTest::keyClick(OpenEditor(), Qt::Key_Return);
    int asked = 0;
    person_.close = [&](QWidget*) {
        ++asked;
        return korveline::app::CloseAnswer::kDiscard;
    };
    // Set up after the change has altered the title, so it counts only what happens while the
    // window closes and is destroyed.
    QSignalSpy titles(form_.get(), &QWidget::windowTitleChanged);
    QVERIFY(form_->close());
    QCOMPARE(asked, 1);
    // Destroys the window here instead of in cleanup(), while the spy is still counting.
    form_.reset();
    QCOMPARE(titles.count(), 0);
}

void Form1Test::resultLinesAreNoTypingOfTheLog() {
    auto* grid = form_->StringGrid1;
    grid->RecordChange(QStringLiteral("Edit"), [&] { grid->WriteCell(1, 0, u"-100"); });
    form_->menPV->trigger();
    form_->menRR->trigger();
    const QStringList results = MemoLines();
    // 31 lines of present values and one about the rate. The flows have no return in them, but a
    // line is logged all the same.
    QCOMPARE(results.size(), 32);
    QVERIFY(MakeActive());
    form_->Memo1->setFocus();
    // The log has no typing of the person's to undo: the key is Edit > Undo's.
    QTest::keyClick(form_->Memo1, Qt::Key_Z, Qt::ControlModifier);
    // If the log's own undo saw the appended lines as typing, this key would take the results
    // away.
    QCOMPARE(MemoLines(), results);
    // The key has gone to the window's history, where the edit of the table was the last step.
    QCOMPARE(Cell(1, 0), QString());
    QCOMPARE(form_->menRedo->text(), QStringLiteral("&Redo Edit"));
    // What the person types into the log is theirs to undo there.
    form_->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(form_->Memo1, QStringLiteral(" ok"));
    QCOMPARE(MemoLines().constLast(), results.constLast() + QStringLiteral(" ok"));
    QTest::keyClick(form_->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(MemoLines(), results);
    QCOMPARE(Cell(1, 0), QString());  // the table's history untouched
    // Lines appended after typing are not taken back either.
    QTest::keyClicks(form_->Memo1, QStringLiteral(" ok"));
    // A result added after typing stands between the typed text and the next undo; whatever the
    // key does with the typing, the result has to stay.
    form_->menRR->trigger();
    QCOMPARE(MemoLines().size(), 33);
    QTest::keyClick(form_->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(MemoLines().size(), 33);
}

void Form1Test::keysAfterCancelledMenu_data() {
    QTest::addColumn<int>("menu_key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("escapes");
    // The first Escape closes the open menu and the second leaves the menu bar, which is why two
    // are sent in each case.
    QTest::newRow("F10, Escape twice") << int(Qt::Key_F10) << int(Qt::NoModifier) << 2;
    QTest::newRow("Alt+E, Escape twice") << int(Qt::Key_E) << int(Qt::AltModifier) << 2;
    QTest::newRow("Alt+C, Escape twice") << int(Qt::Key_C) << int(Qt::AltModifier) << 2;
}

void Form1Test::keysAfterCancelledMenu() {
    QFETCH(int, menu_key);
    QFETCH(int, modifiers);
    QFETCH(int, escapes);
    QVERIFY(MakeActive());
    FocusCell(0, 1);
    TypeIntoGrid(QStringLiteral("12"));
    // Kept so that the test can check that the very same editor has the focus again, not a new one
    // opened on the cell.
    QLineEdit* editor = OpenEditor();
    QTest::keyClick(editor, static_cast<Qt::Key>(menu_key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    for (int i = 0; i < escapes; ++i) {
        // The receiver changes between the presses: the open menu first, then whatever has the
        // focus once it has closed.
        QWidget* target = QApplication::activePopupWidget() != nullptr
                              ? QApplication::activePopupWidget()
                              : QApplication::focusWidget();
        QVERIFY(target != nullptr);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QVERIFY(MakeActive());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
    QVERIFY(EditorOpen());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("34"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The new digits stand behind the old ones, so the caret stayed at the end and the text was
    // not selected when the focus came back. Selected text would have been replaced and left 34.
    QCOMPARE(Cell(1, 0), QStringLiteral("1234"));
}

void Form1Test::menuActsAlikeHoweverOpened_data() {
    QTest::addColumn<bool>("by_f10");
    QTest::newRow("Alt+letter") << false;
    QTest::newRow("F10 and the arrows") << true;
}

void Form1Test::menuActsAlikeHoweverOpened() {
    QFETCH(bool, by_f10);
    // Opens the menu `index` (File 0, Edit 1, Calculate 2) as a person would; gives it.
    const auto open_menu = [&](int index) -> QWidget* {
        const auto popup = [] { return QApplication::activePopupWidget() != nullptr; };
        // F10 opens the first menu, File. Each Right moves one menu on, so index 1 is Edit and
        // index 2 is Calculate. The menu has to be open before the next key, or the arrow would go
        // elsewhere.
        if (by_f10) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
            for (int i = 0; i < index; ++i) {
                if (!QTest::qWaitFor(popup)) {
                    return nullptr;
                }
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
            }
        } else {
            const Qt::Key letters[] = {Qt::Key_F, Qt::Key_E, Qt::Key_C};
            QTest::keyClick(QApplication::focusWidget(), letters[index], Qt::AltModifier);
        }
        return QTest::qWaitFor(popup) ? QApplication::activePopupWidget() : nullptr;
    };
    QVERIFY(MakeActive());
    // An outlay of 100 in row 0, so that the present value below depends on both this cell and the
    // one being typed.
    form_->StringGrid1->WriteCell(1, 0, u"-100");
    FocusCell(1, 1);
    TypeIntoGrid(QStringLiteral("20.37"));
    QLineEdit* editor = OpenEditor();
    // Two steps to the left with Shift held select the 37 at the end of 20.37, and the caret then
    // stands behind the point.
    QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    // Edit > Delete acts on the text being edited: the two digits selected go.
    QWidget* menu = open_menu(1);
    QVERIFY(menu != nullptr);
    // The access key of Delete inside the Edit menu. It has to cut the two selected digits and not
    // empty the cell.
    QTest::keyClick(menu, Qt::Key_D);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QVERIFY(MakeActive());
    QVERIFY(EditorOpen());
    QCOMPARE(OpenEditor(), editor);
    QCOMPARE(editor->text(), QStringLiteral("20."));
    QCOMPARE(Cell(1, 1), QStringLiteral("20."));
    QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Typing"));
    // Calculate > Present Value sees the cell as typed and ends the edit first.
    menu = open_menu(2);
    QVERIFY(menu != nullptr);
    // Enter takes the item that is current when the menu opens from the keyboard, the first one,
    // Present Value.
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // The cell reads 20. with nothing after the point, which counts as 20, so at 0 % the value is
    // 20 - 100 = -80.
    QTRY_COMPARE(MemoLines().value(0), QStringLiteral("at 0 % PV is -$80.00"));
    QVERIFY(MakeActive());
    QVERIFY(!EditorOpen());
    QTRY_VERIFY(QApplication::focusWidget() == form_->StringGrid1);
    TypeIntoGrid(QStringLiteral("34"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The edit was ended by the command, so typing on the cell starts anew and replaces the 20.
    // that was there.
    QCOMPARE(Cell(1, 1), QStringLiteral("34"));
}

void Form1Test::droppedFileLoads() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dropped flows.tsv"));
    {
        // The block closes the file before it is dropped, so the window reads all of it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0\t-100\r\n1\t110\r\n");
    }
    // A name that is not UTF-8 keeps its bytes.
    QMimeData odd;
    odd.setUrls({QUrl(QStringLiteral("file:///tmp/a%FF%20b.tsv"))});
    // %20 is a blank. The byte FF is no UTF-8 by itself, so it is kept as the single unit 0xDC00 +
    // 0xFF = 0xDCFF, from which the byte can be had back when the file is opened.
    QCOMPARE(korveline::app::DroppedFileName(odd),
             std::optional(std::u16string(u"/tmp/a\xDCFF b.tsv")));
    const QStringList before = Table();
    // Dropped on the window, and on the log, which would take text of its own.
    for (QWidget* target : {static_cast<QWidget*>(form_.get()), form_->Memo1->viewport()}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // A window has to accept the drag when it enters; otherwise the system would not offer it
        // the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(Cell(1, 0), QStringLiteral("-100"));
        QCOMPARE(Cell(1, 1), QStringLiteral("110"));
        QCOMPARE(form_->Memo1->toPlainText(), QString());
        QCOMPARE(form_->windowHandle()->title(),
                 QStringLiteral("dropped flows.tsv \u2014 KORVELINE  Rate of Return calculator"));
        // Takes the table back to its first state, so the second round cannot pass on what the
        // first one loaded.
        form_->menUndo->trigger();
        QCOMPARE(Table(), before);
        // The dialog keeps the name of the dropped file even though the load was undone, so the
        // next Load starts from there.
        QCOMPARE(ToQString(form_->OpenDialog1->FileName()), path);
    }
    // Text, or two files, are no file to load.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &enter);
    // The refusal comes at the entering, so the person sees by the pointer that nothing will
    // happen on letting go.
    QVERIFY(!enter.isAccepted());
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
    // Two files give no name at all, not the first one: with one table there is no telling which
    // was meant.
    QVERIFY(!korveline::app::DroppedFileName(two));
}

void Form1Test::menuKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "&File";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << int(Qt::AltModifier) << "&Edit";
    QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << "&Calculate";
    QTest::newRow("Alt+L") << int(Qt::Key_L) << int(Qt::AltModifier) << "C&lear";
    // F10 by itself opens the first menu at once, so the expected title is that of File.
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "&File";
}

void Form1Test::menuKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    QVERIFY(MakeActive());
    FocusCell(0, 1);
    // Sent to the grid, which opens an editor on other letters: with Alt held the letter has to
    // reach the menu bar.
    QTest::keyClick(form_->StringGrid1, static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(open != nullptr);
    QCOMPARE(open->title(), menu);
    QTest::keyClick(open, Qt::Key_Escape);
    // A menu still open would take the keys of later tests, so it is closed in any case.
    if (QApplication::activePopupWidget() != nullptr) {
        QApplication::activePopupWidget()->close();
    }
}

void Form1Test::focusReturnsToGridAfterMenu_data() {
    QTest::addColumn<int>("menu_key");
    QTest::addColumn<int>("downs");  // Down presses to the item
    QTest::addColumn<QString>("memo");
    // One press of Down passes Clear Memo and comes to Clear Table. Present Value is first in its
    // menu and needs none.
    QTest::newRow("Clear > Clear Table") << int(Qt::Key_L) << 1 << "";
    QTest::newRow("Calculate > Present Value") << int(Qt::Key_C) << 0 << "at 0 % PV is $1,000.00";
}

// Opens a menu over a cell being edited, picks an item, and then types without clicking anywhere.
// The keys have to arrive in the grid at the cell that was current before.
void Form1Test::focusReturnsToGridAfterMenu() {
    QFETCH(int, menu_key);
    QFETCH(int, downs);
    QFETCH(QString, memo);
    QVERIFY(MakeActive());
    FocusCell(0, 1);
    TypeIntoGrid(QStringLiteral("1e3"));  // no Enter: the editor stays open
    QVERIFY(EditorOpen());
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(menu_key), Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QWidget* popup = QApplication::activePopupWidget();
    for (int i = 0; i < downs; ++i) {
        QTest::keyClick(popup, Qt::Key_Down);
    }
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    if (!memo.isEmpty()) {
        // 1e3 at time 0 is worth 1000 at any rate, so the first line proves that the text was
        // counted while its editor was still open.
        QTRY_COMPARE(MemoLines().value(0), memo);
    }
    // The keys reach the grid's current cell again. (The offscreen platform leaves the
    // window inactive after a popup; a desktop activates it again.)
    QTRY_VERIFY(form_->focusWidget() != form_->MainMenu1);
    QVERIFY(MakeActive());
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus == form_->StringGrid1 || form_->StringGrid1->isAncestorOf(focus));
    for (const char key : {'7', '7', '7'}) {  // each to whatever has the focus, as typed
        // The first 7 goes to the grid and opens an editor; the other two go to that editor, as
        // the focus is asked for again each time.
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(form_->StringGrid1->currentRow(), 0);
    // The editor the menu closed kept "1e3"; typing on the current cell replaces it.
    QCOMPARE(Cell(1, 0), QStringLiteral("777"));
}

void Form1Test::badCellMadeCurrent_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("amount, Present Value") << QStringList{"0|0|-100", "77|77|25o0"} << "menPV"
                                           << "amount 25o0 in row 77 is no good." << 77 << 1;
    // Rows 60 and 90 are both bad, and the message and the cell made current belong to the upper
    // one: the calculation stops at the first it meets.
    QTest::newRow("time, Rate of Return")
        << QStringList{"0|0|-100", "60|6o|110", "90|90|x"} << "menRR"
        << "time value 6o in row 60 is no good." << 60 << 0;
}

void Form1Test::badCellMadeCurrent() {
    QFETCH(QStringList, cells);
    QFETCH(QString, command);
    QFETCH(QString, message);
    QFETCH(int, row);
    QFETCH(int, col);
    Fill(cells);
    // Starts at the far end from the bad cells, so the current cell has to move and the view has
    // to scroll.
    auto* grid = FocusCell(0, 0);
    Command(command)->trigger();
    QCOMPARE(TakeMessages(), QStringList{message});
    QCOMPARE(grid->currentRow(), row);
    QCOMPARE(grid->currentColumn(), col);
    // Exactly one cell is selected, so the next thing typed replaces the bad text and nothing
    // else.
    QCOMPARE(grid->selectedRanges().size(), 1);
    QCOMPARE(grid->selectedRanges().front().topRow(), row);
    QCOMPARE(grid->selectedRanges().front().rowCount(), 1);
    QCOMPARE(grid->selectedRanges().front().leftColumn(), col);
    QCOMPARE(grid->selectedRanges().front().columnCount(), 1);
    // A cell that is current but out of view would not help the person, so the grid must have
    // scrolled to it.
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
}

void Form1Test::saveNameGetsEnding_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");
    const QString tsv = QStringLiteral("tab separated values (*.tsv)");
    // The ending is taken from the filter's pattern and added only where the name has none of its
    // own: flows becomes flows.tsv, while flows.txt stays as the person wrote it.
    QTest::newRow("no ending") << "/tmp/flows" << tsv << "/tmp/flows.tsv";
    QTest::newRow("its own ending") << "/tmp/flows.txt" << tsv << "/tmp/flows.txt";
    QTest::newRow("the ending") << "/tmp/flows.tsv" << tsv << "/tmp/flows.tsv";
    // The dot at the front marks a hidden file and does not begin an ending, so one is still
    // added.
    QTest::newRow("a leading dot") << "/tmp/.flows" << tsv << "/tmp/.flows.tsv";
    // Only the last part of the path is looked at; the dot in the folder a.b must not pass for an
    // ending.
    QTest::newRow("a dot in the folder") << "/tmp/a.b/flows" << tsv << "/tmp/a.b/flows.tsv";
    // The pattern for every file names no ending, so there is none to add.
    QTest::newRow("every file") << "/tmp/flows"
                                << "every file (*)"
                                << "/tmp/flows";
    // With two patterns it is open which ending is meant, so the name is left alone.
    QTest::newRow("two patterns") << "/tmp/flows"
                                  << "a (*.x *.y)"
                                  << "/tmp/flows";
}

void Form1Test::saveNameGetsEnding() {
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    QCOMPARE(FileDialog::NameWithEnding(name, filter), saved);
}

// Supplies main() with an application object and runs the slots. The moc output is included after
// it because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
