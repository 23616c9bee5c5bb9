// Undo and redo: each change to the table undone and redone by the keys and the menu,
// the history's limits, Clear Memo, the editor's own typing, the results log's appends
// and the file the window starts on.

#include <vector>

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUndoStack>
#include <QWindow>

#include "app/document.h"
#include "app/qt_text.h"
#include "app/repeat_box.h"
#include "app/string_grid.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"

using namespace Qt::Literals::StringLiterals;

namespace korveline::app::testing {

class HistoryTest : public WindowTest {
    Q_OBJECT

private:
    // One kind of change to the table, for undoRedoEachChange: `prepare` puts the focus and the
    // selection where the change starts, `change` makes it as a person does.
    struct ChangeCase {
        const char* name;
        const char* step;  // the Undo item's text after the change
        bool loads;        // the table is then the file's: unchanged
        void (*prepare)(HistoryTest& test);
        void (*change)(HistoryTest& test, const QString& file);
    };

    static const std::vector<ChangeCase>& ChangeCases() {
        static const std::vector<ChangeCase> cases = {
            {"typing", "&Undo Typing", false, [](HistoryTest& t) { t.FocusCell(4, 1); },
             [](HistoryTest& t, const QString&) {
                 t.TypeIntoGrid(QStringLiteral("1e3"));
                 QTest::keyClick(t.OpenEditor(), Qt::Key_Return);
             }},
            {"Delete on a block", "&Undo Delete", false,
             [](HistoryTest& t) { t.SelectBlock(2, 0, 4, 1); },
             [](HistoryTest& t, const QString&) {
                 QTest::keyClick(t.form_->StringGrid1, Qt::Key_Delete);
             }},
            {"Backspace on a block", "&Undo Delete", false,
             [](HistoryTest& t) { t.SelectBlock(2, 0, 4, 1); },
             [](HistoryTest& t, const QString&) {
                 QTest::keyClick(t.form_->StringGrid1, Qt::Key_Backspace);
             }},
            {"paste", "&Undo Paste", false,
             [](HistoryTest& t) {
                 t.FocusCell(2, 0);
                 QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td\n"));
             },
             [](HistoryTest& t, const QString&) {
                 QTest::keyClick(t.form_->StringGrid1, Qt::Key_V, Qt::ControlModifier);
             }},
            {"cut", "&Undo Cut", false, [](HistoryTest& t) { t.SelectBlock(2, 0, 4, 1); },
             [](HistoryTest& t, const QString&) {
                 QTest::keyClick(t.form_->StringGrid1, Qt::Key_X, Qt::ControlModifier);
             }},
            {"Repeat", "&Undo Repeat", false,
             [](HistoryTest& t) {
                 t.FocusCell(2, 0);
                 t.form_->ebRepeat->setText(QStringLiteral("4"));
             },
             [](HistoryTest& t, const QString&) {
                 QTest::mouseClick(t.form_->btRepeat, Qt::LeftButton);
             }},
            {"Clear Table", "&Undo Clear Table", false,
             [](HistoryTest& t) { t.SelectBlock(2, 0, 4, 1); },
             [](HistoryTest& t, const QString&) { t.form_->menuClearTable->trigger(); }},
            {"File > Load", "&Undo Load", true, [](HistoryTest& t) { t.SelectBlock(2, 0, 4, 1); },
             [](HistoryTest& t, const QString& file) {
                 t.answers_ = {file};
                 QTest::keyClick(t.form_.get(), Qt::Key_O, Qt::ControlModifier);
             }},
            {"a dropped file", "&Undo Load", true,
             [](HistoryTest& t) { t.SelectBlock(2, 0, 4, 1); },
             [](HistoryTest& t, const QString& file) { t.form_->OpenFile(FromQString(file)); }},
            {"a huge cell replaced by typing", "&Undo Typing", false,
             [](HistoryTest& t) { t.FocusCell(5, 1); },
             [](HistoryTest& t, const QString&) {
                 t.TypeIntoGrid(QStringLiteral("8"));
                 QTest::keyClick(t.OpenEditor(), Qt::Key_Return);
             }},
        };
        return cases;
    }

    static int StringGridMaxEdited() { return StringGrid::kMaxEditedUnits; }

