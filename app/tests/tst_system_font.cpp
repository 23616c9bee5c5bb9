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

#include "app/uMain.h"
#include "testing/example_settings.h"

class SystemFontTest : public QObject {
    Q_OBJECT

private slots:

    void windowFontIsTheSystemsMessageFont() {
        if (QGuiApplication::platformName() != QStringLiteral("windows")) {
            QSKIP("only the windows platform takes its font from the system");
        }
        const QFont font = QApplication::font();
        QCOMPARE(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        QCOMPARE(QFontInfo(font).family(), font.family());
        QCOMPARE(QApplication::font("QMessageBox").family(), font.family());
        korveline::app::TForm1 form(korveline::numtext::testing::EnUsSettings());
        QCOMPARE(QFontInfo(form.font()).family(), font.family());
    }
};

QTEST_MAIN(SystemFontTest)
#include "tst_system_font.moc"
