#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <QTimer>

#include <deque>
#include <optional>

class QWebEnginePage;
class QWebEngineProfile;

// Lays HTML out as A4 PDF pages in Qt WebEngine, inside this process: no scripts run and nothing is
// loaded from outside the page but inline data and the app's bundled fonts. One page is started once
// and kept warm for every receipt of the app's life; receipts take their turn on it. A renderer that
// stops fails the receipt it was printing, and the next receipt gets a new page. The application's
// quit closes the renderer for good: receipts under way or waiting fail at once, and the quit waits
// until the page has ended its work and gone, then its profile.
class HeadlessBrowser : public QObject
{
    Q_OBJECT

public:
    ~HeadlessBrowser() override;

    // Writes the PDF to `pdfPath`. Throws ReceiptPrintError when the page does not load or print
    // within 30 seconds, its renderer stops, the app quits meanwhile, or the file cannot be written.
    static QCoro::Task<> printToPdf(QString html, QString pdfPath);

    // What Qt WebEngine needs of the process before the application object is made: GL contexts
    // shared with the GUI, and no sandbox when running as root, which Chromium's sandbox refuses.
    static void prepareProcess();

    // Starts the renderer in the background, so that the first receipt does not wait for it.
    static void warmUp();

    // The renderer's helper process when it is present and may be run, else none: without it no
    // receipt can be printed.
    [[nodiscard]] static std::optional<QString> helperProcessPath();

protected:
    // Holds the application's quit back until the page and its profile are gone.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the page is doing: Chromium must see it end before the page goes.
    enum class Work { None, Loading, Printing };
    // How a step of a receipt (its load or its print) ended.
    enum class StepEnd { Done, Failed, TimedOut, RendererStopped, Closed };

    explicit HeadlessBrowser(QObject *application);
    // The renderer of this process, made on first use; none once the application's quit was asked.
    static HeadlessBrowser *shared();
    // Loads a blank page into a new warm page.
    QCoro::Task<> start();
    // The warm page, started when there is none.
    QWebEnginePage &page();
    QCoro::Task<> print(QString html, QString pdfPath);
    // After a wait of `print` on `page`: the renderer may have stopped, or the app quit, meanwhile.
    static void throwWhenCut(const QPointer<HeadlessBrowser> &self, const QPointer<QWebEnginePage> &page, StepEnd end,
                             const QString &step);
    // Answers true once the page is the caller's, after the receipts before it; false when the
    // renderer closed first.
    QFuture<bool> turn();
    // The page's holder is done with it: the next waiting receipt gets it.
    void passTurn();
    // Marks `work` as started on the page; answers how it ended. The answer comes once, from
    // whichever is first: the page's own signal, its renderer stopping, the quit or the time limit.
    QFuture<StepEnd> beginStep(Work work);
    void endStep(StepEnd end);
    void onWorkEnded(Work work, bool ok);
    void onRendererStopped(int status, int exitCode);
    // A page that failed, whose renderer stopped, or that the quit closes, is dropped: the next
    // receipt starts a fresh one. It goes once its work has ended (or after a bounded wait), never
    // inside one of its own signals, and its profile at the event loop's turn after it.
    void dropPage();
    void closeForQuit();

    QPointer<QWebEngineProfile> m_profile;
    QPointer<QWebEnginePage> m_page;
    Work m_work = Work::None;
    // Pages and profiles dropped and not yet gone.
    QList<QPointer<QObject>> m_dropped;
    // A receipt, or the warm-up, holds the page.
    bool m_busy = false;
    std::deque<QPromise<bool>> m_waiting;
    std::optional<QPromise<StepEnd>> m_step;
    QTimer m_stepLimit;
    bool m_quitAsked = false;
};
