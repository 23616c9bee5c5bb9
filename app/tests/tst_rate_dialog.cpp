// The rate dialogs, as a person types into them: OK with a rate that is no number keeps
// the dialog open with that text selected and the words that say why inside it; only
// accepted rates are remembered; a per-cent sign after the rate is taken.

#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "app/memo.h"
#include "app/message_box.h"
#include "app/message_text.h"
#include "app/qt_text.h"
#include "app/rate_dialog.h"
#include "app/string_grid.h"
#include "app/tests/window_steps.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "testing/example_settings.h"

using namespace Qt::Literals::StringLiterals;

using korveline::app::RateDialog;
using korveline::app::TForm1;
using korveline::app::ToQString;
namespace numtext = korveline::numtext;

namespace {

using Texts = std::vector<std::u16string>;

korveline::app::MessageText* Refusal(QDialog& dialog) {
    return dialog.findChild<korveline::app::MessageText*>(ToQString(RateDialog::kRefusalName));
}

// After OK on a refused text: the dialog is open, the field at `field` has the focus and
// its whole text selected, and the dialog shows `message`.
void ExpectRefused(QDialog& dialog, int field, const QString& message) {
    QVERIFY(dialog.isVisible());
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    QLineEdit* edit = edits.value(field);
    QVERIFY(edit != nullptr);
    QCOMPARE(dialog.focusWidget(), edit);
    QVERIFY(edit->hasSelectedText());
    QCOMPARE(edit->selectedText(), edit->text());
    QVERIFY(Refusal(dialog) != nullptr);
    QVERIFY(Refusal(dialog)->isVisible());
    QCOMPARE(Refusal(dialog)->Text(), message);
    // All of it in view, inside the dialog.
    QVERIFY(dialog.rect().contains(
        QRect(Refusal(dialog)->mapTo(&dialog, QPoint(0, 0)), Refusal(dialog)->size())));
    QCOMPARE(edit->accessibleDescription(), message);
}

}  // namespace

namespace korveline::app::testing {

// Each test function makes its window, if any, in the settings it needs; messages are
// gathered, and the rate dialogs are the real ones.
class RateDialogTest : public WindowTest {
    Q_OBJECT

public:
    RateDialogTest() : WindowTest(Start::kNoWindow) {}

private Q_SLOTS:

    void refusedRateKeepsTheDialog_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("line");
        QTest::newRow("en_US") << false << "7,25"
                               << "7.25"
                               << "at 7.25 % PV is $2.56";
        QTest::newRow("de_DE") << true << "7.25"
                               << "7,25"
                               << "at 7,25 % PV is 2,56 €";
    }

    // Present Value at Rate in the real window: a rate in the other locale's format is
    // refused inside the dialog; the right one typed over it gives the line, and no message
    // box is shown.
    void refusedRateKeepsTheDialog() {
        QFETCH(bool, german);
        QFETCH(QString, bad);
        QFETCH(QString, good);
        QFETCH(QString, line);
        QVERIFY(OpenWindow(SettingsOfRow(german)));
        TForm1& form = *form_;
        form.StringGrid1->WriteCell(1, 0, u"-100");
        form.StringGrid1->WriteCell(1, 1, u"110");
        form.StringGrid1->setCurrentCell(0, 0);
        bool checked = false;
        OnModalDialog([&](QDialog& dialog) {
            QTest::keyClicks(dialog.focusWidget(), bad);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            ExpectRefused(dialog, 0, QStringLiteral("rate %1 is no good.").arg(bad));
            SaveScreenshot(QStringLiteral("rate-refused-%1")
                               .arg(QString::fromLatin1(QTest::currentDataTag())));
            QTest::keyClicks(dialog.focusWidget(), good);  // over the selected text
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
            checked = true;
        });
        form.menPVAt->trigger();
        QVERIFY(checked);
        QCOMPARE(MemoLines(form), QStringList({line}));
        QCOMPARE(form.RateDialog1->Texts(), Texts{korveline::app::FromQString(good)});
        QVERIFY(messages_.isEmpty());
        QCOMPARE(form.StringGrid1->currentRow(), 0);  // a rate's refusal names no cell
    }

