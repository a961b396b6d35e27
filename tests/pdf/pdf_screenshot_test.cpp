/*
 * Opens the document screen from inline QML against a fake service filled with demo listings and
 * captures pictures of it, once per language. Setup stores the demo token before the app state
 * starts and waits until loading ends. Each test then shows a document and polls for a named item
 * before capturing, because the content arrives asynchronously.
 */
#include "app_state.h"
#include "app_storage.h"
#include "controls/app_dialog_service.h"
#include "demo_listings.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_service_test.h"
#include "support/no_subscription.h"
#include "support/scene_window.h"
#include "support/test_time.h"

namespace {

// The document screens as the point-of-sale screens open them, against the demo service.
class PdfScreenshot : public FakeServiceTest, public ::testing::WithParamInterface<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }

    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        DemoListings::install(service);
        auto credentials = std::make_shared<InMemoryCredentialStore>();
        // The token must be stored before start() so that AppState can find it. The AppStorage is
        // temporary, but both share the same credentials pointer.
        await(AppStorage(credentials).setToken(DemoIdentity::token));
        m_state = std::make_unique<AppState>(credentials, noSubscription);
        m_state->start();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no picture is taken of
        // a half-loaded app.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_state->isLoading(); }, TestTime::limit(5000)));
    }

    void TearDown() override
    {
        m_dialogs.surfaces()->closeDialogs();
        // The language belongs to a shared instance, so an Arabic run would otherwise carry over
        // into later tests.
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        FakeServiceTest::TearDown();
    }

    // INV-0003 gives an address ending in INV-0003.pdf and the title INV-0003. Both go into QML
    // string literals as they are, so number must not contain quotes or backslashes.
    QQuickWindow *showDocument(const QString &number, QSize size)
    {
        const QString url = service.baseUrl() + DemoListings::documentsPath + number + QStringLiteral(".pdf");
        return m_scene.show(QStringLiteral(R"qml(
    LinkDetailsScreen {
        anchors.fill: parent
        url: "%1"
        title: "%2"
        actions: [{ id: "DownloadPDF", title: qsTr("download") }, { id: "SharePDF", title: qsTr("share") },
                  { id: "PrintPDF", title: qsTr("print") }]
    }
)qml").arg(url, number), size);
    }

    AppDialogService m_dialogs{nullptr};
    std::unique_ptr<AppState> m_state;
    // Declared last and so destroyed first, while the state and the dialog service still exist.
    SceneWindow m_scene;
};

} // namespace

TEST_P(PdfScreenshot, InvoiceDocumentShowsItsFirstPageAndOffersItsActions)
{
    ASSERT_TRUE(showDocument(QStringLiteral("INV-0003"), QSize(600, 860)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("pdfPages")) != nullptr; }, TestTime::limit(5000)));
    m_scene.capture(QStringLiteral("pdf_link_details"), 1500);

    m_scene.click(m_scene.find(QStringLiteral("actionsButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("itemList")) != nullptr; }, TestTime::limit(5000)));
    m_scene.capture(QStringLiteral("pdf_actions"));
}

TEST_P(PdfScreenshot, MissingDocumentShowsTheServicesMessageWithARefresh)
{
    ASSERT_TRUE(showDocument(QStringLiteral("INV-0404"), QSize(1024, 700)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("pdfRefresh")) != nullptr; }, TestTime::limit(5000)));
    m_scene.capture(QStringLiteral("pdf_not_found"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PdfScreenshot, ::testing::Values("en", "ar"));
