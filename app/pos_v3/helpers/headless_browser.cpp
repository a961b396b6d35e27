#include "headless_browser.h"

#include "pos_v3/helpers/receipt_print_error.h"

#include <QCoroSignal>
#include <QCoreApplication>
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

QCoro::Task<> HeadlessBrowser::printToPdf(QString html, QString pdfPath)
{
    // An off-the-record profile keeps no cache or cookies on disk; the page goes before its
    // profile, and the profile before its interceptor.
    InlineOnlyInterceptor interceptor;
    auto profile = std::make_unique<QWebEngineProfile>();
    profile->setUrlRequestInterceptor(&interceptor);
    auto page = std::make_unique<QWebEnginePage>(profile.get());
    lockDown(*page->settings());

    auto loaded = qCoro(page.get(), &QWebEnginePage::loadFinished, kTimeLimit);
    page->setHtml(html);
    const std::optional<bool> loadedOk = co_await loaded;
    if (!loadedOk || !*loadedOk)
        throw ReceiptPrintError(loadedOk ? QStringLiteral("The receipt page did not load")
                                         : QStringLiteral("The receipt page did not load within 30 seconds"));

    auto printed = qCoro(page.get(), &QWebEnginePage::pdfPrintingFinished, kTimeLimit);
    page->printToPdf(pdfPath, receiptLayout());
    const auto printedResult = co_await printed;
    page.reset();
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
