// The main window and its screen: on a screen with room for the designed layout it opens
// as designed; on one without (1024x768) it opens within the screen's free area, the
// results log as high as the window, its newest line in view, also after a resize. The
// test runs on whatever screen it is given and checks the rule that screen calls for; it
// is registered with a 1024x768 offscreen screen, and the test command runs it on a
// 1024x768 and a 1280x1024 Xvfb screen.

#include <string>
#include <string_view>
#include <vector>

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "app/memo.h"
#include "app/screen_fit.h"
#include "app/tests/window_steps.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"

using namespace Qt::Literals::StringLiterals;

namespace korveline::app::testing {
namespace {

// The layout's client area and the log's place in it.
constexpr QRect kDesigned(0, 0, 600, 839);
constexpr QRect kDesignedLog(240, 40, 360, 839 - 40);

// The numbers of a literal like "{0, 28, 800, 600}", in their order.
std::vector<int> Numbers(const std::string& literal) {
    std::vector<int> numbers;
    const QString text = QString::fromStdString(literal).remove(QLatin1Char('{'));
    for (const QString& part : text.split(QLatin1Char(','))) {
        numbers.push_back(QString(part).remove(QLatin1Char('}')).trimmed().toInt());
    }
    return numbers;
}

// The frame of a window laid out as `client` (the frame's corner, the client size).
QRect Framed(const QRect& client, const QMargins& frame) {
    return {client.topLeft(),
            client.size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom())};
}

QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class ScreenTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:

    // The examples of screen_fit.h, read from the header.
    void fitWithinExamples() {
        for (const korveline::testing::HeaderExample& e :
             HeaderExamplesOf("app/screen_fit.h", "FitWithin")) {
            QCOMPARE(e.args.size(), std::size_t{4});
            const std::vector<int> d = Numbers(e.args[0]);
            const std::vector<int> f = Numbers(e.args[1]);
            const std::vector<int> a = Numbers(e.args[2]);
            const std::vector<int> l = Numbers(e.args[3]);
            const QMargins frame =
                f.size() == 4 ? QMargins(f[0], f[1], f[2], f[3]) : QMargins();  // "{}": none
            const std::optional<QRect> fit =
                FitWithin(QRect(d[0], d[1], d[2], d[3]), frame, QRect(a[0], a[1], a[2], a[3]),
                          QSize(l[0], l[1]));
            if (e.result == "nothing") {
                QVERIFY2(!fit.has_value(), e.text.c_str());
            } else {
                const std::vector<int> r = Numbers(e.result);
                QVERIFY2(fit.has_value(), e.text.c_str());
                QCOMPARE(*fit, QRect(r[0], r[1], r[2], r[3]));
            }
        }
    }

    // The rule over screens from 800x600 up, with and without a panel and decorations: a
    // window that fits is left alone; one that does not is within the free area whenever the
    // area holds its least size, as long as designed on each side that has room.
    void fitWithinEveryScreen() {
        const std::vector<QSize> screens = {{800, 600},   {1024, 768}, {1280, 800},
                                            {1280, 1024}, {1366, 768}, {1920, 1080}};
        const std::vector<QMargins> panels = {{}, {0, 28, 0, 0}, {48, 0, 0, 0}, {0, 0, 0, 40}};
        const std::vector<QMargins> frames = {{}, {2, 2, 2, 2}, {4, 24, 4, 4}};
        const QSize least(440, 200);
        for (const QSize& size : screens) {
            for (const QMargins& panel : panels) {
                for (const QMargins& frame : frames) {
                    const QRect available = QRect(QPoint(0, 0), size).marginsRemoved(panel);
                    const std::optional<QRect> fit = FitWithin(kDesigned, frame, available, least);
                    const QString what = QStringLiteral("area %1, frame %2 %3 %4 %5")
                                             .arg(Describe(available))
                                             .arg(frame.left())
                                             .arg(frame.top())
                                             .arg(frame.right())
                                             .arg(frame.bottom());
                    if (available.contains(Framed(kDesigned, frame))) {
                        QVERIFY2(!fit.has_value(), qPrintable(what));
                        continue;
                    }
                    QVERIFY2(fit.has_value(), qPrintable(what));
                    QVERIFY2(available.contains(fit->marginsAdded(frame)), qPrintable(what));
                    const bool wide = available.width() >= 600 + frame.left() + frame.right();
                    QCOMPARE(fit->width(),
                             wide ? 600 : available.width() - frame.left() - frame.right());
                    const bool high = available.height() >= 839 + frame.top() + frame.bottom();
                    QCOMPARE(fit->height(),
                             high ? 839 : available.height() - frame.top() - frame.bottom());
                }
            }
        }
    }

