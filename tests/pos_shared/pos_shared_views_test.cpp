/*
 * Loads the phone field and the scanner pad into one window and works them with key and mouse
 * events, once in English and once in Arabic. Each test calls load() first, since find() searches
 * the window that load() stores. Typed text waits in real time between keys, while a scan carries
 * time stamps of its own, so a slow machine cannot stretch its burst. What happens on screen is
 * awaited with a time limit before it is checked.
 */
#include "support/screenshots.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The customer form's phone field above the scanner pad, in the language's direction.
const char *scene = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora

Window {
    width: 900
    height: 640
    visible: true
    property string lastCode
    property int codeCount: 0
    // The form that holds the field puts the focus in it.
    Component.onCompleted: field.numberField.forceActiveFocus()

    AppDirectionalScaffold {
        anchors.fill: parent
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 24
            POSMobileField {
                id: field
                objectName: "mobileField"
                Layout.fillWidth: true
                label: "Mobile"
            }
            SunmiScannerWidget {
                objectName: "scanner"
                Layout.fillWidth: true
                onScanned: code => { lastCode = code; codeCount += 1 }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
)";

// Types each character as one key press: at once, as a wedge scanner does, or at a person's pace.
void typeText(QWindow *window, const QString &text, int delayMs)
{
    for (const QChar character : text) {
        // Key events are stamped with the time they are sent; QTest's own delay does not wait.
        QTest::qWait(delayMs);
        // Qt's key codes for letters are those of the capitals, so "g" is sent as Key_G while its
        // text stays small.
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key(character.toUpper().unicode()), QString(character), Qt::NoModifier);
    }
}

// A scanner's burst: key presses stamped 5 ms apart, ending in Enter, whatever the machine's load.
void scanCode(QWindow *window, const QString &code)
{
    // Static, so that stamps keep growing from one scan to the next. The extra 1000 ms sets a
    // burst apart: its first key is stamped 1005 ms after the Enter of the scan before.
    static ulong stamp = 1'000'000'000;
    stamp += 1000;
    const auto send = [window](QEvent::Type type, int key, const QString &text) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        event.setTimestamp(stamp);
        QCoreApplication::sendEvent(window, &event);
    };
    for (const QChar character : code + QChar(u'\r')) {
        stamp += 5;
        const int key = character == u'\r' ? int(Qt::Key_Return) : int(character.toUpper().unicode());
        // Press and release share a stamp; only the next key moves it. A 13-digit code and its
        // Enter span 65 ms from first press to last.
        send(QEvent::KeyPress, key, QString(character));
        send(QEvent::KeyRelease, key, QString(character));
    }
}

// Sixteen times the 5 ms gap that scanCode() puts between keys, so that typed text is not taken
// for a burst.
constexpr int kPersonsPaceMs = 80;

class PosSharedViewsBase : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }
    // The test's parameter is the language code. It is set before load(), so the scene is built in
    // that language.
    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam())); }
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    // Gives null when the window holds no object of that name and type. A Qt Quick Controls popup
    // is a QObject but no QQuickItem, so the country popup has to be asked for with T as QObject.
    template<typename T = QQuickItem>
    T *find(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }

    // Null means that the scene made no root object or that its window was not exposed in time,
    // which is why tests assert on the result before they go on.
    QQuickWindow *load()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_engine.loadData(scene, QUrl(QStringLiteral("qrc:/pos_shared/Scene.qml")));
        if (m_engine.rootObjects().isEmpty())
            return nullptr;
        m_window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
        m_window->requestActivate();
        return QTest::qWaitForWindowExposed(m_window, TestTime::limit(5000)) ? m_window : nullptr;
    }

    QQmlApplicationEngine m_engine;
    // Set by load(). The engine owns the window and deletes it, so it must not be deleted here.
    QQuickWindow *m_window = nullptr;
};

// Keyboard checks run on the offscreen platform: there each test's window keeps its focus, while
// tests running side by side on one X display take it from each other.
class PosSharedViews : public PosSharedViewsBase
{
};

// Pictures only: what they show needs no keyboard focus.
class PosSharedViewsScreenshot : public PosSharedViewsBase
{
};

} // namespace

