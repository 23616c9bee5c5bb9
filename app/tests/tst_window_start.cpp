// The window as it opens: its controls, menus, places and names, the program started with
// and without a display or a file, and the title that follows the file and its changes.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/application.h"
#include "app/document.h"
#include "app/file_dialog.h"
#include "app/qt_text.h"
#include "app/repeat_box.h"
#include "app/string_column.h"
#include "app/string_grid.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "numtext/display_text.h"
#include "numtext/utf.h"
#include "table/cash_flow_file.h"
#include "table/memory_table.h"
#include "table/table_ops.h"
#include "testing/example_literal.h"

using namespace Qt::Literals::StringLiterals;

namespace korveline::app::testing {

// QTest runs the private slots in the order they are declared, and before a slot it calls the one
// of the same name ending in _data, whose rows become separate runs. Some slots check form_,
// others build an Application of their own inside this process, and programWithoutDisplay starts
// the real program as a child process. QFETCH finds a column by name and type, so a renamed or
// retyped column must change in both slots of a pair.
class StartTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:

    void startState() {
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
        // The Time column counts from 0, so the last row reads "99". applicationRunsUntilClosed
        // takes that "99" as its sign that the table was filled before the window was shown.
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(Cell(0, row), QString::number(row));
            QCOMPARE(Cell(1, row), QString());
        }
        QCOMPARE(grid.Selected(), 0);
        // Typing opens an editor only when the view has the AnyKeyPressed trigger and the item
        // carries ItemIsEditable, so both are checked, the flag on one cell of each column.
        QVERIFY(grid.editTriggers().testFlag(QAbstractItemView::AnyKeyPressed));
        QVERIFY(grid.model()->flags(grid.model()->index(0, 1)).testFlag(Qt::ItemIsEditable));
        QVERIFY(grid.model()->flags(grid.model()->index(5, 0)).testFlag(Qt::ItemIsEditable));

        QCOMPARE(form_->Memo1->toPlainText(), QString());
        QCOMPARE(form_->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(!form_->Memo1->isReadOnly());
        QCOMPARE(form_->ebRepeat->text(), QStringLiteral("10"));
        QCOMPARE(form_->ebRepeat->echoMode(), QLineEdit::Normal);
        QCOMPARE(form_->btRepeat->text(), QStringLiteral("Repeat"));
    }