    // The modified rate's dialog says which of its two fields holds no rate, and selects it.
    void modifiedRateDialogNamesTheField() {
        QVERIFY(OpenWindow(korveline::testing::EnUsSettings()));
        TForm1& form = *form_;
        const char16_t* amounts[] = {u"-120000", u"39000", u"30000", u"21000", u"37000", u"46000"};
        for (int row = 0; row < 6; ++row) {
            form.StringGrid1->WriteCell(1, row, amounts[row]);
        }
        bool checked = false;
        OnModalDialog([&](QDialog& dialog) {
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("10"));
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("12 percent"));
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            ExpectRefused(dialog, 1,
                          QStringLiteral("Reinvestment rate: rate 12 percent is no good."));
            SaveScreenshot(QStringLiteral("mirr-refused-reinvestment"));
            // The first field at fault is the one named, and the first one typed is kept.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("x"));
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            ExpectRefused(dialog, 0, QStringLiteral("Finance rate: rate x is no good."));
            QCOMPARE(dialog.findChildren<QLineEdit*>().value(1)->text(),
                     QStringLiteral("12 percent"));
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("10%"));
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("12 %"));
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
            checked = true;
        });
        form.menMIRR->trigger();
        QVERIFY(checked);
        QCOMPARE(MemoLines(form), QStringList({u"Modified rate of return is 12.61 %"_s}));
        QCOMPARE(form.MirrDialog1->Texts(), (Texts{u"10%", u"12 %"}));
        QVERIFY(messages_.isEmpty());
    }

    // A refused rate, then Cancel: nothing is written, and the next time the dialog offers the
    // rate last accepted, not the refused one.
    void onlyAcceptedRatesAreRemembered() {
        RateDialog dialog(u"Present Value at Rate", {{u"&Rate (%):", u"Rate in per cent"}},
                          korveline::testing::EnUsSettings(), nullptr);
        const std::vector<std::pair<QString, bool>> steps = {{u"5"_s, true},
                                                             {u"1e999"_s, false},
                                                             {u"abc"_s, false},
                                                             {u"6.5 %"_s, true},
                                                             {u"%"_s, false}};
        QString accepted;
        for (const auto& [typed, good] : steps) {
            QString offered;
            OnModalDialog([&](QDialog& qt) {
                offered = qobject_cast<QLineEdit*>(qt.focusWidget())->text();
                QTest::keyClicks(qt.focusWidget(), typed);
                QTest::keyClick(qt.focusWidget(), Qt::Key_Return);
                if (!good) {
                    ExpectRefused(qt, 0, QStringLiteral("rate %1 is no good.").arg(typed));
                    QTest::keyClick(qt.focusWidget(), Qt::Key_Escape);
                }
            });
            QCOMPARE(dialog.Execute(), good);
            QCOMPARE(offered, accepted);
            if (good) {
                accepted = typed;
            }
            QCOMPARE(dialog.Texts(), Texts{korveline::app::FromQString(accepted)});
        }
    }

    // A long rate without a blank: its words wrap inside the dialog, which keeps its width and
    // stays on the screen.
    void longRefusedRateStaysInView() {
        RateDialog dialog(u"Present Value at Rate", {{u"&Rate (%):", u"Rate in per cent"}},
                          korveline::testing::EnUsSettings(), nullptr);
        const QString typed = QString(600, QLatin1Char('9')) + QLatin1Char('x');
        OnModalDialog([&](QDialog& qt) {
            const int width = qt.width();
            QTest::keyClicks(qt.focusWidget(), typed);
            QTest::keyClick(qt.focusWidget(), Qt::Key_Return);
            ExpectRefused(qt, 0, QStringLiteral("rate %1 is no good.").arg(typed));
            QCOMPARE(qt.width(), width);
            QVERIFY(qt.screen()->availableGeometry().contains(qt.frameGeometry()));
            SaveScreenshot(QStringLiteral("rate-refused-long"));
            QTest::keyClick(qt.focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(!dialog.Execute());
        QCOMPARE(dialog.Texts(), Texts{u""});
    }

    void perCentSignIsTaken_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("7.25 %") << false << "7.25 %"
                                << "at 7.25 % PV is $2.56";
        QTest::newRow("7.25%") << false << "7.25%"
                               << "at 7.25 % PV is $2.56";
        QTest::newRow("7,25 %") << true << "7,25 %"
                                << "at 7,25 % PV is 2,56 €";
        QTest::newRow("7,25%") << true << "7,25%"
                               << "at 7,25 % PV is 2,56 €";
        QTest::newRow("10 %, whole") << false << "10 %"
                                     << "at 10 % PV is $0.00";
    }

    // The line is the one of the rate without its sign, exactly.
    void perCentSignIsTaken() {
        QFETCH(bool, german);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        TForm1& form = MakeWindow(SettingsOfRow(german));
        form.StringGrid1->WriteCell(1, 0, u"-100");
        form.StringGrid1->WriteCell(1, 1, u"110");
        OnModalDialog([&](QDialog& dialog) {
            QTest::keyClicks(dialog.focusWidget(), typed);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        form.menPVAt->trigger();
        QCOMPARE(MemoLines(form), QStringList({line}));
        QVERIFY(messages_.isEmpty());
    }
};

}  // namespace korveline::app::testing

QTEST_MAIN(korveline::app::testing::RateDialogTest)
#include "tst_rate_dialog.moc"
