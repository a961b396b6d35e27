#include "pos_cart_controller.h"

#include "app_model.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "date_time_helper.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/cart_lines_extensions.h"
#include "string_extensions.h"

namespace {

const QString kBatchNumber = QStringLiteral("batchNumber");
const QString kSerialNumber = QStringLiteral("serialNumber");

std::optional<QString> matchedValue(const std::optional<QMap<QString, QString>> &matched, const QString &key)
{
    if (!matched || !matched->contains(key))
        return std::nullopt;
    return matched->value(key);
}

bool isWholeNumber(double quantity)
{
    return quantity == std::trunc(quantity);
}

} // namespace

POSCartController::POSCartController(POSSessionPtr session, AppModel &appModel, PolicyPresenter &presenter,
                                     OnlineCheck isOnline, QObject *parent)
    : QObject(parent), m_session(std::move(session)), m_appModel(appModel), m_presenter(presenter),
      m_isOnline(std::move(isOnline))
{
}

void POSCartController::setSelectedLine(CartLinePtr line)
{
    if (m_selectedLine == line)
        return;
    m_selectedLine = std::move(line);
    emit selectedLineChanged();
}

void POSCartController::setReplacing(bool replacing)
{
    if (m_isReplacing == replacing)
        return;
    m_isReplacing = replacing;
    emit isReplacingChanged();
}

void POSCartController::clearReplacementLine()
{
    m_replacementLine.reset();
    emit replacementLineChanged();
}

void POSCartController::fireValidateTransaction() const
{
    ServiceConfiguration::eventBus().fire(ValidateTransaction{});
}

QCoro::Task<> POSCartController::addOrReplaceItem(SearchItemResult result)
{
    const QPointer<POSCartController> self(this);
    const POSItem &item = result.item;
    if (result.matchedFields && !result.matchedFields->isEmpty()) {
        const QString matchedValue = result.matchedFields->first();
        const auto &lines = cart().lines();
        if (std::any_of(lines.cbegin(), lines.cend(), [&](const CartLinePtr &line) { return line->serialNumber == matchedValue; })) {
            // Named first: GCC 12 destroys temporaries inside a co_await expression twice.
            auto dialog = m_presenter.showErrorDialog(
                POSTexts::text(QStringLiteral("serial_already_exist"), result.matchedFields->values()), QString());
            co_await std::move(dialog);
            co_return;
        }
    }
    if (m_replacementLine)
        cart().removeLine(m_replacementLine);
    if (!co_await validateAddingItem(item) || !self)
        co_return;
    const CartLinePtr line = co_await buildLine(item, result.matchedFields);
    if (!self)
        co_return;
    if ((line->isSerialRequired && !line->serialNumber) || (line->isBatchRequired && !line->batchNumber)) {
        // Not validated before the editor completes it, yet the service's totals no longer cover
        // the cart: its own arithmetic shows meanwhile.
        cart().setServerTotals({});
        setSelectedLine(line);
    } else {
        // Delivered once this step is over, so its listener sees the added line.
        fireValidateTransaction();
        line->isUnconfirmed = false;
    }
    cart().addCartLine(line);
    // The name is set apart, so an Arabic name keeps its place in an English sentence and the reverse.
    m_presenter.showToast(StringExtensions::withValue(POSTexts::text(QStringLiteral("item_added_successfully")), item.title.value_or(QString())));
}

QCoro::Task<bool> POSCartController::validateAddingItem(const POSItem &item)
{
    if (!m_isOnline() && m_session->profileData().forceOnlineMode) {
        m_presenter.showNoInternetPopup(true);
        co_return false;
    }
    if (!m_session->currentTransaction()->hasCustomer()) {
        m_presenter.showToast(POSTexts::text(QStringLiteral("select_customer_first")));
        co_return false;
    }
    const double inCart = CartLinesExtensions::totalItemQty(cart().lines(), item.id.value_or(QString()));
    if (item.maxAllowedQtyPerTransaction && inCart >= *item.maxAllowedQtyPerTransaction) {
        const QPointer<POSCartController> self(this);
        PolicyPresenter &presenter = m_presenter;
        const bool approved = co_await m_appModel.checkTOTPFeature(maxQuantityFeature);
        if (!approved) {
            presenter.showToast(POSTexts::text(QStringLiteral("Exceeded maximum allowed quantity")));
            co_return false;
        }
        co_return bool(self);
    }
    co_return true;
}

