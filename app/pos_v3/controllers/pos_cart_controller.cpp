/*
 * Edits the cart of the session's current sale and checks the edits against batch, serial,
 * quantity and maximum rules. Adding runs from addOrReplaceItem through validateAddingItem and
 * buildLine into the cart; a quantity step runs from changeLineQuantity through the batch check to
 * checkQuantity. Batches are judged in checkBatch and serials in checkSerial, both fed by the
 * session's item repository and steered by m_serialUse. Lookups are coroutines, and the controller
 * may be destroyed or the cart changed while one waits, so code after a co_await tests a QPointer
 * to the controller or works on copies taken earlier.
 */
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

// Keeps an absent key apart from a key with a value: buildLine takes a matched batch as it is, and
// looks for the batch through the serial when there is none.
std::optional<QString> matchedValue(const std::optional<QMap<QString, QString>> &matched, const QString &key)
{
    if (!matched || !matched->contains(key))
        return std::nullopt;
    return matched->value(key);
}

// No value and an empty text count alike as missing, so a batch or serial stored as an empty text
// does not make a line complete.
bool lacks(const std::optional<QString> &value)
{
    return !value || value->isEmpty();
}

// An exact comparison is enough: 3.0 equals its truncated self, while 2.5 is compared with 2 and
// fails.
bool isWholeNumber(double quantity)
{
    return quantity == std::trunc(quantity);
}

} // namespace

// The app model and the presenter are held by reference and must outlive the controller. The
// online check is kept as a function, so the connection is asked about at the moment of use.
POSCartController::POSCartController(POSSessionPtr session, AppModel &appModel, PolicyPresenter &presenter,
                                     OnlineCheck isOnline, QObject *parent)
    : QObject(parent), m_session(std::move(session)), m_appModel(appModel), m_presenter(presenter),
      m_isOnline(std::move(isOnline))
{
}

