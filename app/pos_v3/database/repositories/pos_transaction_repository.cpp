/*
 * Keeps sales, returns and payment entries in the till's database and rebuilds them for the
 * callers that list them. A sale is checked and turned into rows first, then written in one
 * transaction that also moves the stock; later it is marked synced or failed, or taken back with
 * its stock undone. A payment entry sent under a local id has two rows, the entry itself and the
 * held request, which are written and removed together. Storing a sale and recording a new payment
 * entry both ask the shift's gate inside the transaction that writes. Work of several steps runs
 * in lambdas that get the database connection.
 */
#include "pos_transaction_repository.h"

#include "pos_v3/database/daos/pos_item_batch_dao.h"
#include "pos_v3/database/daos/pos_item_serial_dao.h"
#include "pos_v3/database/daos/pos_payment_dao.h"
#include "pos_v3/database/daos/pos_payment_entry_dao.h"
#include "pos_v3/database/daos/pos_payment_entry_receipt_dao.h"
#include "pos_v3/database/daos/pos_payment_entry_send_dao.h"
#include "pos_v3/database/daos/pos_shift_dao.h"
#include "pos_v3/database/daos/pos_transaction_dao.h"
#include "pos_v3/database/daos/pos_transaction_item_dao.h"
#include "pos_v3/database/daos/pos_translation_dao.h"
#include "pos_v3/database/pos_timestamp.h"
#include "pos_v3/database/required_text.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

const QString deliveredSerialStatus = QStringLiteral("Delivered");
const QString activeSerialStatus = QStringLiteral("Active");
// The two type texts are compared with incoming sales and with stored rows, so changing their
// spelling would also change how records already stored are read.
const QString salesType = QStringLiteral("Sales");
const QString returnsType = QStringLiteral("Returns");

// Hands back the reference it was given, so the argument must outlive the use of the result; the
// callers here copy it at once.
const QString &requiredId(const QString &id, const char *what)
{
    if (id.isEmpty())
        throw std::invalid_argument(std::string("A sale needs ") + what);
    return id;
}

