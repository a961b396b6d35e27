#pragma once

#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <utility>

// The catalogue the service serves as master data right now (items, prices, batches, serials, the
// profile's taxes and discount caps) and its invoices, read through its own routes, so a test that
// serves other items gets a service that knows them.
class ServedCatalogue
{
public:
    explicit ServedCatalogue(const FakeService &service);

    // The item as the items pages list it; none for a code the service does not sell.
    [[nodiscard]] std::optional<QJsonObject> item(const QString &code) const;
    // How many stock units one `uom` holds; none when the item is not sold in that unit.
    [[nodiscard]] static std::optional<double> unitFactor(const QJsonObject &item, const QString &uom);
    // The price of one `uom` of the item, for a line of that batch (empty for none).
    [[nodiscard]] double listPrice(const QJsonObject &item, const QString &uom, double factor, const QString &batch) const;
    [[nodiscard]] bool hasBatch(const QString &itemCode, const QString &batch) const;
    [[nodiscard]] bool hasSerial(const QString &itemCode, const QString &serial) const;

    // An invoice as the service shows its details (its lines as sold, the percent it took off);
    // none for an invoice the service does not know.
    [[nodiscard]] std::optional<QJsonObject> invoice(const QString &invoiceId) const;

    // The percent of a profile tax on a sold line of the item, the item's own rate else the
    // profile's, and whether the rate includes it.
    [[nodiscard]] static std::pair<double, bool> taxTerms(const QJsonObject &tax, const QJsonObject &item);
    // The taxes a sold line of the item bears, one per tax of the profile, as an invoice's details list them.
    [[nodiscard]] QJsonArray soldTaxes(const QJsonObject &item) const;

    // The customer as the customers pages list it; none for an id the service does not know.
    [[nodiscard]] std::optional<QJsonObject> customer(const QString &id) const;

    // The profile's master data: taxes, caps and currency.
    [[nodiscard]] const QJsonObject &profile() const { return m_profile; }

private:
    [[nodiscard]] bool listed(const QString &list, const QString &key, const QString &itemCode, const QString &value) const;

    const FakeService &m_service;
    std::map<QString, QJsonObject> m_items;
    QJsonArray m_prices;
    QJsonObject m_profile;
};
