// The question before unsaved changes are closed: the window's close box, File > Quit,
// Ctrl+Q, the log-out, and a clean exit with a history.

#include <memory>
#include <optional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/document.h"
#include "app/qt_text.h"
#include "app/question_boxes.h"
#include "app/questions.h"
#include "app/string_grid.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"

namespace korveline::app::testing {

// Closes the window in every way the tests know and checks two things each time: how often the
// question about unsaved changes came up, and whether the window is still visible. A lambda in
// person_.close plays the person, counting its calls and returning a CloseAnswer, while answers_
// queues the names that the save dialog hands back, with nullopt for a cancelled dialog.
// closeQuestionBox sets no such lambda and works the real message box by keys from a timer.
// Answers have to be in place before the close starts, because the close does not return until it
// has them.
class CloseTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:

    void closeQuestion_data() {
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
        // Choosing Save does not close the window by itself. If the dialog is cancelled or the
        // write fails, nothing has been stored, so the window must stay or the typed amount would
        // be lost.
        QTest::newRow("Save, dialog cancelled") << true << "save"
                                                << "cancel" << false;
        QTest::newRow("Save, failing") << true << "save"
                                       << "fail" << false;
    }

    void closeQuestion() {
        QFETCH(bool, changed);
        QFETCH(QString, answer);
        QFETCH(QString, save_answer);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.tsv"));
        int asked = 0;
        person_.close = [&](QWidget* parent) {
            ++asked;
            // A QVERIFY leaves its function by a bare return, which a lambda returning CloseAnswer
            // cannot have, so a wrong parent is noted in unexpected_ instead.
            if (parent != form_.get()) {
                unexpected_ += QStringLiteral("the question's parent is not the window; ");
            }
            return answer == QLatin1String("save")      ? CloseAnswer::kSave
                   : answer == QLatin1String("discard") ? CloseAnswer::kDiscard
                                                        : CloseAnswer::kCancel;
        };
        if (changed) {
            FocusCell(0, 1);
            TypeIntoGrid(QStringLiteral("-100"));  // left open: typing counts at once
        }
        // Taken after the typing and before the close, so the later comparison shows that neither
        // the question nor a save alters the cells.
        const QStringList typed = Table();
        if (save_answer == QLatin1String("ok")) {
            answers_ = {path};
        } else if (save_answer == QLatin1String("cancel")) {
            answers_ = {std::nullopt};
        } else if (save_answer == QLatin1String("fail")) {
            // The folder does not exist, so the file cannot be created there and the save has to
            // fail with a message.
            answers_ = {dir.filePath(QStringLiteral("no such folder/saved.tsv"))};
        }
        QCOMPARE(form_->close(), closes);
        // The lambda refers to locals of this function, so it is taken out once the close is over.
        person_.close = nullptr;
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
            // The one row with an amount gives the one line: its first cell 0, the typed -100, a
            // tab after each, then CR LF.
            QCOMPARE(file.readAll(), QByteArray("0\t-100\t\r\n"));
        }
        if (changed && !closes) {
            QVERIFY(form_->Doc().Changed());  // still changed: asked again next time
        }
    }

    void quitAsksAsCloseDoes_data() {
        QTest::addColumn<bool>("by_key");  // Ctrl+Q, or the menu's item
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        const int cancel = int(CloseAnswer::kCancel);
        const int discard = int(CloseAnswer::kDiscard);
        // The queued answer is Cancel although nothing should be asked: a needless question would
        // then also keep the window open and show up twice.
        QTest::newRow("Ctrl+Q, nothing changed") << true << false << cancel << true;
        QTest::newRow("Ctrl+Q, changes, Cancel") << true << true << cancel << false;
        QTest::newRow("Ctrl+Q, changes, Discard") << true << true << discard << true;
        QTest::newRow("File > Quit, changes, Cancel") << false << true << cancel << false;
        QTest::newRow("File > Quit, changes, Discard") << false << true << discard << true;
    }

    void quitAsksAsCloseDoes() {
        QFETCH(bool, by_key);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        int asked = 0;
        person_.close = [&](QWidget*) {
            ++asked;
            // The enum travels through the test table as an int and becomes a CloseAnswer again
            // here.
            return static_cast<CloseAnswer>(answer);
        };
        // Qt matches a key shortcut only in the active window, so without this Ctrl+Q might do
        // nothing.
        QVERIFY(MakeActive());
        FocusCell(0, 1);
        if (changed) {
            TypeIntoGrid(QStringLiteral("-100"));
            // Return ends the cell's editor, so the amount is entered before the quit and Ctrl+Q
            // goes to the grid.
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

    void closeQuestionBox() {
        const std::unique_ptr<QMessageBox> box = MakeCloseQuestion(form_.get());
        QCOMPARE(box->text(), QStringLiteral("Save changes to the cash flows before closing?"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->standardButtons(),
                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Enter presses the default button and Escape the escape button, which the key presses
        // further down rely on.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Save));
        QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
        QCOMPARE(box->windowTitle(), QStringLiteral("KORVELINE  Rate of Return calculator"));
        // The real box answers: Enter saves, Escape cancels.
        form_->StringGrid1->RecordChange(QStringLiteral("Edit"),
                                         [&] { form_->StringGrid1->WriteCell(1, 0, u"1"); });
        modal_expected_ = "QMessageBox";
        for (const auto& [key, closes] :
             {std::pair{Qt::Key_Escape, false}, {Qt::Key_Return, true}}) {
            // The timer is set before close(), which blocks in the box's own event loop; the key
            // press arrives from inside that loop and ends it.
            QTimer::singleShot(50, this, [key = key] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    QTest::keyClick(modal, key);
                }
            });
            if (closes) {
                // Return picks Save, whose dialog is then cancelled. So close() returns false in
                // both passes, and the changes are still there for the second one.
                answers_ = {std::nullopt};  // Save's dialog, cancelled: the window stays
            }
            QVERIFY(!form_->close());
            QVERIFY(form_->isVisible());
        }
    }

    void logOutAsks() {
        int asked = 0;
        // Captured by reference: assigning to it later changes what the next question is answered.
        CloseAnswer answer = CloseAnswer::kCancel;
        person_.close = [&](QWidget*) {
            ++asked;
            return answer;
        };
        // Whether the session manager lets the program ask a person.
        const auto may_ask = [] { return true; };
        const auto may_not_ask = [] { return false; };
        QVERIFY(form_->LetSessionEnd(may_ask));  // nothing changed: nothing asked
        QCOMPARE(asked, 0);
        auto* grid = form_->StringGrid1;
        grid->RecordChange(QStringLiteral("Edit"), [&] { grid->WriteCell(1, 0, u"-100"); });
        QVERIFY(form_->LetSessionEnd(may_not_ask));  // no asking allowed: the session may end
        QCOMPARE(asked, 0);
        QVERIFY(!form_->LetSessionEnd(may_ask));  // Cancel stops the log-out
        QCOMPARE(asked, 1);
        answer = CloseAnswer::kDiscard;
        QVERIFY(form_->LetSessionEnd(may_ask));
        QCOMPARE(asked, 2);
        // Discard given at the log-out covers the close that follows, so the count stays at 2. It
        // covers only that one: after show(), the next close asks again and the count becomes 3.
        QVERIFY(form_->close());  // the close that follows asks no more
        QCOMPARE(asked, 2);
        form_->show();
        answer = CloseAnswer::kCancel;
        QVERIFY(!form_->close());  // but a later one does
        QCOMPARE(asked, 3);
    }

    void exitWithHistoryIsClean() {
        // Built with the sanitizers (the asan preset), this is where a window that reported
        // its history's end to itself while being destroyed failed.
        QTemporaryDir dir;
        const QString path = WrittenFile(dir, "good.tsv", "0\t-100\r\n");
        QVERIFY(!path.isEmpty());
        form_->OpenStartFile(FromQString(path));
        FocusCell(0, 1);
        TypeIntoGrid(QStringLiteral("5"));
        QTest::keyClick(OpenEditor(), Qt::Key_Return);
        int asked = 0;
        person_.close = [&](QWidget*) {
            ++asked;
            return CloseAnswer::kDiscard;
        };
        // The spy starts after the edit, so it counts only title changes made by closing and
        // destroying the window.
        QSignalSpy titles(form_.get(), &QWidget::windowTitleChanged);
        QVERIFY(form_->close());
        QCOMPARE(asked, 1);
        // Destroyed here and not at the test's end, so that the spy, which outlives the window,
        // can still be read.
        form_.reset();
        QCOMPARE(titles.count(), 0);
    }
};

}  // namespace korveline::app::testing

// The Q_OBJECT class is defined in this .cpp, so its moc output must be included after it.
// QTEST_MAIN makes the QApplication and runs the private slots, taking a test's rows from the slot
// of the same name with _data added.
QTEST_MAIN(korveline::app::testing::CloseTest)
#include "tst_window_close.moc"
