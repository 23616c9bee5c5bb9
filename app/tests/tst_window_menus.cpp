// Menus while a cell is edited: a command sees the cell as typed, the Edit items act on the
// editor's text, a menu opened by F10 or Alt+letter acts alike, and the keys reach the
// grid again after a menu, chosen from or cancelled.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/string_grid.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"

using namespace Qt::Literals::StringLiterals;

namespace korveline::app::testing {

class MenusTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:

    void commandSeesOpenEditor() {
        Fill({u"1|1|110"_s});
        auto* grid = FocusCell(0, 1);
        QTest::keyClick(grid, Qt::Key_0);  // typing into the grid opens the cell's editor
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
        QCOMPARE(Cell(1, 0), QStringLiteral("-100"));

        // The command sees the cell as typed, and the edit ends first, as in a spreadsheet.
        form_->menRR->trigger();
        QCOMPARE(MemoLines(*form_), QStringList{u"Rate of return is 10.00 % after 1 iterations"_s});
        QVERIFY(!EditorOpen());
        QCOMPARE(Cell(1, 0), QStringLiteral("-100"));
        QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Typing"));
    }

    void commandRewritesOpenEditor() {
        auto* grid = FocusCell(0, 0);
        QTest::keyClick(grid, Qt::Key_7);
        QVERIFY(OpenEditor() != nullptr);
        QCOMPARE(Cell(0, 0), QStringLiteral("7"));
        form_->menuClearTable->trigger();  // the typing ends as one step, then the table clears
        QVERIFY(!EditorOpen());
        QCOMPARE(Cell(0, 0), QStringLiteral("0"));
        form_->menUndo->trigger();
        QCOMPARE(Cell(0, 0), QStringLiteral("7"));
        QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Typing"));
    }