    // The selection as text: the current cell and the selected blocks.
    QString SelectionText() const {
        const auto& grid = *form_->StringGrid1;
        QString text =
            QStringLiteral("current %1,%2").arg(grid.currentRow()).arg(grid.currentColumn());
        for (const QTableWidgetSelectionRange& block : grid.selectedRanges()) {
            text += QStringLiteral(" block %1,%2-%3,%4")
                        .arg(block.topRow())
                        .arg(block.leftColumn())
                        .arg(block.bottomRow())
                        .arg(block.rightColumn());
        }
        return text;
    }

private Q_SLOTS:

    void undoRedoEachChange_data() {
        QTest::addColumn<int>("index");
        const std::vector<ChangeCase>& cases = ChangeCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            QTest::newRow(cases[i].name) << static_cast<int>(i);
        }
    }

    void undoRedoEachChange() {
        QFETCH(int, index);
        const ChangeCase& change = ChangeCases()[static_cast<std::size_t>(index)];
        QTemporaryDir dir;
        const QString path = WrittenFile(dir, "loaded.tsv", "10\t-1000\r\n11\t1100\r\n");
        QVERIFY(!path.isEmpty());
        const QString huge(StringGridMaxEdited() + 5, QLatin1Char('7'));
        Fill({u"2|2|-100"_s, u"3|3|60"_s, u"4|4|70"_s, u"5|5|"_s + huge});
        QVERIFY(MakeActive());
        QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo"));
        QVERIFY(!form_->menUndo->isEnabled());
        QVERIFY(!form_->menRedo->isEnabled());
        QVERIFY(!form_->Doc().Changed());
        const QStringList before = Table();
        change.prepare(*this);
        form_->StringGrid1->setFocus();
        const QString selection_before = SelectionText();

        change.change(*this, path);
        QVERIFY(!EditorOpen());
        const QStringList after = Table();
        const QString selection_after = SelectionText();
        QVERIFY(after != before);
        QCOMPARE(form_->Doc().History().count(), 1);
        QCOMPARE(form_->menUndo->text(), QLatin1String(change.step));
        QVERIFY(form_->menUndo->isEnabled());
        QCOMPARE(form_->Doc().Changed(), !change.loads);

        // Each way of undoing and redoing, in turn: the keys, then the menu. Undo puts the
        // selection back where the change started, redo where it left it.
        QTest::keyClick(form_->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Table(), before);
        QCOMPARE(SelectionText(), selection_before);
        QVERIFY(!form_->Doc().Changed());  // as it was, and the file name and saved state too
        QCOMPARE(form_->menRedo->text(),
                 QString::fromUtf8(change.step)
                     .replace(QStringLiteral("&Undo"), QStringLiteral("&Redo")));
        QTest::keyClick(form_->focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Table(), after);
        QCOMPARE(SelectionText(), selection_after);
        form_->menUndo->trigger();
        QCOMPARE(Table(), before);
        QCOMPARE(SelectionText(), selection_before);
        QTest::keyClick(form_->focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Table(), after);
        form_->menUndo->trigger();
        form_->menRedo->trigger();
        QCOMPARE(Table(), after);
        QCOMPARE(SelectionText(), selection_after);
        QVERIFY(!form_->menRedo->isEnabled());
        QCOMPARE(form_->Doc().Changed(), !change.loads);
    }

    void undoKeepsSharedTexts() {
        // Undo puts back the very string the cell held, not a copy of it.
        auto* grid = form_->StringGrid1;
        const QString big(1 << 20, QLatin1Char('9'));
        grid->RestoreCell(1, 3, big);
        const QChar* data = grid->item(3, 1)->text().constData();
        form_->menuClearTable->trigger();
        QCOMPARE(Cell(1, 3), QString());
        form_->menUndo->trigger();
        QCOMPARE(grid->item(3, 1)->text().constData(), data);
        // Rewriting a cell with an equal text keeps its string, and records no step.
        grid->RecordChange(QStringLiteral("Same"),
                           [&] { grid->WriteCell(1, 3, FromQString(big)); });
        QCOMPARE(grid->item(3, 1)->text().constData(), data);
        QCOMPARE(form_->Doc().History().count(), 1);
    }

