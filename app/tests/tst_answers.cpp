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
#include "app/tests/window_steps.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "numtext/utf.h"
#include "plot/drawing.h"
#include "testing/example_settings.h"

using namespace Qt::Literals::StringLiterals;

using korveline::app::RateDialog;
using korveline::app::TForm1;
using korveline::app::ToQString;
namespace numtext = korveline::numtext;

namespace {

// The textbook investment, a row a year.
void FillFiveYears(TForm1& form) {
    // The first amount is the outlay and the other five are the returns. Only column 1 is written,
    // so the times stay the row numbers a new table starts with: -120000 at time 0 up to 46000 at
    // time 5.
    const char16_t* amounts[] = {u"-120000", u"39000", u"30000", u"21000", u"37000", u"46000"};
    int row = 0;
    for (const char16_t* amount : amounts) {
        // row++ passes the old value, so the six amounts land in rows 0 to 5 in the order listed.
        form.StringGrid1->WriteCell(1, row++, amount);
    }
}

// The window on the screen, holding -100 and 110 at times 0 and 1.
void ShowWithFlows(TForm1& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // These two flows are worth nothing at exactly 10 %, since 110 / 1.10 = 100. At 7.25 % they
    // give 110 / 1.0725 - 100 = 2.56, the figure one of the tests looks for.
    form.StringGrid1->WriteCell(1, 0, u"-100");
    form.StringGrid1->WriteCell(1, 1, u"110");
}

}  // namespace

namespace korveline::app::testing {

// Each test function makes its window in the settings it needs; the rate dialogs are the
// real ones.
class AnswersTest : public WindowTest {
    Q_OBJECT

public:
    AnswersTest() : WindowTest(Start::kNoWindow) {}

private Q_SLOTS:

    void calculateMenuKeepsItsItemsAndAddsTheAnswers() {
        TForm1& form = MakeWindow(korveline::testing::EnUsSettings());
        QStringList captions;
        for (QAction* action : form.menCalc->actions()) {
            if (!action->isSeparator()) {
                captions.append(action->text().remove(QLatin1Char('&')));  // the access keys
            }
        }
        QCOMPARE(captions.mid(0, 2), QStringList({u"Present Value"_s, u"Rate of Return"_s}));
        QVERIFY(captions.contains(QStringLiteral("Present Value at Rate…")));
        QVERIFY(captions.contains(QStringLiteral("Every Rate of Return")));
        QVERIFY(captions.contains(QStringLiteral("Modified Rate of Return…")));
        QVERIFY(captions.contains(QStringLiteral("Appraisal at Rate…")));
    }