QCoro::Task<CartLinePtr> POSCartController::buildLine(const POSItem &item, const std::optional<QMap<QString, QString>> &matched)
{
    const POSSessionPtr session = m_session;
    const QString itemCode = item.id.value_or(QString());
    CartLine::Options options;
    options.uoms = item.uoms;
    options.serialNumber = matchedValue(matched, kSerialNumber);
    const std::optional<QString> matchedBatch = matchedValue(matched, kBatchNumber);
    if (matchedBatch) {
        options.batchCode = matchedBatch;
    } else {
        auto batchOfSerial = getBatch(itemCode, options.serialNumber);
        options.batchCode = co_await std::move(batchOfSerial);
    }
    if (matchedBatch) {
        const std::optional<QString> expiry = co_await getExpiryDate(itemCode, matchedBatch);
        if (expiry && !expiry->isEmpty())
            options.expiryDate = DateTimeHelper::convertTimeStampToDate(*expiry);
    }
    QList<CartLineTax> taxes;
    for (const SalesTax &tax : session->profileData().salesTaxes)
        taxes << CartLineTax::fromSalesTax(tax, item.taxes);
    const int lineNumber = int(session->currentTransaction()->cart()->lines().size());
    co_return CartLine::fromItem(std::move(taxes), session->profileData().currency, item, lineNumber, std::move(options));
}

QCoro::Task<POSCartController::Message> POSCartController::increaseLineQuantity(CartLinePtr line)
{
    return changeLineQuantity(std::move(line), 1);
}

QCoro::Task<POSCartController::Message> POSCartController::decreaseLineQuantity(CartLinePtr line)
{
    return changeLineQuantity(std::move(line), -1);
}

QCoro::Task<POSCartController::Message> POSCartController::changeLineQuantity(CartLinePtr line, double step)
{
    const QPointer<POSCartController> self(this);
    const double previous = line->enteredQuantity();
    line->setEnteredQuantity(round2(previous + step));
    if (line->enteredQuantity() > 0 && line->isBatchRequired) {
        const Message refused = co_await saveLine(line->batchNumber, line->expiryDate, line, line->serialNumber);
        if (refused) {
            // The batch cannot hold it: no over-stock is kept.
            line->setEnteredQuantity(previous);
            co_return refused;
        }
    }
    if (self)
        co_await checkQuantity(line, previous);
    co_return std::nullopt;
}

QCoro::Task<> POSCartController::checkQuantity(CartLinePtr line, std::optional<double> previousQuantity)
{
    const QPointer<POSCartController> self(this);
    const double quantity = line->enteredQuantity();
    if (quantity <= 0) {
        removeLine(line);
        co_return;
    }
    PolicyPresenter &presenter = m_presenter;
    auto check = checkWholeQuantity(line->selectedUOM(), quantity);
    if (const Message refused = co_await std::move(check)) {
        presenter.showToast(*refused);
        if (previousQuantity)
            line->setEnteredQuantity(*previousQuantity);
        co_return;
    }
    if (self)
        fireValidateTransaction();
}

QCoro::Task<POSCartController::Message> POSCartController::checkWholeQuantity(QString unit, double quantity)
{
    if (isWholeNumber(quantity))
        co_return std::nullopt;
    POSDatabaseController controller = m_session->dbController();
    const auto lookups = co_await controller.getLookupsRepository();
    const auto found = co_await lookups->getUOMById(unit);
    if (found && found->mustBeWholeNumber)
        co_return POSTexts::text(QStringLiteral("qty_error"));
    co_return std::nullopt;
}

void POSCartController::removeLine(const CartLinePtr &line)
{
    cart().removeLine(line);
    setSelectedLine(nullptr);
    fireValidateTransaction();
}

void POSCartController::removeLineAtIndex(int index)
{
    cart().removeLineAt(index);
    setSelectedLine(nullptr);
    fireValidateTransaction();
}

QCoro::Task<POSCartController::Message> POSCartController::saveLine(std::optional<QString> batch, std::optional<QString> expiry,
                                                                    CartLinePtr line, std::optional<QString> serial)
{
    return validateLine(batch.value_or(QString()), expiry.value_or(QString()), std::move(line), serial.value_or(QString()));
}

QCoro::Task<POSCartController::Message> POSCartController::validateLine(QString batch, QString expiry, CartLinePtr line,
                                                                        QString serial)
{
    const QString itemCode = line->id.value_or(QString());
    const Message refused = co_await validateEnteredBatch(batch, expiry, itemCode, serial);
    if (!expiry.isEmpty()) {
        if (refused)
            co_return refused;
        line->batchNumber = batch;
        line->expiryDate = expiry;
        co_return std::nullopt;
    }
    if (!(co_await getExpiryDates(itemCode)).isEmpty())
        co_return POSTexts::text(QStringLiteral("expiry_date_is_req"));
    if (refused)
        co_return refused;
    line->batchNumber = batch;
    co_return std::nullopt;
}

