// The table and its keys: Clear Table and Repeat, moving between cells and controls,
// Delete, long and huge cells in the editor, copy and paste of blocks.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/qt_text.h"
#include "app/repeat_box.h"
#include "app/string_grid.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"

using namespace Qt::Literals::StringLiterals;

namespace korveline::app::testing {

class TableTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:

    void clearTableKeepsSelection() {
        Fill({u"3|3|100"_s, u"5|x|y"_s, u"99|1e5|-7"_s});
        form_->StringGrid1->setCurrentCell(5, 1);
        form_->menuClearTable->trigger();
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(Cell(0, row), QString::number(row));
            QCOMPARE(Cell(1, row), QString());
        }
        QCOMPARE(form_->StringGrid1->Selected(), 5);
    }

    void repeatFromSelectedRow_data() {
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
            if (row != selected) {
                form_->StringGrid1->WriteCell(0, row, u"-");
            }
        }
        form_->StringGrid1->WriteCell(1, selected, FromQString(amount));
        form_->StringGrid1->setCurrentCell(selected, 1);
        form_->ebRepeat->setText(count);
        QTest::mouseClick(form_->btRepeat, Qt::LeftButton);
        for (int row = 0; row < 100; ++row) {
            const bool written = row > selected && row <= last;
            QCOMPARE(Cell(0, row),
                     row == selected || written ? QString::number(row) : QStringLiteral("-"));
            QCOMPARE(Cell(1, row), row == selected || written ? amount : QString());
        }
        QCOMPARE(form_->StringGrid1->Selected(), selected);
        QCOMPARE(form_->ebRepeat->text(), count);
    }

    void keysOnRepeatButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void keysOnRepeatButton() {
        QFETCH(int, key);
        QVERIFY(MakeActive());
        Fill({u"2|2|100"_s});
        form_->StringGrid1->setCurrentCell(2, 1);
        form_->ebRepeat->setText(QStringLiteral("3"));
        form_->btRepeat->setFocus();
        QTest::keyClick(form_->btRepeat, Qt::Key(key));
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(Cell(0, row), QString::number(row));
            QCOMPARE(Cell(1, row), row >= 2 && row <= 4 ? QStringLiteral("100") : QString());
        }
    }

    void tabKeysFollowTabOrder_data() {
        QTest::addColumn<QString>("from");  // "editor": a cell's open editor
        QTest::addColumn<bool>("forward");  // Tab, or Shift+Tab
        QTest::addColumn<QString>("to");
        const char* order[] = {"StringGrid1", "Memo1", "ebRepeat", "btRepeat"};
        for (int i = 0; i < 4; ++i) {
            const char* next = order[(i + 1) % 4];
            const char* previous = order[(i + 3) % 4];
            QTest::addRow("%s, Tab", order[i]) << order[i] << true << next;
            QTest::addRow("%s, Shift+Tab", order[i]) << order[i] << false << previous;
        }
        QTest::newRow("editor, Tab") << "editor" << true << "Memo1";
        QTest::newRow("editor, Shift+Tab") << "editor" << false << "btRepeat";
    }

    void tabKeysFollowTabOrder() {
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QString, to);
        QVERIFY(MakeActive());
        auto* grid = form_->StringGrid1;
        grid->setCurrentCell(2, 1);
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
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(!EditorOpen());
        QCOMPARE(Cell(1, 2), from == QLatin1String("editor") ? QStringLiteral("5") : QString());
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
        auto* grid = FocusCell(from.y(), from.x());
        QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), to);
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    void deleteEmptiesSelectedCells_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QRect>("block");  // columns and rows selected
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
        SelectBlock(block.top(), block.left(), block.bottom(), block.right());
        QCOMPARE(form_->StringGrid1->selectionModel()->selectedIndexes().size(),
                 block.width() * block.height());
        QTest::keyClick(form_->StringGrid1, Qt::Key(key));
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

    void longCellSurvivesEditor_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("close");     // the key that closes the editor
        QTest::addColumn<QString>("type");  // typed at the end of the text before closing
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
        for (int i = 0; text.size() < length; ++i) {
            text += QString::number(i % 10);
        }
        auto* grid = form_->StringGrid1;
        grid->WriteCell(1, 4, FromQString(text));
        FocusCell(4, 1);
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
            for (const QChar key : how) {  // each to where the keyboard's focus is
                QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
            }
        }
        if (replaced) {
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
            QVERIFY2(shown.front().contains(QString::number(text.size())),
                     qPrintable(shown.front()));
        }
    }

    void pasteBlock_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QPoint>("at");            // column, row of the current cell
        QTest::addColumn<QStringList>("written");  // "row|column|text"
        QTest::addColumn<QString>("message");
        QTest::newRow("CR LF lines, last break ignored")
            << "1\t-100\r\n2\t50\r\n"
            << QPoint(0, 0) << QStringList{u"0|0|1"_s, u"0|1|-100"_s, u"1|0|2"_s, u"1|1|50"_s}
            << "";
        QTest::newRow("LF lines, no last break")
            << "5\t7\n6\t8" << QPoint(0, 3)
            << QStringList{u"3|0|5"_s, u"3|1|7"_s, u"4|0|6"_s, u"4|1|8"_s} << "";
        QTest::newRow("one line without a tab: the current cell")
            << "12,5" << QPoint(1, 4) << QStringList{u"4|1|12,5"_s} << "";
        QTest::newRow("one cell with its line break")
            << "abc\n"
            << QPoint(1, 7) << QStringList{u"7|1|abc"_s} << "";
        QTest::newRow("one line with a tab")
            << "9\t10" << QPoint(0, 0) << QStringList{u"0|0|9"_s, u"0|1|10"_s} << "";
        QTest::newRow("an empty line empties its first cell")
            << "1\t2\n\n3\t4" << QPoint(0, 5)
            << QStringList{u"5|0|1"_s, u"5|1|2"_s, u"6|0|"_s, u"7|0|3"_s, u"7|1|4"_s} << "";
        QTest::newRow("lines of different lengths")
            << "1\n2\t3" << QPoint(0, 0) << QStringList{u"0|0|1"_s, u"1|0|2"_s, u"1|1|3"_s} << "";
        QTest::newRow("rows below the last left out")
            << "a\tb\nc\td\ne\tf" << QPoint(0, 98)
            << QStringList{u"98|0|a"_s, u"98|1|b"_s, u"99|0|c"_s, u"99|1|d"_s}
            << "The pasted block has 3 rows and 2 columns; from row 98, Time, the table holds 2 "
               "rows and 2 columns of it, so 1 row was not pasted.";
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
        QCOMPARE(TakeMessages(), message.isEmpty() ? QStringList() : QStringList{message});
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

    void copiedBlockPastesBack() {
        QVERIFY(MakeActive());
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
        QCOMPARE(QGuiApplication::clipboard()->text().split(QLatin1Char('\n')), rows);
        // Pasted back elsewhere, the same block.
        SelectBlock(10, 0, 10, 0);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(Cell(0, 10 + row), Cell(0, row));
            QCOMPARE(Cell(1, 10 + row), Cell(1, row));
        }
        QCOMPARE(Cell(0, 13), QStringLiteral("13"));
    }
};

}  // namespace korveline::app::testing

QTEST_MAIN(korveline::app::testing::TableTest)
#include "tst_window_table.moc"