    // A dated table typed as a German user types it (ISO for the first row): the answers
    // a year, the appraisal through its own dialog with the paybacks as German days, and a
    // time that is no date made the current cell.
    void datedTableGivesItsAnswersAYear() {
        QVERIFY(OpenWindow(korveline::testing::DeDeSettings()));
        TForm1& form = *form_;
        const std::u16string_view rows[][2] = {
            {u"2026-01-01", u"-1000"}, {u"1.2.2026", u"500"}, {u"01.12.2026", u"1000"}};
        for (int row = 0; row < 3; ++row) {
            form.StringGrid1->WriteCell(0, row, rows[row][0]);
            form.StringGrid1->WriteCell(1, row, rows[row][1]);
        }
        OnModalDialog([](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Appraisal at Rate"));
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("10"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form.menAppraise->trigger();
        OnModalDialog([](QDialog& dialog) {
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("7"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form.menPVAt->trigger();
        form.menAllRates->trigger();
        QCOMPARE(MemoLines(form),
                 QStringList(
                     {u"at 10 % a year PV is 412,45 \u20AC"_s,
                      u"at 10 % a year future value is 450,04 \u20AC"_s,
                      u"at 10 % a year profitability index is 1,41"_s, u"Payback on 02.07.2026"_s,
                      u"at 10 % a year discounted payback on 17.07.2026"_s,
                      u"at 7 % a year PV is 437,10 \u20AC"_s, u"The amounts change sign once"_s,
                      u"Rate of return is 100,66 % a year"_s}));
        QVERIFY(messages_.isEmpty());
        // The dialog remembers its rate apart from Present Value at Rate's.
        QCOMPARE(form.AppraisalDialog1->Texts(), std::vector<std::u16string>{u"10"});

        form.StringGrid1->WriteCell(0, 4, u"5");
        form.StringGrid1->WriteCell(1, 4, u"1");
        form.StringGrid1->setCurrentCell(0, 1);
        form.menAllRates->trigger();
        QCOMPARE(TakeMessages(), QStringList({u"time value 5 in row 4 is no date."_s}));
        QCOMPARE(form.StringGrid1->currentRow(), 4);
        QCOMPARE(form.StringGrid1->currentColumn(), 0);
    }

    // Typed as a person would: the finance rate, Tab, the reinvestment rate, Enter; the next
    // time the dialog opens with that pair.
    void modifiedRateDialogIsTypedAndRemembered() {
        QVERIFY(OpenWindow(korveline::testing::DeDeSettings()));
        TForm1& form = *form_;
        FillFiveYears(form);

        OnModalDialog([](QDialog& dialog) {
            const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
            QCOMPARE(dialog.focusWidget(), edits.value(0));
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("10"));
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QCOMPARE(dialog.focusWidget(), edits.value(1));
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("12,0"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form.menMIRR->trigger();
        QCOMPARE(MemoLines(form), QStringList({u"Modified rate of return is 12,61 %"_s}));

        QStringList shown;
        OnModalDialog([&shown](QDialog& dialog) {
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
                shown.append(edit->text());
            }
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("14"));  // replaces 12,0
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form.menMIRR->trigger();
        QCOMPARE(shown, QStringList({u"10"_s, u"12,0"_s}));
        QCOMPARE(MemoLines(form).last(), QStringLiteral("Modified rate of return is 13,48 %"));
        QVERIFY(messages_.isEmpty());
    }

    void cancelledDialogWritesNothing() {
        QVERIFY(OpenWindow(korveline::testing::EnUsSettings()));
        TForm1& form = *form_;
        FillFiveYears(form);
        for (QAction* item : {form.menPVAt, form.menMIRR}) {
            OnModalDialog([](QDialog& dialog) {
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
        TForm1& form = MakeWindow(korveline::testing::EnUsSettings());
        ShowWithFlows(form);
        // A rate that is no number is refused inside the dialog, which stays open for the
        // right one.
        OnModalDialog([](QDialog& dialog) {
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
        OnModalDialog([](QDialog& dialog) {
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("x"));  // replaces 7.25
            QTest::keyClick(&dialog, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        form.menPVAt->trigger();
        // The rate's refusal names no cell: the selection stays.
        QCOMPARE(form.StringGrid1->currentRow(), 0);
        OnModalDialog([](QDialog& dialog) {
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("5"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        form.menPVAt->trigger();
        QCOMPARE(form.StringGrid1->currentRow(), 5);  // the bad cell's does
        QCOMPARE(form.StringGrid1->currentColumn(), 1);
        QCOMPARE(TakeMessages(), QStringList({u"amount 25o0 in row 5 is no good."_s}));
        QCOMPARE(MemoLines(form), QStringList({u"at 7.25 % PV is $2.56"_s}));
    }

    void everyRateOfReturnAppendsTheRates() {
        TForm1& form = MakeWindow(korveline::testing::EnUsSettings());
        form.StringGrid1->WriteCell(1, 0, u"-100");
        form.StringGrid1->WriteCell(1, 1, u"230");
        form.StringGrid1->WriteCell(1, 2, u"-132");
        form.menAllRates->trigger();
        QCOMPARE(
            MemoLines(form),
            QStringList({u"The amounts change sign 2 times: several rates of return may exist"_s,
                         u"Rate of return is 10.00 %"_s, u"Rate of return is 20.00 %"_s}));
    }

    // The picture of -100, 230, -132: two rates; it follows edits, and its size the window's.
    void profileShowsThePictureAndFollowsTheTable() {
        if (!KORVELINE_DRAWS) {
            QSKIP("this build draws no pictures (KORVELINE_WITH_CAIRO off)");
        }
        TForm1& form = MakeWindow(korveline::testing::EnUsSettings());
        QVERIFY(ShowProfileOfTwoRates(form));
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

    // The Profile window by the keyboard alone: Save Picture has the focus when it opens
    // (Space, Enter and Alt+S save), the main window's keys work while it is active, and
    // Escape closes it.
    void profileByKeyboard() {
        TForm1& form = MakeWindow(korveline::testing::EnUsSettings());
        QVERIFY(ShowProfileOfTwoRates(form));
        korveline::app::ProfileWindow* profile = form.Profile1;
        QVERIFY(QTest::qWaitForWindowActive(profile));
        QCOMPARE(QApplication::focusWidget(), profile->btSavePicture);
        // The file dialogs it asks for, each cancelled, by kind.
        answers_ = {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        const auto kinds = [this] {
            QStringList shown;
            for (const DialogShowing& showing : showings_) {
                shown.append(showing.kind == FileDialog::Kind::kSave ? u"save"_s : u"open"_s);
            }
            return shown;
        };
        int closes = 0;
        person_.close = [&closes](QWidget* /*window*/) {
            ++closes;
            return CloseAnswer::kCancel;
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        // An access key's click is animated: it comes a moment later.
        QTRY_COMPARE(kinds(), QStringList({u"save"_s, u"save"_s, u"save"_s}));
        QVERIFY(QApplication::activeWindow() == profile);

        // A change of the table, undone and redone from the picture's window.
        form.StringGrid1->RecordChange(u"Edit"_s, [&] { form.StringGrid1->WriteCell(1, 3, u"7"); });
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.StringGrid1->Cells(1, 3), std::u16string());
        key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(form.StringGrid1->Cells(1, 3), std::u16string(u"7"));
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form.StringGrid1->Cells(1, 3), std::u16string(u"7"));
        key(Qt::Key_S, Qt::ControlModifier);
        key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(kinds(), QStringList({u"save"_s, u"save"_s, u"save"_s, u"save"_s, u"open"_s}));
        key(Qt::Key_Q, Qt::ControlModifier);  // the close question, answered Cancel
        QCOMPARE(closes, 1);
        QVERIFY(form.isVisible());
        QVERIFY(profile->isVisible());

        key(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!profile->isVisible());
        QVERIFY(form.isVisible());
        person_.close = nullptr;
    }

    void profileShowsABadCellInItsWindow() {
        if (!KORVELINE_DRAWS) {
            QSKIP("this build draws no pictures (KORVELINE_WITH_CAIRO off)");
        }
        TForm1& form = MakeWindow(korveline::testing::EnUsSettings());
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
        TForm1& form = MakeWindow(korveline::testing::EnUsSettings());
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
        const QStringList shown = TakeMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].contains(QStringLiteral(".svg, .png or .pdf")));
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
        TForm1& form = MakeWindow(korveline::testing::EnUsSettings());
        QVERIFY(ShowProfileOfTwoRates(form));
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
        QCOMPARE(TakeMessages(), QStringList({ToQString(line)}));
        person_.file = nullptr;
    }
};

}  // namespace korveline::app::testing

QTEST_MAIN(korveline::app::testing::AnswersTest)
#include "tst_answers.moc"
