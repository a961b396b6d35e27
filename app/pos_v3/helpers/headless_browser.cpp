#include "headless_browser.h"

#include "configuration/detached_task.h"
#include "pos_v3/helpers/receipt_print_error.h"

#include <QCoroSignal>
#include <QCoreApplication>
#include <QPointer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include <chrono>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <memory>

namespace {

constexpr std::chrono::seconds kTimeLimit{30};
// 35 pixels at 96 pixels per inch on every side.
constexpr double kMarginInches = 35.0 / 96.0;

// Receipt HTML may come from the service: it gets no network, no files and no scripts.
class InlineOnlyInterceptor final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        const bool bundledFont = scheme == u"qrc" && url.path().startsWith(u"/Vendora/fonts/");
        info.block(!(scheme == u"data" || scheme == u"about" || bundledFont));
    }
};

// The one renderer of the app, made on first use.
QPointer<HeadlessBrowser> sharedBrowser;

QPageLayout receiptLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginInches, kMarginInches, kMarginInches, kMarginInches), QPageLayout::Inch);
}

void lockDown(QWebEngineSettings &settings)
{
    settings.setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings.setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings.setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
}

} // namespace

HeadlessBrowser::HeadlessBrowser() : m_interceptor(std::make_unique<InlineOnlyInterceptor>()) {}

// The page goes before its profile, and the profile before its interceptor.
HeadlessBrowser::~HeadlessBrowser()
{
    dropPage();
}

void HeadlessBrowser::prepareProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

HeadlessBrowser &HeadlessBrowser::shared()
{
    if (!sharedBrowser) {
        sharedBrowser = new HeadlessBrowser;
        // WebEngine must see its pages end before the application does.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, sharedBrowser,
                         [] { delete sharedBrowser.data(); });
    }
    return *sharedBrowser;
}

void HeadlessBrowser::warmUp()
{
    HeadlessBrowser &browser = shared();
    if (!browser.m_page && !browser.m_busy)
        startDetached(browser.start(), makeLogger(QStringLiteral("Headless Browser")));
}

QCoro::Task<> HeadlessBrowser::start()
{
    // Receipts wait for the blank page: a load of theirs would cut it short.
    const QPointer<HeadlessBrowser> self(this);
    m_busy = true;
    const QPointer<QWebEnginePage> warm = &page();
    auto loaded = qCoro(warm.data(), &QWebEnginePage::loadFinished, kTimeLimit);
    warm->setHtml(QStringLiteral("<html><body></body></html>"));
    co_await std::move(loaded);
    if (self) {
        m_busy = false;
        emit idle();
    }
}

QWebEnginePage &HeadlessBrowser::page()
{
    if (!m_page) {
        // An off-the-record profile keeps no cache or cookies on disk.
        m_profile = std::make_unique<QWebEngineProfile>();
        m_profile->setUrlRequestInterceptor(m_interceptor.get());
        m_page = std::make_unique<QWebEnginePage>(m_profile.get());
        lockDown(*m_page->settings());
        // Where no event loop ran to its end, the page goes as the application object does, before
        // WebEngine's own clean-up, which was registered as the profile was made.
        static const bool cleanUpAtExit = [] {
            qAddPostRoutine([] { delete sharedBrowser.data(); });
            return true;
        }();
        Q_UNUSED(cleanUpAtExit);
        connect(m_page.get(), &QWebEnginePage::renderProcessTerminated, this, [this] {
            if (!m_busy)
                dropPage();
        });
    }
    return *m_page;
}

void HeadlessBrowser::dropPage()
{
    m_page.reset();
    m_profile.reset();
}

QCoro::Task<> HeadlessBrowser::printToPdf(QString html, QString pdfPath)
{
    const QPointer<HeadlessBrowser> browser = &shared();
    while (browser && browser->m_busy)
        co_await qCoro(browser.data(), &HeadlessBrowser::idle);
    if (!browser)
        throw ReceiptPrintError(QStringLiteral("The receipt renderer was closed"));
    browser->m_busy = true;
    try {
        QCoro::Task<> printing = browser->print(std::move(html), std::move(pdfPath));
        co_await std::move(printing);
    } catch (...) {
        if (browser) {
            browser->dropPage();
            browser->m_busy = false;
            emit browser->idle();
        }
        throw;
    }
    if (browser) {
        browser->m_busy = false;
        emit browser->idle();
    }
}

QCoro::Task<> HeadlessBrowser::print(QString html, QString pdfPath)
{
    const QPointer<QWebEnginePage> warm = &page();
    auto loaded = qCoro(warm.data(), &QWebEnginePage::loadFinished, kTimeLimit);
    warm->setHtml(html);
    const std::optional<bool> loadedOk = co_await loaded;
    if (!warm || !loadedOk || !*loadedOk)
        throw ReceiptPrintError(loadedOk ? QStringLiteral("The receipt page did not load")
                                         : QStringLiteral("The receipt page did not load within 30 seconds"));

    auto printed = qCoro(warm.data(), &QWebEnginePage::pdfPrintingFinished, kTimeLimit);
    warm->printToPdf(pdfPath, receiptLayout());
    const auto printedResult = co_await printed;
    if (!printedResult)
        throw ReceiptPrintError(QStringLiteral("The receipt did not turn into a PDF within 30 seconds"));
    if (!std::get<1>(*printedResult) || !QFileInfo(pdfPath).isFile())
        throw ReceiptPrintError(QStringLiteral("The receipt PDF could not be written to %1").arg(pdfPath));
}

std::optional<QString> HeadlessBrowser::helperProcessPath()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("/QtWebEngineProcess.exe");
#else
    const QString name = QStringLiteral("/QtWebEngineProcess");
#endif
    // Where WebEngine looks for it.
    const QStringList candidates{qEnvironmentVariable("QTWEBENGINEPROCESS_PATH"),
                                 QCoreApplication::applicationDirPath() + name,
                                 QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + name};
    for (const QString &candidate : candidates) {
        const QFileInfo file(candidate);
        if (!candidate.isEmpty() && file.isFile() && file.isExecutable())
            return file.canonicalFilePath();
    }
    return std::nullopt;
}