// An empty text counts as absent, so a line with an empty batch number makes no change under an
// empty batch id.
bool presentAndNotEmpty(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

using QuantityChanges = std::vector<std::pair<QString, double>>;

// What a sale or return does to the stock of serials, batches and items.
struct StockChanges
{
    // Sold serials become delivered, returned ones available again.
    std::vector<POSItemSerialEntity> serials;
    // Stock change per batch id, in the order the lines name them: negative for a sale.
    QuantityChanges batchChanges;
    // Stock change per item code, in the item's own unit: negative for a sale.
    QuantityChanges itemChanges;
};

// Sums the changes per key and keeps the order in which keys first appear. Two sold lines of the
// same item with quantities 2 and 3 end as one entry of -5. batchesAfterSale relies on there being
// one entry per batch, as it applies just the entry it finds.
void addChange(QuantityChanges &changes, const QString &key, double change)
{
    auto changed = std::ranges::find(changes, key, &std::pair<QString, double>::first);
    if (changed == changes.end())
        changes.emplace_back(key, change);
    else
        changed->second += change;
}

// Everything written for one sale, checked and built before the database is touched.
struct SaleRows
{
    POSTransactionEntity header;
    std::vector<POSTranslationEntity> titles;
    // Lines and payments carry no transaction row id yet; createTransaction sets it once the
    // header is inserted.
    std::vector<POSTransactionItemEntity> lines;
    std::vector<POSPaymentEntity> payments;
    StockChanges stock;
};

// Only computes, so it serves both for storing a record and for undoing one: the same lines with
// the opposite isReturn give the opposite amounts. A line of 2 gives -2 as a sale and 2 as a
// return, which add up to 0.
StockChanges stockChanges(const QList<POSTransactionItem> &items, bool isReturn)
{
    StockChanges changes;
    for (const POSTransactionItem &item : items) {
        const QString itemCode = item.id.value_or(QString());
        if (presentAndNotEmpty(item.serialNumber)) {
            // A returned serial comes back in the batch its line names.
            changes.serials.push_back({*item.serialNumber, itemCode, isReturn ? item.batchNumber : std::nullopt,
                                       isReturn ? activeSerialStatus : deliveredSerialStatus, {}, {}, {}});
        }
        // Quantities are taken as positive for sales and returns alike; the direction comes from
        // isReturn alone.
        const double change = isReturn ? item.quantity : -item.quantity;
        if (presentAndNotEmpty(item.batchNumber))
            addChange(changes.batchChanges, *item.batchNumber, change);
        // The item's stock changes for every line, also for one that names a serial or a batch, so
        // the item's figure covers them all.
        addChange(changes.itemChanges, itemCode, change);
    }
    return changes;
}

// What the stock bookkeeping of a stored sale left alone, for the log.
struct StoredSale
{
    // With a gate other than Open nothing was written, and the remaining fields keep their
    // defaults.
    POSShiftGate gate = POSShiftGate::Open;
    qint64 dbTransactionId = 0;
    QStringList skippedSerials;
    QStringList unknownBatches;
    QStringList unknownItems;
};

// Throws std::invalid_argument for a sale that cannot be stored. It touches no database, so a
// refused sale leaves no trace there.
SaleRows saleRows(const POSTransaction &transaction, const QString &languageKey)
{
    // The sale's own time is stored, not the time of writing, so a missing one cannot be made up
    // here.
    if (!transaction.timestamp.isValid())
        throw std::invalid_argument("A stored sale needs the time it was made");
    // Must come before isReturn is derived: any other text would count as not a return and be
    // booked as a sale, lowering the stock.
    if (transaction.transactionType != salesType && transaction.transactionType != returnsType)
        throw std::invalid_argument("A sale needs the transaction type \"Sales\" or \"Returns\"");
    if (transaction.items.isEmpty())
        throw std::invalid_argument("A sale needs at least one line");
    const bool isReturn = transaction.transactionType == returnsType;
    SaleRows rows;
    POSTransactionEntity &header = rows.header;
    header.transactionType = transaction.transactionType;
    header.shiftId = requiredId(transaction.shiftId, "a shift id");
    header.userId = requiredId(transaction.userId, "a user id");
    header.deviceId = requiredId(transaction.deviceId, "a device id");
    header.customerId = requiredText(transaction.customer.id, "A sale", "a customer id");
    header.grandTotal = transaction.grandTotal;
    header.changeAmount = transaction.changeAmount;
    header.currency = requiredText(transaction.currency.id, "A sale", "a currency id");
    header.timestamp = POSTimestamp::toUtcText(transaction.timestamp);
    header.forceOnline = transaction.forceOnline;
    // A new record starts as neither synced nor failed; the answer to sending it is recorded later
    // through setTransactionAsSynced or setTransactionAsFailed.
    header.isSynced = false;
    header.hasFailed = false;
    header.deviceName = transaction.deviceName;
    header.returnedInvoiceId = transaction.returnedInvoiceId;
    header.notes = transaction.notes;
    header.needsReview = transaction.needsReview;
    header.grandTotalDiscountPercentage = transaction.grandTotalDiscountPercentage;
    header.grandTotalDiscountValue = transaction.grandTotalDiscountValue;
    header.bypassGrandTotalDiscountValidations = transaction.bypassGrandTotalDiscountValidations;

    // The header keeps only the ids of customer and currency. Their titles are saved along with
    // the sale so that outputTransactions can look them up again.
    rows.titles = {{languageKey, header.customerId, requiredText(transaction.customer.title, "A sale", "a customer title")},
                   {languageKey, header.currency, requiredText(transaction.currency.title, "A sale", "a currency title")}};

    for (const POSTransactionItem &item : transaction.items) {
        POSTransactionItemEntity line;
        // Reading back sorts by this number, so it carries the order of the lines.
        line.lineNumber = item.lineNumber;
        line.id = requiredText(item.id, "A sale", "an item code on every line");
        // The item title is kept on the line itself, not among the translations, so a sale reads
        // back with the title it was made with even if the item is renamed.
        line.title = requiredText(item.title, "A sale", "an item title on every line");
        line.quantity = item.quantity;
        // A line carries neither its untaxed price nor its tax: nothing reads these two columns.
        line.priceListRate = item.priceListRate;
        line.discountValue = item.discountValue;
        line.serialNumber = item.serialNumber;
        line.batchNumber = item.batchNumber;
        rows.lines.push_back(line);
    }
    // Comes after the loop that requires an item code on each line, so no stock change is built
    // for an empty code.
    rows.stock = stockChanges(transaction.items, isReturn);

    // Unlike lines, payments may be missing altogether: a sale with none is stored without payment
    // rows.
    for (const POSPayment &payment : transaction.payments) {
        POSPaymentEntity row;
        row.paymentMethod = requiredText(payment.paymentMethod.id, "A sale", "a payment method id on every payment");
        row.paidAmount = payment.paidAmount;
        rows.payments.push_back(row);
    }
    return rows;
}

// Each batch's stock after the sale or return; batch ids with no stored batch are listed in unknown.
std::vector<POSItemBatchEntity> batchesAfterSale(SqlConnection &connection,
                                                 const std::vector<std::pair<QString, double>> &batchChanges,
                                                 QStringList &unknown)
{
    QStringList batchIds;
    for (const auto &[batchId, change] : batchChanges)
        batchIds << batchId;
    // Starts with every id as unknown and strikes off each batch the store returns. With changes
    // for batches A and B and only A stored, B is what remains.
    unknown = batchIds;
    std::vector<POSItemBatchEntity> batches;
    for (const POSItemBatchEntity &stored : POSItemBatchDAO::getBatches(connection, batchIds)) {
        // Relies on getBatches returning only batches that were asked for, so that each has its
        // entry in the list.
        const auto changed = std::ranges::find(batchChanges, stored.batchId, &std::pair<QString, double>::first);
        POSItemBatchEntity after;
        after.batchId = stored.batchId;
        after.itemCode = stored.itemCode;
        after.productionDate = stored.productionDate;
        after.expiryDate = stored.expiryDate;
        // The change already has its sign: 10 in stock and a sale of 3 give 10 + (-3) = 7. The
        // result is not held at zero, so 2 in stock and 3 sold give -1.
        after.batchQty = stored.batchQty + changed->second;
        batches.push_back(after);
        unknown.removeAll(stored.batchId);
    }
    return batches;
}

// The serials whose item this till holds; a serial row cannot refer to an item missing from the
// catalogue (before its first download, or after an upgrade), so those are listed in skipped.
std::vector<POSItemSerialEntity> serialsOfKnownItems(SqlConnection &connection,
                                                     const std::vector<POSItemSerialEntity> &serials,
                                                     QStringList &skipped)
{
    std::vector<POSItemSerialEntity> known;
    for (const POSItemSerialEntity &serial : serials) {
        // Each serial is checked on its own, so one unknown item leaves the other serials of the
        // sale to be saved.
        if (connection.queryInteger(QStringLiteral("SELECT count(*) FROM POSItemEntity WHERE itemCode = ?1"),
                                    {serial.itemCode}).value_or(0) > 0)
            known.push_back(serial);
        else
            skipped << serial.serialNumber + QStringLiteral(" of item ") + serial.itemCode;
    }
    return known;
}

// Applies the changes to the serials, batches and items this till holds; runs on the database worker.
// Stock bookkeeping never refuses a sale: what it cannot apply is listed in the sale and logged.
void applyStockChanges(SqlConnection &connection, const StockChanges &changes, StoredSale &sale)
{
    auto serials = serialsOfKnownItems(connection, changes.serials, sale.skippedSerials);
    POSItemSerialDAO::saveEntities(connection, serials);
    // Batch quantities are read, computed and written back as whole figures, so this must run
    // inside the caller's transaction; a write falling in between would be overwritten.
    auto batches = batchesAfterSale(connection, changes.batchChanges, sale.unknownBatches);
    POSItemBatchDAO::saveEntities(connection, batches);
    for (const auto &[itemCode, change] : changes.itemChanges) {
        // The item's stock is changed relative to its present value within the statement, with no
        // read beforehand. No row changed means this till does not hold the item.
        if (connection.execute(QStringLiteral("UPDATE POSItemEntity SET quantity = quantity + ?1 WHERE itemCode = ?2"), {change, itemCode}) == 0)
            sale.unknownItems << itemCode;
    }
}

// Rebuilds stored sales with their lines, payments and titles; runs on the database worker.
QList<POSTransaction> outputTransactions(SqlConnection &connection, const std::vector<POSTransactionEntity> &rows,
                                         const QString &languageKey)
{
    const auto titled = [&](const QString &id) {
        return LocalizedObject{id, POSTranslationDAO::titleOf(connection, languageKey, id)};
    };
    QList<POSTransaction> transactions;
    for (const POSTransactionEntity &row : rows) {
        const qint64 dbTransactionId = row.dbTransactionId.value_or(0);
        POSTransaction transaction;
        transaction.currency = titled(row.currency);

        auto lines = POSTransactionItemDAO::getItemsByTransactionId(connection, dbTransactionId);
        // Stable, so lines that share a number keep the order in which the store returned them.
        std::ranges::stable_sort(lines, {}, &POSTransactionItemEntity::lineNumber);
        for (const POSTransactionItemEntity &line : lines) {
            POSTransactionItem item;
            item.id = line.id;
            item.title = line.title;
            item.priceListRate = line.priceListRate;
            item.discountValue = line.discountValue;
            item.quantity = line.quantity;
            item.lineNumber = int(line.lineNumber);
            item.serialNumber = line.serialNumber;
            item.batchNumber = line.batchNumber;
            transaction.items.append(item);
        }
        for (const POSPaymentEntity &payment : POSPaymentDAO::getPaymentsByTransactionId(connection, dbTransactionId))
            transaction.payments.append(POSPayment{titled(payment.paymentMethod), payment.paidAmount});

        transaction.timestamp = POSTimestamp::fromText(row.timestamp);
        transaction.customer = titled(row.customerId);
        transaction.posTransactionId = row.transactionId;
        transaction.transactionType = row.transactionType;
        transaction.shiftId = row.shiftId;
        transaction.userId = row.userId;
        transaction.deviceId = row.deviceId;
        transaction.deviceName = row.deviceName;
        transaction.returnedInvoiceId = row.returnedInvoiceId;
        transaction.notes = row.notes;
        transaction.needsReview = row.needsReview;
        transaction.grandTotal = row.grandTotal;
        transaction.changeAmount = row.changeAmount;
        transaction.grandTotalDiscountPercentage = row.grandTotalDiscountPercentage;
        transaction.grandTotalDiscountValue = row.grandTotalDiscountValue;
        transaction.bypassGrandTotalDiscountValidations = row.bypassGrandTotalDiscountValidations;
        transaction.forceOnline = row.forceOnline;
        // The synced and failed marks stay behind in the row; which state a sale is in follows
        // from the query that picked it.
        transactions.append(transaction);
    }
    return transactions;
}

// The first field is the row id, left empty because the database assigns it. The result serves
// both as the row to insert and as the pattern earlierRow searches with.
POSPaymentEntryEntity paymentEntryRow(const POSPaymentEntry &entry)
{
    return {std::nullopt,     entry.shiftId,       entry.userId, entry.customerId, entry.currency,
            entry.mode,       entry.modeOfPayment, entry.amount, entry.timestamp};
}

POSPaymentEntrySend paymentEntrySendOf(SqlConnection &connection, const POSPaymentEntrySendEntity &held)
{
    POSPaymentEntrySend send;
    // The input is rebuilt from the request text kept at holding time, so an entry sent again
    // carries what was first held and not values put together anew from the entry row.
    send.input = POSSubmitPaymentEntryInputModel::fromJson(
        JsonReader(JsonReader::parse(held.request.toUtf8()), QStringLiteral("payment entry %1").arg(held.localId)));
    send.dbPaymentEntryId = held.dbPaymentEntryId;
    send.isSent = held.isSent;
    // If the entry row is gone, entry keeps its default values while the request and its marks are
    // still returned.
    if (const auto row = POSPaymentEntryDAO::getPaymentEntryById(connection, held.dbPaymentEntryId))
        send.entry = {row->shiftId, row->userId, row->customerId, row->currency, row->mode, row->modeOfPayment, row->amount, row->timestamp};
    return send;
}

// The row an earlier version wrote for the entry and no local id holds: the one it names, else one of
// exactly its fields (that version could stop between writing the row and naming it).
std::optional<qint64> earlierRow(SqlConnection &connection, const POSPaymentEntrySend &send, const POSPaymentEntryEntity &row)
{
    const std::optional<qint64> named = send.dbPaymentEntryId;
    // A named row is taken only if it still exists and no other local id holds it; otherwise two
    // sends would share one row, and taking one back would delete the entry of the other. When the
    // name fails, the search by fields follows.
    if (named && POSPaymentEntryDAO::getPaymentEntryById(connection, *named) && !POSPaymentEntrySendDAO::holdsEntryRow(connection, *named))
        return named;
    const std::optional<POSPaymentEntryEntity> same = POSPaymentEntryDAO::findUnheldPaymentEntry(connection, row);
    return same ? same->dbPaymentEntryId : std::nullopt;
}

// The entry held under its local id; one not held yet is written with its row, or with the row an
// earlier version wrote for it when `adopt`.
POSPaymentEntrySend holdPaymentEntry(SqlConnection &connection, const QString &userId, const POSPaymentEntrySend &send, bool adopt)
{
    const QString localId = send.input.localId.value_or(QString());
    if (localId.isEmpty())
        throw std::invalid_argument("A payment entry needs a local id");
    // Holding is keyed by the local id: a second call with the same id writes nothing and answers
    // with what was stored first, ignoring the contents of the new send.
    if (const auto held = POSPaymentEntrySendDAO::get(connection, localId))
        return paymentEntrySendOf(connection, *held);
    const POSPaymentEntryEntity row = paymentEntryRow(send.entry);
    std::optional<qint64> rowId = adopt ? earlierRow(connection, send, row) : std::nullopt;
    // The entry row has to exist before the send row, which stores its id.
    if (!rowId)
        rowId = POSPaymentEntryDAO::insert(connection, row);
    // The closing false is the sent mark: a newly held entry is waiting to go.
    POSPaymentEntrySendDAO::insert(connection, {localId, *rowId, userId, QString::fromUtf8(send.input.toJson().toJson()), false});
    POSPaymentEntrySend held = send;
    held.dbPaymentEntryId = rowId;
    return held;
}

} // namespace