void POSCartController::setSelectedLine(CartLinePtr line)
{
    // Null skips the recorded-sale test, so the selection can still be cleared on a recorded sale.
    // Picking a line there shows the toast and leaves the selection as it was.
    if (m_selectedLine == line || (line && refusesRecordedSaleChange()))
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

// Tests and tells in one call: on true the cashier has already seen the toast, so callers just
// return. Ask it before the first change to the cart, since it undoes nothing.
bool POSCartController::refusesRecordedSaleChange() const
{
    if (!m_session->currentTransaction()->isRecorded())
        return false;
    m_presenter.showToast(POSTexts::text(QStringLiteral("sale_already_recorded")));
    return true;
}

void POSCartController::fireValidateTransaction()
{
    // Emitted before the event is fired, so directly connected listeners have heard of the edit by
    // the time a validation can start.
    emit cartEdited();
    ServiceConfiguration::eventBus().fire(ValidateTransaction{});
}

QCoro::Task<> POSCartController::addOrReplaceItem(SearchItemResult result)
{
    // Turns null when the controller is destroyed during a wait. The search result is taken by
    // value, so `item`, a reference into it, stays valid in the coroutine's frame through the
    // waits below.
    const QPointer<POSCartController> self(this);
    const POSItem &item = result.item;
    if (refusesRecordedSaleChange())
        co_return;
    if (result.matchedFields && !result.matchedFields->isEmpty()) {
        const QString matchedValue = result.matchedFields->first();
        const auto &lines = cart().lines();
        if (std::any_of(lines.cbegin(), lines.cend(), [&](const CartLinePtr &line) { return line->serialNumber == matchedValue; })) {
            // Named first: GCC 12 destroys temporaries inside a co_await expression twice.
            auto dialog = m_presenter.showErrorDialog(
                POSTexts::text(QStringLiteral("serial_already_exist"), result.matchedFields->values()), QString());
            // The step ends with the dialog and leaves the cart alone: a serial already on a line
            // is not put on a second one.
            co_await std::move(dialog);
            co_return;
        }
    }
    if (m_replacementLine)
        cart().removeLine(m_replacementLine);
    // Validation can wait for a supervisor's code, so the controller is tested again before
    // anything is built for the cart.
    if (!co_await validateAddingItem(item) || !self)
        co_return;
    const CartLinePtr line = co_await buildLine(item, result.matchedFields);
    if (!self)
        co_return;
    // A line that still lacks a required serial or batch is selected and asks for no validation
    // here; a complete one asks for it at once. Both are added to the cart below.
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

CartLinePtr POSCartController::lineMissingBatchOrSerial(const QList<CartLinePtr> &lines)
{
    const auto found = std::find_if(lines.cbegin(), lines.cend(), [](const CartLinePtr &line) {
        // A missing value counts only when the item requires it: a line with neither requirement
        // is passed over, whatever it holds.
        return (line->isBatchRequired && lacks(line->batchNumber)) || (line->isSerialRequired && lacks(line->serialNumber));
    });
    return found == lines.cend() ? nullptr : *found;
}

POSCartController::Message POSCartController::missingBatchOrSerial(const QList<CartLinePtr> &lines)
{
    const CartLinePtr line = lineMissingBatchOrSerial(lines);
    if (!line)
        return std::nullopt;
    // When both are missing the batch is named; the serial gets its turn once the batch is there.
    const QString key = line->isBatchRequired && lacks(line->batchNumber) ? QStringLiteral("line_needs_batch") : QStringLiteral("line_needs_serial");
    // The position is counted from 1, so the line at index 2 is reported as 3. indexOf finds it
    // because the line came out of this same list.
    return POSTexts::text(key, {QString::number(lines.indexOf(line) + 1), line->title.value_or(QString())});
}

// Three gates in order: connection, customer, maximum. The first two refuse with their own
// message, while the third can be opened by an approval.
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
    // The new line is not counted yet, hence >=: with a maximum of 5, 4 in the cart pass and 5
    // need approval. changeLineQuantity raises the line before it counts and so compares with >
    // for the same limit.
    if (item.maxAllowedQtyPerTransaction && inCart >= *item.maxAllowedQtyPerTransaction) {
        const QPointer<POSCartController> self(this);
        auto approval = approveAboveMaximum(m_appModel, m_presenter, item);
        // `self` is read after the wait, so an approval that arrives when the controller is gone
        // counts as a refusal.
        co_return co_await std::move(approval) && self;
    }
    co_return true;
}

// Static, so it reads no member after its wait and can finish when a controller is gone. It holds
// references: the app model, the presenter and the item must outlive the task.
QCoro::Task<bool> POSCartController::approveAboveMaximum(AppModel &appModel, PolicyPresenter &presenter, const POSItem &item)
{
    const QString limit = POSTexts::plainNumber(item.maxAllowedQtyPerTransaction.value_or(0));
    presenter.showToast(POSTexts::text(QStringLiteral("max_quantity_needs_supervisor"), {limit, item.title.value_or(QString())}));
    const bool approved = co_await appModel.checkTOTPFeature(maxQuantityFeature);
    if (!approved)
        presenter.showToast(POSTexts::text(QStringLiteral("max_quantity_refused"), {limit}));
    co_return approved;
}

// Finds the batch in one of two ways. A matched batch is taken and its expiry looked up; otherwise
// the batch is looked up through the serial and no expiry is set here. One lookup runs in either
// case, and after it only locals are used, with the session copied up front, because the
// controller may be gone by then.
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
    // Read after the lookups, so it counts the lines the current cart has by then. With 3 lines
    // there, the new one gets number 3, a position counted from 0.
    const int lineNumber = int(session->currentTransaction()->cart()->lines().size());
    co_return CartLine::fromItem(std::move(taxes), session->profileData().currency, item, lineNumber, std::move(options));
}

// Hands on the task of changeLineQuantity without a coroutine of its own. The line is moved into
// that task, which keeps it alive through the waits.
QCoro::Task<POSCartController::Message> POSCartController::increaseLineQuantity(CartLinePtr line)
{
    return changeLineQuantity(std::move(line), 1);
}

QCoro::Task<POSCartController::Message> POSCartController::decreaseLineQuantity(CartLinePtr line)
{
    return changeLineQuantity(std::move(line), -1);
}