    // Each row describes one top menu, with position its index in the bar. The lists items and
    // keys run side by side and menus() reads both with the same index, so they must stay equally
    // long; an empty caption stands for a separator and still needs its entry in keys.
    void menus_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");  // "&" before the access key
        QTest::addColumn<QStringList>("items");
        // Each item's shortcuts, "" for none; "<Cut>" and so on: the platform's standard keys
        // (Ctrl+X... first), Delete's then Backspace; "<Redo>": Ctrl+Shift+Z, Ctrl+Y, then the
        // platform's others.
        QTest::addColumn<QStringList>("keys");
        // The items of File, Calculate and Clear keep their captions' text, access keys added.
        QTest::newRow("File") << 0 << "&File"
                              << QStringList{u"&Load"_s, u"&Save"_s, u""_s, u"&Quit"_s}
                              << QStringList{u"Ctrl+O"_s, u"Ctrl+S"_s, u""_s, u"Ctrl+Q"_s};
        // Undo and Redo have their bare captions here because nothing has been done yet. Once
        // there is a step to undo the caption names it, as "&Undo Clear Memo" in
        // titleFollowsFileAndChanges.
        QTest::newRow("Edit") << 1 << "&Edit"
                              << QStringList{u"&Undo"_s,   u"&Redo"_s, u""_s,
                                             u"Cu&t"_s,    u"&Copy"_s, u"&Paste"_s,
                                             u"&Delete"_s, u""_s,      u"Select &All"_s}
                              << QStringList{u"<Undo>"_s,   u"<Redo>"_s, u""_s,
                                             u"<Cut>"_s,    u"<Copy>"_s, u"<Paste>"_s,
                                             u"<Delete>"_s, u""_s,       u"<SelectAll>"_s};
        // None of these items has a shortcut, yet keys still holds nine empty entries, one for
        // each of the seven items and two separators.
        QTest::newRow("Calculate")
            << 2 << "&Calculate"
            << QStringList{u"&Present Value"_s,
                           u"&Rate of Return"_s,
                           u""_s,
                           u"Present Value &at Rate…"_s,
                           u"&Every Rate of Return"_s,
                           u"&Modified Rate of Return…"_s,
                           u"Apprai&sal at Rate…"_s,
                           u""_s,
                           u"Pr&ofile"_s}
            << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s};
        // The access key is L because Calculate already takes C; the four menus of the bar answer
        // to F, E, C and L.
        QTest::newRow("Clear") << 3 << "C&lear" << QStringList{u"Clear &Memo"_s, u"Clear &Table"_s}
                               << QStringList{u""_s, u""_s};
    }

    void menus() {
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QStringList, items);
        QFETCH(QStringList, keys);
        QCOMPARE(form_->menuBar(), form_->MainMenu1);
        const QList<QAction*> bar = form_->MainMenu1->actions();
        // The size is checked before bar is indexed, so a menu that is gone shows up as a failed
        // comparison and not as a read past the end of the list.
        QCOMPARE(bar.size(), 4);
        QAction* top = bar[position];
        QCOMPARE(top->text(), caption);
        QVERIFY(top->shortcut().isEmpty());
        QVERIFY(top->menu() != nullptr);
        const QList<QAction*> sub = top->menu()->actions();
        QCOMPARE(sub.size(), items.size());
        for (qsizetype i = 0; i < sub.size(); ++i) {
            QCOMPARE(sub[i]->text(), items[i]);
            QCOMPARE(sub[i]->isSeparator(), items[i].isEmpty());
            // PortableText spells the keys the same way whatever the platform or language, which
            // is what lets them be compared with literals like "Ctrl+O".
            QStringList shortcuts;
            for (const QKeySequence& shortcut : sub[i]->shortcuts()) {
                shortcuts.append(shortcut.toString(QKeySequence::PortableText));
            }
            QString expected = keys[i];
            // The arrays standard and first_key are read with the same k, so an entry added to one
            // needs its partner at the same place in the other.
            const std::pair<const char*, QKeySequence::StandardKey> standard[] = {
                {"<Undo>", QKeySequence::Undo},     {"<Cut>", QKeySequence::Cut},
                {"<Copy>", QKeySequence::Copy},     {"<Paste>", QKeySequence::Paste},
                {"<Delete>", QKeySequence::Delete}, {"<SelectAll>", QKeySequence::SelectAll}};
            const std::pair<const char*, const char*> first_key[] = {
                {"<Undo>", "Ctrl+Z"},  {"<Cut>", "Ctrl+X"}, {"<Copy>", "Ctrl+C"},
                {"<Paste>", "Ctrl+V"}, {"<Delete>", "Del"}, {"<SelectAll>", "Ctrl+A"}};
            for (qsizetype k = 0; k < std::ssize(standard); ++k) {
                if (expected == QLatin1String(standard[k].first)) {
                    QStringList platform_keys;
                    for (const QKeySequence& key : QKeySequence::keyBindings(standard[k].second)) {
                        platform_keys.append(key.toString(QKeySequence::PortableText));
                    }
                    // Only the first key is fixed by this test; the rest come from the platform's
                    // own list. value(0) gives an empty string when the platform binds no key, so
                    // that case fails the comparison without reading past the list. If the
                    // platform lists Del and Ctrl+D for Delete, expected ends as "Del, Ctrl+D,
                    // Backspace".
                    QCOMPARE(platform_keys.value(0), QLatin1String(first_key[k].second));
                    expected = platform_keys.join(QStringLiteral(", "));
                    if (standard[k].second == QKeySequence::Delete) {
                        expected += QStringLiteral(", Backspace");  // as in a spreadsheet
                    }
                }
            }
            // Redo is kept out of the table above because its order does not follow the
            // platform's. The two fixed keys come first and a platform key is added only if it is
            // not there yet: a platform list of Ctrl+Y, Ctrl+Shift+Z, Alt+Shift+Backspace gives
            // "Ctrl+Shift+Z, Ctrl+Y, Alt+Shift+Backspace".
            if (expected == QLatin1String("<Redo>")) {
                QStringList redo_keys{QStringLiteral("Ctrl+Shift+Z"), QStringLiteral("Ctrl+Y")};
                for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo)) {
                    if (!redo_keys.contains(key.toString(QKeySequence::PortableText))) {
                        redo_keys.append(key.toString(QKeySequence::PortableText));
                    }
                }
                expected = redo_keys.join(QStringLiteral(", "));
            }
            // Comparing the joined text checks the number and order of the shortcuts as well as
            // the keys. An item without shortcuts joins to an empty string, which matches the ""
            // in its row.
            QCOMPARE(shortcuts.join(QStringLiteral(", ")), expected);
        }
    }

    // Places are relative to the client area under the menu bar, not to the window. The two
    // negative heights stand for values that depend on the menu bar's height, known only once the
    // window exists; geometry() replaces them before it compares.
    void geometry_data() {
        QTest::addColumn<QString>("control");
        // Height -1: as high as the client area; -2: down to the bottom of the client area.
        QTest::addColumn<QRect>("expected");
        QTest::newRow("StringGrid1") << "StringGrid1" << QRect(0, 0, 225, -1);
        QTest::newRow("Memo1") << "Memo1" << QRect(240, 40, 360, -2);
        QTest::newRow("ebRepeat") << "ebRepeat" << QRect(240, 8, 100, 22);
        QTest::newRow("btRepeat") << "btRepeat" << QRect(360, 8, 80, 22);
    }

    // The fixed numbers hold on a screen with room for the designed 600 x 839 window; on a smaller
    // one the window opens lower than that and the size check fails.
    void geometry() {
        QFETCH(QString, control);
        QFETCH(QRect, expected);
        // The window: at the screen's corner, 600 x 839 with the menu bar taking its height
        // from the top of that area.
        QCOMPARE(form_->pos(), QPoint(0, 0));
        QCOMPARE(form_->size(), QSize(600, 839));
        const int bar = form_->MainMenu1->height();
        // The bar's height is subtracted in every later expectation, so it must be a real one:
        // with a height of 0 the client area would be expected to fill the window.
        QVERIFY(bar > 0);
        QWidget* client = form_->centralWidget();
        QCOMPARE(client->geometry(), QRect(0, bar, 600, 839 - bar));

        QWidget* widget = ControlNamed(control);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->parentWidget(), client);
        // With a menu bar 22 high the client area is 839 - 22 = 817 high: the grid's -1 becomes
        // 817, and the memo's -2 becomes 817 - 40 = 777, so that its bottom edge meets that of the
        // client area.
        if (expected.height() == -1) {
            expected.setHeight(client->height());
        } else if (expected.height() == -2) {
            expected.setHeight(client->height() - expected.y());
        }
        QCOMPARE(widget->geometry(), expected);
        // The widget's own geometry is in client coordinates; mapTo turns its corner into window
        // coordinates, which include the menu bar, before asking whether the whole control lies
        // inside the window.
        QVERIFY(form_->rect().contains(
            QRect(widget->mapTo(form_.get(), QPoint(0, 0)), widget->size())));

        QCOMPARE(form_->StringGrid1->columnWidth(0), 100);
        QCOMPARE(form_->StringGrid1->columnWidth(1), 100);
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(form_->StringGrid1->rowHeight(row), 21);
        }
    }

    // The smaller size is narrower than the memo's right edge at 240 + 360 = 600 and lower than
    // its bottom, so the memo must be cut off rather than moved or shrunk. The larger one leaves
    // free space on both sides, which the memo must not take.
    void resizeMovesOnlyTheGrid_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller") << QSize(500, 400);
        QTest::newRow("larger") << QSize(900, 1000);
    }

    void resizeMovesOnlyTheGrid() {
        QFETCH(QSize, size);
        // The memo keeps the place and size it has at the designed window size: down to the
        // bottom of the client area under the menu bar.
        const QRect memo(240, 40, 360, 839 - form_->MainMenu1->height() - 40);
        QCOMPARE(form_->Memo1->geometry(), memo);
        form_->resize(size);
        // The window system may grant a new size some time after resize() returns, so this waits
        // for it. The plain comparisons after it rely on the new size being in force.
        QTRY_COMPARE(form_->size(), size);
        const int client_height = form_->centralWidget()->height();
        QCOMPARE(client_height, size.height() - form_->MainMenu1->height());
        QCOMPARE(form_->StringGrid1->geometry(), QRect(0, 0, 225, client_height));
        QCOMPARE(form_->Memo1->geometry(), memo);
        QCOMPARE(form_->ebRepeat->geometry(), QRect(240, 8, 100, 22));
        QCOMPARE(form_->btRepeat->geometry(), QRect(360, 8, 80, 22));
    }

    // Qt's focus chain is a ring that also passes through inner widgets such as viewports and
    // scroll bars. The walk starts at the grid, keeps the four controls that accept Tab, each
    // once, and ends when it is back at the grid. Comparing the lists then checks the order and
    // that no control is left out.
    void tabOrder() {
        const QList<QWidget*> controls = {form_->StringGrid1, form_->Memo1, form_->ebRepeat,
                                          form_->btRepeat};
        QList<QWidget*> order;
        QWidget* widget = form_->StringGrid1;
        do {
            if (controls.contains(widget) && !order.contains(widget)
                && (widget->focusPolicy() & Qt::TabFocus)) {
                order.append(widget);
            }
            widget = widget->nextInFocusChain();
        } while (widget != form_->StringGrid1);
        QCOMPARE(order, controls);
    }

    void accessibleNames_data() {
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

    void accessibleNames() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget* widget = ControlNamed(control);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // Qt offers a widget's tool tip as its description when none has been set. As the tool tip
        // is checked to be empty below, a description found here must have been set for assistive
        // tools.
        const QString description = accessible->text(QAccessible::Description);
        QVERIFY(!description.isEmpty());
        QVERIFY(description != name);
        // Nothing a sighted user sees changes.
        QCOMPARE(widget->toolTip(), QString());
        QCOMPARE(widget->whatsThis(), QString());
        QCOMPARE(widget->statusTip(), QString());
    }

    void programWithoutDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");  // DISPLAY, or unset when empty
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");  // the start of standard output
        QTest::addColumn<QByteArray>("err");  // all of standard error
        // The message is a string view, which need not end in a zero byte, so it is copied by its
        // length; the newline is what the program adds when it prints it.
        const QByteArray no_display =
            QByteArray(kNoDisplayMessage.data(), qsizetype(kNoDisplayMessage.size())) + '\n';
        QTest::newRow("no display named") << QStringList{} << "" << 1 << QByteArray() << no_display;
        QTest::newRow("a file, no display named")
            << QStringList{u"flows.tsv"_s} << "" << 1 << QByteArray() << no_display;
        QTest::newRow("a display that does not answer")
            << QStringList{} << ":97" << 1 << QByteArray() << no_display;
        // The two options must work with no display at all and leave standard error empty. For
        // --version only the leading "korveline " is compared, so the row does not change with the
        // version number.
        QTest::newRow("--help") << QStringList{u"--help"_s} << "" << 0
                                << QByteArray(kUsageText.data(), qsizetype(kUsageText.size()))
                                << QByteArray();
        QTest::newRow("--version")
            << QStringList{u"--version"_s} << "" << 0 << QByteArray("korveline ") << QByteArray();
    }

    void programWithoutDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
