#pragma once

#include "fake_service.h"

#include <QJsonObject>
#include <QString>

#include <variant>
#include <vector>

// The service's side of draft invoices: it prices the cart the client sends from the catalogue it
// serves itself (ServedCatalogue), works out line discounts, taxes, the invoice discount and the
// totals, and refuses a line it cannot sell. A return is answered with negative amounts.
namespace DraftInvoiceDesk {

// What a sale comes to as the service prices it, in cents: each line, each tax of the profile (in its
// order), the totals. A return's amounts are negative.
struct PricedSale
{
    struct Line
    {
        QString id;
        double quantity = 0;
        double rate = 0;      // charged per unit
        double netAmount = 0; // without taxes
        double amount = 0;    // with taxes
    };
    std::vector<Line> lines;
    std::vector<double> taxes;
    double netTotal = 0;
    double itemsTotal = 0;
    double discountPercent = 0;
    double discountAmount = 0;
    double grandTotal = 0;
};

// Answers POST /api/pos/create-update-validate-draft-invoice from now on.
void install(FakeService &service);

// How the service refuses a draft it will not take: a 400 naming why as its validation error.
[[nodiscard]] FakeService::Response refusal(const QString &message);

// A draft-invoice request priced as the endpoint prices it, from the catalogue it serves; the
// refusal's message when it would refuse it.
[[nodiscard]] std::variant<PricedSale, QString> priceDraft(const FakeService &service, const QJsonObject &sent);
// One sale of a sync request, priced with the same arithmetic at the rate and discount it carries,
// per the item's stock unit.
[[nodiscard]] std::variant<PricedSale, QString> priceSynced(const FakeService &service, const QJsonObject &sale);

} // namespace DraftInvoiceDesk