    void historyKeepsItsStepLimit() {
        auto* grid = FocusCell(0, 1);
        for (int edit = 0; edit < Document::kHistorySteps + 5; ++edit) {
            grid->RecordChange(QStringLiteral("Edit"),
                               [&] { grid->WriteCell(1, 0, FromQString(QString::number(edit))); });
        }
        QCOMPARE(form_->Doc().History().count(), Document::kHistorySteps);
        QVERIFY(form_->Doc().Changed());
        while (form_->Doc().History().canUndo()) {
            form_->Doc().History().undo();
        }
        QCOMPARE(Cell(1, 0), QStringLiteral("4"));  // the oldest steps are gone
        QVERIFY(form_->Doc().Changed());            // and with them the fresh table
    }

    void clearMemoUndone() {
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        form_->menRR->trigger();
        const QStringList first = MemoLines(*form_);
        form_->menClrMemo->trigger();
        QCOMPARE(MemoLines(*form_), QStringList());
        QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Clear Memo"));
        QVERIFY(!form_->Doc().Changed());  // the log is not saved: no change to ask about
        form_->menUndo->trigger();
        QCOMPARE(MemoLines(*form_), first);
        // Lines added since stay below the ones put back.
        form_->menClrMemo->trigger();
        form_->menRR->trigger();
        form_->menUndo->trigger();
        QCOMPARE(MemoLines(*form_), first + first);
        form_->menRedo->trigger();
        QCOMPARE(MemoLines(*form_), QStringList());
        // An empty log's Clear Memo is no step.
        form_->menClrMemo->trigger();
        QCOMPARE(form_->Doc().History().count(), 1);
    }

    void undoKeysUndoTheEditorsTypingFirst() {
        Fill({u"0|0|5"_s});
        auto* grid = FocusCell(0, 1);
        QVERIFY(MakeActive());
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
        QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Clear Table"));
        // Nothing left in the editor: the window's history.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!EditorOpen());
        QCOMPARE(Cell(1, 0), QStringLiteral("5"));
        QCOMPARE(form_->focusWidget(), grid);
        // Typing "1", undone in the editor and redone there.
        TypeIntoGrid(QStringLiteral("1"));
        editor = OpenEditor();
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Cell(1, 0), QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Cell(1, 0), QStringLiteral("1"));
        QCOMPARE(editor->text(), QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Typing"));
    }

    void resultLinesAreNoTypingOfTheLog() {
        auto* grid = form_->StringGrid1;
        grid->RecordChange(QStringLiteral("Edit"), [&] { grid->WriteCell(1, 0, u"-100"); });
        form_->menPV->trigger();
        form_->menRR->trigger();
        const QStringList results = MemoLines(*form_);
        QCOMPARE(results.size(), 32);
        QVERIFY(MakeActive());
        form_->Memo1->setFocus();
        // The log has no typing of the person's to undo: the key is Edit > Undo's.
        QTest::keyClick(form_->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(MemoLines(*form_), results);
        QCOMPARE(Cell(1, 0), QString());
        QCOMPARE(form_->menRedo->text(), QStringLiteral("&Redo Edit"));
        // What the person types into the log is theirs to undo there.
        form_->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(form_->Memo1, QStringLiteral(" ok"));
        QCOMPARE(MemoLines(*form_).constLast(), results.constLast() + QStringLiteral(" ok"));
        QTest::keyClick(form_->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(MemoLines(*form_), results);
        QCOMPARE(Cell(1, 0), QString());  // the table's history untouched
        // Lines appended after typing are not taken back either.
        QTest::keyClicks(form_->Memo1, QStringLiteral(" ok"));
        form_->menRR->trigger();
        QCOMPARE(MemoLines(*form_).size(), 33);
        QTest::keyClick(form_->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(MemoLines(*form_).size(), 33);
    }

    void startFileIsNoStep() {
        QTemporaryDir dir;
        const QString path = WrittenFile(dir, "good.tsv", "0\t-100\r\n1\t110\r\n");
        QVERIFY(!path.isEmpty());
        form_->OpenStartFile(FromQString(path));
        QCOMPARE(Cell(1, 1), QStringLiteral("110"));
        QVERIFY(!form_->menUndo->isEnabled());
        QVERIFY(!form_->isWindowModified());
        QCOMPARE(form_->windowHandle()->title(),
                 QStringLiteral("good.tsv \u2014 KORVELINE  Rate of Return calculator"));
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
        QVERIFY(!form_->menUndo->isEnabled());
    }
};

}  // namespace korveline::app::testing

QTEST_MAIN(korveline::app::testing::HistoryTest)
#include "tst_window_history.moc"
