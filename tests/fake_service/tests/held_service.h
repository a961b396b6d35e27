#pragma once

#include "demo_identity.h"
#include "demo_listings.h"
#include "fake_service.h"
#include "issued_invoices.h"
#include "payment_entry_ledger.h"
#include "pos_routes.h"
#include "served_stock.h"
#include "sync_ledger.h"
#include "unpaid_invoices.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The point-of-sale service as ./scripts/run puts it together, in this process: what it holds of
// sales, returns and payment entries moves what it serves. The demo catalogue (pos_routes.json) sells
// WATER-1L at 7.25 with VAT 14 % on top and a stamp of 0.5 % in the rate (8.26 a bottle), a strip of
// PARA-500 of batch B-2025-01 at 12 (13.67), and PHONE-X by its serials SN-0001 and SN-0002.
class HeldService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        DemoListings::install(service);
        sales.install(service);
        sales.holdSubmittedDrafts(service);
        entries.install(service);
        UnpaidInvoices::install(service, entries);
        invoices.install(service);
        ServedStock::install(service, sales);
        ASSERT_GT(service.start(0), 0);
    }

    struct Answer
    {
        int status = 0;
        QJsonObject body;
        [[nodiscard]] QJsonObject data() const { return body.value(QStringLiteral("data")).toObject(); }
        [[nodiscard]] QString error() const { return body.value(QStringLiteral("errorMessage")).toString(); }
    };

    Answer post(const QString &path, const QJsonObject &body)
    {
        httplib::Client client("127.0.0.1", service.port());
        return answerOf(client.Post(path.toStdString(), headers(), QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(),
                                    "application/json"));
    }

    Answer get(const QString &path)
    {
        httplib::Client client("127.0.0.1", service.port());
        return answerOf(client.Get(path.toStdString(), headers()));
    }

    // A sale or return as the till records it: by the sync, or submitted (or only checked) as a draft
    // with its units and the invoice discount's percent and amount.
    enum class Way { Synced, Submitted, Checked };
    static QJsonObject record(const QString &localId, Way way, QJsonArray lines, bool isReturn = false, const QString &returnedInvoiceId = {},
                              double discountPercent = 0, double discountValue = 0)
    {
        QJsonObject sale{{QStringLiteral("localId"), localId},
                         {QStringLiteral("openShiftId"), QStringLiteral("SHIFT-1")},
                         {QStringLiteral("deviceId"), QStringLiteral("till-1")},
                         {QStringLiteral("timestamp"), QStringLiteral("2026-12-14T09:30:15.250Z")},
                         {QStringLiteral("changeAmount"), 0},
                         {QStringLiteral("currency"), QStringLiteral("EGP")},
                         {QStringLiteral("customerId"), QStringLiteral("CUST-1")},
                         {QStringLiteral("payments"), QJsonArray{}},
                         {QStringLiteral("items"), lines},
                         {QStringLiteral("grandTotalDiscountPercentage"), discountPercent},
                         {QStringLiteral("grandTotalDiscountValue"), discountValue},
                         {QStringLiteral("isReturn"), isReturn}};
        if (!returnedInvoiceId.isEmpty())
            sale.insert(QStringLiteral("returnedInvoiceId"), returnedInvoiceId);
        if (way != Way::Synced)
            sale.insert(QStringLiteral("isSubmit"), way == Way::Submitted);
        return sale;
    }

    static QJsonObject line(const QString &id, double quantity, const QString &uom = {}, const QString &batch = {}, const QString &serial = {})
    {
        QJsonObject line{{QStringLiteral("id"), id}, {QStringLiteral("quantity"), quantity}, {QStringLiteral("lineNumber"), 1},
                         {QStringLiteral("rate"), 1.0}, {QStringLiteral("totalAppliedDiscountValue"), 0.0}};
        for (const auto &[key, value] : {std::pair{"uom", uom}, std::pair{"batchNumber", batch}, std::pair{"serialNumber", serial}}) {
            if (!value.isEmpty())
                line.insert(QLatin1String(key), value);
        }
        return line;
    }

    // Sends the record the way it names: the sync, or the draft endpoint.
    Answer send(const QJsonObject &sale)
    {
        if (sale.contains(QStringLiteral("isSubmit")))
            return post(QStringLiteral("/api/pos/create-update-validate-draft-invoice"), sale);
        return post(QStringLiteral("/api/pos/sync"), {{QStringLiteral("apiVersion"), 2}, {QStringLiteral("transactions"), QJsonArray{sale}}});
    }

    // The invoice the service issued for the sale it holds under the local id.
    QString invoiceOf(const QString &localId)
    {
        for (const QJsonValue row : get(QStringLiteral("/api/pos/invoices?offset=0&count=100")).data().value(QStringLiteral("invoices")).toArray()) {
            if (row[QStringLiteral("localId")].toString() == localId)
                return row[QStringLiteral("id")].toString();
        }
        return {};
    }

    FakeService service{QStringLiteral("held-functions-key")};
    SyncLedger sales;
    PaymentEntryLedger entries;
    IssuedInvoices invoices{sales};

private:
    static httplib::Headers headers()
    {
        return {{"x-functions-key", "held-functions-key"}, {"Authorization", "Bearer " + DemoIdentity::token.toStdString()}};
    }

    static Answer answerOf(const httplib::Result &result)
    {
        if (!result)
            return {};
        return {result->status, QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object()};
    }
};
