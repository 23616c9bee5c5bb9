// The answers beyond the two calculations, in the window: Present Value at Rate, Every Rate
// of Return and Modified Rate of Return, through the real dialogs and the real menu.

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/file_dialog.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/message_text.h"
#include "app/profile_window.h"
#include "app/qt_text.h"
#include "app/rate_dialog.h"
#include "app/string_grid.h"
#include "app/tests/scripted_questions.h"
#include "app/tests/window_steps.h"
#include "app/uMain.h"
#include "numtext/utf.h"
#include "plot/drawing.h"
#include "testing/example_settings.h"

using korveline::app::RateDialog;
using korveline::app::TForm1;
using korveline::app::ToQString;
namespace numtext = korveline::numtext;

namespace {

// The textbook investment, a row a year.
void FillFiveYears(TForm1& form) {
    const char16_t* amounts[] = {u"-120000", u"39000", u"30000", u"21000", u"37000", u"46000"};
    int row = 0;
    for (const char16_t* amount : amounts) {
        form.StringGrid1->WriteCell(1, row++, amount);
    }
}

QStringList MemoLines(const TForm1& form) {
    const QString text = form.Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Runs `act` on the modal dialog as soon as it is open.
template <class Act>
void OnModalDialog(QObject* context, Act act) {
    QTimer::singleShot(0, context, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->focusWidget() == nullptr) {
            if (dialog != nullptr) {
                dialog->reject();  // a failure, never a hang
            }
            QFAIL("no dialog is open, or nothing in it has the focus");
        }
        act(*dialog);
    });
}

// The window on the screen, holding -100 and 110 at times 0 and 1.
void ShowWithFlows(TForm1& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.StringGrid1->WriteCell(1, 0, u"-100");
    form.StringGrid1->WriteCell(1, 1, u"110");
}

}  // namespace

class AnswersTest : public QObject {
    Q_OBJECT

private slots:

    void init() {
        messages_.clear();
        person_.message = [this](std::u16string_view text) { messages_.append(ToQString(text)); };
        person_.rates = nullptr;  // the real dialogs
    }

    void calculateMenuKeepsItsItemsAndAddsTheAnswers() {
        TForm1 form(numtext::testing::EnUsSettings());
        QStringList captions;
        for (QAction* action : form.menCalc->actions()) {
            if (!action->isSeparator()) {
                captions.append(action->text().remove(QLatin1Char('&')));  // the access keys
            }
        }
        QCOMPARE(captions.mid(0, 2), QStringList({"Present Value", "Rate of Return"}));
        QVERIFY(captions.contains(QStringLiteral("Present Value at Rate…")));
        QVERIFY(captions.contains(QStringLiteral("Every Rate of Return")));
        QVERIFY(captions.contains(QStringLiteral("Modified Rate of Return…")));
    }

