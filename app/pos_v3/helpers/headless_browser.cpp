#include "headless_browser.h"

#include "configuration/detached_task.h"
#include "pos_v3/helpers/receipt_print_error.h"

#include <QCoreApplication>
#include <QCoroFuture>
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
#include <utility>

namespace {

constexpr std::chrono::seconds kTimeLimit{30};
// How long a dropped page may take to end its load or print before it goes all the same.
constexpr std::chrono::seconds kWorkEndLimit{10};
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
// Set once the application quits: the renderer does not start again in this process.
bool closedForGood = false;

LoggerWithTag logger()
{
    return makeLogger(QStringLiteral("Headless Browser"));
}

// Answers a wait once: a promise answered already keeps its first answer.
template<typename T>
void settle(QPromise<T> &promise, T value)
{
    promise.addResult(value);
    promise.finish();
}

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

HeadlessBrowser::HeadlessBrowser(QObject *application) : QObject(application)
{
    m_stepLimit.setSingleShot(true);
    m_stepLimit.setInterval(kTimeLimit);
    connect(&m_stepLimit, &QTimer::timeout, this, [this] { endStep(StepEnd::TimedOut); });
}

// Reached with a page left only where the event loop no longer runs: all of it goes at once, each
// page before its profile.
HeadlessBrowser::~HeadlessBrowser()
{
    closedForGood = true;
    for (QPromise<bool> &waiting : m_waiting)
        settle(waiting, false);
    endStep(StepEnd::Closed);
    QList<QPointer<QObject>> left = std::exchange(m_dropped, {});
    left << QPointer<QObject>(m_page.data()) << QPointer<QObject>(m_profile.data());
    for (const QPointer<QObject> &object : left) {
        if (object)
            object->disconnect(this);
    }
    for (const QPointer<QObject> &object : left)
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

HeadlessBrowser *HeadlessBrowser::shared()
{
    if (!sharedBrowser && !closedForGood) {
        QCoreApplication *application = QCoreApplication::instance();
        sharedBrowser = new HeadlessBrowser(application);
        // WebEngine must see its pages end before the application does: the quit waits for them.
        application->installEventFilter(sharedBrowser);
        QObject::connect(application, &QCoreApplication::aboutToQuit, sharedBrowser, [] { delete sharedBrowser.data(); });
    }
    return sharedBrowser && !sharedBrowser->m_quitAsked ? sharedBrowser.data() : nullptr;
}

void HeadlessBrowser::warmUp()
{
    HeadlessBrowser *browser = shared();
    if (browser && !browser->m_page && !browser->m_busy)
        startDetached(browser->start(), logger());
}

QCoro::Task<> HeadlessBrowser::start()
{
    // Receipts wait for the blank page: a load of theirs would cut it short.
    const QPointer<HeadlessBrowser> self(this);
    m_busy = true;
    QWebEnginePage &warm = page();
    const QFuture<StepEnd> loaded = beginStep(Work::Loading);
    warm.setHtml(QStringLiteral("<html><body></body></html>"));
    co_await loaded;
    if (self)
        passTurn();
}

QWebEnginePage &HeadlessBrowser::page()
{
    if (!m_page) {
        // An off-the-record profile keeps no cache or cookies on disk; it owns its interceptor.
        m_profile = new QWebEngineProfile(this);
        m_profile->setUrlRequestInterceptor(new InlineOnlyInterceptor(m_profile));
        m_page = new QWebEnginePage(m_profile, this);
        lockDown(*m_page->settings());
        // Where no event loop ran to its end, the page goes as the application object does, before
        // WebEngine's own clean-up, which was registered as the profile was made.
        static const bool cleanUpAtExit = [] {
            qAddPostRoutine([] { delete sharedBrowser.data(); });
            return true;
        }();
        Q_UNUSED(cleanUpAtExit);
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) { onWorkEnded(Work::Loading, ok); });
        connect(m_page, &QWebEnginePage::pdfPrintingFinished, this,
                [this](const QString &, bool written) { onWorkEnded(Work::Printing, written); });
        connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                    onRendererStopped(int(status), exitCode);
                });
    }
    return *m_page;
}

QFuture<bool> HeadlessBrowser::turn()
{
    QPromise<bool> &waiting = m_waiting.emplace_back();
    waiting.start();
    return waiting.future();
}

void HeadlessBrowser::passTurn()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The page stays taken, by the receipt whose wait this ends.
    QPromise<bool> next = std::move(m_waiting.front());
    m_waiting.pop_front();
    settle(next, true);
}

QFuture<HeadlessBrowser::StepEnd> HeadlessBrowser::beginStep(Work work)
{
    Q_ASSERT(!m_step);
    m_work = work;
    m_step.emplace();
    m_step->start();
    m_stepLimit.start();
    return m_step->future();
}

void HeadlessBrowser::endStep(StepEnd end)
{
    m_stepLimit.stop();
    if (!m_step)
        return;
    settle(*m_step, end);
    m_step.reset();
}

void HeadlessBrowser::onWorkEnded(Work work, bool ok)
{
    if (m_work != work)
        return;
    m_work = Work::None;
    endStep(ok ? StepEnd::Done : StepEnd::Failed);
}

