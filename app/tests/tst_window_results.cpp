// The commands' results and messages: the results log's lines, scrolling and selection,
// the messages of failing commands, the bad cell made current, and the message box itself.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTimer>

#include "app/application.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/qt_text.h"
#include "app/repeat_box.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "numtext/display_text.h"
#include "numtext/utf.h"
#include "table/cash_flow_file.h"
#include "table/memory_table.h"

using namespace Qt::Literals::StringLiterals;

namespace korveline::app::testing {

// The object name of the text view that shows a long message in the box.
QString MessageTextName() {
    // findChild() looks the view up by this object name, so each test reaches it through the
    // shared constant and not through a copied string.
    return ToQString(kMessageTextName);
}

// Each test fills the form's table, triggers a menu action and then compares the log, the messages
// or the widget state. A cell string reads row|time|amount with rows counted from 0, so "2|abc|5"
// puts the time abc and the amount 5 in row 2. Tests that need the real message box queue a look
// at it first, because a modal box holds the triggering call until it is closed.
class ResultsTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:

    void presentValue() {
        // A payment of 100 now and a receipt of 110 one period later give easily checked values:
        // 110 - 100 = 10.00 at 0 %, 110 / 1.01 - 100 = 8.91 at 1 % and 110 / 1.30 - 100 = -15.38
        // at 30 %.
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        form_->menPV->trigger();
        QStringList lines = MemoLines(*form_);
        // Rates run from 0 to 30 with both ends included, hence 31 lines and not 30.
        QCOMPARE(lines.size(), 31);
        QCOMPARE(lines[0], QStringLiteral("at 0 % PV is $10.00"));
        QCOMPARE(lines[1], QStringLiteral("at 1 % PV is $8.91"));
        QCOMPARE(lines[30], QStringLiteral("at 30 % PV is -$15.38"));
        for (int k = 0; k < 31; ++k) {
            QVERIFY2(lines[k].startsWith(QStringLiteral("at %1 % PV is ").arg(k)),
                     qPrintable(lines[k]));
        }
        // A second run appends 31 more below the first.
        form_->menPV->trigger();
        lines = MemoLines(*form_);
        QCOMPARE(lines.size(), 62);
        // Index 31 is the first line of the second run, so the log is neither cleared nor joined
        // to the old last line.
        QCOMPARE(lines[31], QStringLiteral("at 0 % PV is $10.00"));
    }