#ifdef Q_OS_WIN
        // Status 1 marks the rows that expect the program to find no display; the option rows have
        // status 0 and still run on Windows.
        if (status == 1) {
            QSKIP("a Windows desktop is always there");
        }
#endif
        // For ":97" this looks for the socket /tmp/.X11-unix/X97. If an X server is there, the
        // program could open its window and stay open until the wait below runs out.
        if (!display.isEmpty()
            && QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + display.mid(1))) {
            QSKIP("that display exists on this machine");
        }
        // The child would otherwise inherit the display or the Qt platform this test itself runs
        // with, an offscreen one for example, and could start after all. An empty display column
        // leaves DISPLAY unset, not set to an empty value.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        if (!display.isEmpty()) {
            environment.insert(QStringLiteral("DISPLAY"), display);
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KORVELINE_PROGRAM), arguments);
        // A program that opened its window would not end by itself and fails here after 30
        // seconds. The exit status is checked before the code because the code means something
        // only after a normal exit.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        QByteArray written = program.readAllStandardOutput();
#ifdef Q_OS_WIN
        written.replace("\r\n", "\n");  // the console's text mode
#endif
        QVERIFY2(written.startsWith(out), qPrintable(QString::fromLatin1(written)));
        QCOMPARE(program.readAllStandardError(), err);
    }

    void startOnFile_data() {
        QTest::addColumn<QByteArray>("contents");  // empty: no such file
        QTest::newRow("flows") << QByteArray("0\t-100\t\r\n1\t110\t\r\n7\t5,5\t\r\n");
        QByteArray many;
        for (int line = 0; line < 130; ++line) {
            many += QByteArray::number(line) + "\ta" + QByteArray::number(line) + "\t\r\n";
        }
        QTest::newRow("more lines than rows") << many;
        QTest::newRow("no such file") << QByteArray();
    }

    // The expected table and messages are not written down but worked out first, by loading the
    // same file into a MemoryTable. The program is then started with the file as its argument, a
    // timer inside its event loop reads the window and closes it, and the two results are compared
    // once Run has returned.
    void startOnFile() {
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
        // Clearing first gives the comparison a defined table even when the load throws, as in the
        // row whose file does not exist.
        table::ClearTable(loaded);
        QStringList expected_messages;
        const auto note = [&](std::u16string_view text) {
            expected_messages.append(ToQString(text));
        };
        try {
            table::LoadCashFlowFile(loaded, FromQString(path), note);
        } catch (const std::exception& error) {
            // A failed load counts as one more message, with the exception's text put through
            // DisplayText, because the program is expected to show it in that form.
            note(numtext::DisplayText(numtext::FromUtf8(error.what())));
        }

        form_->hide();  // so that the program's window is the last one to close
        const QByteArray path_bytes = QFile::encodeName(path);
        char name[] = "korveline";
        // argv needs writable text ending in a zero byte, and Qt needs argc and argv for as long
        // as the application object lives. They are therefore declared before application, and so
        // is made, which is set back to null when the application object goes.
        std::vector<char> file_argument(path_bytes.begin(), path_bytes.end());
        file_argument.push_back('\0');
        char* argv[] = {name, file_argument.data(), nullptr};
        int argc = 2;
        TForm1* made = nullptr;
        bool shown_before_message = true;
        // isVisible() is already true right after show(), while isExposed() is true only once the
        // window is really on the screen. The flag can only turn from true to false, so one
        // message that comes too early is enough to fail the check after Run.
        person_.message = [&](std::u16string_view text) {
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
        // The timer fires inside Run, where made stays null until the window has been created.
        // After 10 seconds the window is read and closed even if the load is not done, so the
        // comparisons below report what is wrong and the test does not hang.
        QObject::connect(&poll, &QTimer::timeout, this, [&] {
            if (made == nullptr) {
                return;
            }
            // The load runs once the name is set and may tell of lines left out while the
            // window waits to be on the screen: done when the name and every message are there.
            const bool load_done = !made->OpenDialog1->FileName().empty()
                                   && messages_.size() >= expected_messages.size();
            if (!load_done && waited.elapsed() < 10000) {
                return;
            }
            poll.stop();  // read once: closing may take more turns of the loop
            remembered = ToQString(made->OpenDialog1->FileName());
            grid = made->StringGrid1;
            // The cells are copied as text, a row reading like "0|-100", while the window is still
            // open. After Run the pointer grid only shows that this reading took place; it is not
            // followed.
            for (int row = 0; row < 100; ++row) {
                table_seen += ToQString(made->StringGrid1->Cells(0, row)) + QLatin1Char('|')
                              + ToQString(made->StringGrid1->Cells(1, row)) + QLatin1Char('\n');
            }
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
        QCOMPARE(table_seen, table_expected);
        QCOMPARE(TakeMessages(), expected_messages);
        QVERIFY(shown_before_message);
    }

    void startRefusesBadArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList{u"-x"_s};
        QTest::newRow("two files") << QStringList{u"a.tsv"_s, u"b.tsv"_s};
    }

    void startRefusesBadArguments() {
        QFETCH(QStringList, arguments);
        // The arrays in bytes own the characters that argv points to. The pointers are taken by
        // reference after bytes is full, since data() gives each array its own writable copy,
        // which must then stay in place until Run has returned. argc leaves out the closing null:
        // two files give 3.
        std::vector<QByteArray> bytes{QByteArray("korveline")};
        for (const QString& argument : arguments) {
            bytes.push_back(argument.toUtf8());
        }
        std::vector<char*> argv;
        for (QByteArray& argument : bytes) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        int argc = static_cast<int>(bytes.size());
        TForm1* made = nullptr;
        Application application(argc, argv.data());
        application.Initialize();
        application.CreateForm(made);
        // Status 2 tells bad arguments apart from status 1, which stands for no display. The form
        // pointer stays null because the arguments are refused before a window is made.
        QCOMPARE(application.Run(), 2);
        QVERIFY(made == nullptr);
    }

    void applicationRunsUntilClosed() {
        form_->hide();  // so that the program's window is the last one to close
        int argc = 1;
        char name[] = "korveline";
        char* argv[] = {name, nullptr};
        TForm1* made = nullptr;
        {
            Application application(argc, argv);
            application.Initialize();
            application.CreateForm(made);
            QVERIFY(made == nullptr);  // nothing is made before Run

            QString filled_when_shown;
            bool visible = false;
            // The shot is queued now but can fire only once Run turns the event loop, by which
            // time the window has to exist, be filled and be visible. Closing it there is what
            // lets Run return.
            QTimer::singleShot(0, this, [&] {
                visible = made != nullptr && made->isVisible();
                if (made != nullptr) {
                    filled_when_shown = ToQString(made->StringGrid1->Cells(0, 99));
                    made->StringGrid1->WriteCell(1, 0, u"5");  // data in the table: no question
                    made->close();
                }
            });
            // The signal has to come exactly once, which works only because form_ was hidden
            // first: a second visible window would keep the close from being the last.
            QSignalSpy last_closed(qApp, &QGuiApplication::lastWindowClosed);
            QCOMPARE(application.Run(), 0);
            QVERIFY(visible);
            QCOMPARE(filled_when_shown, QStringLiteral("99"));
            QCOMPARE(last_closed.count(), 1);
            QVERIFY(made != nullptr);
            QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("korveline"));
            QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.korveline.Korveline"));
        }
        QVERIFY(made == nullptr);  // the window went with the application object
    }

    // The examples of the window's own headers hold.
    void appHeaderExamples() {
        for (const auto& example : HeaderExamplesOf("app/qt_text.h", "ToQString")) {
            const std::optional<std::u16string> units =
                korveline::testing::Literal16(example.args.at(0));
            QVERIFY2(units.has_value(), example.text.c_str());
            QCOMPARE(ToQString(*units), ExampleText(example.result));
        }
        constexpr std::string_view kError = "std::runtime_error(";
        for (const auto& example : HeaderExamplesOf("app/application.h", "ShowException")) {
            std::string_view argument = example.args.at(0);
            // The header writes the argument as C++ source. Cutting the 19 characters of kError
            // and the closing bracket turns std::runtime_error("a"), 23 characters long, into the
            // 3 characters "a" with its quotes, the form LiteralBytes is given.
            QVERIFY2(argument.starts_with(kError) && argument.ends_with(')'), example.text.c_str());
            argument = argument.substr(kError.size(), argument.size() - kError.size() - 1);
            const std::optional<std::string> what = korveline::testing::LiteralBytes(argument);
            QVERIFY2(what.has_value(), example.text.c_str());
            Application::ShowException(std::runtime_error(*what));
            QCOMPARE(TakeMessages(), QStringList{ExampleText(example.result)});
        }
    }

    void titleFollowsFileAndChanges() {
#ifdef Q_OS_WIN
        QSKIP("its file name holds characters that Windows names cannot");
#endif
        const QString caption = QStringLiteral("KORVELINE  Rate of Return calculator");
        // This reads the title handed to the window system, where Qt has already resolved its
        // "[*]" placeholder; windowTitle() returns the text as it was set.
        const auto shown = [&] { return form_->windowHandle()->title(); };
        QCOMPARE(form_->windowTitle(), caption);
        QCOMPARE(shown(), caption);
        auto* grid = form_->StringGrid1;
        // The write goes through RecordChange so that each call is one step that Undo can take
        // back; the checks below count on one trigger per edit.
        const auto edit = [&](const char16_t* text) {
            grid->RecordChange(QStringLiteral("Edit"), [&] { grid->WriteCell(1, 0, text); });
        };
        edit(u"-100");
        QVERIFY(form_->isWindowModified());
        QCOMPARE(shown(), QLatin1Char('*') + caption);
        form_->menUndo->trigger();
        QVERIFY(!form_->isWindowModified());
        QCOMPARE(shown(), caption);
        form_->menRedo->trigger();

        QTemporaryDir dir;
        // Qt reads "[*]" in a window title as the place for the changed mark and shows it
        // literally only when it is doubled. A file name holding it shows whether the name is
        // escaped: saved, it must read "flows [*].tsv", and changed, "flows [*].tsv*".
        const QString path = dir.filePath(QStringLiteral("flows [*].tsv"));
        answers_ = {path};
        form_->menSave->trigger();
        const QString saved = QStringLiteral("flows [*].tsv \u2014 ") + caption;
        QVERIFY(!form_->isWindowModified());
        QCOMPARE(shown(), saved);
        edit(u"-200");
        QCOMPARE(shown(), QStringLiteral("flows [*].tsv* \u2014 ") + caption);
        form_->menUndo->trigger();  // back to the saved table
        QCOMPARE(shown(), saved);
        // The mark depends on how the table stands to the saved one, not on whether the last
        // action was an edit. The steps are empty, -100 (saved), -200: two undos from -200 pass
        // the saved table and reach the empty one, which counts as changed again.
        form_->menUndo->trigger();  // before it
        QCOMPARE(shown(), QStringLiteral("flows [*].tsv* \u2014 ") + caption);
        // Clear Memo is no change to the table.
        form_->menRedo->trigger();
        form_->menPV->trigger();
        form_->menClrMemo->trigger();
        // The caption shows that Clear Memo took an undo step of its own, yet the title stays that
        // of the saved file.
        QCOMPARE(form_->menUndo->text(), QStringLiteral("&Undo Clear Memo"));
        QCOMPARE(shown(), saved);

        const QString other = dir.filePath(QStringLiteral("other.tsv"));
        {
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
        QCOMPARE(shown(), saved);
        QVERIFY(!form_->Doc().Changed());
        form_->menRedo->trigger();
        QCOMPARE(Cell(1, 0), QStringLiteral("-300"));
        QCOMPARE(shown(), QStringLiteral("other.tsv \u2014 ") + caption);
        // Save goes to the file the title names: after the load undone, the first one.
        form_->menUndo->trigger();
        edit(u"-400");
        // The empty answer gives the dialog no file name. Only the name the dialog opened with
        // matters here, and it has to be the first file's, although other.tsv was the last one
        // loaded.
        answers_ = {std::nullopt};
        form_->menSave->trigger();
        QCOMPARE(showings_.back().start_name, path);
    }
};

}  // namespace korveline::app::testing

// The macro makes a main that creates a QApplication and runs the slots. The .moc include after it
// is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(korveline::app::testing::StartTest)
#include "tst_window_start.moc"
