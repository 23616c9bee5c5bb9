// The window's texts in the system's message font, as the system's own dialogs have them:
// the font Qt takes from the platform (Segoe UI on Windows, Tahoma under Wine), and that
// font itself, not a stand-in that Qt's font database puts in the place of a family it
// lacks (under a Wine without its own fonts the message font is the name "MS Shell Dlg",
// which Qt drew in a serif). On the windows platform only: offscreen and xcb take no
// message font from a system. The Windows build runs it on Wine's windows platform
// (qt_test_windows_platform.sh).

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "testing/example_settings.h"

using namespace Qt::Literals::StringLiterals;

namespace korveline::app::testing {

class SystemFontTest : public WindowTest {
    Q_OBJECT

public:
    SystemFontTest() : WindowTest(Start::kNoWindow) {}

private Q_SLOTS:

    void windowFontIsTheSystemsMessageFont() {
        if (QGuiApplication::platformName() != u"windows"_s) {
            QSKIP("only the windows platform takes its font from the system");
        }
        const QFont font = QApplication::font();
        QCOMPARE(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        QCOMPARE(QFontInfo(font).family(), font.family());
        QCOMPARE(QApplication::font("QMessageBox").family(), font.family());
        const TForm1& form = MakeWindow(korveline::testing::EnUsSettings());
        QCOMPARE(QFontInfo(form.font()).family(), font.family());
    }
};

}  // namespace korveline::app::testing

QTEST_MAIN(korveline::app::testing::SystemFontTest)
#include "tst_system_font.moc"