POSTransactionRepository::POSTransactionRepository(std::shared_ptr<POSDatabase> database, QString languageKey)
    : m_database(std::move(database)),
      m_transactionDAO(m_database->transactionDAO()),
      m_paymentEntryDAO(m_database->paymentEntryDAO()),
      m_languageKey(std::move(languageKey))
{
}

// The transaction is taken by reference and gets its posTransactionId after the awaits, so the
// caller must keep it alive until the task has finished. When the shift does not take the record,
// the transaction is left as it was.
QCoro::Task<POSShiftWrite> POSTransactionRepository::createTransaction(POSTransaction &transaction)
{
    // The task is made outside the co_await: GCC 12 destroys a lambda temporary of a co_await expression twice.
    auto write = m_database->transaction([rows = saleRows(transaction, m_languageKey)](SqlConnection &connection) mutable {
        StoredSale sale;
        // Checked where it is written: a close marked before this transaction keeps the record out.
        sale.gate = POSShiftDAO::gateOf(connection, rows.header.shiftId);
        if (sale.gate != POSShiftGate::Open)
            return sale;
        for (const POSTranslationEntity &title : rows.titles)
            POSTranslationDAO::save(connection, title);
        // The header goes in first because its row id ties the lines and payments to it.
        sale.dbTransactionId = POSTransactionDAO::createTransaction(connection, rows.header);
        for (POSTransactionItemEntity &line : rows.lines) {
            line.dbTransactionId = sale.dbTransactionId;
            POSTransactionItemDAO::insert(connection, line);
        }
        for (POSPaymentEntity &payment : rows.payments) {
            payment.dbTransactionId = sale.dbTransactionId;
            POSPaymentDAO::insert(connection, payment);
        }
        // Part of the same transaction, so the sale and its effect on the stock are committed
        // together.
        applyStockChanges(connection, rows.stock, sale);
        return sale;
    });
    const StoredSale sale = co_await write;
    if (sale.gate != POSShiftGate::Open)
        co_return POSShiftWrite{sale.gate};
    const qint64 dbTransactionId = sale.dbTransactionId;
    // Logged after the transaction is through, because the messages name the stored sale by its
    // row id and should tell only of sales that were kept.
    for (const QString &serial : sale.skippedSerials)
        m_logger.info(QStringLiteral("Sale %1: serial %2 is not in the local catalogue; its status is unchanged.")
                             .arg(dbTransactionId)
                             .arg(serial));
    for (const QString &batchId : sale.unknownBatches)
        m_logger.info(QStringLiteral("Sale %1: batch %2 is not in the local catalogue; no stock changed.")
                             .arg(dbTransactionId)
                             .arg(batchId));
    for (const QString &itemCode : sale.unknownItems)
        m_logger.info(QStringLiteral("Sale %1: item %2 is not in the local catalogue; no stock changed.")
                             .arg(dbTransactionId)
                             .arg(itemCode));
    // saleRows sets no transaction id; the stored row has it, so the row is read back to give it
    // to the caller.
    const auto stored = co_await m_transactionDAO.getTransactionById(dbTransactionId);
    if (!stored)
        throw std::runtime_error("A stored sale could not be read back");
    transaction.posTransactionId = stored->transactionId;
    co_return POSShiftWrite{};
}

