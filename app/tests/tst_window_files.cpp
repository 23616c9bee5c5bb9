// Files and their dialogs: Save and Load, the question before another file is replaced,
// cancelled dialogs, long files and lines, the name filters and endings, dropped files.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "app/document.h"
#include "app/file_dialog.h"
#include "app/file_drop.h"
#include "app/qt_text.h"
#include "app/question_boxes.h"
#include "app/string_grid.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "numtext/display_text.h"
#include "numtext/utf.h"
#include "table/cash_flow_file.h"
#include "table/memory_table.h"
#include "table/save_refused.h"
#include "testing/example_literal.h"

using namespace Qt::Literals::StringLiterals;

namespace korveline::app::testing {

// Sends files through the window's Save, Load and drop handling and compares bytes, cells,
// messages and remembered names. The person is scripted: answers_ queues the names the file
// dialogs return, nullopt for a cancelled one, and replace_answers_ the replies to the replace
// question, while showings_ and replace_asked_ record what was shown. A test queues its answers,
// triggers the menu action, then looks at the results. fileDialogExecute removes the script to run
// the real QFileDialog, and the tests of filters and endings call FileDialog's functions without
// any showing. Files that get written lie in a QTemporaryDir, which deletes them at the end of the
// test.
class FilesTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:

    void saveThenLoad() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("flows.tsv"));
        // An entry is the row, its first cell and its second cell, parted by bars: 3|3|100 puts
        // "3" and "100" into row 3.
        Fill({u"3|3|100"_s, u"7|7|-50.5"_s});

        answers_ = {path};
        form_->menSave->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the two filled rows are written. Their position is not: rows 3 and 7 become the
        // first and second line, so loading puts them into rows 0 and 1.
        QCOMPARE(file.readAll(), QByteArray("3\t100\t\r\n7\t-50.5\t\r\n"));
        file.close();

        // Emptied first, so that what is found afterwards can only have come from the file.
        form_->menuClearTable->trigger();
        answers_ = {path};
        form_->menLoad->trigger();
        QCOMPARE(Cell(0, 0), QStringLiteral("3"));
        QCOMPARE(Cell(1, 0), QStringLiteral("100"));
        QCOMPARE(Cell(0, 1), QStringLiteral("7"));
        QCOMPARE(Cell(1, 1), QStringLiteral("-50.5"));
        // Rows beyond the file's last line get their own number in the first cell and an empty
        // second one, for example "2" and "" in row 2.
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
    void saveAsksBeforeReplacingAnotherFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString own = dir.filePath(QStringLiteral("flows.tsv"));
        const QString other = dir.filePath(QStringLiteral("other.tsv"));
        const auto contents = [](const QString& path) {
            QFile file(path);
            // The marker keeps a file that cannot be opened from being taken for an empty one.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
        };
        {
            // The inner block ends the QFile, which writes out its buffer and closes it before the
            // window touches the same file.
            QFile file(other);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("precious\t1\t\r\n");
        }
        Fill({u"3|3|100"_s});

        // The third name differs from the first as text only: the "/./" step leads to the same
        // file.
        answers_ = {own, own, dir.path() + QStringLiteral("/./flows.tsv")};
        form_->menSave->trigger();  // a new file
        form_->menSave->trigger();  // its own file again
        form_->menSave->trigger();  // the same file by another spelling
        QCOMPARE(replace_asked_, QStringList());
        QCOMPARE(contents(own), QByteArray("3\t100\t\r\n"));

        // Fill adds to the table here: row 3 keeps its 100, as the two lines saved further down
        // show.
        Fill({u"4|4|200"_s});
        answers_ = {other};
        // Refused: the other file keeps its bytes, and the document keeps its own name, so a later
        // save without a question still means flows.tsv.
        replace_answers_ = {false};
        form_->menSave->trigger();
        QCOMPARE(replace_asked_, QStringList{other});
        QCOMPARE(contents(other), QByteArray("precious\t1\t\r\n"));
        // Compared as files and not as text, since the last save used the spelling with "/./".
        QVERIFY(QFileInfo(ToQString(form_->Doc().FileName())) == QFileInfo(own));

        answers_ = {other};
        replace_answers_ = {true};
        form_->menSave->trigger();
        QCOMPARE(replace_asked_, (QStringList{other, other}));
        QCOMPARE(contents(other), QByteArray("3\t100\t\r\n4\t200\t\r\n"));
        QCOMPARE(form_->Doc().FileName(), FromQString(other));
        QVERIFY(!form_->Doc().Changed());

        // other.tsv is now the table's own, and flows.tsv another file.
        answers_ = {other, own};
        // One reply is enough for two saves: the first goes to the table's own file and asks
        // nothing, the second asks about flows.tsv and is refused. That file therefore still lacks
        // the line of row 4.
        replace_answers_ = {false};
        form_->menSave->trigger();
        form_->menSave->trigger();
        QCOMPARE(replace_asked_, (QStringList{other, other, own}));
        QCOMPARE(contents(own), QByteArray("3\t100\t\r\n"));
    }

    // The real question: its words name the file without its folder; Cancel is the default
    // and the escape button, so that Return or Escape replaces nothing.
    void replaceQuestionDefaultsToCancel() {
        const std::unique_ptr<QMessageBox> box =
            MakeReplaceQuestion(u"/home/a/cash flows.tsv", form_.get());
        QCOMPARE(box->text(),
                 QStringLiteral("cash flows.tsv already exists. Do you want to replace it?"));
        // A file name may hold characters that look like markup; as plain text they are shown as
        // they are.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->buttons().size(), 2);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
        QAbstractButton* replace = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            // Replace is found by its role, since its text is the program's own and Cancel is the
            // one reached as a standard button.
            if (box->buttonRole(button) == QMessageBox::AcceptRole) {
                replace = button;
            }
        }
        QVERIFY(replace != nullptr);
        QCOMPARE(replace->text(), QStringLiteral("&Replace"));
        QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("&Cancel"));
        for (QAbstractButton* button : box->buttons()) {  // on every platform
            // Without this style hint the letter after the ampersand would not be underlined, and
            // the shortcut would not be seen.
            QVERIFY(button->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, button));
        }
        QCOMPARE(box->windowTitle(), QStringLiteral("KORVELINE  Rate of Return calculator"));
    }

    void cancelledDialogsDoNothing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Fill({u"3|3|100"_s});
        form_->menRR->trigger();
        // Taken after menRR has run, so that any line a cancelled dialog adds to or removes from
        // the memo is noticed.
        const QStringList memo = MemoLines(*form_);

        answers_ = {std::nullopt, std::nullopt};
        form_->menSave->trigger();
        form_->menLoad->trigger();
        QCOMPARE(showings_.size(), std::size_t{2});
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
        QCOMPARE(Cell(0, 3), QStringLiteral("3"));
        QCOMPARE(Cell(1, 3), QStringLiteral("100"));
        QCOMPARE(Cell(1, 4), QString());
        QCOMPARE(MemoLines(*form_), memo);
        // A cancelled showing must not leave a name behind, or the next showing would start from
        // it.
        QCOMPARE(form_->SaveDialog1->FileName(), std::u16string());
        QCOMPARE(form_->OpenDialog1->FileName(), std::u16string());
    }

    void dialogsRememberTheirOwnNames() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString saved = dir.filePath(QStringLiteral("a.tsv"));
        const QString loaded = dir.filePath(QStringLiteral("b.tsv"));
        // Opening for writing creates the file, and the temporary QFile closes it again at the end
        // of the statement.
        QFile(loaded).open(QIODevice::WriteOnly);  // an empty file loads as "no lines"

        // The answers are used up in order: save, save, load, load. The second of each pair is
        // cancelled, because only the name it starts with matters.
        answers_ = {saved, std::nullopt, loaded, std::nullopt};
        form_->menSave->trigger();
        form_->SaveDialog1->SetFilter(u"something else|*");  // set again before every showing
        form_->menSave->trigger();
        form_->menLoad->trigger();
        form_->menLoad->trigger();
        QCOMPARE(showings_.size(), std::size_t{4});
        QCOMPARE(showings_[0].start_name, QString());
        QCOMPARE(showings_[1].start_name, saved);
        QCOMPARE(showings_[1].filter, QStringLiteral("tab separated values|*.tsv"));
        QCOMPARE(showings_[2].start_name, QString());  // the open dialog has its own name
        QCOMPARE(showings_[3].start_name, loaded);
    }

    void loadReportsLinesLeftOut() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("long.tsv"));
        QByteArray bytes;
        for (int line = 0; line < 150; ++line) {
            bytes += QByteArray::number(line) + "\tv" + QByteArray::number(line) + "\t\r\n";
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        // What the loader itself says about this file, to compare the window's box with.
        std::vector<std::u16string> expected;
        table::MemoryTable memory;
        // The loader passes its message to the callback; the text is copied into a string because
        // a view need not outlive the call.
        table::LoadCashFlowFile(memory, FromQString(path),
                                [&](std::u16string_view text) { expected.emplace_back(text); });
        // One message covers all 50 lines left out, so the window has exactly one box to show.
        QCOMPARE(expected.size(), std::size_t{1});

        answers_ = {path};
        form_->menLoad->trigger();
        QCOMPARE(TakeMessages(), QStringList{ToQString(expected[0])});
        QCOMPARE(Cell(0, 99), QStringLiteral("99"));
        QCOMPARE(Cell(1, 99), QStringLiteral("v99"));
    }

    void saveRefusedMessage() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("refused.tsv"));
        Fill({u"0|1\t2|5"_s});  // a tab in a cell would not load back as it is

        QString expected;
        table::MemoryTable memory;
        // The same cells as in the window's table, so that the refusal's own words can be caught
        // and compared, not written out a second time here.
        memory.SetCell(0, 0, u"1\t2");
        memory.SetCell(1, 0, u"5");
        try {
            table::SaveCashFlowFile(memory, FromQString(path));
        } catch (const table::ESaveRefused& refused) {
            // what() gives UTF-8 bytes; they are turned into UTF-16 and then into display text,
            // the form the window's message is compared in.
            expected = ToQString(numtext::DisplayText(numtext::FromUtf8(refused.what())));
        }
        // Had the save not thrown, expected would still be empty and the comparison below would
        // mean little.
        QVERIFY(!expected.isEmpty());

        answers_ = {path};
        form_->menSave->trigger();
        QCOMPARE(TakeMessages(), QStringList{expected});
        // A refused save leaves no file behind, not even an empty one.
        QVERIFY(!QFile::exists(path));
    }

    void loadedLongLineStaysWholeAndPaintsAsItsStart() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("long.tsv"));
        // Text, however long: a number's cell would be aligned by what its whole text reads
        // as, and these digits alone are beyond the double range, their start is not.
        QByteArray amount = "x";
        // One digit is added in each pass until the text has 4,194,304 bytes: x0123456789012 and
        // so on.
        for (int i = 0; amount.size() < 4 * 1024 * 1024; ++i) {
            amount += QByteArray::number(i % 10);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0\t" + amount + "\t\r\n");
        file.close();
        form_->StringGrid1->setCurrentCell(50, 0);  // no painted cell is the current one
        form_->StringGrid1->scrollToTop();

        answers_ = {path};
        form_->menLoad->trigger();
        QCOMPARE(Cell(1, 0), QString::fromLatin1(amount));
        // The huge cell looks as a cell holding only its start: the same pixels.
        auto* grid = form_->StringGrid1;
        // WriteCell takes the column first, the model's index the row first. So this is row 1 of
        // the amount column, which index(1, 1) finds, and the huge cell above it is index(0, 1).
        grid->WriteCell(1, 1, FromQString(QString::fromLatin1(amount.left(200))));
        const QRect huge = grid->visualRect(grid->model()->index(0, 1));
        const QRect start = grid->visualRect(grid->model()->index(1, 1));
        // Images of different sizes are never equal, so the sizes are checked first to tell that
        // case from a difference in the painting.
        QCOMPARE(huge.size(), start.size());
        const QImage painted = grid->viewport()->grab(huge).toImage();
        QCOMPARE(painted, grid->viewport()->grab(start).toImage());
        QVERIFY(painted
                != grid->viewport()
                       ->grab(grid->visualRect(grid->model()->index(2, 1)))
                       .toImage());  // an empty cell looks different: text was painted
        // Read again after painting: the shortening is for the screen only and must not reach the
        // stored text.
        QCOMPARE(Cell(1, 0), QString::fromLatin1(amount));
    }

    void fileDialogBuild_data() { AddBoolRows("save", "open", "save"); }

    void fileDialogBuild() {
        QFETCH(bool, save);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = dir.filePath(QStringLiteral("last.tsv"));
        FileDialog* dialog = save ? form_->SaveDialog1 : form_->OpenDialog1;
        dialog->SetFilter(u"tab separated values|*.tsv");
        dialog->SetFileName(FromQString(name));
        // The dialog is built but not shown, so its settings can be read without an event loop.
        const std::unique_ptr<QFileDialog> qt = dialog->MakeQtDialog();
        QCOMPARE(qt->nameFilters(), QStringList{u"tab separated values (*.tsv)"_s});
        QCOMPARE(qt->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QCOMPARE(qt->windowTitle(), save ? QStringLiteral("Save") : QStringLiteral("Load"));
        // AnyFile holds for loading too, and it accepts a name that does not exist; last.tsv is
        // never created in this test.
        QCOMPARE(qt->fileMode(), QFileDialog::AnyFile);
        // The window asks its own replace question on saving, so Qt's must be off or the person
        // would be asked twice.
        QCOMPARE(qt->testOption(QFileDialog::DontConfirmOverwrite), save);
        QCOMPARE(qt->selectedFiles(), QStringList{name});
        QCOMPARE(qt->parentWidget(), form_.get());
    }

    void fileDialogNameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        for (const auto& example : HeaderExamplesOf("app/file_dialog.h", "QtNameFilters")) {
            QStringList expected;
            const std::string_view list = example.result;
            // The expected list is written in braces. The size check comes first because size() -
            // 2 would wrap around for a shorter text; "{}" leaves an empty part to split.
            QVERIFY(list.size() >= 2 && list.front() == '{' && list.back() == '}');
            for (const std::string& part :
                 korveline::testing::SplitList(list.substr(1, list.size() - 2))) {
                expected.append(ExampleText(part));
            }
            QTest::newRow(example.text.c_str()) << ExampleText(example.args.at(0)) << expected;
        }
        QTest::newRow("empty") << "" << QStringList{};
    }

    void fileDialogNameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(FileDialog::QtNameFilters(FromQString(filter)), expected);
    }

    void fileDialogExecute_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("accept");
        QTest::newRow("open, chosen") << false << true;
        QTest::newRow("open, cancelled") << false << false;
        QTest::newRow("save over an existing file, no question") << true << true;
        QTest::newRow("save, cancelled") << true << false;
    }

    void fileDialogExecute() {
        QFETCH(bool, save);
        QFETCH(bool, accept);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString before = dir.filePath(QStringLiteral("before.tsv"));
        const QString chosen = dir.filePath(QStringLiteral("chosen.tsv"));
        if (save) {
            QFile(chosen).open(QIODevice::WriteOnly);  // replaced without a question
        }
        FileDialog* dialog = save ? form_->SaveDialog1 : form_->OpenDialog1;
        person_.file = nullptr;           // the real dialog
        modal_expected_ = "QFileDialog";  // any other modal, a question above all, fails
        dialog->SetFilter(u"tab separated values|*.tsv");
        dialog->SetFileName(FromQString(before));
        bool found = false;
        // Set before Execute(), which blocks until the dialog ends. The lambda runs inside the
        // dialog's event loop, and its references stay valid because this function is still
        // waiting there.
        QTimer::singleShot(0, this, [&] {
            auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            found = qt != nullptr;
            if (!found) {
                unexpected_ += QStringLiteral("no modal file dialog; ");
                return;
            }
            if (accept) {
                qt->selectFile(chosen);
                // accept() is a protected slot of QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(qt, "accept");  // as the dialog's own button does
            } else {
                qt->reject();
            }
            // accept() may decline to close the dialog, and Execute() would then never return.
            if (qt->isVisible()) {
                unexpected_ += QStringLiteral("the file dialog stayed open; ");
                qt->reject();  // never leave it waiting
            }
        });
        const bool result = dialog->Execute();
        QVERIFY(found);
        QCOMPARE(result, accept);
        // A cancelled dialog keeps the name it was given before the showing.
        QCOMPARE(ToQString(dialog->FileName()), accept ? chosen : before);
    }

    void saveNameGetsEnding_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        const QString tsv = QStringLiteral("tab separated values (*.tsv)");
        QTest::newRow("no ending") << "/tmp/flows" << tsv << "/tmp/flows.tsv";
        QTest::newRow("its own ending") << "/tmp/flows.txt" << tsv << "/tmp/flows.txt";
        QTest::newRow("the ending") << "/tmp/flows.tsv" << tsv << "/tmp/flows.tsv";
        // A dot that begins the name starts no ending, so .flows still gets .tsv.
        QTest::newRow("a leading dot") << "/tmp/.flows" << tsv << "/tmp/.flows.tsv";
        // Only the part after the last slash counts; the dot in a.b belongs to the folder.
        QTest::newRow("a dot in the folder") << "/tmp/a.b/flows" << tsv << "/tmp/a.b/flows.tsv";
        QTest::newRow("every file") << "/tmp/flows"
                                    << "every file (*)"
                                    << "/tmp/flows";
        // With two patterns there is no single ending to add, so the name stays as typed. The same
        // goes for "*", which names none.
        QTest::newRow("two patterns") << "/tmp/flows"
                                      << "a (*.x *.y)"
                                      << "/tmp/flows";
    }

    void saveNameGetsEnding() {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QCOMPARE(FileDialog::NameWithEnding(name, filter), saved);
    }

    void droppedFileLoads() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dropped flows.tsv"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("0\t-100\r\n1\t110\r\n");
        }
