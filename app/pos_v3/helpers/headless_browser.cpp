#include "headless_browser.h"

#include "configuration/detached_task.h"
#include "pos_v3/helpers/receipt_print_error.h"

#include <QCoroSignal>
#include <QCoreApplication>
#include <QPointer>
#include <QFileInfo>
#include <QTimer>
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
#include <utility>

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

HeadlessBrowser::HeadlessBrowser() = default;

// Reached with a page left only where the event loop no longer runs: all of it goes at once, each
// page before its profile.
HeadlessBrowser::~HeadlessBrowser()
{
    m_quitAsked = false;
    if (m_page)
        m_page->disconnect(this);
    m_page.reset();
    m_profile.reset();
    const QList<QPointer<QObject>> dropped = std::exchange(m_dropped, {});
    for (const QPointer<QObject> &object : dropped)
        delete object.data();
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
        // WebEngine must see its pages end before the application does: the quit waits for them.
        QCoreApplication::instance()->installEventFilter(sharedBrowser);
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
    QWebEnginePage &warm = page();
    auto loaded = stepEnd();
    warm.setHtml(QStringLiteral("<html><body></body></html>"));
    co_await std::move(loaded);
    if (self) {
        m_busy = false;
        emit idle();
    }
}

QWebEnginePage &HeadlessBrowser::page()
{
    if (!m_page) {
        // An off-the-record profile keeps no cache or cookies on disk; it owns its interceptor.
        m_profile = std::make_unique<QWebEngineProfile>();
        m_profile->setUrlRequestInterceptor(new InlineOnlyInterceptor(m_profile.get()));
        m_page = std::make_unique<QWebEnginePage>(m_profile.get());
        lockDown(*m_page->settings());
        m_rendererStopped = false;
        // Where no event loop ran to its end, the page goes as the application object does, before
        // WebEngine's own clean-up, which was registered as the profile was made.
        static const bool cleanUpAtExit = [] {
            qAddPostRoutine([] { delete sharedBrowser.data(); });
            return true;
        }();
        Q_UNUSED(cleanUpAtExit);
        connect(m_page.get(), &QWebEnginePage::loadFinished, this, &HeadlessBrowser::stepEnded);
        connect(m_page.get(), &QWebEnginePage::pdfPrintingFinished, this,
                [this](const QString &, bool written) { emit stepEnded(written); });
        connect(m_page.get(), &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                    onRendererStopped(int(status), exitCode);
                });
    }
    return *m_page;
}

void HeadlessBrowser::onRendererStopped(int status, int exitCode)
{
    makeLogger(QStringLiteral("Headless Browser"))
        .error(QStringLiteral("The receipt renderer stopped (status %1, exit code %2); the next receipt starts a new one")
                   .arg(status)
                   .arg(exitCode));
    m_rendererStopped = true;
    emit stepEnded(false);
    dropPage();
}

QCoro::Task<std::optional<bool>> HeadlessBrowser::stepEnd()
{
    auto ended = qCoro(this, &HeadlessBrowser::stepEnded, kTimeLimit);
    co_return co_await std::move(ended);
}

void HeadlessBrowser::dropPage()
{
    if (!m_page)
        return;
    QWebEnginePage *page = m_page.release();
    const QPointer<QWebEngineProfile> profile = m_profile.release();
    page->disconnect(this);
    m_dropped << QPointer<QObject>(page) << QPointer<QObject>(profile.data());
    connect(page, &QObject::destroyed, profile.data(), [profile] { QTimer::singleShot(0, [profile] { delete profile.data(); }); });
    connect(profile.data(), &QObject::destroyed, this, [this] {
        m_dropped.removeAll(nullptr);
        if (m_quitAsked && m_dropped.isEmpty())
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    });
    page->deleteLater();
}

bool HeadlessBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || (!m_page && m_dropped.isEmpty()))
        return QObject::eventFilter(watched, event);
    // A receipt still printing fails with the page; the application quits once the page is gone.
    m_quitAsked = true;
    emit stepEnded(false);
    dropPage();
    return true;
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

void HeadlessBrowser::throwWhenPageGone(const QPointer<HeadlessBrowser> &self, const QString &step)
{
    if (self && self->m_page)
        return;
    if (self && self->m_rendererStopped)
        throw ReceiptPrintError(QStringLiteral("The receipt renderer stopped while the receipt was %1").arg(step));
    throw ReceiptPrintError(QStringLiteral("The receipt renderer was closed"));
}

QCoro::Task<> HeadlessBrowser::print(QString html, QString pdfPath)
{
    const QPointer<HeadlessBrowser> self(this);
    QWebEnginePage &warm = page();
    auto loading = stepEnd();
    warm.setHtml(html);
    const std::optional<bool> loaded = co_await std::move(loading);
    throwWhenPageGone(self, QStringLiteral("laid out"));
    if (!loaded || !*loaded)
        throw ReceiptPrintError(loaded ? QStringLiteral("The receipt page did not load")
                                       : QStringLiteral("The receipt page did not load within 30 seconds"));

    auto printing = stepEnd();
    m_page->printToPdf(pdfPath, receiptLayout());
    const std::optional<bool> printed = co_await std::move(printing);
    throwWhenPageGone(self, QStringLiteral("printed"));
    if (!printed)
        throw ReceiptPrintError(QStringLiteral("The receipt did not turn into a PDF within 30 seconds"));
    if (!*printed || !QFileInfo(pdfPath).isFile())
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
