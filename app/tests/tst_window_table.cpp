// The table and its keys: Clear Table and Repeat, moving between cells and controls,
// Delete, long and huge cells in the editor, copy and paste of blocks.

#include <optional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

#include "app/qt_text.h"
#include "app/repeat_box.h"
#include "app/string_grid.h"
#include "app/tests/window_steps.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"

using namespace Qt::Literals::StringLiterals;

namespace korveline::app::testing {
namespace {

// Where the text painted in a cell of `grid` lies: the blank columns of pixels left of
// it and right of it inside the cell, or nothing when nothing was painted there.
std::optional<std::pair<int, int>> InkGaps(StringGrid& grid, int row, int col) {
    // The rectangle is in viewport coordinates, so it is the viewport, not the grid with its
    // headers, that has to be grabbed with it.
    const QRect cell = grid.visualRect(grid.model()->index(row, col));
    const QImage image = grid.viewport()->grab(cell).toImage();
    // -1 stands for no ink found yet. Both values are first set at the same pixel, so testing
    // `left` alone further down is enough.
    int left = -1;
    int right = -1;
    // Inside the grid lines; text is dark, the lines and the background are light.
    for (int x = 1; x < image.width() - 1; ++x) {
        // Columns are scanned from left to right: the first one with ink fixes `left`, and later
        // ones keep overwriting `right`. One dark pixel settles a column, hence the break.
        for (int y = 1; y < image.height() - 1; ++y) {
            // qGray runs from 0 for black to 255 for white, so 128 splits the range in half.
            if (qGray(image.pixel(x, y)) < 128) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    }
    if (left < 0) {
        return std::nullopt;
    }
    // In an image 100 pixels wide with ink from x = 60 to x = 95 this gives {60, 4}, as 100 - 1 -
    // 95 = 4. These are pixels of the image, which a scaled display enlarges, so compare the two
    // gaps with each other and not with a fixed width.
    return std::pair{left, image.width() - 1 - right};
}

}  // namespace

// QTest runs the private slots that take no arguments, once for each row of the slot of the same
// name ending in `_data` where there is one. The tests rely on a table of 100 rows and two
// columns: a Time (0) that starts as its own row number, and an Amount (1) that starts empty. Mind
// the order of arguments: Cell, Cells and WriteCell take the column first, while setCurrentCell,
// FocusCell and SelectBlock take the row first. A QPoint here is column, then row.
class TableTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:

    void clearTableKeepsSelection() {
        // The strings read "row|Time|Amount". Row 5 gets words in both cells and row 99 is the
        // last one, so clearing has to cope with text and reach the end of the table.
        Fill({u"3|3|100"_s, u"5|x|y"_s, u"99|1e5|-7"_s});
        form_->StringGrid1->setCurrentCell(5, 1);
        form_->menuClearTable->trigger();
        for (int row = 0; row < 100; ++row) {
            // A cleared Time goes back to its row number and is not left empty: the "x" in row 5
            // has to read "5" again.
            QCOMPARE(Cell(0, row), QString::number(row));
            QCOMPARE(Cell(1, row), QString());
        }
        // Clearing rewrites the cells but must not send the selection back to row 0.
        QCOMPARE(form_->StringGrid1->Selected(), 5);
    }

    // The count includes the selected row, so the last row written is selected + count - 1. Row 2
    // with count 5 gives 6, so rows 3 to 6 are written.
    void repeatFromSelectedRow_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("last");  // the last row written; `selected` when none
        // The empty amount is repeated too. Only the Times show that rows 1 to 9 were written, as
        // their Amounts are empty before and after.
        QTest::newRow("fresh table, count 10") << 0 << ""
                                               << "10" << 9;
        QTest::newRow("row 2, count 5") << 2 << "100"
                                        << "5" << 6;
        // 97 + 10 - 1 would be 106, past the end, so just rows 98 and 99 are written.
        QTest::newRow("stops at the last row") << 97 << "7"
                                               << "10" << 99;
        // 2 + 1 - 1 is 2, the selected row itself, which leaves no row to write.
        QTest::newRow("count 1 writes nothing") << 2 << "100"
                                                << "1" << 2;
        QTest::newRow("count not a number") << 2 << "100"
                                            << "abc" << 2;
    }