QCoro::Task<bool> POSTransactionRepository::takeBackRefusedTransaction(QString transactionId, QDateTime time)
{
    // The mark, the stock undone and the removal commit together: apart, a reader or a stop between
    // them would see the record gone from the books while the stock still counts it. Should undoing
    // fail, the mark alone commits, so the record never goes again, and the failure is told.
    struct TakenBack
    {
        bool removed = false;
        std::exception_ptr failure;
    };
    auto takingBack = m_database->transaction([transactionId, lastSync = POSTimestamp::toUtcText(time),
                                               languageKey = m_languageKey](SqlConnection &connection) {
        POSTransactionDAO::markRefused(connection, lastSync, transactionId);
        TakenBack done;
        // Opened after the record is marked as refused, so that rolling back to it undoes the
        // stock and the removal but leaves the mark in the transaction that is still open.
        connection.execute(QStringLiteral("SAVEPOINT take_back"));
        try {
            const std::optional<POSTransactionEntity> refused = POSTransactionDAO::getUnsyncedTransaction(connection, transactionId);
            // With no unsynced record under that id, for example when it was already taken back,
            // the stock stays untouched and the answer is false.
            if (refused) {
                // The record is rebuilt from its rows because undoing needs its lines: their
                // items, quantities, serials and batches.
                const QList<POSTransaction> stored = outputTransactions(connection, {*refused}, languageKey);
                // What the record did to the stock, undone: a refused return's serials are sold again, and the reverse.
                StoredSale undone;
                // The flag is turned round on purpose. A refused sale of 3 had taken the stock
                // from 10 to 7; its type is not Returns, so its lines are now treated as a return,
                // and 7 + 3 gives 10 again. It has to happen before the delete below, while the
                // record is still there.
                applyStockChanges(connection, stockChanges(stored.first().items, refused->transactionType != returnsType), undone);
                POSTransactionDAO::deleteTransaction(connection, refused->dbTransactionId.value_or(0));
                done.removed = true;
            }
        } catch (const std::exception &) {
            // Kept instead of thrown on: an exception leaving the lambda would end the whole
            // transaction and the refused mark would be lost with it.
            done.failure = std::current_exception();
            connection.execute(QStringLiteral("ROLLBACK TO take_back"));
        }
        // Needed on both paths, since ROLLBACK TO undoes the work but leaves the savepoint open.
        connection.execute(QStringLiteral("RELEASE take_back"));
        return done;
    });
    const TakenBack done = co_await takingBack;
    // Only now, with the mark committed, does the caller hear of the failure.
    if (done.failure)
        std::rethrow_exception(done.failure);
    co_return done.removed;
}

