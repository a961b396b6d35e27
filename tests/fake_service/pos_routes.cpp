/*
 * Installs the point-of-sale routes in layers: canned answers from a file first, then handlers
 * that replace or wrap some of them. The stock route is wrapped so that its canned list is
 * filtered by each request.
 */
#include "pos_routes.h"

#include "contracts_routes.h"
#include "draft_invoice_desk.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The canned stock answer lists every item the service knows: a request gets those it asks about,
// in its order.
void answerStockOfAskedItems(FakeService &service)
{
    const QString method = QStringLiteral("POST");
    const QString path = QStringLiteral("/api/pos/stock-item-availiabilty");
    // Taken before handle() replaces the route, so the new handler calls the canned one and not
    // itself.
    const FakeService::Handler canned = service.handler(method, path);
    if (!canned)
        return;
    service.handle(method, path, [canned](const FakeService::Request &request) {
        FakeService::Response response = canned(request);
        QJsonObject body = QJsonDocument::fromJson(response.body).object();
        QJsonObject data = body.value(QStringLiteral("data")).toObject();
        const QJsonArray known = data.value(QStringLiteral("items")).toArray();
        QJsonArray asked;
        // The asked codes drive the outer loop: asking for B, X, A where X is unknown gives B, A,
        // and a code asked twice is listed twice.
        for (const QJsonValue code : request.json().toObject().value(QStringLiteral("Items")).toArray()) {
            for (const QJsonValue item : known) {
                if (item.toObject().value(QStringLiteral("itemCode")) == code)
                    asked.append(item);
            }
        }
        data.insert(QStringLiteral("items"), asked);
        body.insert(QStringLiteral("data"), data);
        response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        return response;
    });
}

} // namespace

bool PosRoutes::install(FakeService &service, QString *error)
{
    // This must come first, as the stock wrapper does nothing when no canned handler exists.
    if (!service.loadRoutes(QStringLiteral(VENDORA_POS_ROUTES), error))
        return false;
    ContractsRoutes::install(service);
    DraftInvoiceDesk::install(service);
    answerStockOfAskedItems(service);
    return true;
}
