/*
 * Types into the auto-complete field of a real window, takes a picture of the open suggestions and
 * then accepts one with the Return key. The scene is QML text loaded from memory, and its window
 * keeps the last resolved entry in a property that the test reads back. The test runs once in
 * English and once in Arabic, where the layout is mirrored.
 */
#include "app_localizations.h"
#include "controls/app_dialog_service.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

namespace {

// Two of the four titles contain "giz", so the typed text leaves a choice. The second field is
// there for the picture only: it is disabled and takes plain texts as items instead of records.
const QString kScene = QStringLiteral(R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vendora
ApplicationWindow {
    id: window
    width: 700
    height: 420
    visible: true
    color: "white"
    property var resolved: null
    LayoutMirroring.enabled: AppDirectionality.isRightToLeft
    LayoutMirroring.childrenInherit: true
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24
        AutoCompleteTextFormField {
            objectName: "cities"
            Layout.fillWidth: true
            labelText: "City"
            hint: "Type a city"
            items: [{ id: "1", title: "Giza" }, { id: "2", title: "New Giza" }, { id: "3", title: "Cairo" }, { id: "4", title: "Alexandria" }]
            onEntryResolved: (entry) => window.resolved = entry
        }
        AutoCompleteTextFormField {
            Layout.fillWidth: true
            labelText: "Active ingredient"
            hint: "Type an ingredient"
            items: ["Paracetamol", "Ibuprofen"]
            text: "Ibuprofen"
            enabled: false
        }
        Item { Layout.fillHeight: true }
    }
}
)qml");

// The first item of the visual tree under `root` that matches.
QQuickItem *findItem(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches)
{
    // Depth first and starting with the root itself; the result is null when nothing matches.
    if (matches(root))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, matches))
            return found;
    }
    return nullptr;
}

class AutoCompleteScreenshot : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }
    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam())); }
    void TearDown() override
    {
        // The views go before the language changes back, so none of them has to react to the
        // switch.
        m_engine.reset();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    LogCapture m_log;
    AppDialogService m_service{nullptr};
    // Declared last and so destroyed first: the views never outlive the service or the log
    // capture.
    std::unique_ptr<QQmlApplicationEngine> m_engine = std::make_unique<QQmlApplicationEngine>();
};

} // namespace

TEST_P(AutoCompleteScreenshot, SuggestionsWhileTypingAndTheEntryTakenOnDone)
{
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // The made-up qrc address gives the scene a base for relative paths and marks its warnings,
    // which the log check below looks for.
    m_engine->loadData(kScene.toUtf8(), QUrl(QStringLiteral("qrc:/gallery/AutoComplete.qml")));
    ASSERT_FALSE(m_engine->rootObjects().isEmpty()) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, TestTime::limit(5000)));
    const QPointer<QQuickItem> cities = findItem(window->contentItem(), [](QQuickItem *item) { return item->objectName() == QLatin1String("cities"); });
    ASSERT_TRUE(cities);
    // The named item is the whole control; the keys need the text field inside it, found by its
    // C++ class.
    QQuickItem *input = findItem(cities, [](QQuickItem *item) { return item->inherits("QQuickTextField"); });
    ASSERT_TRUE(input);
    input->forceActiveFocus();
    for (const char key : {'g', 'i', 'z'})
        QTest::keyClick(window, key);
    // Matching ignores case and position: "giz" is found in Giza and in New Giza, not in Cairo or
    // Alexandria.
    EXPECT_EQ(cities->property("options").toStringList(), (QStringList{QStringLiteral("Giza"), QStringLiteral("New Giza")}));
    // Moves the highlight from the first suggestion to the second, New Giza, which Return takes
    // further down.
    QTest::keyClick(window, Qt::Key_Down);
    QTest::qWait(500);
    EXPECT_TRUE(Screenshots::save(*window, QStringLiteral("auto_complete")));
    EXPECT_TRUE(m_log.lines().filter(QStringLiteral("qrc:/")).isEmpty()) << m_log.lines().join(QLatin1Char('\n')).toStdString();

    // Done takes the highlighted suggestion.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(cities->property("text").toString(), QStringLiteral("New Giza"));
    // The handler gets the whole record, so the id proves which entry was taken, not only which
    // text was shown.
    EXPECT_EQ(window->property("resolved").toMap().value(QStringLiteral("id")).toString(), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Languages, AutoCompleteScreenshot, ::testing::Values("en", "ar"));