    // Typed as a person would: the finance rate, Tab, the reinvestment rate, Enter; the next
    // time the dialog opens with that pair.
    void modifiedRateDialogIsTypedAndRemembered() {
        TForm1 form(numtext::testing::DeDeSettings());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FillFiveYears(form);

        OnModalDialog(this, [](QDialog& dialog) {
            const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
            QCOMPARE(dialog.focusWidget(), edits.value(0));
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("10"));
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QCOMPARE(dialog.focusWidget(), edits.value(1));
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("12,0"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form.menMIRR->trigger();
        QCOMPARE(MemoLines(form), QStringList({"Modified rate of return is 12,61 %"}));

        QStringList shown;
        OnModalDialog(this, [&shown](QDialog& dialog) {
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
                shown.append(edit->text());
            }
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("14"));  // replaces 12,0
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form.menMIRR->trigger();
        QCOMPARE(shown, QStringList({"10", "12,0"}));
        QCOMPARE(MemoLines(form).last(), QStringLiteral("Modified rate of return is 13,48 %"));
        QVERIFY(messages_.isEmpty());
    }

    void cancelledDialogWritesNothing() {
        TForm1 form(numtext::testing::EnUsSettings());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        FillFiveYears(form);
        for (QAction* item : {form.menPVAt, form.menMIRR}) {
            OnModalDialog(this, [](QDialog& dialog) {
                QTest::keyClicks(dialog.focusWidget(), QStringLiteral("5"));
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            item->trigger();
        }
        QVERIFY(MemoLines(form).isEmpty());
        QVERIFY(messages_.isEmpty());
        QCOMPARE(form.RateDialog1->Texts(), std::vector<std::u16string>{u""});
    }

    void badRateAndBadCellShowTheirMessages() {
        TForm1 form(numtext::testing::EnUsSettings());
        ShowWithFlows(form);
        // A rate that is no number is refused inside the dialog, which stays open for the
        // right one.
        OnModalDialog(this, [](QDialog& dialog) {
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("7,25"));
            QTest::keyClick(&dialog, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QCOMPARE(
                dialog.findChild<korveline::app::MessageText*>(ToQString(RateDialog::kRefusalName))
                    ->Text(),
                QStringLiteral("rate 7,25 is no good."));
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("7.25"));  // over the selection
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form.menPVAt->trigger();
        form.StringGrid1->WriteCell(1, 5, u"25o0");
        form.StringGrid1->setCurrentCell(0, 0);
        OnModalDialog(this, [](QDialog& dialog) {
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("x"));  // replaces 7.25
            QTest::keyClick(&dialog, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        form.menPVAt->trigger();
        // The rate's refusal names no cell: the selection stays.
        QCOMPARE(form.StringGrid1->currentRow(), 0);
        OnModalDialog(this, [](QDialog& dialog) {
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("5"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form.menPVAt->trigger();
        QCOMPARE(form.StringGrid1->currentRow(), 5);  // the bad cell's does
        QCOMPARE(form.StringGrid1->currentColumn(), 1);
        QCOMPARE(messages_, QStringList({"amount 25o0 in row 5 is no good."}));
        QCOMPARE(MemoLines(form), QStringList({"at 7.25 % PV is $2.56"}));
    }

    void everyRateOfReturnAppendsTheRates() {
        TForm1 form(numtext::testing::EnUsSettings());
        form.StringGrid1->WriteCell(1, 0, u"-100");
        form.StringGrid1->WriteCell(1, 1, u"230");
        form.StringGrid1->WriteCell(1, 2, u"-132");
        form.menAllRates->trigger();
        QCOMPARE(MemoLines(form),
                 QStringList({"The amounts change sign 2 times: several rates of return may exist",
                              "Rate of return is 10.00 %", "Rate of return is 20.00 %"}));
    }

    // The picture of -100, 230, -132: two rates; it follows edits, and its size the window's.
    void profileShowsThePictureAndFollowsTheTable() {
        if (!KORVELINE_DRAWS) {
            QSKIP("this build draws no pictures (KORVELINE_WITH_CAIRO off)");
        }
        TForm1 form(numtext::testing::EnUsSettings());
        QVERIFY(korveline::app::testing::ShowProfileOfTwoRates(form));
        korveline::app::ProfileWindow* profile = form.Profile1;
        QVERIFY(profile->windowTitle().contains(QStringLiteral("Profile")));
        QVERIFY(!profile->isModal());
        QVERIFY(profile->Picture().has_value());
        QCOMPARE(profile->Picture()->rates.size(), std::size_t{2});
        QVERIFY(!profile->Image().isNull());
        const QString description =
            profile->findChild<QWidget*>(QStringLiteral("canvas"))->accessibleDescription();
        QVERIFY2(description.contains(QStringLiteral("10.00 % and 20.00 %")),
                 qPrintable(description));

        // Each change redraws once the changes pause; the main window keeps its log.
        form.StringGrid1->WriteCell(1, 2, u"-120");
        form.StringGrid1->WriteCell(1, 2, u"-132.25");
        form.StringGrid1->WriteCell(1, 2, u"5");  // one sign change left
        QTRY_COMPARE(profile->Picture()->rates.size(), std::size_t{1});
        QVERIFY(MemoLines(form).isEmpty());

        const QSize before = profile->Image().size();
        profile->resize(profile->width() + 200, profile->height() + 100);
        QTRY_COMPARE(profile->Image().width(), before.width() + 200);
        QCOMPARE(profile->Image().height(), before.height() + 100);
        QVERIFY(messages_.isEmpty());
    }

    void profileShowsABadCellInItsWindow() {
        if (!KORVELINE_DRAWS) {
            QSKIP("this build draws no pictures (KORVELINE_WITH_CAIRO off)");
        }
        TForm1 form(numtext::testing::EnUsSettings());
        ShowWithFlows(form);
        form.menProfile->trigger();
        korveline::app::ProfileWindow* profile = form.Profile1;
        QVERIFY(profile->Picture().has_value());
        form.StringGrid1->WriteCell(1, 3, u"25o0");
        QTRY_COMPARE(profile->Message(), std::u16string(u"amount 25o0 in row 3 is no good."));
        QVERIFY(!profile->Picture().has_value());
        form.StringGrid1->WriteCell(1, 3, u"");
        form.StringGrid1->WriteCell(0, 1, u"-100000");  // beyond the range at 30 %
        QTRY_COMPARE(profile->Message(), std::u16string(u"Floating point overflow."));
        form.StringGrid1->WriteCell(0, 1, u"1");
        QTRY_VERIFY(profile->Picture().has_value());
        QVERIFY(profile->Message().empty());
        QVERIFY(messages_.isEmpty());  // never a message box at every change
    }

    void profileSavesThePictureAsPlotDoes() {
        if (!KORVELINE_DRAWS) {
            QSKIP("this build draws no pictures (KORVELINE_WITH_CAIRO off)");
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TForm1 form(numtext::testing::EnUsSettings());
        form.StringGrid1->WriteCell(1, 0, u"-100");
        form.StringGrid1->WriteCell(1, 1, u"110");
        form.menProfile->trigger();
        std::u16string name;
        person_.file = [&name](korveline::app::FileDialog& dialog) {
            dialog.SetFileName(name);
            return true;
        };
        for (const char* file : {"p.svg", "p.PNG", "p.pdf"}) {
            name = korveline::app::FromQString(dir.filePath(QString::fromLatin1(file)));
            form.Profile1->btSavePicture->click();
            QFile saved(dir.filePath(QString::fromLatin1(file)));
            QVERIFY2(saved.open(QIODevice::ReadOnly), file);
            const QByteArray head = saved.read(8);
            QVERIFY2(head.contains("svg") || head.contains("<?xml") || head.contains("PNG")
                         || head.startsWith("%PDF"),
                     head.constData());
        }
        name = korveline::app::FromQString(dir.filePath(QStringLiteral("p.jpg")));
        form.Profile1->btSavePicture->click();
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_[0].contains(QStringLiteral(".svg, .png or .pdf")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("p.jpg"))));
        person_.file = nullptr;
    }

    // Where the program draws no pictures (a build without the drawing, or this program
    // copied alone, without its drawing module: the test without_drawing), the window says
    // so in one line where the picture would be, and Save Picture is disabled and asks for
    // no name.
    void profileWithoutDrawingSaysSoAndAsksNoName() {
        if (korveline::plot::DrawingAvailable()) {
            QSKIP("this program draws pictures (its copy without the drawing module runs this)");
        }
        TForm1 form(numtext::testing::EnUsSettings());
        QVERIFY(korveline::app::testing::ShowProfileOfTwoRates(form));
        korveline::app::ProfileWindow* profile = form.Profile1;
        const std::u16string line = numtext::FromUtf8(korveline::plot::NoDrawingMessage());
        QVERIFY(line.starts_with(u"Plotting is not available: "));
        QCOMPARE(profile->Message(), line);
        QVERIFY(!profile->Picture().has_value());
        QVERIFY(!profile->btSavePicture->isEnabled());
        QCOMPARE(profile->btSavePicture->toolTip(), ToQString(line));
        bool asked = false;
        person_.file = [&asked](korveline::app::FileDialog&) {
            asked = true;
            return false;
        };
        profile->SavePicture();
        QVERIFY(!asked);
        QCOMPARE(messages_, QStringList({ToQString(line)}));
        person_.file = nullptr;
    }

private:
    korveline::app::testing::ScriptedQuestions person_;
    QStringList messages_;
};

QTEST_MAIN(AnswersTest)
#include "tst_answers.moc"
