/*
 * Builds what the document page needs and pushes that page through the app router. The QML entry
 * point is static and keeps no state, so the singleton exists just to make it callable from QML.
 */
#include "pos_v3/invoices/invoice_document.h"

#include "app_localizations.h"
#include "app_router.h"
#include "configuration/detached_task.h"
#include "logger_with_tag.h"

#include <QJSEngine>

// The engine calls this factory to obtain the singleton. Ownership is set explicitly so that the
// engine deletes the object.
InvoiceDocument *InvoiceDocument::create(QQmlEngine *, QJSEngine *)
{
    auto *document = new InvoiceDocument();
    QJSEngine::setObjectOwnership(document, QJSEngine::JavaScriptOwnership);
    return document;
}

QUrl InvoiceDocument::pageSource()
{
    return QUrl(QStringLiteral("qrc:/Vendora/pdf/LinkDetailsScreen.qml"));
}

// Titles are translated at the time of the call, while the action ids stay the same in each
// language.
QVariantMap InvoiceDocument::pageProperties(const QString &pdf, bool autoPrint)
{
    const auto action = [](const char *id, const char *titleKey) {
        return QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("title"), AppLocalizations::text(QString::fromLatin1(titleKey))}};
    };
    return {{QStringLiteral("url"), pdf},
            {QStringLiteral("title"), AppLocalizations::text(QStringLiteral("details"))},
            {QStringLiteral("autoPrint"), autoPrint},
            {QStringLiteral("actions"), QVariantList{action("DownloadPDF", "download"), action("SharePDF", "share"),
                                                     action("PrintPDF", "print")}}};
}

void InvoiceDocument::open(const QString &pdf, bool autoPrint)
{
    // The coroutine lambda takes the properties as a parameter and captures nothing. Parameters
    // are kept in the coroutine frame, whereas captures would die with the temporary lambda at the
    // first suspension.
    startDetached([](QVariantMap properties) -> QCoro::Task<> {
        co_await AppRouter::instance().normalNavigate(pageSource(), std::move(properties));
    }(pageProperties(pdf, autoPrint)), makeLogger(QStringLiteral("InvoiceDocument")));
}
