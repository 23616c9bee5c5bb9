// What assistive technology learns of the message box and the Profile window through
// Qt's accessibility interfaces, the ones the platform bridge serves to a screen reader
// and a magnifier.

#include <functional>
#include <string>

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "app/message_box.h"
#include "app/message_text.h"
#include "app/profile_window.h"
#include "app/qt_text.h"
#include "app/string_grid.h"
#include "app/tests/window_steps.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "plot/description.h"
#include "testing/example_settings.h"

using korveline::app::ToQString;
namespace numtext = korveline::numtext;

namespace {

// Calls `visit` on `root` and every interface below it.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface&)>& visit) {
    if (root == nullptr) {
        return;
    }
    visit(*root);
    for (int i = 0; i < root->childCount(); ++i) {
        Walk(root->child(i), visit);
    }
}

QRect GlobalRect(const QWidget& widget) {
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

}  // namespace

namespace korveline::app::testing {

// The message box is shown on its own; the Profile window's test makes its window.
class AccessibilityTest : public WindowTest {
    Q_OBJECT

public:
    AccessibilityTest() : WindowTest(Start::kNoWindow) {}

private Q_SLOTS:
    void initTestCase();
    void messageTextIsWhereItShows_data();
    void messageTextIsWhereItShows();
    void profilePictureIsAGraphicWithItsDescription_data();
    void profilePictureIsAGraphicWithItsDescription();
};

void AccessibilityTest::initTestCase() {
    QAccessible::setActive(true);  // as when a screen reader listens: interfaces made early
}

void AccessibilityTest::messageTextIsWhereItShows_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short, in the box's label") << QStringLiteral("rate abc is no good.");
    QTest::newRow("one long word") << QString(3000, QLatin1Char('x'));
    QString many;
    for (int i = 0; i < 2000; ++i) {
        many += QStringLiteral("amount %1 in row %2 is no good. ").arg(i * 7).arg(i);
    }
    QTest::newRow("long, scrolling") << many;
}

// Every part of the box that holds the message is on the screen, where the message shows:
// not hidden, with the shown text's rectangle, inside the box; its first character too.
void AccessibilityTest::messageTextIsWhereItShows() {
    QFETCH(QString, text);
    const std::unique_ptr<QMessageBox> box =
        korveline::app::MakeMessageBox(korveline::app::FromQString(text), nullptr);
    modal_expected_ = "QMessageBox";  // shown, not run: the test closes it
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QWidget* shown = box->findChild<korveline::app::MessageText*>();
    if (shown == nullptr) {
        shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    }
    QVERIFY(shown != nullptr && shown->isVisible());
    const QRect where = GlobalRect(*shown);

    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(root != nullptr);
    int holders = 0;
    Walk(root, [&](QAccessibleInterface& part) {
        if (&part == root) {
            return;
        }
        if (part.text(QAccessible::Name) != text && part.text(QAccessible::Value) != text) {
            return;
        }
        ++holders;
        const QString what = QStringLiteral("role %1").arg(part.role());
        QVERIFY2(!part.state().invisible, qPrintable(what));
        QCOMPARE(part.rect(), where);
        QVERIFY2(root->rect().contains(part.rect()), qPrintable(what));
        if (QAccessibleTextInterface* chars = part.textInterface()) {
            const QRect first = chars->characterRect(0);
            QVERIFY2(!first.isEmpty() && where.contains(first), qPrintable(what));
        }
    });
    QVERIFY(holders >= 1);
    korveline::app::testing::SaveScreenshot(QStringLiteral("message-box-%1")
                                                .arg(QString::fromUtf8(QTest::currentDataTag()))
                                                .replace(QLatin1Char(' '), QLatin1Char('-')));
}

void AccessibilityTest::profilePictureIsAGraphicWithItsDescription_data() {
    korveline::app::testing::AddLocaleRows();
}

// The picture reads as an image with the picture's description, at its place on the
// screen and of its size; the description follows the table.
void AccessibilityTest::profilePictureIsAGraphicWithItsDescription() {
    if (!KORVELINE_DRAWS) {
        QSKIP("this build draws no pictures (KORVELINE_WITH_CAIRO off)");
    }
    QFETCH(bool, german);
    const numtext::TFormatSettings settings = korveline::app::testing::SettingsOfRow(german);
    TForm1& form = MakeWindow(settings);
    QVERIFY(korveline::app::testing::ShowProfileOfTwoRates(form));
    korveline::app::ProfileWindow* profile = form.Profile1;
    auto* canvas = profile->findChild<QWidget*>(QStringLiteral("canvas"));
    QVERIFY(canvas != nullptr);

    const auto check = [&] {
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(canvas);
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QVERIFY(profile->Picture().has_value());
        const QString description =
            ToQString(korveline::plot::DescribePicture(*profile->Picture(), settings));
        QVERIFY(!description.isEmpty());
        QCOMPARE(picture->text(QAccessible::Description), description);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Profile"));
        QCOMPARE(picture->rect(), GlobalRect(*canvas));
        auto* image = static_cast<QAccessibleImageInterface*>(
            picture->interface_cast(QAccessible::ImageInterface));
        QVERIFY(image != nullptr);
        QCOMPARE(image->imageDescription(), description);
        QCOMPARE(image->imageSize(), profile->Image().size());
        QCOMPARE(image->imagePosition(), picture->rect().topLeft());
        // It is found among the window's parts, as a screen reader walks them.
        bool found = false;
        Walk(QAccessible::queryAccessibleInterface(profile),
             [&](QAccessibleInterface& part) { found = found || part.object() == canvas; });
        QVERIFY(found);
    };
    check();
    const QString before = canvas->accessibleDescription();
    form.StringGrid1->WriteCell(1, 2, u"5");  // one rate left
    QTRY_VERIFY(canvas->accessibleDescription() != before);
    check();
    korveline::app::testing::SaveScreenshot(
        QStringLiteral("profile-picture-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
}

}  // namespace korveline::app::testing

QTEST_MAIN(korveline::app::testing::AccessibilityTest)
#include "tst_accessibility.moc"
