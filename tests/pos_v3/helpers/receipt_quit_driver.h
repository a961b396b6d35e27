#pragma once

#include "pos_v3/helpers/headless_browser.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWebEnginePage>

#include <cstdio>
#include <exception>
#include <functional>

// Brings the receipt renderer of a process that a test started to the moment of its quit: after a
// first receipt has warmed the renderer, it starts a long receipt with another waiting its turn, and
// says when the long one is at the stage asked: "layout" (its page is loading it) or "print" (its
// page is printing it). Each receipt's outcome goes to the standard output, "<receipt>: <outcome>".
class ReceiptQuitDriver
{
public:
    explicit ReceiptQuitDriver(QString stage) : m_stage(std::move(stage)) {}

    // Prints a receipt and reports how it ended; true when it printed.
    static QCoro::Task<bool> printReceipt(QString name, QString html)
    {
        const QTemporaryDir folder;
        QString outcome = QStringLiteral("printed");
        try {
            QCoro::Task<> printing = HeadlessBrowser::printToPdf(std::move(html), folder.filePath(QStringLiteral("receipt.pdf")));
            co_await std::move(printing);
        } catch (const std::exception &error) {
            outcome = QStringLiteral("failed: ") + QString::fromUtf8(error.what());
        }
        std::printf("%s: %s\n", qPrintable(name), qPrintable(outcome));
        std::fflush(stdout);
        co_return outcome == u"printed";
    }

    // Starts the long receipt and the one behind it; `reached` runs once the long one is at the stage.
    void start(std::function<void()> reached)
    {
        if (m_stage == u"print") {
            // The renderer hears the load's end first and starts the print at the event loop's next
            // turn, before this call.
            auto *page = QCoreApplication::instance()->findChild<QWebEnginePage *>();
            if (!page) {
                std::printf("no receipt page to watch\n");
                std::fflush(stdout);
                return;
            }
            QObject::connect(
                page, &QWebEnginePage::loadFinished, &m_context,
                [this, reached] { QMetaObject::invokeMethod(&m_context, reached, Qt::QueuedConnection); }, Qt::SingleShotConnection);
        }
        QString html = QStringLiteral("<h1>Long receipt</h1>");
        for (int line = 1; line <= 400; ++line)
            html += QStringLiteral("<p>Line %1: Green tea, 2 x 11.50 = 23.00</p>").arg(line);
        // Each prints on: its task ends with it.
        printReceipt(QStringLiteral("long receipt"), html);
        printReceipt(QStringLiteral("waiting receipt"), QStringLiteral("<p>Next receipt</p>"));
        if (m_stage == u"layout")
            reached();
    }

private:
    QString m_stage;
    QObject m_context;
};