    void editMenuActsOnTableOrEditor_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QStringList>("cells");  // rows 2 and 3, amounts, after the item
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("editor");  // the editor's text after the item
        QTest::newRow("Cut, table") << "cut" << false << QStringList{u""_s, u""_s} << "-100\n60"
                                    << "";
        QTest::newRow("Copy, table")
            << "copy" << false << QStringList{u"-100"_s, u"60"_s} << "-100\n60"
            << "";
        QTest::newRow("Paste, table") << "paste" << false << QStringList{u"-100"_s, u"x"_s} << "x"
                                      << "";
        QTest::newRow("Delete, table") << "delete" << false << QStringList{u""_s, u""_s} << "x"
                                       << "";
        QTest::newRow("Cut, editor") << "cut" << true << QStringList{u""_s, u"60"_s} << "-100"
                                     << "";
        QTest::newRow("Copy, editor") << "copy" << true << QStringList{u"-100"_s, u"60"_s} << "-100"
                                      << "-100";
        QTest::newRow("Paste, editor") << "paste" << true << QStringList{u"x"_s, u"60"_s} << "x"
                                       << "x";
        QTest::newRow("Delete, editor") << "delete" << true << QStringList{u""_s, u"60"_s} << "x"
                                        << "";
    }

    void editMenuActsOnTableOrEditor() {
        QFETCH(QString, item);
        QFETCH(bool, editing);
        QFETCH(QStringList, cells);
        QFETCH(QString, clipboard);
        QFETCH(QString, editor);
        Fill({u"2|2|-100"_s, u"3|3|60"_s});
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
            QVERIFY(EditorOpen());
            QCOMPARE(OpenEditor()->text(), editor);
        }
        // In an editor the keys edit its text; in the table they act on the cells.
        if (editing) {
            QTest::keyClick(OpenEditor(), Qt::Key_Z, Qt::ControlModifier);  // the item undone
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
        QCOMPARE(grid->selectedRanges().size(), 1);
        QCOMPARE(grid->selectedRanges().front().rowCount(), 100);
        QCOMPARE(grid->selectedRanges().front().columnCount(), 2);
    }

    void menuKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "&File";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << int(Qt::AltModifier) << "&Edit";
        QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << "&Calculate";
        QTest::newRow("Alt+L") << int(Qt::Key_L) << int(Qt::AltModifier) << "C&lear";
        QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "&File";
    }

    void menuKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, menu);
        QVERIFY(MakeActive());
        FocusCell(0, 1);
        QTest::keyClick(form_->StringGrid1, static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(open != nullptr);
        QCOMPARE(open->title(), menu);
        QTest::keyClick(open, Qt::Key_Escape);
        if (QApplication::activePopupWidget() != nullptr) {
            QApplication::activePopupWidget()->close();
        }
    }

    void keysAfterCancelledMenu_data() {
        QTest::addColumn<int>("menu_key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier);
        QTest::newRow("Alt+E") << int(Qt::Key_E) << int(Qt::AltModifier);
        QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier);
    }

    void keysAfterCancelledMenu() {
        QFETCH(int, menu_key);
        QFETCH(int, modifiers);
        QVERIFY(MakeActive());
        FocusCell(0, 1);
        TypeIntoGrid(QStringLiteral("12"));
        QLineEdit* editor = OpenEditor();
        QTest::keyClick(editor, static_cast<Qt::Key>(menu_key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        // One Escape leaves the menu and the bar alike, as on other desktops: the bar keeps
        // no keys for a second one.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(MakeActive());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QVERIFY(EditorOpen());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("34"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Cell(1, 0), QStringLiteral("1234"));
    }

    void menuActsAlikeHoweverOpened_data() {
        AddBoolRows("by_f10", "Alt+letter", "F10 and the arrows");
    }

    void menuActsAlikeHoweverOpened() {
        QFETCH(bool, by_f10);
        // Opens the menu `index` (File 0, Edit 1, Calculate 2) as a person would; gives it.
        const auto open_menu = [&](int index) -> QWidget* {
            const auto popup = [] { return QApplication::activePopupWidget() != nullptr; };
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
        form_->StringGrid1->WriteCell(1, 0, u"-100");
        FocusCell(1, 1);
        TypeIntoGrid(QStringLiteral("20.37"));
        QLineEdit* editor = OpenEditor();
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
        // Edit > Delete acts on the text being edited: the two digits selected go.
        QWidget* menu = open_menu(1);
        QVERIFY(menu != nullptr);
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
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QTRY_COMPARE(MemoLines(*form_).value(0), QStringLiteral("at 0 % PV is -$80.00"));
        QVERIFY(MakeActive());
        QVERIFY(!EditorOpen());
        QTRY_VERIFY(QApplication::focusWidget() == form_->StringGrid1);
        TypeIntoGrid(QStringLiteral("34"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Cell(1, 1), QStringLiteral("34"));
    }

    void focusReturnsToGridAfterMenu_data() {
        QTest::addColumn<int>("menu_key");
        QTest::addColumn<int>("downs");  // Down presses to the item
        QTest::addColumn<QString>("memo");
        QTest::newRow("Clear > Clear Table") << int(Qt::Key_L) << 1 << "";
        QTest::newRow("Calculate > Present Value")
            << int(Qt::Key_C) << 0 << "at 0 % PV is $1,000.00";
    }

    void focusReturnsToGridAfterMenu() {
        QFETCH(int, menu_key);
        QFETCH(int, downs);
        QFETCH(QString, memo);
        QVERIFY(MakeActive());
        FocusCell(0, 1);
        TypeIntoGrid(QStringLiteral("1e3"));  // no Enter: the editor stays open
        QVERIFY(EditorOpen());
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(menu_key),
                        Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QWidget* popup = QApplication::activePopupWidget();
        for (int i = 0; i < downs; ++i) {
            QTest::keyClick(popup, Qt::Key_Down);
        }
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        if (!memo.isEmpty()) {
            QTRY_COMPARE(MemoLines(*form_).value(0), memo);
        }
        // The keys reach the grid's current cell again. (The offscreen platform leaves the
        // window inactive after a popup; a desktop activates it again.)
        QTRY_VERIFY(form_->focusWidget() != form_->MainMenu1);
        QVERIFY(MakeActive());
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == form_->StringGrid1 || form_->StringGrid1->isAncestorOf(focus));
        for (const char key : {'7', '7', '7'}) {  // each to whatever has the focus, as typed
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form_->StringGrid1->currentRow(), 0);
        // The editor the menu closed kept "1e3"; typing on the current cell replaces it.
        QCOMPARE(Cell(1, 0), QStringLiteral("777"));
    }
};

}  // namespace korveline::app::testing

QTEST_MAIN(korveline::app::testing::MenusTest)
#include "tst_window_menus.moc"