QCoro::Task<QList<POSTransaction>> POSTransactionRepository::getUnsentForceOnlineTransactions(QString shiftId, QString transactionType,
                                                                                              QString customerId)
{
    // The ids and the language key are copied into the lambda, so the work on the database does
    // not reach back into this repository or the caller's strings.
    return m_database->run([=, languageKey = m_languageKey](SqlConnection &connection) {
        return outputTransactions(
            connection, POSTransactionDAO::getUnsentForceOnlineTransactions(connection, shiftId, transactionType, customerId), languageKey);
    });
}

QCoro::Task<QList<POSTransaction>> POSTransactionRepository::getNeverSyncedOfflineTransactions()
{
    return m_database->run([languageKey = m_languageKey](SqlConnection &connection) {
        // The query is given syncBatchSize, so one call need not bring the whole queue.
        return outputTransactions(
            connection, POSTransactionDAO::getNeverSyncedOfflineTransactions(connection, syncBatchSize), languageKey);
    });
}

QCoro::Task<QList<POSTransaction>> POSTransactionRepository::getFailedOfflineTransactions()
{
    return m_database->run([languageKey = m_languageKey](SqlConnection &connection) {
        return outputTransactions(connection, POSTransactionDAO::getFailedOfflineTransactions(connection, syncBatchSize),
                                  languageKey);
    });
}