TEST_P(PosSharedViews, MobileFieldStartsOnSaudiArabiaAndAScanReachesThePad)
{
    ASSERT_TRUE(load());
    // Waiting runs the event loop, in which an item may be deleted. A QPointer then turns null, so
    // the item is checked again inside the wait and after it.
    const QPointer<QQuickItem> number = find("numberField");
    ASSERT_TRUE(number);
    EXPECT_TRUE(QTest::qWaitFor([&] { return number && number->hasActiveFocus(); }, TestTime::limit(5000)));
    EXPECT_TRUE(find("countrySelector")->property("text").toString().contains(QStringLiteral("+966")));
    // A phone number reads left to right in either language, starting beside its dial code.
    ASSERT_TRUE(number);
    EXPECT_EQ(number->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignLeft));

    // Five digits are too few for a Saudi number, which brings up the error label.
    typeText(m_window, QStringLiteral("12345"), kPersonsPaceMs);
    const QPointer<QQuickItem> error = find("errorLabel");
    ASSERT_TRUE(error);
    EXPECT_TRUE(QTest::qWaitFor([&] { return error && error->isVisible(); }, TestTime::limit(5000)));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), AppLocalizations::text(QStringLiteral("invalid_phone_number")));

    QTest::qWait(100);
    // The focus is still in the number field, yet the code has to reach the pad, and without the
    // typed 12345 in front of it.
    scanCode(m_window, QStringLiteral("6281001234567"));
    EXPECT_EQ(m_window->property("lastCode").toString(), QStringLiteral("6281001234567"));
    // One code in all: the digits typed before the scan made none.
    EXPECT_EQ(m_window->property("codeCount").toInt(), 1);
}

TEST_P(PosSharedViews, CountrySelectorSearchesAndEscapeCloses)
{
    ASSERT_TRUE(load());
    const QPointer<QQuickItem> selector = find("countrySelector");
    ASSERT_TRUE(selector);
    // mouseClick() takes window coordinates, so the selector's centre is mapped to the scene. The
    // mapping holds wherever the layout's direction puts the selector.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, selector->mapToScene(QPointF(selector->width() / 2, selector->height() / 2)).toPoint());
    const QPointer<QObject> popup = find<QObject>("countryPopup");
    ASSERT_TRUE(popup);
    // A popup's "opened" turns true once its opening transition is over, and "visible" turns false
    // once the closing one is, so each wait covers the whole animation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup && popup->property("opened").toBool(); }, TestTime::limit(5000)));
    const QPointer<QQuickItem> search = find("countrySearch");
    // Keys go to whichever item has the focus, so typing waits until the search field has it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search && search->hasActiveFocus(); }, TestTime::limit(5000)));
    // Countries are searched by their name in the current language, so each language types its own
    // name for Egypt, whose +20 is expected below.
    typeText(m_window, QString::fromLatin1(GetParam()) == u"ar" ? QStringLiteral("مصر") : QStringLiteral("Egy"), kPersonsPaceMs);
    // typeText() waits before each key but not after the last. Without this pause Enter would
    // follow the last letter at once, instead of at a person's pace.
    QTest::qWait(kPersonsPaceMs);
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup && !popup->property("visible").toBool(); }, TestTime::limit(5000)));
    ASSERT_TRUE(selector);
    EXPECT_TRUE(selector->property("text").toString().contains(QStringLiteral("+20")));

    QTest::mouseClick(m_window, Qt::LeftButton, {}, selector->mapToScene(QPointF(selector->width() / 2, selector->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup && popup->property("opened").toBool(); }, TestTime::limit(5000)));
    QTest::keyClick(m_window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup && !popup->property("visible").toBool(); }, TestTime::limit(5000)));
    // Closing with Escape hands the focus to the number field, not to the selector that was
    // clicked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return find("numberField")->hasActiveFocus(); }, TestTime::limit(5000)));
}

TEST_P(PosSharedViewsScreenshot, FieldWithThePadAndTheCountryList)
{
    ASSERT_TRUE(load());
    QTest::qWait(200);
    EXPECT_TRUE(Screenshots::save(*m_window, QStringLiteral("pos_mobile_field_and_scanner")));

    auto *selector = find("countrySelector");
    ASSERT_TRUE(selector);
    QTest::mouseClick(m_window, Qt::LeftButton, {}, selector->mapToScene(QPointF(selector->width() / 2, selector->height() / 2)).toPoint());
    const QPointer<QObject> popup = find<QObject>("countryPopup");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup && popup->property("opened").toBool(); }, TestTime::limit(5000)));
    // The popup is open by now; the fixed wait gives its list time to be drawn before the picture
    // is taken.
    QTest::qWait(300);
    EXPECT_TRUE(Screenshots::save(*m_window, QStringLiteral("pos_mobile_field_countries")));
}

// Every test runs once for each language. The two suites keep separate names, so a test filter can
// run the keyboard checks and the pictures on different platforms.
INSTANTIATE_TEST_SUITE_P(Languages, PosSharedViews, ::testing::Values("en", "ar"));
INSTANTIATE_TEST_SUITE_P(Languages, PosSharedViewsScreenshot, ::testing::Values("en", "ar"));