    // The window as it opens on this screen.
    void opensWithinTheScreen() {
        const QRect available = form_->screen()->availableGeometry();
        const QRect frame = form_->frameGeometry();
        QWidget* client = form_->centralWidget();
        const bool fits = available.contains(Framed(kDesigned, Margins()));
        SaveScreenshot(QStringLiteral("window-on-%1x%2")
                           .arg(form_->screen()->size().width())
                           .arg(form_->screen()->size().height()));
        if (fits) {
            // As designed, nothing changed.
            QCOMPARE(form_->pos(), QPoint(0, 0));
            QCOMPARE(form_->size(), kDesigned.size());
            QCOMPARE(form_->Memo1->geometry(),
                     kDesignedLog.adjusted(0, 0, 0, -form_->MainMenu1->height()));
            return;
        }
        QVERIFY2(available.contains(frame),
                 qPrintable(Describe(frame) + QStringLiteral(" on ") + Describe(available)));
        QCOMPARE(form_->width(), 600);
        QVERIFY(form_->height() < 839);
        // The log from its place down to the bottom of the client area, in view.
        QCOMPARE(form_->Memo1->geometry(), QRect(240, 40, 360, client->height() - 40));
        QCOMPARE(form_->ebRepeat->geometry(), QRect(240, 8, 100, 22));
        QCOMPARE(form_->btRepeat->geometry(), QRect(360, 8, 80, 22));
        QCOMPARE(form_->StringGrid1->geometry(), QRect(0, 0, 225, client->height()));
    }

    // Two Present Values and a Rate of Return: the rate, the newest line, is on the screen,
    // inside the log's view; and it stays so when the window is made smaller and larger.
    void newestLineInViewAfterResizing() {
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        form_->menPV->trigger();
        form_->menPV->trigger();
        form_->menRR->trigger();
        QCOMPARE(MemoLines(*form_).size(), 63);
        QCOMPARE(MemoLines(*form_).back(),
                 QStringLiteral("Rate of return is 10.00 % after 1 iterations"));
        QVERIFY(NewestLineOnScreen());
        const bool fits =
            form_->screen()->availableGeometry().contains(Framed(kDesigned, Margins()));
        const QRect log_before = form_->Memo1->geometry();
        for (const int height : {500, 700, 420}) {
            form_->resize(600, height);
            QTRY_COMPARE(form_->height(), height);
            const int client = form_->centralWidget()->height();
            if (fits) {
                QCOMPARE(form_->Memo1->geometry(), log_before);  // as designed: it stays
            } else {
                QTRY_COMPARE(form_->Memo1->geometry(), QRect(240, 40, 360, client - 40));
                QVERIFY2(NewestLineOnScreen(), qPrintable(QString::number(height)));
            }
        }
        SaveScreenshot(QStringLiteral("window-resized"));
    }

    // The log scrolled up by its reader stays where it was when the window is resized.
    void scrolledLogStaysWhereItWas() {
        Fill({u"0|0|-100"_s, u"1|1|110"_s});
        form_->menPV->trigger();
        form_->menPV->trigger();
        QScrollBar* lines = form_->Memo1->verticalScrollBar();
        QVERIFY(lines->maximum() > 0);
        lines->setValue(3);
        form_->resize(600, 480);
        QTRY_COMPARE(form_->height(), 480);
        QCOMPARE(lines->value(), 3);
    }

private:
    // What the window's decorations add, as the window system has told so far.
    QMargins Margins() const {
        const QRect outer = form_->frameGeometry();
        const QRect inner = form_->geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    }

    // The log's last line inside its view, and that view inside the window and the screen.
    bool NewestLineOnScreen() const {
        Memo& log = *form_->Memo1;
        QTextCursor end(log.document());
        end.movePosition(QTextCursor::End);
        const QRect line = log.cursorRect(end);
        const QRect view = log.viewport()->rect();
        const QRect on_screen(log.viewport()->mapToGlobal(QPoint(0, 0)), view.size());
        const QRect window(form_->mapToGlobal(QPoint(0, 0)), form_->size());
        // Vertically: a line wider than the log scrolls sideways, as any would.
        const bool in_view = line.top() >= view.top() && line.bottom() <= view.bottom();
        const bool view_shown =
            window.contains(on_screen) && form_->screen()->availableGeometry().contains(on_screen);
        if (!in_view || !view_shown) {
            qWarning("line %s in view %s, view on screen %s, window %s", qPrintable(Describe(line)),
                     qPrintable(Describe(view)), qPrintable(Describe(on_screen)),
                     qPrintable(Describe(window)));
        }
        return in_view && view_shown;
    }
};

}  // namespace korveline::app::testing

QTEST_MAIN(korveline::app::testing::ScreenTest)
#include "tst_window_screen.moc"