    void repeatFromSelectedRow() {
        QFETCH(int, selected);
        QFETCH(QString, amount);
        QFETCH(QString, count);
        QFETCH(int, last);
        // Every time is first made distinct from its row number, so that a row Repeat writes
        // shows, and one it leaves alone keeps its mark.
        for (int row = 0; row < 100; ++row) {
            // The selected row keeps its number as its Time, because the check below expects that
            // number there.
            if (row != selected) {
                form_->StringGrid1->WriteCell(0, row, u"-");
            }
        }
        form_->StringGrid1->WriteCell(1, selected, FromQString(amount));
        form_->StringGrid1->setCurrentCell(selected, 1);
        form_->ebRepeat->setText(count);
        QTest::mouseClick(form_->btRepeat, Qt::LeftButton);
        for (int row = 0; row < 100; ++row) {
            // When `last` equals `selected` this holds for no row, which is how the data says that
            // nothing is written.
            const bool written = row > selected && row <= last;
            // The selected row and the written ones show their row number; the others must still
            // carry the "-" from above.
            QCOMPARE(Cell(0, row),
                     row == selected || written ? QString::number(row) : QStringLiteral("-"));
            QCOMPARE(Cell(1, row), row == selected || written ? amount : QString());
        }
        // Repeat moves neither the selection nor the text in its box, and that holds for a count
        // such as "abc" as well.
        QCOMPARE(form_->StringGrid1->Selected(), selected);
        QCOMPARE(form_->ebRepeat->text(), count);
    }

