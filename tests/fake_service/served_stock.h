#pragma once

#include <QJsonObject>
#include <QString>

#include <vector>

class FakeService;
class ServedCatalogue;
class SyncLedger;

// What one sold or returned line moves of the service's stock: in the item's stock unit, below 0 for
// a sale.
struct StockMove
{
    QString itemCode;
    QString batch;
    QString serial;
    double quantity = 0;
};

// The stock the service serves moves with the sales and returns it holds: the quantities of the item
// pages, of the profile's batches and of the stock lookup, and the serials, delivered once sold and
// available again once returned.
namespace ServedStock {

// What a sale or return as it arrived moves: a submitted draft in the units it names, a sale of the
// sync in stock units.
[[nodiscard]] std::vector<StockMove> movesOf(const ServedCatalogue &catalogue, const QJsonObject &sale);

// Answers the item pages, the profile's master data and the stock lookup from now on as the routes
// installed before answer them, moved by what `sales` holds.
void install(FakeService &service, const SyncLedger &sales);

} // namespace ServedStock
