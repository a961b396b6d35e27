/*
 * Shows the window that tells why the stores were refused, for both reasons and in English and
 * Arabic, then takes its picture and closes it by key. SetUp() brings about a real refusal,
 * leaving m_lock in the matching state, and show() loads the QML window with that lock's refusal
 * text. The language has to be set before show() runs, because the texts are fetched there and
 * passed in as plain strings.
 */
#include "pos_v3/database/pos_store_folder_lock.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>
#include <tuple>

namespace {

// The window as the app's start shows it for the lock, in the current language.
QQuickWindow *show(QQmlApplicationEngine &engine, const POSStoreFolderLock &lock)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Must come before load(), which creates the root object with these properties.
    engine.setInitialProperties({{QStringLiteral("message"), lock.refusal()},
                                 {QStringLiteral("closeLabel"), AppLocalizations::text(QStringLiteral("close"))}});
    engine.load(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/database/POSStoreUnavailableWindow.qml")));
    // A QML file that fails to load leaves no root object. Null is the only sign the caller gets,
    // which is why the tests print the captured log with it.
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return nullptr;
    return Screenshots::activate(*window) ? window : nullptr;
}

// The two reasons the stores are refused: another running instance holds them, or their folder
// cannot be written (played here by a file where the folder should be).
enum class Refusal { InUse, NotWritable };

// The parameter pairs a language code with the reason for the refusal.
class POSStoreUnavailableWindowTest : public ::testing::TestWithParam<std::tuple<std::string, Refusal>>
{
protected:
    static void SetUpTestSuite() { Screenshots::prepareViews(); }

    void SetUp() override
    {
        AppLocalizations::instance().setCurrentLanguage(QString::fromStdString(std::get<0>(GetParam())));
        // The first lock takes the folder, so the second one on the same path is refused as in
        // use.
        if (std::get<1>(GetParam()) == Refusal::InUse) {
            m_firstInstance.emplace(m_dir.path());
            m_lock.emplace(m_dir.path());
        } else {
            // The path given to the lock as its folder is a plain file, so no lock file can be
            // made inside it.
            QFile file(m_dir.filePath(QStringLiteral("Vendora")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            m_lock.emplace(file.fileName());
        }
        // Makes sure the intended refusal came about; otherwise the tests would show the wrong
        // message.
        ASSERT_EQ(m_lock->state(), std::get<1>(GetParam()) == Refusal::InUse ? POSStoreFolderLock::State::InUse
                                                                             : POSStoreFolderLock::State::NotWritable);
    }
    // The localizations are one instance for the whole process, so the language is put back for
    // the tests that follow.
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    [[nodiscard]] QString pictureName() const
    {
        return std::get<1>(GetParam()) == Refusal::InUse ? QStringLiteral("pos_store_in_use")
                                                         : QStringLiteral("pos_store_folder_not_writable");
    }

    LogCapture m_log;
    QTemporaryDir m_dir;
    // Has to live as long as the test, since the folder is free again once this lock is gone. Both
    // locks are declared after m_dir and so are released before the folder is removed.
    std::optional<POSStoreFolderLock> m_firstInstance;
    std::optional<POSStoreFolderLock> m_lock;
};

// Pictures are drawn on the shared X display; the keys are tried off screen, where no other
// test's window can take the focus away.
using POSStoreUnavailableWindowScreenshot = POSStoreUnavailableWindowTest;

// Gives names such as "ar_NotWritable". GoogleTest needs them unique within the suite and made of
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<std::tuple<std::string, Refusal>> &info)
{
    return std::get<0>(info.param) + (std::get<1>(info.param) == Refusal::InUse ? "_InUse" : "_NotWritable");
}

} // namespace

TEST_P(POSStoreUnavailableWindowScreenshot, SaysWhy)
{
    // The engine owns the window, so it must outlive each use of the pointer.
    QQmlApplicationEngine engine;
    QQuickWindow *window = show(engine, *m_lock);
    ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    // Keeps the event loop running for 300 ms, so pending drawing can be done before the picture
    // is taken.
    QTest::qWait(300);
    EXPECT_TRUE(Screenshots::save(*window, pictureName()));
}

// The close button has the focus from the start, so Enter closes the window; so does Escape.
TEST_P(POSStoreUnavailableWindowTest, ClosesWithEnterOrEscape)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Each key gets a fresh engine and window, as the previous key has closed its own.
        QQmlApplicationEngine engine;
        QQuickWindow *window = show(engine, *m_lock);
        ASSERT_TRUE(window) << m_log.lines().join(QLatin1Char('\n')).toStdString();
        // Stops here if nothing has the focus, because the next line dereferences the item.
        ASSERT_TRUE(window->activeFocusItem());
        EXPECT_EQ(window->activeFocusItem()->property("label").toString(), AppLocalizations::text(QStringLiteral("close")));
        QTest::keyClick(window, key);
        // Closing may take some turns of the event loop; the wait ends as soon as the window is
        // hidden.
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }, TestTime::limit(5000))) << key;
    }
}

// Two languages times two reasons make four runs, for example SaysWhy/en_InUse.
INSTANTIATE_TEST_SUITE_P(Languages, POSStoreUnavailableWindowScreenshot,
                         ::testing::Combine(::testing::Values(std::string("en"), std::string("ar")),
                                            ::testing::Values(Refusal::InUse, Refusal::NotWritable)),
                         caseName);
// The alias is the same class under another suite name, so the key tests need their own
// instantiation and can be filtered apart from the pictures.
INSTANTIATE_TEST_SUITE_P(Languages, POSStoreUnavailableWindowTest,
                         ::testing::Combine(::testing::Values(std::string("en"), std::string("ar")),
                                            ::testing::Values(Refusal::InUse, Refusal::NotWritable)),
                         caseName);