    void keysOnRepeatButton_data() {
        QTest::addColumn<int>("key");
        // Qt has two key codes here: Key_Return for the main Enter key and Key_Enter for the one
        // on the keypad. Code that handles just one of them fails one of these rows.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void keysOnRepeatButton() {
        QFETCH(int, key);
        // Keyboard focus belongs to the active window, so this comes before the focus is set and
        // keys are sent.
        QVERIFY(MakeActive());
        Fill({u"2|2|100"_s});
        form_->StringGrid1->setCurrentCell(2, 1);
        form_->ebRepeat->setText(QStringLiteral("3"));
        form_->btRepeat->setFocus();
        QTest::keyClick(form_->btRepeat, Qt::Key(key));
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(Cell(0, row), QString::number(row));
            // Count 3 from row 2 covers rows 2, 3 and 4, the selected row being the first of the
            // three.
            QCOMPARE(Cell(1, row), row >= 2 && row <= 4 ? QStringLiteral("100") : QString());
        }
    }

    void enterInRepeatBoxRunsRepeat_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    // The count typed, then Enter, as a person ends what they type in a box.
    void enterInRepeatBoxRunsRepeat() {
        QFETCH(int, key);
        QVERIFY(MakeActive());
        Fill({u"2|2|100"_s});
        form_->StringGrid1->setCurrentCell(2, 1);
        form_->ebRepeat->setFocus();
        // Ctrl+A selects what the box already holds, so the "3" replaces it; otherwise it would be
        // added to the old count.
        QTest::keyClick(form_->ebRepeat, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form_->ebRepeat, QStringLiteral("3"));
        // A keypad key arrives with KeypadModifier set, so a handler that accepts Enter only
        // without modifiers would miss it.
        QTest::keyClick(form_->ebRepeat, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(Cell(0, row), QString::number(row));
            QCOMPARE(Cell(1, row), row >= 2 && row <= 4 ? QStringLiteral("100") : QString());
        }
        // Repeat writes two rows here, 3 and 4, yet they make a single step, and the cells filled
        // in beforehand add none.
        QCOMPARE(form_->Doc().History().count(), 1);  // one step, Repeat
        QCOMPARE(QApplication::focusWidget(), form_->ebRepeat);
    }

    // Keys typed into the grid as a spreadsheet user types them, from a cell in row 3:
    // "t" and "a" type 10 and -50 (each opening its cell's editor), "Tab", "S-Tab",
    // "Enter", "KEnter" (the keypad's), "Down" and "Right" as named. What the cells hold,
    // where the current cell ends, and nothing in the log.
    void spreadsheetTabAndEnter_data() {
        QTest::addColumn<int>("col");       // where the keys start, in row 3
        QTest::addColumn<QString>("keys");  // as above, separated by blanks
        QTest::addColumn<QString>("time");  // row 3's cells after the keys
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QPoint>("current");  // column, row
        QTest::addColumn<bool>("editing");    // an editor still open
        // From (row 3, Time) "t" types 10, Tab goes to the Amount, "a" types -50, and Enter goes
        // down and back to the column where the row was begun: column 0, row 4.
        QTest::newRow("time, Tab, amount, Enter: the next row's time")
            << 0 << "t Tab a Enter"
            << "10"
            << "-50" << QPoint(0, 4) << false;
        QTest::newRow("keypad Enter") << 0 << "t Tab a KEnter"
                                      << "10"
                                      << "-50" << QPoint(0, 4) << false;
        // Tab ends the edit and moves on, but opens no editor in the Amount it arrives at.
        QTest::newRow("time, Tab: the amount, no edit open")
            << 0 << "t Tab"
            << "10" << QString() << QPoint(1, 3) << false;
        QTest::newRow("time, Tab, then Enter unedited: the next row's time")
            << 0 << "t Tab Enter"
            << "10" << QString() << QPoint(0, 4) << false;
        // The Time still reads 3, its row number, because going back to it changes nothing.
        QTest::newRow("amount, Shift+Tab: back to its time") << 1 << "a S-Tab"
                                                             << "3"
                                                             << "-50" << QPoint(0, 3) << false;
        // No key follows the last "t", so the editor is still open, and yet the Time is expected
        // to hold 10: typed text reaches the cell while it is being typed, not just when the
        // editor closes.
        QTest::newRow("amount, Shift+Tab, time typed over") << 1 << "a S-Tab t"
                                                            << "10"
                                                            << "-50" << QPoint(0, 3) << true;
        // Without a Tab there is no beginning of the row to go back to, so Enter keeps to its
        // column.
        QTest::newRow("time, Enter: down in the time column")
            << 0 << "t Enter"
            << "10" << QString() << QPoint(0, 4) << false;
        QTest::newRow("amount, Enter: down in the amount column") << 1 << "a Enter"
                                                                  << "3"
                                                                  << "-50" << QPoint(1, 4) << false;
        QTest::newRow("Enter with no edit: down") << 1 << "Enter"
                                                  << "3" << QString() << QPoint(1, 4) << false;
        // Tab reaches the Amount of row 3 and Down that of row 4, where -50 is typed. Enter then
        // goes to row 5 in the Amount column, not back to the Time.
        QTest::newRow("time, Tab, moved down by an arrow: the row's beginning forgotten")
            << 0 << "t Tab Down a Enter"
            << "10" << QString() << QPoint(1, 5) << false;
        // The first pass ends on the Time of row 4, so the same keys fill row 4 and end on the
        // Time of row 5.
        QTest::newRow("two rows typed as in a spreadsheet") << 0 << "t Tab a Enter t Tab a Enter"
                                                            << "10"
                                                            << "-50" << QPoint(0, 5) << false;
    }

    void spreadsheetTabAndEnter() {
        QFETCH(int, col);
        QFETCH(QString, keys);
        QFETCH(QString, time);
        QFETCH(QString, amount);
        QFETCH(QPoint, current);
        QFETCH(bool, editing);
        QVERIFY(MakeActive());
        FocusCell(3, col);
        for (const QString& key : keys.split(QLatin1Char(' '))) {
            // Looked up anew for each key, since the focus moves between the grid and a cell's
            // editor as keys open and close it.
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus != nullptr);
            if (key == QLatin1String("t") || key == QLatin1String("a")) {
                // Typing has to start on the grid itself. Focus anywhere else would mean that the
                // key before left an editor open or led out of the grid.
                QVERIFY2(focus == form_->StringGrid1, qPrintable(key));
                // The editor the last key closed is gone before the next one opens.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                TypeIntoGrid(key == QLatin1String("t") ? QStringLiteral("10")
                                                       : QStringLiteral("-50"));
            } else if (key == QLatin1String("Tab")) {
                QTest::keyClick(focus, Qt::Key_Tab);
            } else if (key == QLatin1String("S-Tab")) {
                QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            } else if (key == QLatin1String("Enter")) {
                QTest::keyClick(focus, Qt::Key_Return);
            } else if (key == QLatin1String("KEnter")) {
                QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
            } else if (key == QLatin1String("Down")) {
                QTest::keyClick(focus, Qt::Key_Down);
            } else {
                // A misspelt key in the data fails its row instead of being passed over.
                QFAIL(qPrintable(key));
            }
        }
        QCOMPARE(Cell(0, 3), time);
        QCOMPARE(Cell(1, 3), amount);
        // The count goes by substring, so "KEnter" would match as well. In the data above only the
        // row that types two rows reaches 2.
        if (keys.count(QLatin1String("Enter")) == 2) {  // the second row, typed the same
            QCOMPARE(Cell(0, 4), QStringLiteral("10"));
            QCOMPARE(Cell(1, 4), QStringLiteral("-50"));
        }
        if (keys.contains(QLatin1String("Down"))) {  // the amount went one row further down
            QCOMPARE(Cell(1, 4), QStringLiteral("-50"));
        }
        auto* grid = form_->StringGrid1;
        QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), current);
        QCOMPARE(EditorOpen(), editing);
        const QWidget* focus = QApplication::focusWidget();
        // With an edit still open the focus is in the editor, which is a descendant of the grid
        // and not the grid itself.
        QVERIFY(focus == grid || grid->isAncestorOf(focus));
        QCOMPARE(form_->Memo1->toPlainText(), QString());
        // One range of one cell: Shift held for Shift+Tab must not have stretched the selection
        // from the old cell to the new one.
        QCOMPARE(grid->selectedRanges().size(), 1);
        QCOMPARE(grid->selectedRanges().front().rowCount(), 1);
        QCOMPARE(grid->selectedRanges().front().columnCount(), 1);
    }

    // Enter on the last row ends the edit and stays on the row.
    // Types `text` into cell (row, col) of `grid` as a person does, and ends with Enter.
    static void TypeIntoCell(StringGrid& grid, int row, int col, const QString& text) {
        // QTest does not run a slot that takes arguments as a test, so this helper can stand among
        // the test slots.
        grid.setCurrentCell(row, col);
        grid.setFocus();
        // F2 opens the editor with its text selected, so the keys typed replace what the cell
        // held, such as the "3" in the Time of row 3.
        QTest::keyClick(&grid, Qt::Key_F2);
        QLineEdit* editor = grid.OpenEditor();
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // A closed editor is deleted through a posted event. Delivering it now removes the editor
        // before the cell is painted and measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        grid.setCurrentCell(30, 0);
    }

    void enterOnTheLastRowStays() {
        QVERIFY(MakeActive());
        FocusCell(99, 1);
        TypeIntoGrid(QStringLiteral("7"));
        // Enter would go one row down, but there is no row 100, so the current cell must stay
        // where it is.
        QTest::keyClick(OpenEditor(), Qt::Key_Return);
        QVERIFY(!EditorOpen());
        QCOMPARE(Cell(1, 99), QStringLiteral("7"));
        QCOMPARE(form_->StringGrid1->currentRow(), 99);
        QCOMPARE(form_->StringGrid1->currentColumn(), 1);
    }

    void cellsAlignAsTheyRead_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("en_US, a negative amount") << false << "-100" << true;
        QTest::newRow("en_US, a decimal point") << false << "2.5" << true;
        // The comma is no decimal sign in en_US, and it is not dropped as a grouping sign either:
        // "25,5" and "1,000" both count as text. The de_DE rows mirror this with the point.
        QTest::newRow("en_US, a decimal comma") << false << "25,5" << false;
        QTest::newRow("en_US, an exponent") << false << "1e3" << true;
        QTest::newRow("en_US, grouped") << false << "1,000" << false;
        QTest::newRow("en_US, blanks around") << false << " 7 " << true;
        QTest::newRow("en_US, a word") << false << "rent" << false;
        QTest::newRow("en_US, a typo") << false << "25o0" << false;
        QTest::newRow("de_DE, a decimal comma") << true << "25,5" << true;
        QTest::newRow("de_DE, a decimal point") << true << "2.5" << false;
        QTest::newRow("de_DE, grouped") << true << "1.000" << false;
        QTest::newRow("de_DE, a negative amount") << true << "-100" << true;
        // Dates count as numbers for alignment, both in ISO form and in the short form of the
        // region.
        QTest::newRow("en_US, an ISO date") << false << "2026-08-01" << true;
        QTest::newRow("en_US, the short date") << false << "08/01/2026" << true;
        QTest::newRow("de_DE, the short date") << true << "01.08.2026" << true;
        // The form is right, but April has 30 days, so the text is no date and goes to the left.
        QTest::newRow("de_DE, no such day") << true << "31.04.2024" << false;
    }

    // As painted: a cell that reads as a number under the regional settings is
    // right-aligned, any other text left-aligned; the cell keeps its text as typed.
    void cellsAlignAsTheyRead() {
        QFETCH(bool, german);
        QFETCH(QString, text);
        QFETCH(bool, number);
        // The settings are given to the form when it is built, so each data row needs a form of
        // its own instead of `form_`.
        TForm1 form(SettingsOfRow(german));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        StringGrid& grid = *form.StringGrid1;
        grid.setCurrentCell(30, 0);  // the current cell's highlight away from the cells
        for (const int col : {0, 1}) {
            TypeIntoCell(grid, 3, col, text);
            QCOMPARE(ToQString(grid.Cells(col, 3)), text);  // nothing parsed on writing
            // The rule is checked before the painting, so a failure shows whether the text was
            // misread or just drawn on the wrong side.
            QCOMPARE(grid.ShowsAsNumber(text), number);
            const std::optional<std::pair<int, int>> gaps = InkGaps(grid, 3, col);
            // Without a font the cell stays blank and there is nothing to measure. Skipping ends
            // this data row, but the checks above have already run for the column.
            if (!gaps) {
                QSKIP("no font to paint with");
            }
            const auto [left, right] = *gaps;
            // Right-aligned text leaves the smaller gap on the right. The comparison is strict, so
            // centred text with equal gaps fails in both cases.
            QVERIFY2(number ? right < left : left < right,
                     qPrintable(QStringLiteral("column %1: %2 blank on the left, %3 on the right")
                                    .arg(col)
                                    .arg(left)
                                    .arg(right)));
        }
        // The data row's name is part of the file name, so one row's picture does not replace
        // another's.
        SaveScreenshot(
            QStringLiteral("aligned-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    // A text wider than its column shows whole, as plain text, in the cell's tooltip; one
    // that fits shows none.
    void wideTextShowsInToolTip() {
        auto* grid = form_->StringGrid1;
        // The tags and the ampersand are there on purpose: taken as rich text, "<b>" would vanish
        // from the tooltip and turn the word bold.
        const QString wide = QStringLiteral("<b>rent</b> of the new warehouse, first year & after");
        grid->WriteCell(1, 4, FromQString(wide));
        grid->WriteCell(1, 5, u"12");
        // Sends the tooltip event straight to the viewport, which spares the test the wait for a
        // resting mouse. The event needs the same point twice, in viewport and in screen
        // coordinates.
        const auto tip_at = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            QHelpEvent help(QEvent::ToolTip, cell.center(),
                            grid->viewport()->mapToGlobal(cell.center()));
            QCoreApplication::sendEvent(grid->viewport(), &help);
        };
        tip_at(4);
        QTRY_VERIFY(QToolTip::isVisible());
        // Reads the tooltip as HTML and turns it back into plain text. An escaped "&lt;b&gt;"
        // comes back as the "<b>" of the cell, while a bare "<b>" would be lost and the texts
        // would differ.
        QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), wide);
        // Row 4 goes first, so that a tooltip is showing which the fitting "12" in row 5 has to
        // take away. It may go with a delay, hence the repeated check.
        tip_at(5);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void tabKeysFollowTabOrder_data() {
        QTest::addColumn<QString>("from");  // "editor": a cell's open editor
        QTest::addColumn<bool>("forward");  // Tab, or Shift+Tab
        QTest::addColumn<QString>("to");
        const char* order[] = {"StringGrid1", "Memo1", "ebRepeat", "btRepeat"};
        for (int i = 0; i < 4; ++i) {
            // The order is a ring: after btRepeat, (3 + 1) % 4 leads back to StringGrid1. For the
            // one before, + 3 does the work of - 1 without going negative, so StringGrid1 gives 3,
            // btRepeat.
            const char* next = order[(i + 1) % 4];
            const char* previous = order[(i + 3) % 4];
            QTest::addRow("%s, Tab", order[i]) << order[i] << true << next;
            QTest::addRow("%s, Shift+Tab", order[i]) << order[i] << false << previous;
        }
        // From an Amount's editor Tab leaves the grid, from a Time's Shift+Tab does (the
        // other two go between the row's cells: spreadsheetTabInARow).
        QTest::newRow("editor, Tab") << "editor" << true << "Memo1";
        QTest::newRow("editor in a Time, Shift+Tab") << "editor" << false << "btRepeat";
    }

    void tabKeysFollowTabOrder() {
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QString, to);
        QVERIFY(MakeActive());
        auto* grid = form_->StringGrid1;
        // An editor is opened in the column from which the key leaves the grid: the Time for
        // Shift+Tab, the Amount for Tab. The rows without an editor use the Amount, and there
        // Shift+Tab leaves the grid too, as no edit is open.
        const int col = from == QLatin1String("editor") && !forward ? 0 : 1;
        grid->setCurrentCell(2, col);
        if (from == QLatin1String("editor")) {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_F2);
            QVERIFY(OpenEditor() != nullptr);
            QTest::keyClick(OpenEditor(), Qt::Key_5);
        } else {
            ControlNamed(from)->setFocus();
            QCOMPARE(QApplication::focusWidget(), ControlNamed(from));
        }
        // As the keyboard sends them: Tab, and Shift+Tab as Backtab with Shift held.
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), ControlNamed(to));
        QCOMPARE(form_->Memo1->toPlainText(), QString());  // no tab typed into the log
        QCOMPARE(grid->Selected(), 2);
        // Leaving the grid with a Tab key does not move its current cell.
        QCOMPARE(grid->currentColumn(), col);
        QVERIFY(!EditorOpen());
        // The "5" typed into the editor must survive the focus leaving the grid; a cell that was
        // not edited keeps what it had at the start.
        QCOMPARE(Cell(col, 2), from == QLatin1String("editor") ? QStringLiteral("5")
                               : col == 0                      ? QStringLiteral("2")
                                                               : QString());
    }

    void arrowKeysMoveBetweenCells_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("from");  // column, row
        QTest::addColumn<QPoint>("to");
        QTest::newRow("Right") << int(Qt::Key_Right) << QPoint(0, 5) << QPoint(1, 5);
        QTest::newRow("Left") << int(Qt::Key_Left) << QPoint(1, 5) << QPoint(0, 5);
        QTest::newRow("Down") << int(Qt::Key_Down) << QPoint(1, 5) << QPoint(1, 6);
        QTest::newRow("Up") << int(Qt::Key_Up) << QPoint(0, 5) << QPoint(0, 4);
    }

    void arrowKeysMoveBetweenCells() {
        QFETCH(int, key);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QVERIFY(MakeActive());
        // The points hold column, then row, while FocusCell takes the row first, so y comes before
        // x.
        auto* grid = FocusCell(from.y(), from.x());
        QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), to);
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    void deleteEmptiesSelectedCells_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QRect>("block");  // columns and rows selected
        // The rectangle is left column, top row, width, height: QRect(0, 2, 2, 3) means columns 0
        // and 1 in rows 2 to 4.
        QTest::newRow("Delete, one cell") << int(Qt::Key_Delete) << QRect(1, 3, 1, 1);
        QTest::newRow("Backspace, one cell") << int(Qt::Key_Backspace) << QRect(0, 3, 1, 1);
        QTest::newRow("Delete, a block") << int(Qt::Key_Delete) << QRect(0, 2, 2, 3);
        QTest::newRow("Backspace, a block") << int(Qt::Key_Backspace) << QRect(1, 1, 1, 4);
    }

    void deleteEmptiesSelectedCells() {
        QFETCH(int, key);
        QFETCH(QRect, block);
        QVERIFY(MakeActive());
        Fill({u"0|0|10"_s, u"1|1|11"_s, u"2|2|12"_s, u"3|3|13"_s, u"4|4|14"_s, u"5|5|15"_s});
        // For a QRect of whole numbers bottom() is top + height - 1, the last row inside: 2 + 3 -
        // 1 = 4. The corners can therefore be passed on as they are.
        SelectBlock(block.top(), block.left(), block.bottom(), block.right());
        // Makes sure the whole block is selected before the key is pressed, six cells for the
        // block of 2 by 3.
        QCOMPARE(form_->StringGrid1->selectionModel()->selectedIndexes().size(),
                 block.width() * block.height());
        QTest::keyClick(form_->StringGrid1, Qt::Key(key));
        QVERIFY(!EditorOpen());
        for (int row = 0; row < 100; ++row) {
            for (int col = 0; col < 2; ++col) {
                // What the cell held before the key: the row number as Time, and as Amount 10 +
                // row in the six filled rows, so "15" in row 5 and nothing from row 6 on.
                const QString before = col == 0   ? QString::number(row)
                                       : row <= 5 ? QString::number(10 + row)
                                                  : QString();
                QCOMPARE(Cell(col, row), block.contains(col, row) ? QString() : before);
            }
        }
    }

    void longCellSurvivesEditor_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("close");     // the key that closes the editor
        QTest::addColumn<QString>("type");  // typed at the end of the text before closing
        // A QLineEdit takes 32767 characters unless told otherwise, so 32768 is the shortest text
        // it would cut.
        QTest::newRow("just over the line editor's limit, Enter")
            << 32768 << int(Qt::Key_Return) << QString();
        QTest::newRow("100,000 characters, Escape") << 100000 << int(Qt::Key_Escape) << QString();
        QTest::newRow("100,000 characters, Tab") << 100000 << int(Qt::Key_Tab) << QString();
        QTest::newRow("100,000 characters, typed into") << 100000 << int(Qt::Key_Return) << "9";
    }

    void longCellSurvivesEditor() {
        QFETCH(int, length);
        QFETCH(int, close);
        QFETCH(QString, type);
        QVERIFY(MakeActive());
        QString text;
        // Adds one digit a time, "0123456789012...", so the text ends at exactly `length`
        // characters and a lost or shifted part shows when it is compared.
        for (int i = 0; text.size() < length; ++i) {
            text += QString::number(i % 10);
        }
        auto* grid = form_->StringGrid1;
        grid->WriteCell(1, 4, FromQString(text));
        FocusCell(4, 1);
        // Set up after the long text is written, so it counts only the writes that come from the
        // editor.
        QSignalSpy writes(grid->model(), &QAbstractItemModel::dataChanged);
        QTest::keyClick(grid, Qt::Key_F2);
        QLineEdit* editor = OpenEditor();
        QVERIFY(editor != nullptr);
        // Checked before any key is typed: an editor that cut the text on opening could write the
        // shortened text back.
        QCOMPARE(editor->text().size(), text.size());
        if (!type.isEmpty()) {
            // F2 leaves the text selected. End drops the selection and goes behind the last
            // character, so the typed "9" is added and does not replace the whole text.
            QTest::keyClick(editor, Qt::Key_End);
            QTest::keyClicks(editor, type);
        }
        QTest::keyClick(editor, Qt::Key(close));
        QVERIFY(!EditorOpen());
        QCOMPARE(Cell(1, 4), text + type);
        // An editor closed without typing never rewrote its cell.
        QCOMPARE(writes.count(), type.size());
    }

    void hugeCellIsNotEditedInPlace_data() {
        QTest::addColumn<QString>("how");  // "F2", "double click", or the text typed
        QTest::addColumn<bool>("replaced");
        QTest::newRow("F2") << "F2" << false;
        QTest::newRow("double click") << "double click" << false;
        QTest::newRow("typing replaces it") << "42" << true;
    }

    void hugeCellIsNotEditedInPlace() {
        QFETCH(QString, how);
        QFETCH(bool, replaced);
        QVERIFY(MakeActive());
        // One unit over the limit, the shortest text that is refused.
        const QString text(StringGrid::kMaxEditedUnits + 1, QLatin1Char('8'));
        auto* grid = form_->StringGrid1;
        grid->WriteCell(1, 3, FromQString(text));
        FocusCell(3, 1);
        const QPoint centre = grid->visualRect(grid->model()->index(3, 1)).center();
        if (how == QLatin1String("F2")) {
            QTest::keyClick(grid, Qt::Key_F2);
        } else if (how == QLatin1String("double click")) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        } else {
            // The "4" goes to the grid and opens an editor, which then has the focus, so the "2"
            // goes to that editor.
            for (const QChar key : how) {  // each to where the keyboard's focus is
                QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
            }
        }
        if (replaced) {
            QVERIFY(EditorOpen());
            // The editor starts from the typed text alone; the huge text is not loaded into it.
            // The cell holds "42" as well while the edit is still open.
            QCOMPARE(OpenEditor()->text(), how);
            QCOMPARE(Cell(1, 3), how);
            QTest::keyClick(OpenEditor(), Qt::Key_Return);
            QCOMPARE(Cell(1, 3), how);
            QCOMPARE(TakeMessages(), QStringList());
        } else {
            QVERIFY(!EditorOpen());
            QCOMPARE(Cell(1, 3), text);
            const QStringList shown = TakeMessages();
            // Exactly one message for one attempt, also when a single click comes before the
            // double click, and it has to name the length of the text.
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().contains(QString::number(text.size())),
                     qPrintable(shown.front()));
        }
    }

    void pasteBlock_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QPoint>("at");            // column, row of the current cell
        QTest::addColumn<QStringList>("written");  // "row|column|text"
        QTest::addColumn<QString>("message");
        // The last CR LF ends the second line and does not begin a third, so row 2 keeps its Time.
        QTest::newRow("CR LF lines, last break ignored")
            << "1\t-100\r\n2\t50\r\n"
            << QPoint(0, 0) << QStringList{u"0|0|1"_s, u"0|1|-100"_s, u"1|0|2"_s, u"1|1|50"_s}
            << "";
        QTest::newRow("LF lines, no last break")
            << "5\t7\n6\t8" << QPoint(0, 3)
            << QStringList{u"3|0|5"_s, u"3|1|7"_s, u"4|0|6"_s, u"4|1|8"_s} << "";
        // Only tabs part the cells, so the comma stays in the text.
        QTest::newRow("one line without a tab: the current cell")
            << "12,5" << QPoint(1, 4) << QStringList{u"4|1|12,5"_s} << "";
        QTest::newRow("one cell with its line break")
            << "abc\n"
            << QPoint(1, 7) << QStringList{u"7|1|abc"_s} << "";
        QTest::newRow("one line with a tab")
            << "9\t10" << QPoint(0, 0) << QStringList{u"0|0|9"_s, u"0|1|10"_s} << "";
        // An empty line counts as a line with one empty cell: the Time of row 6 is emptied, its
        // Amount is not written, and the third line still lands in row 7.
        QTest::newRow("an empty line empties its first cell")
            << "1\t2\n\n3\t4" << QPoint(0, 5)
            << QStringList{u"5|0|1"_s, u"5|1|2"_s, u"6|0|"_s, u"7|0|3"_s, u"7|1|4"_s} << "";
        // A short line writes only the cells it has; the Amount of row 0 is left alone and not
        // emptied.
        QTest::newRow("lines of different lengths")
            << "1\n2\t3" << QPoint(0, 0) << QStringList{u"0|0|1"_s, u"1|0|2"_s, u"1|1|3"_s} << "";
        // From row 98 there is room for rows 98 and 99, so one of the three is left out. What fits
        // is still pasted, and the message says what did not.
        QTest::newRow("rows below the last left out")
            << "a\tb\nc\td\ne\tf" << QPoint(0, 98)
            << QStringList{u"98|0|a"_s, u"98|1|b"_s, u"99|0|c"_s, u"99|1|d"_s}
            << "The pasted block has 3 rows and 2 columns; from row 98, Time, the table holds 2 "
               "rows and 2 columns of it, so 1 row was not pasted.";
        // Starting at the Amount just one column fits, so 3 - 1 = 2 columns are left out. The
        // wording follows the numbers: "1 row", "2 columns", and "were" for more than one.
        QTest::newRow("columns right of the amount left out")
            << "1\t2\t3" << QPoint(1, 0) << QStringList{u"0|1|1"_s}
            << "The pasted block has 1 row and 3 columns; from row 0, Amount, the table holds 1 "
               "row and 1 column of it, so 2 columns were not pasted.";
        QTest::newRow("both left out")
            << "1\t2\t3\n4\t5\t6" << QPoint(0, 99) << QStringList{u"99|0|1"_s, u"99|1|2"_s}
            << "The pasted block has 2 rows and 3 columns; from row 99, "
               "Time, the table holds 1 row and 2 columns of it, so 1 "
               "row and 1 column were not pasted.";
    }

    void pasteBlock() {
        QFETCH(QString, clipboard);
        QFETCH(QPoint, at);
        QFETCH(QStringList, written);
        QFETCH(QString, message);
        QVERIFY(MakeActive());
        auto* grid = FocusCell(at.y(), at.x());
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!EditorOpen());
        // Comparing whole lists means that a paste that fits shows no message at all and one that
        // does not shows exactly one.
        QCOMPARE(TakeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
        // The whole table as it should end up: the starting contents, with the cells the data row
        // lists put over them.
        QString expected[100][2];
        for (int row = 0; row < 100; ++row) {
            expected[row][0] = QString::number(row);
        }
        for (const QString& cell : written) {
            // Splitting keeps empty parts, so "6|0|" gives three of them, the last one empty, and
            // stands for an emptied cell.
            const QStringList parts = cell.split(QLatin1Char('|'));
            expected[parts[0].toInt()][parts[1].toInt()] = parts[2];
        }
        // All 200 cells are compared, not just those listed, so a write outside the block is found
        // too.
        for (int row = 0; row < 100; ++row) {
            for (int col = 0; col < 2; ++col) {
                QCOMPARE(Cell(col, row), expected[row][col]);
            }
        }
    }

    void copiedBlockPastesBack() {
        QVERIFY(MakeActive());
        // A minus sign, a decimal comma, a decimal point and a blank inside a text all have to
        // come through the clipboard unchanged.
        Fill({u"0|0|-100"_s, u"1|1|50,5"_s, u"2|2.5|x y"_s});
        auto* grid = form_->StringGrid1;
        // One cell: its text as it is.
        SelectBlock(1, 1, 1, 1);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Cell(1, 1));
        // A block: cells joined by tabs, rows by line breaks.
        SelectBlock(0, 0, 2, 1);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QStringList rows;
        for (int row = 0; row < 3; ++row) {
            rows.append(Cell(0, row) + QLatin1Char('\t') + Cell(1, row));
        }
        // A line break after the last row would split off a fourth, empty part, so this also
        // checks that the copy ends without one.
        QCOMPARE(QGuiApplication::clipboard()->text().split(QLatin1Char('\n')), rows);
        // Pasted back elsewhere, the same block.
        SelectBlock(10, 0, 10, 0);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(Cell(0, 10 + row), Cell(0, row));
            QCOMPARE(Cell(1, 10 + row), Cell(1, row));
        }
        // The row below the block still has its own number, so no fourth row was pasted.
        QCOMPARE(Cell(0, 13), QStringLiteral("13"));
    }
};

}  // namespace korveline::app::testing

// Supplies main(), which creates the application and runs the tests. The moc include after it is
// needed because a class with Q_OBJECT is defined here and not in a header.
QTEST_MAIN(korveline::app::testing::TableTest)
#include "tst_window_table.moc"