#ifdef Q_OS_WIN
        // A Windows name comes as the URL's UTF-16 path, with the system's separators.
        QMimeData drive;
        drive.setUrls({QUrl(QStringLiteral("file:///C:/data/a%20b.tsv"))});
        QCOMPARE(DroppedFileName(drive), std::optional(std::u16string(u"C:\\data\\a b.tsv")));
#else
        // A name that is not UTF-8 keeps its bytes.
        QMimeData odd;
        odd.setUrls({QUrl(QStringLiteral("file:///tmp/a%FF%20b.tsv"))});
        // The byte FF is not valid UTF-8 and is kept as the lone surrogate DC00 + FF = DCFF, while
        // %20 becomes a space. That space also ends the hex escape in the literal, where a b
        // directly after it would be read as another digit.
        QCOMPARE(DroppedFileName(odd), std::optional(std::u16string(u"/tmp/a\xDCFF b.tsv")));
#endif
        const QStringList before = Table();
        // Dropped on the window, and on the log, which would take text of its own.
        for (QWidget* target : {static_cast<QWidget*>(form_.get()), form_->Memo1->viewport()}) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            const QPoint at = target->rect().center();
            // The events are made by hand and sent directly, with no window system involved. The
            // enter comes first, as in a real drag, where a target that does not accept it gets no
            // drop.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
            QVERIFY(drop.isAccepted());
            QCOMPARE(Cell(1, 0), QStringLiteral("-100"));
            QCOMPARE(Cell(1, 1), QStringLiteral("110"));
            // Had the log handled the drop itself, the file's URL would stand in it as text.
            QCOMPARE(form_->Memo1->toPlainText(), QString());
            QCOMPARE(
                form_->windowHandle()->title(),
                QStringLiteral("dropped flows.tsv \u2014 KORVELINE  Rate of Return calculator"));
            // The whole load is a single step in the history, so one undo restores every cell.
            form_->menUndo->trigger();
            QCOMPARE(Table(), before);
            // A drop sets the open dialog's name as a load does, with the system's own separators.
            QCOMPARE(ToQString(form_->OpenDialog1->FileName()), QDir::toNativeSeparators(path));
        }
        // Text, or two files, are no file to load.
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_.get(), &enter);
        QVERIFY(!enter.isAccepted());
        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
        // Two URLs are refused even when both name the same file: the number counts, not the
        // names.
        QVERIFY(!DroppedFileName(two));
    }
};

}  // namespace korveline::app::testing

// The Q_OBJECT class above lives in this .cpp, so the moc output included below must follow its
// definition.
QTEST_MAIN(korveline::app::testing::FilesTest)
#include "tst_window_files.moc"
