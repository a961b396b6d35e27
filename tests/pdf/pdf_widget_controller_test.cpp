/*
 * Drives the document screen's controller through fetching, saving, sharing and printing, with
 * platform functions supplied by the fixture so that their effects can be observed. A test makes a
 * controller and awaits getReportPDF(); the other actions need the document that this call stores.
 * Results are read from the controller's state and message, the files in a temporary folder, the
 * toasts and the requests the fake service recorded.
 */
#include "pdf/pdf_widget_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "controls/print_helper.h"
#include "controls/saver_helper.h"
#include "demo_listings.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/demo_session.h"
#include "support/fake_policy_presenter.h"
#include "support/fake_service_test.h"

#include <QDir>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// The document screen's controller against the demo service, printing into PDF files and saving
// into a folder of the test.
class PdfDocuments : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        // Expected messages and the accept-language header both depend on the current language, so
        // it is fixed before any controller is made.
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        signInToDemoListings(model, service);
    }

    // The controller receives pointers to the fixture's model and presenter, and lambdas that
    // capture the fixture, so it must not outlive the test.
    std::unique_ptr<PdfWidgetController> make(const QString &url, bool autoPrint = false)
    {
        ScreenServices services;
        services.appModel = &model;
        services.presenter = &presenter;
        // Filled by position: cache folder, print, save, open an address, and the clock.
        // Reordering the entries changes their meaning.
        PdfWidgetController::Platform platform{
            m_dir.filePath(QStringLiteral("cache")),
            [this](QString path) -> QCoro::Task<bool> {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                // The counter grows before the name is built, so the first job writes
                // printed-1.pdf.
                printer.setOutputFileName(m_dir.filePath(QStringLiteral("printed-%1.pdf").arg(++prints)));
                co_return co_await PrintHelper::printFile(path, printer);
            },
            [this](QString path) -> QCoro::Task<std::optional<QString>> {
                const SaverHelper saver(makeLogger(QStringLiteral("FileSaverHelper")), m_dir.filePath(QStringLiteral("documents")));
                co_return co_await saver.saveFile(path);
            },
            [this](const QUrl &url) {
                // Records the address instead of opening anything; returning true reports success
                // to the controller.
                opened << url;
                return true;
            },
            [] { return qint64(1700000000000); }};
        auto controller = std::make_unique<PdfWidgetController>(services, platform);
        controller->setUrl(url);
        controller->setAutoPrint(autoPrint);
        return controller;
    }

    QString invoiceUrl(const QString &number) const
    {
        return service.baseUrl() + DemoListings::documentsPath + number + QStringLiteral(".pdf");
    }

    // Gives -1 for a file that is missing or does not load as a PDF, so comparing with 1 checks
    // existence, format and page count at once.
    static int pagesOf(const QString &path)
    {
        QPdfDocument document(nullptr);
        return document.load(path) == QPdfDocument::Error::None ? document.pageCount() : -1;
    }

    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    // Holds the cache, the saved documents and the printed files, and deletes them all when the
    // fixture is destroyed.
    QTemporaryDir m_dir;
    int prints = 0;
    QList<QUrl> opened;
};

} // namespace

