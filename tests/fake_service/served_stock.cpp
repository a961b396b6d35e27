/*
 * Turns sales and returns into signed stock moves, and lays the moves a ledger holds over the
 * answers of routes registered earlier. movesOf() makes the moves the ledger stores; install()
 * wraps the routes, and each wrapped request asks the ledger again, so no stock total is kept
 * here. The routes must be registered before install(), because a route without a handler is
 * skipped silently. The ledger is captured by reference and must outlive the handlers.
 */
#include "served_stock.h"

#include "fake_service.h"
#include "served_catalogue.h"
#include "sync_ledger.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

namespace ServedStock {

namespace {

using Moves = std::vector<StockMove>;
// Changes the "data" of an answer by the moves.
using Adjust = std::function<void(QJsonObject &data, const Moves &moves)>;

// Signed sum over the moves that count: a sale of 3 and a return of 1 give -2, and no match gives
// 0.
double movedOf(const Moves &moves, const std::function<bool(const StockMove &)> &counts)
{
    double moved = 0;
    for (const StockMove &move : moves) {
        if (counts(move))
            moved += move.quantity;
    }
    return moved;
}

double movedOfItem(const Moves &moves, const QString &itemCode)
{
    return movedOf(moves, [&](const StockMove &move) { return move.itemCode == itemCode; });
}

// Wraps the route so that its answers are moved by what the ledger holds.
void moveAnswers(FakeService &service, const QString &method, const QString &path, const SyncLedger &sales, Adjust adjust)
{
    // Fetched before handle() puts the wrapper in its place, as the wrapper calls this handler for
    // the unmoved answer.
    const FakeService::Handler served = service.handler(method, path);
    if (!served)
        return;
    service.handle(method, path, [served, &sales, adjust = std::move(adjust)](const FakeService::Request &request) {
        const FakeService::Response response = served(request);
        // stockMoves() returns a copy made under the ledger's lock, so the adjusting below runs
        // without that lock.
        const Moves moves = sales.stockMoves();
        // An error answer has no stock to move, and without moves the served answer goes out as it
        // is.
        if (response.status != 200 || moves.empty())
            return response;
        return response.withData([&](QJsonObject &data) { adjust(data, moves); });
    });
}

// Adds to `key` of each row of the list what its moves add up to.
void addMoved(QJsonObject &data, const QString &list, const QString &key, const std::function<double(const QJsonObject &)> &moved)
{
    // toArray() and toObject() give copies, so each changed row, and at the end the whole list,
    // has to be put back.
    QJsonArray rows = data.value(list).toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        // A row whose moves cancel out keeps its served value. Otherwise a served 10 with moves of
        // -3 becomes 7, and a missing value counts as 0.
        if (const double by = moved(row); by != 0) {
            row.insert(key, row.value(key).toDouble() + by);
            rows[i] = row;
        }
    }
    data.insert(list, rows);
}

// The last sale or return of a serial says where it is.
void moveSerials(QJsonObject &data, const Moves &moves)
{
    QJsonArray serials = data.value(QStringLiteral("serials")).toArray();
    for (qsizetype i = 0; i < serials.size(); ++i) {
        QJsonObject serial = serials.at(i).toObject();
        // Runs through all moves without stopping at a match: they come in the order recorded, so
        // a later one overwrites the status an earlier one set. Sold, then returned, ends as
        // Active.
        for (const StockMove &move : moves) {
            if (move.serial == serial.value(QStringLiteral("serialNumber")).toString() && move.itemCode == serial.value(QStringLiteral("itemCode")).toString())
                serial.insert(QStringLiteral("status"), move.quantity < 0 ? QStringLiteral("Delivered") : QStringLiteral("Active"));
        }
        serials[i] = serial;
    }
    data.insert(QStringLiteral("serials"), serials);
}

} // namespace