    void rateOfReturn_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("line");
        // The rate that balances the two flows is 110 / 100 - 1 = 10 %. The iteration count is
        // part of the expected line, so a change to the solver's start or stopping rule can fail a
        // row even when the rate stays right.
        QTest::newRow("10 % in one step") << QStringList{u"0|0|-100"_s, u"1|1|110"_s}
                                          << "Rate of return is 10.00 % after 1 iterations";
        // Five receipts of 30 repay 100: at 15.23 % each unit per period is worth about 3.33 now,
        // and 30 times that is 100.
        QTest::newRow("annuity") << QStringList{u"0|0|-100"_s, u"1|1|30"_s, u"2|2|30"_s,
                                                u"3|3|30"_s,   u"4|4|30"_s, u"5|5|30"_s}
                                 << "Rate of return is 15.23 % after 3 iterations";
        // Only 50 comes back after 10 periods, so the rate is the tenth root of 0.5 less 1, about
        // 0.933 - 1 = -6.70 %.
        QTest::newRow("negative rate") << QStringList{u"0|0|-100"_s, u"1|10|50"_s}
                                       << "Rate of return is -6.70 % after 6 iterations";
        // A flow at time 0 is worth the same at every rate, so its value has no slope to follow
        // towards a root. The failure is reported as a line in the log and not as a message box.
        QTest::newRow("zero slope") << QStringList{u"0|0|100"_s} << "Failed to converge";
        QTest::newRow("no complete rows") << QStringList{} << "Failed to converge";
    }

    void rateOfReturn() {
        QFETCH(QStringList, cells);
        QFETCH(QString, line);
        Fill(cells);
        form_->menRR->trigger();
        // Comparing with a one-element list checks both the text and that nothing else was logged.
        QCOMPARE(MemoLines(*form_), QStringList{line});
    }

    void clearMemo() {
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        form_->menRR->trigger();
        form_->menClrMemo->trigger();
        QCOMPARE(form_->Memo1->toPlainText(), QString());
        form_->menClrMemo->trigger();  // on an empty log: still empty, nothing shown
        QCOMPARE(form_->Memo1->toPlainText(), QString());
        QCOMPARE(Cell(1, 1), QStringLiteral("110"));  // the table stays
        // The repeat field must keep its 10 as well: clearing the log touches neither the table
        // nor the other inputs.
        QCOMPARE(form_->ebRepeat->text(), QStringLiteral("10"));
        form_->menRR->trigger();  // the next line stands alone
        // The whole text is compared, so a blank first line left behind by the clearing would fail
        // here.
        QCOMPARE(form_->Memo1->toPlainText(),
                 QStringLiteral("Rate of return is 10.00 % after 1 iterations"));
    }

    void memoLinesAppend() {
        // This bypasses the commands and drives the log's line list directly. The first line added
        // to an empty log gets no line break before it, and later ones get exactly one between
        // them.
        auto& lines = form_->Memo1->Lines();
        lines.Add(u"first");
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("first"));
        lines.Add(u"second");
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("first\nsecond"));
        // Two blocks, not three: no empty block trails the last line, which is why the caret at
        // the end sits on a result.
        QCOMPARE(form_->Memo1->blockCount(), 2);
        lines.Clear();
        // After Clear() the log must count as empty again, or this line would come out as a second
        // block.
        lines.Add(u"alone");
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("alone"));
    }

    void memoKeepsLastLineInView() {
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        for (int run = 0; run < 3; ++run) {
            form_->menPV->trigger();
        }
        // 3 runs of 31 lines make 93, and the single Rate of Return line below brings it to 94.
        QCOMPARE(MemoLines(*form_).size(), 93);
        const QScrollBar* bar = form_->Memo1->verticalScrollBar();
        // Without this check a log short enough to fit would pass the next comparison trivially,
        // with both values 0.
        QVERIFY(bar->maximum() > 0);
        // The bar's value alone does not prove that the line is visible, so the caret's rectangle
        // is checked against the viewport too.
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(form_->Memo1->textCursor().atEnd());
        QVERIFY(form_->Memo1->viewport()->rect().contains(form_->Memo1->cursorRect()));

        // Scrolled up with the scroll bar alone, the caret still at the end: the next line
        // is brought into view all the same.
        form_->Memo1->verticalScrollBar()->setValue(0);
        form_->menRR->trigger();
        QCOMPARE(MemoLines(*form_).size(), 94);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(form_->Memo1->viewport()->rect().contains(form_->Memo1->cursorRect()));
    }

    // The counterpart of the test above: whether the log follows new lines depends on where the
    // caret is. A caret moved away from the end means the user is reading, so neither it nor the
    // scroll position may change.
    void memoLeavesMovedCaretAlone() {
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        form_->menPV->trigger();
        form_->menPV->trigger();
        // textCursor() returns a copy, so moving it does nothing to the log until setTextCursor()
        // hands it back.
        QTextCursor caret = form_->Memo1->textCursor();
        caret.movePosition(QTextCursor::Start);
        form_->Memo1->setTextCursor(caret);  // the user goes back to the top
        QCOMPARE(form_->Memo1->verticalScrollBar()->value(), 0);
        form_->menPV->trigger();
        // 3 × 31 = 93 lines show that the last run did append, so the unchanged view is not just
        // the result of a run that wrote nothing.
        QCOMPARE(MemoLines(*form_).size(), 93);
        QCOMPARE(form_->Memo1->textCursor().position(), 0);
        QCOMPARE(form_->Memo1->verticalScrollBar()->value(), 0);
    }

    void memoLastLineAndBarsInView() {
#ifdef Q_OS_WIN
        QSKIP("offscreen under Wine has no fonts to lay the log's lines out with");
#endif
        // Present Value three times, a note typed after the last line that is far wider than
        // the log, then once more: both scroll bars show.
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        for (int run = 0; run < 3; ++run) {
            form_->menPV->trigger();
        }
        // The caret is at the end after the runs, so the typed blank and 200 letters lengthen the
        // last result line without adding one. That line forces the horizontal bar, which takes
        // height from the viewport.
        QTest::keyClicks(form_->Memo1, QStringLiteral(" ") + QString(200, QLatin1Char('x')));
        form_->menPV->trigger();
        // 4 × 31 = 124: the typed note is not counted, and the next run starts on a line of its
        // own below it.
        QCOMPARE(MemoLines(*form_).size(), 124);
        const QScrollBar* vertical = form_->Memo1->verticalScrollBar();
        const QScrollBar* horizontal = form_->Memo1->horizontalScrollBar();
        // Qt may show the bars only after further events have been handled, so these checks retry
        // while the event loop runs.
        QTRY_VERIFY(vertical->isVisible());
        QTRY_VERIFY(horizontal->isVisible());
        // The bars, their arrows with them, and the last line lie wholly inside the window.
        QVERIFY(InWindow(vertical, vertical->rect()));
        QVERIFY(InWindow(horizontal, horizontal->rect()));
        const QRect last = LastLineRect();
        // A horizontal bar that appears late could cover the last line, so the line must fit the
        // viewport as well as the window.
        QVERIFY(form_->Memo1->viewport()->rect().contains(last));
        QVERIFY(InWindow(form_->Memo1->viewport(), last));
        QCOMPARE(horizontal->value(), 0);  // the new lines show from their start
    }

    // Both rows need the selection kept, but they differ in scrolling: the view follows new lines
    // if the last line is selected and stays put if the first one is.
    void memoSelectionSurvivesAppend_data() {
        QTest::addColumn<bool>("last");  // the line the user selects: the last, or the first
        QTest::newRow("last line") << true;
        QTest::newRow("first line") << false;
    }

    void memoSelectionSurvivesAppend() {
        QFETCH(bool, last);
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        form_->menPV->trigger();
        form_->menPV->trigger();
        QPlainTextEdit* memo = form_->Memo1;
        QScrollBar* vertical = memo->verticalScrollBar();
        // After two runs the view is at the bottom, so the first line has to be scrolled into view
        // before a click can land on it.
        if (!last) {
            vertical->setValue(0);
        }
        const QTextBlock block =
            last ? memo->document()->lastBlock() : memo->document()->firstBlock();
        // cursorRect() gives viewport coordinates for the current scroll position, so the point is
        // worked out only after the scrolling above.
        const QPoint point(20, memo->cursorRect(QTextCursor(block)).center().y());
        // A triple click selects the line, the usual way to copy a result.
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, point);
        // A single click that follows a double click at the same point, within the double-click
        // interval, is taken as a triple click.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, point);
        // The cursor's numbers, not the cursor: a copy follows the document's changes.
        const int anchor = memo->textCursor().anchor();
        // Plain integers stay as they were at the click, which is what the comparison after the
        // append needs.
        const int position = memo->textCursor().position();
        const QString selected = memo->textCursor().selectedText();
        // Only the start is compared because the selection of a line that is not the last may also
        // take in its line end.
        QVERIFY(selected.startsWith(block.text()));
        // Guards against a click that merely placed the caret, with which the later comparisons
        // would prove nothing.
        QVERIFY(anchor != position);
        const int scrolled = vertical->value();

        form_->menPV->trigger();
        QCOMPARE(MemoLines(*form_).size(), 93);
        QCOMPARE(memo->textCursor().anchor(), anchor);
        QCOMPARE(memo->textCursor().position(), position);
        QCOMPARE(memo->textCursor().selectedText(), selected);
        if (last) {
            // The selection stays on the old last line while the view moves on to the newest one,
            // so the two are checked separately.
            const QRect newest = LastLineRect();
            QVERIFY(memo->viewport()->rect().contains(newest));
            QVERIFY(InWindow(memo->viewport(), newest));
        } else {
            QCOMPARE(vertical->value(), scrolled);
        }
        // The next key replaces the selected line, not the log.
        QString expected = memo->toPlainText();
        // Document positions can be used as offsets into the plain text because a line end counts
        // as one character in both. The anchor may lie after the position, hence the minimum and
        // the absolute difference.
        expected.replace(std::min(anchor, position), std::abs(position - anchor),
                         QStringLiteral("a"));
        QTest::keyClick(memo, Qt::Key_A);
        // If the append had left a wider or shifted selection behind, the typed letter would wipe
        // out other results and this comparison would fail.
        QCOMPARE(memo->toPlainText(), expected);
    }

    // Each row names a command, an optional answer for its file dialog, the one message expected
    // and the size of the log afterwards. The bad-cell rows expect 0 lines, so cells are checked
    // before the first result is written.
    void commandMessages_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");   // the file name chosen; %1 is a fresh folder
        QTest::addColumn<QString>("message");  // %1 as above
        QTest::addColumn<int>("lines");        // in the results log afterwards

        QTest::newRow("bad time") << QStringList{u"2|abc|5"_s} << "menPV"
                                  << ""
                                  << "time value abc in row 2 is no good." << 0;
        QTest::newRow("bad amount") << QStringList{u"0|1|x"_s} << "menRR"
                                    << ""
                                    << "amount x in row 0 is no good." << 0;
        QTest::newRow("markup is shown as typed")
            << QStringList{u"0|<b>x</b>|5"_s} << "menPV"
            << ""
            << "time value <b>x</b> in row 0 is no good." << 0;
        QTest::newRow("file not found") << QStringList{} << "menLoad"
                                        << "%1/missing.tsv"
                                        << "The specified file was not found." << 0;
        // The answer is the folder itself, which cannot be opened for writing as a file.
        QTest::newRow("access denied") << QStringList{u"0|1|2"_s} << "menSave"
                                       << "%1"
                                       << "File access denied." << 0;
        // Here the folder "no" does not exist, so the path fails as a name and the message repeats
        // it in full.
        QTest::newRow("invalid file name") << QStringList{u"0|1|2"_s} << "menSave"
                                           << "%1/no/f.tsv"
                                           << "Invalid file name - %1/no/f.tsv." << 0;
        // A time of -3000 makes the value (1 + rate) to the power 3000. At 26 % that is about
        // 10^301 and still fits a double; at 27 % it would be about 10^311, above the limit of
        // about 1.8 × 10^308. The lines for 0 to 26 %, 27 in all, stay in the log.
        QTest::newRow("overflow keeps the lines before it")
            << QStringList{u"0|-3000|1"_s} << "menPV"
            << ""
            << "Floating point overflow." << 27;
        // A time of 1000 divides by (1 + rate) to the power 1000, which is zero at a rate of -100
        // %.
        QTest::newRow("division by zero")
            << QStringList{u"0|-1|-100"_s, u"1|1000|-100"_s} << "menRR"
            << ""
            << "Floating point division by zero." << 0;
        // A time of 0.5 needs the square root of 1 + rate, which has no real value once the rate
        // drops below -100 %.
        QTest::newRow("invalid operation") << QStringList{u"0|0|-100"_s, u"1|0.5|10"_s} << "menRR"
                                           << ""
                                           << "Invalid floating point operation." << 0;
    }

    void commandMessages() {
        QFETCH(QStringList, cells);
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QFETCH(int, lines);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Fill(cells);
        if (!answer.isEmpty()) {
            // replace() changes the string it is called on, so it works on a copy. The folder is
            // new for each row, which is why the rows can hold only the %1 mark.
            answers_ = {QString(answer).replace(QStringLiteral("%1"), dir.path())};
        }
        QAction* action = Command(command);
        QVERIFY(action != nullptr);
        action->trigger();
        QCOMPARE(TakeMessages(),
                 QStringList{QString(message).replace(QStringLiteral("%1"), dir.path())});
        QCOMPARE(MemoLines(*form_).size(), lines);
    }

    // A full stop is added when the last character's code is above that of the full stop, 0x2E.
    // The slash, 0x2F, is the first to get one; the hyphen, 0x2D, and the blank, 0x20, do not. An
    // empty text stays empty.
    void topLevelDisplay_data() {
        QTest::addColumn<QByteArray>("what");  // UTF-8, as every error of the program gives it
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << QByteArray("Floating point division by zero")
                                << "Floating point division by zero.";
        QTest::newRow("digit") << QByteArray("I/O error 28") << "I/O error 28.";
        QTest::newRow("slash, just above the full stop") << QByteArray("a/") << "a/.";
        // The two letters take two bytes each in UTF-8, so the text has to be decoded before its
        // last character is judged and the stop added.
        QTest::newRow("non-ASCII letter") << QByteArray("Gr\xc3\xb6\xc3\x9f") << "Gr\u00f6\u00df.";
        QTest::newRow("full stop") << QByteArray("Done.") << "Done.";
        QTest::newRow("exclamation mark") << QByteArray("No good!") << "No good!";
        QTest::newRow("closing parenthesis") << QByteArray("(x)") << "(x)";
        QTest::newRow("hyphen") << QByteArray("a -") << "a -";
        QTest::newRow("blank") << QByteArray("a ") << "a ";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void topLevelDisplay() {
        QFETCH(QByteArray, what);
        QFETCH(QString, shown);
        // The exception must not leave RunGuarded(): it has to end up as exactly one message.
        RunGuarded([&] { throw std::runtime_error(what.toStdString()); });
        QCOMPARE(TakeMessages(), QStringList{shown});
    }

    void faultLeavesWindowUsable() {
        Fill({u"0|-3000|1"_s});
        form_->menPV->trigger();
        QCOMPARE(TakeMessages(), QStringList{u"Floating point overflow."_s});
        QCOMPARE(MemoLines(*form_).size(), 27);

        form_->menuClearTable->trigger();
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        form_->menRR->trigger();
        // 27 lines from the run that overflowed plus 1 new line: clearing the table leaves the log
        // alone, and the fault did not stop later commands from writing to it.
        QCOMPARE(MemoLines(*form_).size(), 28);
        QCOMPARE(MemoLines(*form_).last(),
                 QStringLiteral("Rate of return is 10.00 % after 1 iterations"));
        form_->menClrMemo->trigger();
        QCOMPARE(MemoLines(*form_), QStringList());
    }

    // The rows lie far down the table so that the grid has to scroll to them. Column 0 holds the
    // time and column 1 the amount.
    void badCellMadeCurrent_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("amount, Present Value")
            << QStringList{u"0|0|-100"_s, u"77|77|25o0"_s} << "menPV"
            << "amount 25o0 in row 77 is no good." << 77 << 1;
        // Row 90 has a bad amount too, but the expected message names row 60: the first bad cell
        // in row order is the one reported.
        QTest::newRow("time, Rate of Return")
            << QStringList{u"0|0|-100"_s, u"60|6o|110"_s, u"90|90|x"_s} << "menRR"
            << "time value 6o in row 60 is no good." << 60 << 0;
    }

    void badCellMadeCurrent() {
        QFETCH(QStringList, cells);
        QFETCH(QString, command);
        QFETCH(QString, message);
        QFETCH(int, row);
        QFETCH(int, col);
        Fill(cells);
        // Starting at the top left cell makes sure that the current cell really has to move.
        auto* grid = FocusCell(0, 0);
        Command(command)->trigger();
        QCOMPARE(TakeMessages(), QStringList{message});
        QCOMPARE(grid->currentRow(), row);
        QCOMPARE(grid->currentColumn(), col);
        // One range of one row and one column: the old cell must not stay selected next to the bad
        // one, nor may the whole row be selected.
        QCOMPARE(grid->selectedRanges().size(), 1);
        QCOMPARE(grid->selectedRanges().front().topRow(), row);
        QCOMPARE(grid->selectedRanges().front().rowCount(), 1);
        QCOMPARE(grid->selectedRanges().front().leftColumn(), col);
        QCOMPARE(grid->selectedRanges().front().columnCount(), 1);
        // Being current is not enough; the cell must also have been scrolled into view.
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
    }

    void longWordBreaksInMessageBox() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // 270 letters and the extension make a name of 274 characters, above the 255 that common
        // file systems allow, so saving fails. The name has no blank at which a line could break.
        const QString path = dir.filePath(QString(270, QLatin1Char('n')) + QStringLiteral(".tsv"));
        Fill({u"0|1|2"_s});
        QString expected;  // what Save itself says of this name
        try {
            // An empty table will do, since the expected error is about the name and not the
            // contents. Taking the text from the real error avoids repeating the platform's
            // wording here.
            table::SaveCashFlowFile(table::MemoryTable(), FromQString(path));
        } catch (const std::exception& error) {
            expected = ToQString(numtext::DisplayText(numtext::FromUtf8(error.what())));
        }
        // Also catches a save that did not throw, since the expected text would then be empty.
        QVERIFY(expected.contains(path));

        QString box_text;
        QString shown;
        QRect view_rect;
        // The starting values of -1 and 0 fail the checks further down, so a view that was never
        // found cannot pass for a good one.
        int last_line_bottom = -1;  // of the text's last line, in the view's own area
        int view_height = 0;
        int scroll_range = -1;
        LookAtNextMessageBox([&](const QMessageBox& box) {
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
        // trigger() returns only after the box has closed, so the locals captured by reference are
        // alive while the look runs and filled in when the checks below read them.
        form_->menSave->trigger();
        const QRect screen = box_screen_;
        QCOMPARE(box_text, expected);
        QCOMPARE(shown, expected);  // wrapped inside the name, not a character added
        QVERIFY2(view_rect.width() <= screen.width() / 2,
                 qPrintable(QString::number(view_rect.width())));
        QCOMPARE(scroll_range, 0);  // every line in view
        QVERIFY2(last_line_bottom > 0 && last_line_bottom < view_height,
                 qPrintable(QStringLiteral("%1 >= %2").arg(last_line_bottom).arg(view_height)));
        QVERIFY(screen.contains(box_frame_));
    }

    void tallMessageStaysOnScreen() {
        // Present Value names a bad cell with its whole text: 40,000 characters make a text
        // taller than any screen. It scrolls inside a box that stays on the screen.
        const QString cell =
            QString(QStringLiteral("2x ")).repeated(13'000) + QStringLiteral("end");
        Fill({u"0|0|-100"_s, u"1|1|"_s + cell});
        QString shown;
        QRect ok_button;
        int scroll_range = 0;
        LookAtNextMessageBox([&](const QMessageBox& box) {
            if (const auto* view = box.findChild<QPlainTextEdit*>(MessageTextName())) {
                scroll_range = view->verticalScrollBar()->maximum();
                shown = view->isVisible() ? view->toPlainText() : QString();
            }
            // value(0) yields null for an empty list, so a box without buttons leaves the
            // rectangle empty and fails a check below instead of crashing.
            if (const QAbstractButton* ok = box.buttons().value(0)) {
                // The button's own coordinates are relative to the box; they are mapped to the
                // screen so that they can be compared with its available area.
                ok_button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            }
        });
        form_->menPV->trigger();
        const QRect& screen = box_screen_;
        const QRect& frame = box_frame_;
        // The view splits the long text into paragraphs, and toPlainText() puts a line feed
        // between them that the cell never had.
        QVERIFY(shown.remove(QLatin1Char('\n')).contains(cell));  // the view's paragraphs aside
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())));
        QVERIFY(!ok_button.isEmpty());
        QVERIFY(screen.contains(ok_button));
        QVERIFY(scroll_range > 0);  // the rest of the text is a scroll away
    }

    void messageBoxBuild() {
        // The tags would vanish if the box took the text for rich text, and the 200 words make the
        // label wrap.
        const QString text =
            QStringLiteral("<b>x</b> ") + QString(QStringLiteral("word ")).repeated(200);
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(FromQString(text), form_.get());
        QVERIFY(!box->windowTitle().isEmpty());  // an empty title would show the program's name
        // The title is made of blanks only: not empty, yet nothing to read.
        QVERIFY(box->windowTitle().trimmed().isEmpty());
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), text);
        const QList<QAbstractButton*> buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
        // defaultButton() returns a QPushButton, and QCOMPARE needs both sides to have the same
        // type, hence the cast.
        QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), buttons[0]);
        QCOMPARE(box->escapeButton(), buttons[0]);

        modal_expected_ = "QMessageBox";
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // This is the object name Qt itself gives to the label inside a QMessageBox.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label != nullptr);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->wordWrap());
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY(box->width() <= screen.width());
        // Halving odd sizes rounds, so the two centres may be a pixel or two apart.
        QVERIFY((box->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
        box->close();
    }

    void messageBoxCloses_data() {
        QTest::addColumn<int>("key");  // 0: the window's close box
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("close box") << 0;
    }

    void messageBoxCloses() {
        QFETCH(int, key);
        person_.message = nullptr;  // the real box
        modal_expected_ = "QMessageBox";
        QString seen;
        bool closed = false;
        // The timer is set before ShowMessage() because that call does not return until the box
        // closes. The callback runs inside the box's own event loop, so the captured locals are
        // still alive.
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
            // Read at once, before the fallback below could hide the box and make a key that did
            // nothing look as if it had worked.
            closed = !box->isVisible();
            if (!closed) {
                box->done(0);  // never leave it waiting
            }
        });
        ShowMessage(u"Floating point overflow.");
        QCOMPARE(seen, QStringLiteral("Floating point overflow."));
        QVERIFY(closed);
    }

    void messageTextIsTheMessage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("in_label");  // shown in the box's own label, as short texts are
        const QString word = QString(300, QLatin1Char('n'));
        // 3 × 8192 + 5 = 24,581 digits without a blank: more than three paragraphs of 8192
        // characters, with a short remainder.
        const QString blankless = QString(QStringLiteral("7")).repeated(3 * 8192 + 5);
        QString words;
        for (int i = 0; words.size() < 3 * 8192; ++i) {
            words += QStringLiteral("word%1 ").arg(i);
        }
        QTest::newRow("short") << "Floating point overflow." << true;
        QTest::newRow("two lines") << "amount 25o0 in row 5 is no good.\nSecond line" << true;
        QTest::newRow("file name wider than a line")
            << QStringLiteral("Invalid file name - /tmp/") + word + QStringLiteral(".tsv") << false;
        // These are characters a text document does not hand back unchanged:
        // QTextDocument::toPlainText() turns a no-break space into a plain one and the Unicode
        // separators into line feeds. The box has to return the originals.
        QTest::newRow("no-break space, CR LF, CR, U+2028, U+2029, tab, NUL")
            << QStringLiteral("1\u00A0234,50 a\r\nb\rc\u2028d\u2029e\tf") + QChar(0)
                   + QLatin1Char('g')
            << false;
        // Each repeat takes four UTF-16 units, two for the emoji and two for the letter and its
        // accent, so 4000 repeats make 16,000 units, more than one paragraph of 8192.
        QTest::newRow("surrogate pairs and a combining mark in a long word")
            << QString(QStringLiteral("\U0001F600e\u0301")).repeated(4000) << false;
        QTest::newRow("blank-less, three paragraphs and more") << blankless << false;
        QTest::newRow("words, three paragraphs and more") << words << false;
        // The 8191 letters make the line feed the 8192nd character, so a real line end falls where
        // the text would be split anyway.
        QTest::newRow("LF where a paragraph would end")
            << QString(8191, QLatin1Char('x')) + QStringLiteral("\n\r\n") + blankless << false;
        QTest::newRow("many lines, CR LF and LF")
            << QStringLiteral("a\r\n").repeated(300) + QStringLiteral("b\n").repeated(300) << false;
        // The letter and its marks form one grapheme of 1001 units, which a split by plain
        // character count could cut through.
        QTest::newRow("a letter with a thousand marks, then a long word")
            << QStringLiteral("x e") + QString(1000, QChar(0x0301)) + blankless << false;
    }

    // The box holds the message exactly: its text, what a screen reader reads of it, and
    // what Ctrl+C copies of its text, all of it or a part.
    void messageTextIsTheMessage() {
        QFETCH(QString, text);
        QFETCH(bool, in_label);
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(FromQString(text), form_.get());
        modal_expected_ = "QMessageBox";
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QCOMPARE(box->text(), text);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box.get());
        QVERIFY(reader != nullptr);
        // The accessible value has to be the message itself, with no trace of the paragraphs used
        // to display it.
        QCOMPARE(reader->text(QAccessible::Value), text);

        QClipboard* clipboard = QApplication::clipboard();
        auto* view = box->findChild<QPlainTextEdit*>(MessageTextName());
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label != nullptr);
        QCOMPARE(label->isVisible(), in_label);
        // The view is created only for texts the label does not show, so for a short text the
        // lookup gives null and not a hidden widget.
        QCOMPARE(view != nullptr, !in_label);
        if (in_label) {
            QCOMPARE(label->text(), text);
            QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))
                         ->text(QAccessible::Name),
                     text);
            // Whether the label's text can be selected is up to the platform's style, so the copy
            // is tested only where it can.
            if (label->textInteractionFlags() & Qt::TextSelectableByMouse) {
                const_cast<QLabel*>(label)->setSelection(0, static_cast<int>(text.size()));
                // Emptied first, so that text left from an earlier copy cannot pass for this one.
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
            // A character outside the basic plane is a high surrogate followed by a low one. A
            // paragraph that begins with a low or ends with a high one has cut such a pair, and
            // neither half can be drawn.
            QVERIFY(
                paragraph.isEmpty()
                || (!paragraph.front().isLowSurrogate() && !paragraph.back().isHighSurrogate()));
        }
        // A screen reader reads the view's text as the message, character for character.
        QAccessibleInterface* view_reader = QAccessible::queryAccessibleInterface(view);
        QVERIFY(view_reader != nullptr);
        QAccessibleTextInterface* characters = view_reader->textInterface();
        QVERIFY(characters != nullptr);
        QCOMPARE(view_reader->text(QAccessible::Value), text);
        // Offsets count the UTF-16 units of the message, so the breaks added for display must not
        // show up in them.
        QCOMPARE(characters->characterCount(), text.size());
        QCOMPARE(characters->text(0, characters->characterCount()), text);
        int selected_from = -1;
        int selected_to = -1;

        view->setFocus();
        view->selectAll();
        characters->selection(0, &selected_from, &selected_to);
        QCOMPARE(selected_from, 0);
        QCOMPARE(selected_to, text.size());
        clipboard->clear();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), text);
        // From the second character to the one before the last, by the keyboard.
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        // The arrow keys step over whole graphemes, so one press passes both units of an emoji, or
        // a letter together with its accent.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // The expected ends are found by the same grapheme rule. In the surrogate row the first
        // and the last grapheme take two units each, so second is 2, last is 15,998 and the copied
        // part is 15,996 units long.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        const qsizetype second = graphemes.toNextBoundary();
        graphemes.toEnd();
        const qsizetype last = graphemes.toPreviousBoundary();
        QCOMPARE(clipboard->text(), text.mid(second, last - second));
        characters->selection(0, &selected_from, &selected_to);
        QCOMPARE(selected_from, second);
        QCOMPARE(selected_to, last);
        // A selection the screen reader makes is the same part of the message.
        characters->removeSelection(0);
        // Starting from no selection proves that the copy below comes from the range set through
        // the accessible interface and not from the one made by keyboard.
        QCOMPARE(characters->selectionCount(), 0);
        characters->setSelection(0, static_cast<int>(second), static_cast<int>(last));
        clipboard->clear();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), text.mid(second, last - second));
        box->close();
    }