QCoro::Task<std::optional<qint64>> POSTransactionRepository::getUnsyncedOfflineTransactionCount()
{
    // Passed on as it comes, so the caller can tell a missing count from 0; the counts per shift
    // below turn a missing one into 0.
    return m_transactionDAO.getUnsyncedOfflineTransactionCount();
}

QCoro::Task<QHash<QString, double>> POSTransactionRepository::getQueuedUnpaidByCustomer()
{
    return m_transactionDAO.getQueuedUnpaidByCustomer();
}

QCoro::Task<> POSTransactionRepository::setTransactionAsSynced(QString transactionId, QDateTime time)
{
    // The time is turned into the same UTC text form as the time of the sale itself.
    return m_transactionDAO.setTransactionAsSynced(POSTimestamp::toUtcText(time), std::move(transactionId));
}

QCoro::Task<> POSTransactionRepository::setTransactionAsFailed(QString transactionId, QDateTime time)
{
    return m_transactionDAO.setTransactionAsFailed(POSTimestamp::toUtcText(time), std::move(transactionId));
}

QCoro::Task<bool> POSTransactionRepository::isTransactionSynced(QString transactionId)
{
    QCoro::Task<std::optional<qint64>> reading = m_transactionDAO.getSyncedFlag(std::move(transactionId));
    // A transaction the store does not know has no flag and counts as not synced.
    co_return (co_await std::move(reading)).value_or(0) != 0;
}

