// Where Calculate > Profile opens its window: always within the screen's free area, the
// Save Picture button included, beside the table where the screen has room, over it
// otherwise. The window test runs on whatever screen it is given; the test command runs
// it on a 1280x1024 and a 1024x768 Xvfb screen.

#include <algorithm>
#include <string>
#include <vector>

#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/profile_window.h"
#include "app/string_grid.h"
#include "app/tests/window_steps.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "plot/module_api.h"
#include "testing/example_settings.h"

using korveline::app::kBesideGap;
using korveline::app::PlaceBeside;
using korveline::app::TForm1;
namespace numtext = korveline::numtext;

namespace {

// The Profile window's own sizes: its picture at full size with a row of buttons, and
// the least its layout takes.
const QSize kWanted(korveline::plot::kPlotWidth, korveline::plot::kPlotHeight + 40);
const QSize kLeast(korveline::plot::kPlotMinWidth + 22, korveline::plot::kPlotMinHeight + 60);

QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

namespace korveline::app::testing {

// The places are worked out without a window; the last test makes one.
class ProfilePlaceTest : public WindowTest {
    Q_OBJECT

public:
    ProfilePlaceTest() : WindowTest(Start::kNoWindow) {}

private Q_SLOTS:
    void staysOnEveryScreenFromTheSmallestUp();
    void besideTheTableWhereThereIsRoom();
    void profileWindowOpensWithinTheScreen_data();
    void profileWindowOpensWithinTheScreen();
};

// Every screen from 1024x768 up, with and without a panel, the main window anywhere on it
// (even partly off it) and with or without decorations: the window is wholly inside the
// free area, no larger than wanted, no smaller than its least, and off the main window
// whenever one side has room for it.
void ProfilePlaceTest::staysOnEveryScreenFromTheSmallestUp() {
    const std::vector<QSize> screens = {{1024, 768}, {1280, 1024}, {1366, 768},
                                        {1440, 900}, {1920, 1080}, {2560, 1440}};
    const std::vector<QMargins> panels = {{}, {0, 28, 0, 0}, {48, 0, 0, 0}, {0, 0, 0, 40}};
    const std::vector<QMargins> frames = {{}, {4, 24, 4, 4}};
    const std::vector<QPoint> origins = {{0, 0}, {1920, 0}};  // a second screen on the right
    int checked = 0;
    for (const QSize& size : screens) {
        for (const QMargins& panel : panels) {
            for (const QPoint& origin : origins) {
                const QRect available = QRect(origin, size).marginsRemoved(panel);
                for (const QMargins& frame : frames) {
                    // The main window as it starts, centred, at the right edge, hanging off
                    // the bottom left and the top right.
                    const QSize main(600 + frame.left() + frame.right(),
                                     870 + frame.top() + frame.bottom());
                    const std::vector<QPoint> places = {
                        available.topLeft(),
                        available.center() - QPoint(main.width() / 2, main.height() / 2),
                        QPoint(available.right() + 1 - main.width(), available.top()),
                        available.topLeft() + QPoint(-100, 300),
                        QPoint(available.right() - 200, available.top() - 50)};
                    for (const QPoint& at : places) {
                        const QRect main_frame(at, main);
                        const QRect r = PlaceBeside(main_frame, available, frame, kWanted, kLeast);
                        const QString what =
                            QStringLiteral("screen %1, main %2, placed %3")
                                .arg(Describe(available), Describe(main_frame), Describe(r));
                        QVERIFY2(available.contains(r), qPrintable(what));
                        const QSize decorations(frame.left() + frame.right(),
                                                frame.top() + frame.bottom());
                        QVERIFY2(r.width() <= kWanted.width() + decorations.width()
                                     && r.height() <= kWanted.height() + decorations.height(),
                                 qPrintable(what));
                        QVERIFY2(r.width() >= kLeast.width() + decorations.width()
                                     && r.height() >= kLeast.height() + decorations.height(),
                                 qPrintable(what));
                        const int room =
                            std::max(available.right() - main_frame.right() - kBesideGap,
                                     main_frame.left() - kBesideGap - available.left());
                        if (room >= kLeast.width() + decorations.width()) {
                            QVERIFY2(!r.intersects(main_frame.marginsAdded(
                                         QMargins(kBesideGap, 0, kBesideGap, 0))),
                                     qPrintable(what));
                        }
                        if (available.height() >= kWanted.height() + decorations.height()) {
                            QCOMPARE(r.height(), kWanted.height() + decorations.height());
                        }
                        ++checked;
                    }
                }
            }
        }
    }
    QCOMPARE(checked, 6 * 4 * 2 * 2 * 5);
}

// The sides, worked out by hand for a 600-pixel main window at the left of the screen.
void ProfilePlaceTest::besideTheTableWhereThereIsRoom() {
    const QRect main(0, 0, 600, 870);
    // 1920 wide: room for the whole window on the right, 8 pixels off.
    QCOMPARE(PlaceBeside(main, QRect(0, 0, 1920, 1080), {}, kWanted, kLeast),
             QRect(608, 0, kWanted.width(), kWanted.height()));
    // 1280 wide: 672 pixels on the right, less than wanted: narrowed to them.
    QCOMPARE(PlaceBeside(main, QRect(0, 0, 1280, 1024), {}, kWanted, kLeast),
             QRect(608, 0, 672, kWanted.height()));
    // 1024 wide: 416 pixels on the right, too few: over the table, against the right edge.
    QCOMPARE(PlaceBeside(main, QRect(0, 0, 1024, 768), {}, kWanted, kLeast),
             QRect(1024 - kWanted.width(), 0, kWanted.width(), kWanted.height()));
    // The main window at the right edge of a wide screen: on its left.
    QCOMPARE(PlaceBeside(main.translated(1320, 0), QRect(0, 0, 1920, 1080), {}, kWanted, kLeast),
             QRect(1320 - 8 - kWanted.width(), 0, kWanted.width(), kWanted.height()));
    // A screen only 400 high: the window as tall as the screen, from its top.
    QCOMPARE(PlaceBeside(main.translated(0, 100), QRect(0, 0, 1920, 400), {}, kWanted,
                         QSize(kLeast.width(), 300)),
             QRect(608, 0, kWanted.width(), 400));
}

void ProfilePlaceTest::profileWindowOpensWithinTheScreen_data() {
    korveline::app::testing::AddLocaleRows();
}

// The real window on the screen the test runs on: Calculate > Profile, then the window's
// frame and its Save Picture button inside the free area; beside the table when the
// screen has room for the window's least width there.
void ProfilePlaceTest::profileWindowOpensWithinTheScreen() {
    QFETCH(bool, german);
    TForm1& form = MakeWindow(SettingsOfRow(german));
    QVERIFY(korveline::app::testing::ShowProfileOfTwoRates(form));
    korveline::app::ProfileWindow* profile = form.Profile1;

    const QRect available = form.screen()->availableGeometry();
    const QRect placed = profile->frameGeometry();
    const QString what =
        QStringLiteral("screen %1, main %2, profile %3")
            .arg(Describe(available), Describe(form.frameGeometry()), Describe(placed));
    QVERIFY2(available.contains(placed), qPrintable(what));
    const QRect button(profile->btSavePicture->mapToGlobal(QPoint(0, 0)),
                       profile->btSavePicture->size());
    QVERIFY2(available.contains(button),
             qPrintable(what + QStringLiteral(", button ") + Describe(button)));
    const int room = available.right() - form.frameGeometry().right() - kBesideGap;
    if (room >= profile->minimumSizeHint().width()) {
        QVERIFY2(!placed.intersects(form.frameGeometry()), qPrintable(what));
    }
    // The picture is drawn for the window's size (where the build draws pictures).
    if (KORVELINE_DRAWS) {
        QTRY_COMPARE(profile->Image().size(),
                     profile->findChild<QWidget*>(QStringLiteral("canvas"))->size());
    }
    korveline::app::testing::SaveScreenshot(QStringLiteral("profile-%1x%2-%3")
                                                .arg(form.screen()->geometry().width())
                                                .arg(form.screen()->geometry().height())
                                                .arg(QString::fromLatin1(QTest::currentDataTag())));
}

}  // namespace korveline::app::testing

QTEST_MAIN(korveline::app::testing::ProfilePlaceTest)
#include "tst_profile_place.moc"
