#pragma once

#include "fake_service.h"

#include <QJsonObject>
#include <QString>

#include <optional>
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

// The terms of one tax on a line: its percent and whether the rate includes it.
struct TaxTerms
{
    double percent = 0;
    bool included = false;
};

// What the units of a line from `from` up to `to` come to at `rate`, in cents: without taxes, each
// tax in the order given, and with them. Reckoned as the first `to` units less the first `from`, so
// the parts of a line returned one after another come to what the whole line sold for.
struct LineAmounts
{
    double net = 0;
    std::vector<double> taxes;
    double amount = 0;
};
[[nodiscard]] LineAmounts lineAmounts(double rate, const std::vector<TaxTerms> &taxes, double from, double to);

// Halves away from zero, as the client rounds money.
[[nodiscard]] double round2(double value);

// Answers POST /api/pos/create-update-validate-draft-invoice from now on.
void install(FakeService &service);

// How the service refuses a draft it will not take: a 400 naming why as its validation error.
[[nodiscard]] FakeService::Response refusal(const QString &message);

// A draft-invoice request priced as the endpoint prices it, from the catalogue it serves; the
// refusal's message when it would refuse it. A return against an invoice is priced against the
// invoice's details as given (as it stood when the return came), else as the service shows it now.
[[nodiscard]] std::variant<PricedSale, QString> priceDraft(const FakeService &service, const QJsonObject &sent,
                                                           std::optional<QJsonObject> returnedInvoice = std::nullopt);
// One sale of a sync request, priced with the same arithmetic at the rate and discount it carries,
// per the item's stock unit.
[[nodiscard]] std::variant<PricedSale, QString> priceSynced(const FakeService &service, const QJsonObject &sale,
                                                            std::optional<QJsonObject> returnedInvoice = std::nullopt);

} // namespace DraftInvoiceDesk
