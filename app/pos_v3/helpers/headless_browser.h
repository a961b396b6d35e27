#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QWebEnginePage;
class QWebEngineProfile;

// Lays HTML out as A4 PDF pages in Qt WebEngine, inside this process: no scripts run and nothing is
// loaded from outside the page but inline data and the app's bundled fonts. One page is started once
// and kept warm for every receipt of the app's life; receipts take their turn on it. A renderer that
// stops fails the receipt it was printing, and the next receipt gets a new page.
class HeadlessBrowser : public QObject
{
    Q_OBJECT

public:
    ~HeadlessBrowser() override;

    // Writes the PDF to `pdfPath`. Throws ReceiptPrintError when the page does not load or print
    // within 30 seconds, its renderer stops, or the file cannot be written.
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
    // The page's load or print ended (false: it failed, or its renderer stopped).
    void stepEnded(bool ok);

protected:
    // Holds the application's quit back until the page and its profile are gone.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HeadlessBrowser();
    static HeadlessBrowser &shared();
    // Loads a blank page into a new warm page.
    QCoro::Task<> start();
    // The warm page, started when there is none.
    QWebEnginePage &page();
    QCoro::Task<> print(QString html, QString pdfPath);
    // After a wait of `print`: the renderer may have stopped, or the app closed it, meanwhile.
    static void throwWhenPageGone(const QPointer<HeadlessBrowser> &self, const QString &step);
    // The end of the page's current step: none when it did not end within the time limit.
    QCoro::Task<std::optional<bool>> stepEnd();
    // A page that failed, or whose renderer stopped, is dropped: the next receipt starts a fresh
    // one. It goes at the event loop's next turn and its profile at the turn after, never inside
    // one of the page's own signals.
    void dropPage();
    void onRendererStopped(int status, int exitCode);

    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
    // Pages and profiles dropped and not yet gone.
    QList<QPointer<QObject>> m_dropped;
    bool m_busy = false;
    bool m_rendererStopped = false;
    bool m_quitAsked = false;
};