// Writes the new quantity first and checks it afterwards, because the checks read it from the
// line, and puts the previous one back on a refusal. The order is maximum, batch stock, then
// checkQuantity. A returned message tells of a batch refusal; other refusals have shown their own
// toast and answer none.
QCoro::Task<POSCartController::Message> POSCartController::changeLineQuantity(CartLinePtr line, double step)
{
    const QPointer<POSCartController> self(this);
    if (refusesRecordedSaleChange())
        co_return std::nullopt;
    const double previous = line->enteredQuantity();
    line->setEnteredQuantity(round2(previous + step));
    const auto &maximum = line->maxAllowedQtyPerTransaction;
    // The line already holds the new quantity: with a maximum of 5, going from 4 to 5 passes and
    // going from 5 to 6 needs approval. A step down is not held to the maximum.
    if (step > 0 && maximum && CartLinesExtensions::totalItemQty(cart().lines(), line->id.value_or(QString())) > *maximum) {
        auto approval = approveAboveMaximum(m_appModel, m_presenter, *line);
        // The quantity also goes back when the controller is gone: the coroutine shares ownership
        // of the line, so the write is still valid.
        if (!co_await std::move(approval) || !self) {
            line->setEnteredQuantity(previous);
            co_return std::nullopt;
        }
    }
    // A quantity of 0 or less is left to checkQuantity, which removes the line, so no batch is
    // looked up for it. In a sale with 3 in the batch and none on other lines, a step from 3 to 4
    // is refused here and the line returns to 3.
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
    // Fetched before the wait, so the toast and the reset of the quantity need no member
    // afterwards. The controller is tested just before the step that does need it.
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

// Whole quantities are answered without the database. A fraction is refused when the unit is found
// and marked as whole-only, so 2.5 of a unit the lookups do not know passes. No member is read
// after the first wait.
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
    if (refusesRecordedSaleChange())
        return;
    cart().removeLine(line);
    // The selection is cleared whichever line it was on, so the editor is not left with a line
    // that is out of the cart.
    setSelectedLine(nullptr);
    fireValidateTransaction();
}

void POSCartController::removeLineAtIndex(int index)
{
    if (refusesRecordedSaleChange())
        return;
    cart().removeLineAt(index);
    setSelectedLine(nullptr);
    fireValidateTransaction();
}

// Missing values become empty texts, which validateLine reads as nothing entered. The line given
// is the cart's own, so it stands for itself in the stock sum.
QCoro::Task<POSCartController::Message> POSCartController::saveLine(std::optional<QString> batch, std::optional<QString> expiry,
                                                                    CartLinePtr line, std::optional<QString> serial)
{
    return validateLine(batch.value_or(QString()), expiry.value_or(QString()), std::move(line), serial.value_or(QString()));
}

// Looks the batch up, has checkBatch judge it, and writes to the line only after the checks have
// passed, so a refused entry leaves the line as it was.
QCoro::Task<POSCartController::Message> POSCartController::validateLine(QString batch, QString expiry, CartLinePtr line,
                                                                        QString serial, CartLinePtr inCart)
{
    const QPointer<POSCartController> self(this);
    const QString itemCode = line->id.value_or(QString());
    auto lookup = enteredBatch(batch, itemCode, serial);
    const std::optional<POSBatch> found = co_await std::move(lookup);
    // checkBatch reads the cart through the controller, so the check stops here once it is gone.
    // None then means that there is nothing to tell, not that the batch was accepted.
    if (!self)
        co_return std::nullopt;
    // Worked out before the expiry is looked at, but a missing expiry is reported first: for a
    // dated batch with too little stock and no date entered, the cashier is asked for the date.
    const Message refused = checkBatch(found, batch, expiry, itemCode, line->enteredQuantity(), inCart ? inCart.get() : line.get());
    if (!expiry.isEmpty()) {
        if (refused)
            co_return refused;
        line->batchNumber = batch;
        line->expiryDate = expiry;
        co_return std::nullopt;
    }
    // Only a batch with an expiry date needs one entered: one without is valid as it is.
    if (found && found->expiryDate)
        co_return POSTexts::text(QStringLiteral("expiry_date_is_req"));
    if (refused)
        co_return refused;
    line->batchNumber = batch;
    co_return std::nullopt;
}