QCoro::Task<QList<POSTransaction>> POSTransactionRepository::getSyncedShiftTransactions(QString shiftId)
{
    return m_database->run([languageKey = m_languageKey, shiftId](SqlConnection &connection) {
        return outputTransactions(connection, POSTransactionDAO::getSyncedShiftTransactions(connection, shiftId),
                                  languageKey);
    });
}

QCoro::Task<QList<POSTransaction>> POSTransactionRepository::getShiftTransactions(QString shiftId)
{
    return m_database->run([languageKey = m_languageKey, shiftId](SqlConnection &connection) {
        return outputTransactions(connection, POSTransactionDAO::getShiftTransactions(connection, shiftId), languageKey);
    });
}

QCoro::Task<qint64> POSTransactionRepository::getUnsyncedShiftTransactionCount(QString shiftId)
{
    QCoro::Task<std::optional<qint64>> counting = m_transactionDAO.getUnsyncedShiftTransactionCount(std::move(shiftId));
    co_return (co_await std::move(counting)).value_or(0);
}

QCoro::Task<qint64> POSTransactionRepository::getFailedShiftTransactionCount(QString shiftId)
{
    QCoro::Task<std::optional<qint64>> counting = m_transactionDAO.getFailedShiftTransactionCount(std::move(shiftId));
    co_return (co_await std::move(counting)).value_or(0);
}

QCoro::Task<std::optional<qint64>> POSTransactionRepository::addPaymentEntry(const POSPaymentEntry &entry)
{
    // Writes the entry row alone: no local id holds it and the shift's gate is not asked.
    // recordPaymentEntry is the way for an entry that is to be sent and may have to be repeated.
    const qint64 dbPaymentEntryId = co_await m_paymentEntryDAO.insert(paymentEntryRow(entry));
    // The id is handed out only if the row can be read back; otherwise the caller gets none.
    if (!co_await m_paymentEntryDAO.getPaymentEntryById(dbPaymentEntryId))
        co_return std::nullopt;
    co_return dbPaymentEntryId;
}

QCoro::Task<POSRecordedPaymentEntry> POSTransactionRepository::recordPaymentEntry(QString userId, POSPaymentEntrySend send)
{
    // The look for a held entry, the gate and the write share one transaction, so a close of the
    // shift cannot slip in between the check and the write.
    return m_database->transaction([userId, send](SqlConnection &connection) {
        POSRecordedPaymentEntry recorded;
        const QString localId = send.input.localId.value_or(QString());
        // An entry held already goes again as it was; a new one goes only into a shift that takes it.
        if (!POSPaymentEntrySendDAO::get(connection, localId)) {
            recorded.write.gate = POSShiftDAO::gateOf(connection, send.entry.shiftId);
            // The write result is false when the shift does not take the entry; the answer then
            // carries the gate and an unfilled held part.
            if (!recorded.write)
                return recorded;
        }
        // Adopting gives a row that was already written without a send its local id. Inserting
        // instead would book the same amount twice.
        recorded.held = holdPaymentEntry(connection, userId, send, true);
        return recorded;
    });
}