QCoro::Task<POSCartController::Message> POSCartController::validateEnteredBatch(QString batch, QString expiry,
                                                                                QString itemCode, QString serial)
{
    const POSSessionPtr session = m_session;
    const std::vector<POSBatch> batches = co_await getBatches(batch, itemCode, serial);
    if (batches.empty())
        co_return POSTexts::text(QStringLiteral("batch_no_isn't_valid"));
    const POSBatch &first = batches.front();
    if (first.batchQty < CartLinesExtensions::totalItemQty(session->currentTransaction()->cart()->lines(), itemCode))
        co_return POSTexts::text(QStringLiteral("invalid_qty"), {POSTexts::plainNumber(first.batchQty)});
    if (first.batchId == batch && (!first.expiryDate || first.expiryDate->contains(expiry)))
        co_return std::nullopt;
    co_return POSTexts::text(QStringLiteral("expiry_date_isn't_valid"));
}

QCoro::Task<POSCartController::Message> POSCartController::hasEnteredValidBatch(CartLinePtr line, QString serial,
                                                                                QString batch, QString expiry)
{
    if (!line->isBatchRequired)
        co_return std::nullopt;
    if (batch.isEmpty())
        co_return POSTexts::text(QStringLiteral("batch_no_is_req"));
    co_return co_await validateLine(batch, expiry, line, serial);
}

QCoro::Task<POSCartController::Message> POSCartController::hasEnterValidSerial(CartLinePtr line, QString serial, QString batch)
{
    if (!line->isSerialRequired || (line->serialNumber && !line->serialNumber->isEmpty() && *line->serialNumber == serial))
        co_return std::nullopt;
    if (serial.isEmpty())
        co_return POSTexts::text(QStringLiteral("serial_no_is_req"));
    const QString itemCode = line->id.value_or(QString());
    auto check = validateSerial(itemCode, batch, serial);
    if (co_await std::move(check)) {
        line->serialNumber = serial;
        co_return std::nullopt;
    }
    co_return POSTexts::text(QStringLiteral("serial_no_isn't_valid"));
}

QCoro::Task<std::vector<POSBatch>> POSCartController::getBatches(QString batch, QString itemCode, QString serial)
{
    if (!serial.isEmpty()) {
        if (auto found = co_await getBatchBySerialNumber(itemCode, serial))
            co_return std::vector<POSBatch>{std::move(*found)};
    }
    co_return co_await getBatchListByItemCode(itemCode, batch);
}

QCoro::Task<std::vector<POSBatch>> POSCartController::getBatchListByItemCode(QString itemCode, QString batch)
{
    return withRepo<std::vector<POSBatch>>([itemCode, batch](POSItemRepository &repository) {
        return repository.getBatchesByItemCode(itemCode, batch);
    });
}

QCoro::Task<std::optional<POSBatch>> POSCartController::getBatchBySerialNumber(QString itemCode, QString serial)
{
    return withRepo<std::optional<POSBatch>>([itemCode, serial](POSItemRepository &repository) {
        return repository.getBatchWithSpecificSerial(itemCode, serial);
    });
}

QCoro::Task<std::optional<QString>> POSCartController::getBatch(QString itemCode, std::optional<QString> serial)
{
    auto lookup = getBatchBySerialNumber(itemCode, serial.value_or(QString()));
    const auto batch = co_await std::move(lookup);
    co_return batch ? std::optional<QString>(batch->batchId) : std::nullopt;
}

QCoro::Task<std::optional<QString>> POSCartController::getExpiryDate(QString itemCode, std::optional<QString> batchNumber)
{
    auto lookup = getBatchListByItemCode(itemCode, batchNumber.value_or(QString()));
    const auto batches = co_await std::move(lookup);
    co_return batches.empty() ? std::nullopt : batches.front().expiryDate;
}

QCoro::Task<QStringList> POSCartController::getExpiryDates(QString itemCode)
{
    QStringList dates;
    auto batches = getBatchListByItemCode(itemCode, QString());
    for (const POSBatch &batch : co_await std::move(batches))
        if (batch.expiryDate)
            dates << *batch.expiryDate;
    co_return dates;
}

QCoro::Task<QList<POSSerial>> POSCartController::getAvailableSerials(QString batch, QString itemCode, QString search)
{
    const POSSessionPtr session = m_session;
    QList<POSSerial> serials = co_await getSerialNumberListByItemCode(itemCode, search, batch);
    const auto &lines = session->currentTransaction()->cart()->lines();
    serials.removeIf([&](const POSSerial &serial) {
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&](const CartLinePtr &line) { return line->serialNumber == serial.serialNumber; });
    });
    co_return serials;
}

QCoro::Task<bool> POSCartController::validateSerial(QString itemCode, QString batch, QString serial)
{
    auto lookup = getAvailableSerials(batch, itemCode, QString());
    const QList<POSSerial> serials = co_await std::move(lookup);
    bool available = false;
    for (const POSSerial &entry : serials)
        available = available || entry.serialNumber == serial;
    co_return available;
}

QCoro::Task<QList<POSSerial>> POSCartController::getSerialNumberListByItemCode(QString itemCode, QString search, QString batch)
{
    return withRepo<QList<POSSerial>>([itemCode, search, batch](POSItemRepository &repository) {
        return repository.getSerialsByItemCode(itemCode, search, batch);
    });
}