// Checks an entry that belongs to no line yet and writes nothing. With quantity 0 and no line left
// out, the stock test covers what the cart already holds of the batch.
QCoro::Task<POSCartController::Message> POSCartController::validateEnteredBatch(QString batch, QString expiry,
                                                                                QString itemCode, QString serial)
{
    const QPointer<POSCartController> self(this);
    auto lookup = enteredBatch(batch, itemCode, serial);
    const std::optional<POSBatch> found = co_await std::move(lookup);
    if (!self)
        co_return std::nullopt;
    co_return checkBatch(found, batch, expiry, itemCode, 0, nullptr);
}

// Takes the first batch found. For a serial that leads to a batch, that is the serial's own one,
// so the entered number is compared later, in checkBatch.
QCoro::Task<std::optional<POSBatch>> POSCartController::enteredBatch(QString batch, QString itemCode, QString serial)
{
    auto lookup = getBatches(batch, itemCode, serial);
    std::vector<POSBatch> batches = co_await std::move(lookup);
    if (batches.empty())
        co_return std::nullopt;
    co_return std::move(batches.front());
}

// Each batch holds its own stock: the checked quantity and the cart's other lines of that batch
// must fit in it. `inCart` is the cart line the checked quantity stands for (the editor checks a
// copy), left out of the cart's sum.
POSCartController::Message POSCartController::checkBatch(const std::optional<POSBatch> &found, const QString &batch,
                                                         const QString &expiry, const QString &itemCode, double lineQuantity,
                                                         const CartLine *inCart) const
{
    if (!found)
        return POSTexts::text(QStringLiteral("batch_no_isn't_valid"));
    // Starts from the checked line and adds the other lines of the same item and batch. With 10 in
    // stock, 4 here and 7 on another line, 11 does not fit and the message names 10; exactly 10
    // would pass. Lines are told apart by address, so a second line with equal content still
    // counts.
    double quantity = lineQuantity;
    for (const CartLinePtr &other : cart().lines()) {
        if (other.get() != inCart && other->id == itemCode && other->batchNumber == found->batchId)
            quantity += other->enteredQuantity();
    }
    if (m_serialUse == SerialUse::Sale && found->batchQty < quantity)
        return POSTexts::text(QStringLiteral("invalid_qty"), {POSTexts::plainNumber(found->batchQty)});
    // The entered date may be a part of the stored one, as 2026-05-01 is of 2026-05-01 00:00:00. A
    // batch without an expiry accepts what was entered, and an empty entry passes as well, since
    // it is contained in any text; validateLine asks for a missing date itself.
    if (found->batchId == batch && (!found->expiryDate || found->expiryDate->contains(expiry)))
        return std::nullopt;
    return POSTexts::text(QStringLiteral("expiry_date_isn't_valid"));
}

// Settles the cases that need no lookup: an item not tracked by batch is valid at once, and an
// empty batch number is refused at once.
QCoro::Task<POSCartController::Message> POSCartController::hasEnteredValidBatch(CartLinePtr line, QString serial,
                                                                                QString batch, QString expiry, CartLinePtr inCart)
{
    if (!line->isBatchRequired)
        co_return std::nullopt;
    if (batch.isEmpty())
        co_return POSTexts::text(QStringLiteral("batch_no_is_req"));
    co_return co_await validateLine(batch, expiry, line, serial, inCart);
}

QCoro::Task<POSCartController::Message> POSCartController::hasEnterValidSerial(CartLinePtr line, QString serial, QString batch)
{
    // The serial the line already has passes without a lookup. checkSerial accepts only serials
    // that are not in the cart yet, so a cart line would otherwise be refused its own.
    if (!line->isSerialRequired || (line->serialNumber && !line->serialNumber->isEmpty() && *line->serialNumber == serial))
        co_return std::nullopt;
    if (serial.isEmpty())
        co_return POSTexts::text(QStringLiteral("serial_no_is_req"));
    auto check = checkSerial(line->id.value_or(QString()), batch, serial);
    const Message refused = co_await std::move(check);
    // Written only after the check has passed, so a refused serial leaves the earlier one in
    // place.
    if (!refused)
        line->serialNumber = serial;
    co_return refused;
}