void HeadlessBrowser::onRendererStopped(int status, int exitCode)
{
    logger().error(QStringLiteral("The receipt renderer stopped (status %1, exit code %2); the next receipt starts a new one")
                       .arg(status)
                       .arg(exitCode));
    m_work = Work::None;
    endStep(StepEnd::RendererStopped);
    dropPage();
}

void HeadlessBrowser::dropPage()
{
    if (!m_page)
        return;
    QWebEnginePage *page = std::exchange(m_page, nullptr);
    const QPointer<QWebEngineProfile> profile = std::exchange(m_profile, nullptr);
    const Work work = std::exchange(m_work, Work::None);
    page->disconnect(this);
    m_dropped << QPointer<QObject>(page) << QPointer<QObject>(profile.data());
    connect(page, &QObject::destroyed, profile.data(), [profile] { QTimer::singleShot(0, [profile] { delete profile.data(); }); });
    connect(profile.data(), &QObject::destroyed, this, [this] {
        m_dropped.removeAll(nullptr);
        if (m_quitAsked && m_dropped.isEmpty())
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    });
    if (work == Work::None) {
        page->deleteLater();
        return;
    }
    // Chromium fails its own checks when a page goes with a load or a print under way. A load is
    // not stopped: stopped before it has started, it never reports its end.
    if (work == Work::Loading)
        connect(page, &QWebEnginePage::loadFinished, page, &QObject::deleteLater);
    else
        connect(page, &QWebEnginePage::pdfPrintingFinished, page, &QObject::deleteLater);
    connect(page, &QWebEnginePage::renderProcessTerminated, page, &QObject::deleteLater);
    QTimer::singleShot(kWorkEndLimit, page, [page] {
        logger().error(QStringLiteral("The receipt page did not end its work within %1 seconds of being dropped; it goes all the same")
                           .arg(kWorkEndLimit.count()));
        page->deleteLater();
    });
}

void HeadlessBrowser::closeForQuit()
{
    m_quitAsked = true;
    closedForGood = true;
    // Nothing new starts: the receipts waiting their turn fail now, and so does the one under way,
    // while its page ends its work.
    for (QPromise<bool> &waiting : m_waiting)
        settle(waiting, false);
    m_waiting.clear();
    endStep(StepEnd::Closed);
    dropPage();
}

bool HeadlessBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
        return QObject::eventFilter(watched, event);
    if (!m_quitAsked)
        closeForQuit();
    // The quit comes again once the last page and profile have gone.
    return !m_dropped.isEmpty();
}

QCoro::Task<> HeadlessBrowser::printToPdf(QString html, QString pdfPath)
{
    QPointer<HeadlessBrowser> browser = shared();
    if (browser && browser->m_busy) {
        const QFuture<bool> turn = browser->turn();
        if (!co_await turn)
            browser = nullptr;
    }
    if (!browser || browser->m_quitAsked) {
        if (browser)
            browser->passTurn();
        throw ReceiptPrintError(QStringLiteral("The receipt renderer closed with the app before the receipt was laid out"));
    }
    browser->m_busy = true;
    try {
        QCoro::Task<> printing = browser->print(std::move(html), std::move(pdfPath));
        co_await std::move(printing);
    } catch (...) {
        if (browser) {
            browser->dropPage();
            browser->passTurn();
        }
        throw;
    }
    if (browser)
        browser->passTurn();
}

void HeadlessBrowser::throwWhenCut(const QPointer<HeadlessBrowser> &self, const QPointer<QWebEnginePage> &page, StepEnd end,
                                   const QString &step)
{
    if (!self || self->m_quitAsked || end == StepEnd::Closed)
        throw ReceiptPrintError(QStringLiteral("The receipt renderer closed with the app while the receipt was %1").arg(step));
    if (end == StepEnd::RendererStopped || !page || self->m_page.data() != page.data())
        throw ReceiptPrintError(QStringLiteral("The receipt renderer stopped while the receipt was %1").arg(step));
}

QCoro::Task<> HeadlessBrowser::print(QString html, QString pdfPath)
{
    const QPointer<HeadlessBrowser> self(this);
    const QPointer<QWebEnginePage> used = &page();
    const QFuture<StepEnd> loading = beginStep(Work::Loading);
    used->setHtml(html);
    const StepEnd loaded = co_await loading;
    throwWhenCut(self, used, loaded, QStringLiteral("laid out"));
    if (loaded != StepEnd::Done)
        throw ReceiptPrintError(loaded == StepEnd::TimedOut ? QStringLiteral("The receipt page did not load within 30 seconds")
                                                            : QStringLiteral("The receipt page did not load"));

    const QFuture<StepEnd> printing = beginStep(Work::Printing);
    used->printToPdf(pdfPath, receiptLayout());
    const StepEnd printed = co_await printing;
    throwWhenCut(self, used, printed, QStringLiteral("printed"));
    if (printed == StepEnd::TimedOut)
        throw ReceiptPrintError(QStringLiteral("The receipt did not turn into a PDF within 30 seconds"));
    if (printed != StepEnd::Done || !QFileInfo(pdfPath).isFile())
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