std::vector<StockMove> movesOf(const ServedCatalogue &catalogue, const QJsonObject &sale)
{
    // Lines carry positive quantities for returns too, so the direction comes from the sale's flag
    // alone.
    const double sign = sale.value(QStringLiteral("isReturn")).toBool() ? 1 : -1;
    // A sale of the sync carries no units: its quantities are in the items' stock units.
    const bool inStockUnits = !sale.contains(QStringLiteral("isSubmit"));
    std::vector<StockMove> moves;
    for (const QJsonValue value : sale.value(QStringLiteral("items")).toArray()) {
        const QJsonObject line = value.toObject();
        const QString itemCode = line.value(QStringLiteral("id")).toString();
        const QString uom = line.value(QStringLiteral("uom")).toString();
        double factor = 1;
        // The factor stays 1 for a sale of the sync, an unknown item, a line without a unit or a
        // unit the item lacks. With a factor of 12, a submitted sale of 2 moves -24 and its return
        // +24.
        if (const std::optional<QJsonObject> item = catalogue.item(itemCode); item && !inStockUnits && !uom.isEmpty())
            factor = ServedCatalogue::unitFactor(*item, uom).value_or(1);
        moves.push_back({itemCode, line.value(QStringLiteral("batchNumber")).toString(), line.value(QStringLiteral("serialNumber")).toString(),
                         sign * line.value(QStringLiteral("quantity")).toDouble() * factor});
    }
    // One move per line, in line order; lines of the same item are not merged, as they may name
    // different batches or serials.
    return moves;
}

void install(FakeService &service, const SyncLedger &sales)
{
    moveAnswers(service, QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata/items"), sales, [](QJsonObject &data, const Moves &moves) {
        addMoved(data, QStringLiteral("items"), QStringLiteral("quantity"),
                 [&](const QJsonObject &item) { return movedOfItem(moves, item.value(QStringLiteral("id")).toString()); });
    });
    // Taken before the next call wraps this route, so the stock lookup can read the warehouse from
    // the plain answer without the batches and serials being adjusted for it.
    const FakeService::Handler profile = service.handler(QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata"));
    moveAnswers(service, QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata"), sales, [](QJsonObject &data, const Moves &moves) {
        addMoved(data, QStringLiteral("batches"), QStringLiteral("batchQty"), [&](const QJsonObject &batch) {
            // Batch and item must both match, so a batch id used by two items does not mix their
            // stock.
            return movedOf(moves, [&](const StockMove &move) {
                return move.batch == batch.value(QStringLiteral("batchId")).toString() && move.itemCode == batch.value(QStringLiteral("itemCode")).toString();
            });
        });
        moveSerials(data, moves);
    });
    // The lookup tells the stock of the profile's own warehouse beside the others'.
    moveAnswers(service, QStringLiteral("POST"), QStringLiteral("/api/pos/stock-item-availiabilty"), sales,
                [profile](QJsonObject &data, const Moves &moves) {
                    // The warehouse is asked for anew on each lookup, through a request built here
                    // that carries just a method and a path.
                    FakeService::Request asked;
                    asked.method = QStringLiteral("GET");
                    asked.path = asked.target = QStringLiteral("/api/pos/masterdata");
                    const QString warehouse = profile ? QJsonDocument::fromJson(profile(asked).body)[QStringLiteral("data")][QStringLiteral("warehouse")].toString()
                                                      : QString();
                    QJsonArray items = data.value(QStringLiteral("items")).toArray();
                    for (qsizetype i = 0; i < items.size(); ++i) {
                        QJsonObject item = items.at(i).toObject();
                        // The same amount goes to the item's total and to the row of the profile's
                        // warehouse, which keeps the two in step: after a sale of 2 both drop by
                        // 2, while the other warehouses get 0 and stay as served.
                        const double moved = movedOfItem(moves, item.value(QStringLiteral("itemCode")).toString());
                        item.insert(QStringLiteral("qty"), item.value(QStringLiteral("qty")).toDouble() + moved);
                        addMoved(item, QStringLiteral("warehouseStock"), QStringLiteral("qty"), [&](const QJsonObject &store) {
                            return store.value(QStringLiteral("warehouse")).toString() == warehouse ? moved : 0.0;
                        });
                        items[i] = item;
                    }
                    data.insert(QStringLiteral("items"), items);
                });
}

} // namespace ServedStock
