#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineUrlRequestInterceptor;

// Lays HTML out as A4 PDF pages in Qt WebEngine, inside this process: no scripts run and nothing is
// loaded from outside the page but inline data and the app's bundled fonts. One page is started once
// and kept warm for every receipt of the app's life; receipts take their turn on it.
class HeadlessBrowser : public QObject
{
    Q_OBJECT

public:
    ~HeadlessBrowser() override;

    // Writes the PDF to `pdfPath`. Throws ReceiptPrintError when the page does not load or print
    // within 30 seconds, or the file cannot be written.
    static QCoro::Task<> printToPdf(QString html, QString pdfPath);

    // What Qt WebEngine needs of the process before the application object is made: GL contexts
    // shared with the GUI, and no sandbox when running as root, which Chromium's sandbox refuses.
    static void prepareProcess();

    // Starts the renderer in the background, so that the first receipt does not wait for it.
    static void warmUp();

    // The renderer's helper process when it is present and may be run, else none: without it no
    // receipt can be printed.
    [[nodiscard]] static std::optional<QString> helperProcessPath();

signals:
    void idle();

private:
    HeadlessBrowser();
    static HeadlessBrowser &shared();
    // Loads a blank page into a new warm page.
    QCoro::Task<> start();
    // The warm page, started when there is none.
    QWebEnginePage &page();
    QCoro::Task<> print(QString html, QString pdfPath);
    // A page that failed is dropped: the next receipt starts a fresh one.
    void dropPage();

    std::unique_ptr<QWebEngineUrlRequestInterceptor> m_interceptor;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
    bool m_busy = false;
};