TEST_F(PdfDocuments, FetchedDocumentIsStoredShownSavedSharedAndPrinted)
{
    auto controller = make(invoiceUrl(QStringLiteral("INV-0007")));
    await(controller->getReportPDF());
    ASSERT_EQ(controller->state(), PdfWidgetController::State::Success) << controller->message().toStdString();
    // The file name is built from the clock, which the fixture fixes at 1700000000000.
    EXPECT_EQ(controller->path(), m_dir.filePath(QStringLiteral("cache/pdf-1700000000000.pdf")));
    EXPECT_EQ(controller->pageCount(), 1);
    // Automatic printing is off by default in make(), so fetching alone must not print.
    EXPECT_EQ(prints, 0);

    const auto request = service.requestsTo(QStringLiteral("GET"), DemoListings::documentsPath + QStringLiteral("INV-0007.pdf")).front();
    EXPECT_EQ(request.header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + DemoIdentity::token);
    EXPECT_EQ(request.header(QStringLiteral("x-functions-key")), kFunctionsKey);
    EXPECT_EQ(request.header(QStringLiteral("accept-language")), QStringLiteral("en"));

    await(controller->onDownload());
    const QString saved = m_dir.filePath(QStringLiteral("documents/pdf-1700000000000.pdf"));
    EXPECT_EQ(presenter.toasts.constLast(), AppLocalizations::text(QStringLiteral("file_saved_to")) + QLatin1Char(' ') + saved);
    EXPECT_EQ(pagesOf(saved), 1);

    await(controller->onShare());
    // Sharing opens the folder that holds the stored file, not the file itself.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("cache")))});

    await(controller->onPrint());
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(pagesOf(m_dir.filePath(QStringLiteral("printed-1.pdf"))), 1);

    // A second fetch in the same millisecond replaces the file of that name.
    await(controller->getReportPDF());
    // The fixed clock gives both fetches the same name, so the folder holds one file and not two.
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("cache"))).entryList(QDir::Files).size(), 1);
}

TEST_F(PdfDocuments, AutoPrintPrintsOnceTheDocumentIsShownAndNotBefore)
{
    auto waiting = make(invoiceUrl(QStringLiteral("INV-0001")));
    // Nothing has been fetched yet, so each action must answer with a toast and leave the printer
    // alone.
    await(waiting->onPrint());
    await(waiting->onDownload());
    const QString notReady = AppLocalizations::text(QStringLiteral("file_not_ready"));
    EXPECT_EQ(presenter.toasts, (QStringList{notReady, notReady}));
    EXPECT_EQ(prints, 0);

    auto printing = make(invoiceUrl(QStringLiteral("INV-0001")), true);
    // No onPrint() follows: the print is part of the fetch and has already finished when the
    // awaited call returns.
    await(printing->getReportPDF());
    EXPECT_EQ(prints, 1);
}

TEST_F(PdfDocuments, RefusedAddressesAndFailedAnswersShowTheirMessages)
{
    const struct
    {
        QString url;
        QString message;
    } refused[] = {
        {QStringLiteral("http://documents.example.com/INV-0001.pdf"), AppLocalizations::text(QStringLiteral("document_address_refused"))},
        {QStringLiteral("file:///etc/passwd"), AppLocalizations::text(QStringLiteral("document_address_refused"))},
        {service.baseUrl().replace(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")) + QStringLiteral("/x.pdf"),
         AppLocalizations::text(QStringLiteral("document_address_refused"))},
    };
    for (const auto &test : refused) {
        auto controller = make(test.url);
        await(controller->getReportPDF());
        EXPECT_EQ(controller->state(), PdfWidgetController::State::Error) << test.url.toStdString();
        EXPECT_EQ(controller->message(), test.message);
    }
    // Refusal has to come before any request is sent. The check also relies on the sign-in in
    // SetUp sending none.
    EXPECT_TRUE(service.requests().empty());

    auto missing = make(invoiceUrl(QStringLiteral("INV-9999")));
    await(missing->getReportPDF());
    EXPECT_EQ(missing->state(), PdfWidgetController::State::Error);
    // This text is the service's own answer, unlike the refusals above, whose messages come from
    // the translations.
    EXPECT_EQ(missing->message(), QStringLiteral("Document not found"));

    AppModel::LoginDetails stale;
    stale.token = QStringLiteral("expired-token");
    // Replaces the session's token while the model stays logged in, so the next fetch carries a
    // token that the service rejects.
    await(model.logIn(stale));
    auto unauthorized = make(invoiceUrl(QStringLiteral("INV-0001")));
    await(unauthorized->getReportPDF());
    // The service refuses a stale token with an empty body: the general message stands in.
    EXPECT_EQ(unauthorized->message(), AppLocalizations::text(QStringLiteral("error")));
    EXPECT_TRUE(model.isLoggedIn()); // this client signs nobody out
    // An empty list means that the rejected token did not lead the user to another screen either.
    EXPECT_TRUE(presenter.routes.isEmpty());
}