QCoro::Task<> POSTransactionRepository::setPaymentEntryAsSent(QString localId, std::optional<QString> unheardReceipt)
{
    // The sent mark and the receipt are stored together. Were they apart, a stop after the mark
    // would leave an entry that is not sent again and whose receipt nobody can print.
    return m_database->transaction([localId, unheardReceipt](SqlConnection &connection) {
        POSPaymentEntrySendDAO::markSent(connection, localId);
        const std::optional<POSPaymentEntrySendEntity> held = POSPaymentEntrySendDAO::get(connection, localId);
        // The receipt needs the user from the held row, as waiting receipts are listed by user.
        // For an unknown local id there is none, so no receipt is kept.
        if (unheardReceipt && held)
            POSPaymentEntryReceiptDAO::keep(connection, {localId, held->userId, *unheardReceipt});
    });
}

QCoro::Task<> POSTransactionRepository::takeBackRefusedPaymentEntry(QString localId)
{
    return m_database->transaction([localId](SqlConnection &connection) {
        const std::optional<POSPaymentEntrySendEntity> held = POSPaymentEntrySendDAO::get(connection, localId);
        // Nothing is held under that id, for instance after an earlier call took it back, so there
        // is nothing to undo.
        if (!held)
            return;
        // The entry row and its send go in one transaction. A send left behind would still be
        // listed as unsent, and an entry left behind would still count in the shift.
        POSPaymentEntryDAO::deletePaymentEntry(connection, held->dbPaymentEntryId);
        POSPaymentEntrySendDAO::remove(connection, localId);
    });
}

QCoro::Task<QList<POSPaymentEntrySend>> POSTransactionRepository::getUnsentPaymentEntries(QString userId)
{
    return m_database->run([userId](SqlConnection &connection) {
        QList<POSPaymentEntrySend> sends;
        // Each held row is turned back into a full send, with the request as it was stored and the
        // fields of its entry row.
        for (const POSPaymentEntrySendEntity &row : POSPaymentEntrySendDAO::unsent(connection, userId))
            sends.append(paymentEntrySendOf(connection, row));
        return sends;
    });
}

QCoro::Task<> POSTransactionRepository::movePaymentEntriesIn(QString userId, QList<POSPaymentEntrySend> sends)
{
    // The whole list moves in one transaction, and an entry without a local id stops it with an
    // exception. Entries already held are left as they are, so the same list can be given again.
    // The shift's gate is not asked here, unlike in recordPaymentEntry.
    return m_database->transaction([userId, sends](SqlConnection &connection) {
        for (const POSPaymentEntrySend &send : sends)
            holdPaymentEntry(connection, userId, send, true);
    });
}

QCoro::Task<QList<POSPaymentEntry>> POSTransactionRepository::getShiftPaymentEntries(QString shiftId)
{
    QList<POSPaymentEntry> entries;
    // The fields are matched by position, here as in paymentEntrySendOf and paymentEntryRow, so a
    // field added to or moved in POSPaymentEntry has to be changed in all three.
    for (const POSPaymentEntryEntity &row : co_await m_paymentEntryDAO.getShiftPaymentEntries(std::move(shiftId)))
        entries.append({row.shiftId, row.userId, row.customerId, row.currency, row.mode, row.modeOfPayment, row.amount,
                        row.timestamp});
    co_return entries;
}

QCoro::Task<QList<POSWaitingReceipt>> POSTransactionRepository::getWaitingReceipts(QString userId)
{
    return m_database->run([userId](SqlConnection &connection) {
        QList<POSWaitingReceipt> receipts;
        // A receipt is listed on every call until setReceiptPrinted removes it, so one that was
        // not printed is offered again, after a restart too.
        for (const POSPaymentEntryReceiptEntity &row : POSPaymentEntryReceiptDAO::ofUser(connection, userId))
            receipts.append({row.localId, row.receipt});
        return receipts;
    });
}

QCoro::Task<> POSTransactionRepository::setReceiptPrinted(QString localId)
{
    // Removes the stored receipt for good, so it must be called only once printing has succeeded;
    // called earlier, a failed print would leave nothing to print from.
    return m_database->run([localId](SqlConnection &connection) { POSPaymentEntryReceiptDAO::remove(connection, localId); });
}