QCoro::Task<POSCartController::Message> POSCartController::checkSerial(QString itemCode, QString batch, QString serial)
{
    const QPointer<POSCartController> self(this);
    auto check = validateSerial(itemCode, batch, serial);
    if (co_await std::move(check))
        co_return std::nullopt;
    // Gone meanwhile: the serial is not among those offered, and nothing is left to tell why.
    if (!self)
        co_return POSTexts::text(QStringLiteral("serial_no_isn't_valid"));
    if (m_serialUse == SerialUse::Return) {
        // A serial still for sale was never sold, so it cannot come back: the cashier is told which.
        auto lookup = withRepo<std::optional<POSSerial>>([itemCode, serial](POSItemRepository &repository) {
            return repository.getSerial(itemCode, serial);
        });
        // This lookup goes by item and serial alone, without the batch or the serial use, so it
        // can find a serial the first check left out.
        const std::optional<POSSerial> stored = co_await std::move(lookup);
        if (stored && stored->status == QStringLiteral("Active"))
            co_return POSTexts::text(QStringLiteral("serial_not_sold"), {serial});
    }
    co_return POSTexts::text(QStringLiteral("serial_no_isn't_valid"));
}

// The serial decides over the batch number: when it leads to a batch, that one is the answer and
// the entered number is not used. Otherwise the item's batches for the entered number are read.
QCoro::Task<std::vector<POSBatch>> POSCartController::getBatches(QString batch, QString itemCode, QString serial)
{
    const QPointer<POSCartController> self(this);
    if (!serial.isEmpty()) {
        auto bySerial = getBatchBySerialNumber(itemCode, serial);
        if (auto found = co_await std::move(bySerial))
            co_return std::vector<POSBatch>{std::move(*found)};
        // Gone meanwhile, with the session it looked in.
        if (!self)
            co_return std::vector<POSBatch>{};
    }
    co_return co_await getBatchListByItemCode(itemCode, batch);
}

// The lambda keeps its own copies of the texts: this plain function returns before the lookup is
// done, and its parameters end with it.
QCoro::Task<std::vector<POSBatch>> POSCartController::getBatchListByItemCode(QString itemCode, QString batch)
{
    return withRepo<std::vector<POSBatch>>([itemCode, batch](POSItemRepository &repository) {
        return repository.getBatchesByItemCode(itemCode, batch);
    });
}

// m_serialUse is copied when the lookup is asked for, so a later setForReturns does not alter one
// under way.
QCoro::Task<std::optional<POSBatch>> POSCartController::getBatchBySerialNumber(QString itemCode, QString serial)
{
    return withRepo<std::optional<POSBatch>>([itemCode, serial, use = m_serialUse](POSItemRepository &repository) {
        return repository.getBatchWithSpecificSerial(itemCode, serial, use);
    });
}

QCoro::Task<std::optional<QString>> POSCartController::getBatch(QString itemCode, std::optional<QString> serial)
{
    auto lookup = getBatchBySerialNumber(itemCode, serial.value_or(QString()));
    const auto batch = co_await std::move(lookup);
    co_return batch ? std::optional<QString>(batch->batchId) : std::nullopt;
}

// The first batch decides. None is answered both when no batch is found and when that batch has no
// date.
QCoro::Task<std::optional<QString>> POSCartController::getExpiryDate(QString itemCode, std::optional<QString> batchNumber)
{
    auto lookup = getBatchListByItemCode(itemCode, batchNumber.value_or(QString()));
    const auto batches = co_await std::move(lookup);
    co_return batches.empty() ? std::nullopt : batches.front().expiryDate;
}

// Batches without an expiry are left out; equal dates are repeated as often as they occur, in the
// repository's order.
QCoro::Task<QStringList> POSCartController::getExpiryDates(QString itemCode)
{
    QStringList dates;
    auto batches = getBatchListByItemCode(itemCode, QString());
    for (const POSBatch &batch : co_await std::move(batches))
        if (batch.expiryDate)
            dates << *batch.expiryDate;
    co_return dates;
}

// The session is copied before the wait, so the cart can be read afterwards even if the controller
// is gone; it is the cart of the sale current by then. With A1, A2 and A3 found and A2 on a line,
// A1 and A3 are answered.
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

// Asks without a search text and compares whole serials itself, so a partial match does not count:
// A1 is not accepted because A12 is available.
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
    return withRepo<QList<POSSerial>>([itemCode, search, batch, use = m_serialUse](POSItemRepository &repository) {
        return repository.getSerialsByItemCode(itemCode, search, batch, use);
    });
}