private:
    // Data rows carry a command's name and not its action, because QTest builds the rows before
    // init() runs for them. An unknown name gives null.
    QAction* Command(const QString& name) const {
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

    // Whether `rect`, in `widget`'s coordinates, lies wholly inside the window.
    bool InWindow(const QWidget* widget, const QRect& rect) const {
        // mapTo() turns the top left corner into the form's coordinates. The size stays the same,
        // as there is no scaling between a widget and its window.
        return form_->rect().contains(
            QRect(widget->mapTo(form_.get(), rect.topLeft()), rect.size()));
    }

    // The caret's rectangle at the end of the log, in its viewport's coordinates.
    QRect LastLineRect() const {
        // A separate cursor on the same document, so measuring the end moves neither the user's
        // caret nor the selection.
        QTextCursor end(form_->Memo1->document());
        end.movePosition(QTextCursor::End);
        return form_->Memo1->cursorRect(end);
    }

    // The next message box is the real one: once it is on the screen, `look` sees it,
    // then the box is closed. The screen's available area and the box's frame are kept.
    void LookAtNextMessageBox(std::function<void(const QMessageBox&)> look) {
        // Call this before the command that shows the box. Whatever `look` captures by reference
        // must live until that command returns.
        person_.message = nullptr;  // the real box
        modal_expected_ = "QMessageBox";
        // Cleared so that a box that never appears leaves empty rectangles and not those of an
        // earlier one.
        box_screen_ = QRect();
        box_frame_ = QRect();
        // The callback runs after this function has returned, so it owns `look` by move; a
        // reference to the parameter would dangle.
        QTimer::singleShot(0, this, [this, look = std::move(look)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                // A failure is only noted here, since a QTest check inside the callback would
                // return from the callback and not from the test.
                unexpected_ += QStringLiteral("no modal message box; ");
                return;
            }
            if (QTest::qWaitForWindowExposed(box)) {
                look(*box);
                box_screen_ = box->screen()->availableGeometry();
                box_frame_ = box->frameGeometry();
            }
            // Runs even if the box was never exposed, because the command that opened it waits for
            // it to close.
            box->done(0);
        });
    }

    // Both are in global screen coordinates and hold their values only after the command that
    // opened the box has returned.
    QRect box_screen_;
    QRect box_frame_;
};

}  // namespace korveline::app::testing

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(korveline::app::testing::ResultsTest)
#include "tst_window_results.moc"
