/*
 * Edits one cart line through its own copies of the line's values, held as texts plus the numbers
 * derived from them, and writes them back on save. Rate, discount amount and discount percent are
 * recomputed from each other against the unit rate, which follows the list or batch price and the
 * unit factor. Picking a unit, batch, serial or expiry date leads to updateRateController, which
 * reprices the line. Lookups are coroutines that may outlive the editor, so they check a QPointer
 * to the controller after waiting. Saving runs the checks first, then writes the line, calls the
 * save callback and closes.
 */
#include "cart_line_details_controller.h"

#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "configuration/policy_presenter.h"
#include "date_time_helper.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "quantity_text.h"

#include <algorithm>
#include <map>

// The setup must carry a callable isOnline: it is called here, on save and for the portrait sheet
// without a test, and calling an empty std::function throws. The line must not be null, since its
// values are copied at once.
CartLineDetailsController::CartLineDetailsController(Setup setup, CartLinePtr line, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_line(std::move(line))
{
    m_unitRate = m_line->priceRate();
    m_discountPercentText = asFixed(m_line->enteredDiscountPercent());
    m_discountValueText = asFixed(m_line->enteredDiscountValue());
    m_rateText = asFixed(m_line->enteredRate());
    m_batchText = m_line->batchNumber.value_or(QString());
    m_expiryDateText = m_line->expiryDate.value_or(QString());
    m_serialText = m_line->serialNumber.value_or(QString());
    m_uomText = m_line->selectedUOM();
    m_quantityText = POSTexts::plainNumber(m_line->enteredQuantity());
    // One text per add-on, in the order of addonLines. editAddonQuantity and writeLine pair texts
    // and add-ons by index alone, so both lists must keep that order.
    for (const CartLinePtr &addon : m_line->addonLines)
        m_addonQuantityTexts << POSTexts::plainNumber(addon->enteredQuantity());
    m_discountValue = m_line->enteredDiscountValue();
    // A line reopened in a larger unit goes on from that unit, not from one default unit.
    m_unitFactor = m_line->unitFactor();
    // Decided once for the life of the editor: a connection that comes or goes later does not
    // change it.
    m_unitChooserEnabled = m_setup.isOnline() && bool(m_setup.getUOMs);
    m_offers = new CartLineFieldOffers(m_setup.cartController, m_setup.getUOMs, itemCode(), this);
    connect(m_offers, &CartLineFieldOffers::offersChanged, this, &CartLineDetailsController::suggestionsChanged);
    CartLineSaveChecks::Setup checks{
        .appModel = m_setup.appModel,
        .presenter = m_setup.presenter,
        .cartController = m_setup.cartController,
        .transactionType = m_setup.transactionType,
        .totalItemQtyWithoutTableItem = m_setup.totalItemQtyWithoutTableItem,
    };
    // The choice is read through a callback, so the checks see the unit, batch, serial and expiry
    // date as they stand when they ask, not as they were when the editor opened.
    m_checks = new CartLineSaveChecks(std::move(checks), m_line, [this] {
        return CartLineSaveChecks::Choice{.unit = m_uomText, .batch = m_batchText, .serial = m_serialText, .expiryDate = m_expiryDateText};
    }, this);
    connect(m_checks, &CartLineSaveChecks::warning, this, &CartLineDetailsController::warning);
    // saveHint depends on the batch and serial texts, the refused fields and the change flag.
    // Changes to these are announced by one of these two signals, so forwarding both keeps the
    // hint current.
    connect(this, &CartLineDetailsController::textsChanged, this, &CartLineDetailsController::saveHintChanged);
    connect(this, &CartLineDetailsController::valuesChanged, this, &CartLineDetailsController::saveHintChanged);
}

void CartLineDetailsController::setHasChanges(bool changed)
{
    // Without this test each keystroke after the first would announce the values again and make
    // their bindings re-evaluate.
    if (m_hasChanges == changed)
        return;
    m_hasChanges = changed;
    emit valuesChanged();
}

bool CartLineDetailsController::isBatchRequiredAndNotEntered() const
{
    return m_line->isBatchRequired && m_batchText.isEmpty();
}

bool CartLineDetailsController::isSerialRequiredAndNotEntered() const
{
    return m_line->isSerialRequired && m_serialText.isEmpty();
}

bool CartLineDetailsController::isSales() const
{
    return POSTransactionType::isSales(m_setup.transactionType);
}

QString CartLineDetailsController::availableQtyText() const
{
    // The line's `quantity` is the figure shown as stock; the amount being sold is its
    // enteredQuantity.
    return POSTexts::text(QStringLiteral("in_stock"), {POSTexts::plainNumber(m_line->quantity)});
}

QString CartLineDetailsController::enteredRateText() const
{
    // Taken from the line and not from m_rateText, so it shows the rate the line holds rather than
    // the one being typed.
    return asFixed(m_line->enteredRate()) + QLatin1Char(' ') + currencyTitle();
}

QStringList CartLineDetailsController::addonTitles() const
{
    QStringList titles;
    for (const CartLinePtr &addon : m_line->addonLines)
        titles << addon->title.value_or(QString());
    return titles;
}

QVariantList CartLineDetailsController::addonReturnLimits() const
{
    const bool returns = POSTransactionType::isReturns(m_setup.transactionType);
    QVariantList limits;
    // An add-on without a return limit of its own also yields 0, which reads as no limit.
    for (const CartLinePtr &addon : m_line->addonLines)
        limits << (returns ? addon->maxReturnQuantity.value_or(0) : 0.0);
    return limits;
}

void CartLineDetailsController::editQuantity(const QString &text)
{
    // Counts per unit no longer add up to a quantity typed over their total.
    m_unitCounts.reset();
    m_quantityText = text;
    emit textsChanged();
    setHasChanges(true);
}

void CartLineDetailsController::editAddonQuantity(int index, const QString &text)
{
    // The index comes from the view, so one outside the list is ignored and does not mark the
    // editor changed.
    if (index < 0 || index >= m_addonQuantityTexts.size())
        return;
    m_addonQuantityTexts[index] = text;
    emit textsChanged();
    setHasChanges(true);
}

void CartLineDetailsController::editRate(const QString &text)
{
    m_rateText = text;
    // This may rewrite the rate text to 0.00, or return early without announcing the texts, so
    // textsChanged is emitted after it here in either case.
    onRateChanged();
    emit textsChanged();
}

void CartLineDetailsController::save()
{
    // The task is dropped on purpose of a plain call: a QCoro task starts at once and runs on
    // without its handle, and the outcome is seen through `closed` or `warning`.
    onSave();
}

QCoro::Task<bool> CartLineDetailsController::onSave()
{
    // While the checks wait, the event loop keeps running and save can be called again. The flag
    // turns that second call away, so the line is not written and handed on twice.
    if (m_saving)
        co_return false;
    if (!m_setup.isOnline() && m_setup.forceOnline) {
        m_setup.presenter.showNoInternetPopup(true);
        co_return false;
    }
    const QPointer<CartLineDetailsController> self(this);
    m_saving = true;
    // These numbers are read before the wait and passed to writeLine afterwards, so a quantity or
    // rate typed while the checks run does not slip into the save. A text that cannot be read
    // becomes an empty optional.
    const std::optional<double> quantity = QuantityText::read(m_quantityText);
    const std::optional<double> rate = QuantityText::read(m_rateText);
    const double discount = m_discountValue;
    QList<std::optional<double>> addonQuantities;
    for (const QString &text : std::as_const(m_addonQuantityTexts))
        addonQuantities << QuantityText::read(text);
    auto checks = m_checks->passes({.quantity = quantity, .addonQuantities = addonQuantities, .discount = discount, .unitRate = m_unitRate});
    const bool passed = co_await std::move(checks);
    if (!self)
        co_return false;
    // Cleared before the result is looked at, so a refused save can be tried again.
    m_saving = false;
    if (!passed)
        co_return false;
    // Must be read before writeLine, which overwrites the quantity the callback is to be told as
    // the previous one.
    const double previousQuantity = m_line->enteredQuantity();
    writeLine(quantity, rate, addonQuantities, discount);
    // From here the line belongs to the cart for good: cancel and leave remove only lines that are
    // still unconfirmed.
    m_line->isUnconfirmed = false;
    // The callback's task is not awaited, so the editor closes without waiting for whatever the
    // callback does asynchronously.
    if (m_setup.saveCallback)
        m_setup.saveCallback(m_line, previousQuantity);
    close();
    co_return true;
}

// Writes the copies to the line. An empty quantity, rate or add-on quantity leaves that value of
// the line as it was, while the unit and the discount are written in any case.
void CartLineDetailsController::writeLine(std::optional<double> quantity, std::optional<double> rate,
                                          const QList<std::optional<double>> &addonQuantities, double discount)
{
    m_line->setSelectedUOM(m_uomText);
    // Entered rate and unit rate go together: writing one alone would leave a rate that does not
    // match the price its discount was worked out from.
    if (rate) {
        m_line->setEnteredRate(*rate);
        m_line->setPriceRate(m_unitRate);
    }
    if (quantity)
        m_line->setEnteredQuantity(*quantity);
    m_line->setEnteredDiscountValue(discount);
    // Set only when a total from the unit counts was taken and no quantity was typed over it
    // since; otherwise the line keeps the counts it had.
    if (m_unitCounts)
        m_line->lineUOMsWithQty = *m_unitCounts;
    // Bounded by both lists, because addonQuantities was built before the wait and the line's
    // add-ons are read now.
    for (qsizetype i = 0; i < m_line->addonLines.size() && i < addonQuantities.size(); ++i) {
        if (addonQuantities[i])
            m_line->addonLines[i]->setEnteredQuantity(*addonQuantities[i]);
    }
}

// Derives the discount from the typed rate. With a unit rate of 10, a rate of 8 gives a discount
// of 2 and 20 percent; a rate of 12 gives -2 in m_discountValue, while both texts show zero.
void CartLineDetailsController::onRateChanged()
{
    setHasChanges(true);
    std::optional<double> rate = QuantityText::read(m_rateText);
    if (!rate) {
        m_rateText = QStringLiteral("0.00");
        rate = 0;
        emit textsChanged();
    }
    // A rate of zero, which includes a text that could not be read, leaves the discount amount and
    // percent as they were.
    if (*rate <= 0)
        return;
    // Against the rate of the chosen unit, so a box is not discounted against one piece.
    const double listRate = m_unitRate;
    m_discountValue = round2(listRate - *rate);
    m_discountValueText = asFixed(std::max(m_discountValue, 0.0));
    // The division is guarded because an item may have a unit rate of 0, for which the percent is
    // shown as zero.
    m_discountPercentText = asFixed(listRate > 0 ? std::max(m_discountValue / listRate * 100, 0.0) : 0.0);
    emit valuesChanged();
    emit textsChanged();
}

// The opposite direction of onRateChanged: the rate text follows the discount text. It does not
// touch m_discountValue, so the two typed handlers set that number and the text before they call
// this.
void CartLineDetailsController::onDiscountChanged()
{
    setHasChanges(true);
    if (const auto discount = QuantityText::read(m_discountValueText)) {
        m_rateText = asFixed(m_unitRate - *discount);
        emit textsChanged();
    }
}

// Derives the percent, then the rate, from the typed amount. At a unit rate of 50, an amount of 5
// gives 10 percent and a rate of 45. An amount of 60 would be 120 percent, so it is capped to 50,
// 100 percent and a rate of 0. True is returned when the typed text was replaced.
bool CartLineDetailsController::onDiscountAmountTyped()
{
    bool selectAll = false;
    const std::optional<double> amount = QuantityText::read(m_discountValueText);
    if (!amount) {
        m_discountValue = 0;
        m_discountValueText = m_discountPercentText = QStringLiteral("0.00");
        selectAll = true;
    } else {
        m_discountValue = *amount;
        // A zero amount skips the division, which for a unit rate of 0 would be 0/0 and give NaN.
        double percent = *amount == 0 ? 0 : *amount / m_unitRate * 100;
        // The second test covers an item without a positive price, where the computed percent
        // cannot be relied on to exceed 100; a positive discount is then capped to the unit rate
        // as well.
        if (percent > 100 || (m_unitRate <= 0 && *amount > 0)) {
            m_discountValue = m_unitRate;
            m_discountValueText = asFixed(m_unitRate);
            percent = 100;
            selectAll = true;
        }
        m_discountPercentText = asFixed(percent);
    }
    emit valuesChanged();
    emit textsChanged();
    onDiscountChanged();
    return selectAll;
}

// Counterpart of onDiscountAmountTyped with the percent leading. For 12.5 percent of 9.99 the
// product 1.24875 is rounded to 1.25, which leaves a rate of 8.74. The percent text stays as typed
// unless it is unreadable or above 100.
bool CartLineDetailsController::onDiscountPercentTyped()
{
    bool selectAll = false;
    std::optional<double> percent = QuantityText::read(m_discountPercentText);
    if (!percent) {
        m_discountValue = 0;
        m_discountValueText = m_discountPercentText = QStringLiteral("0.00");
        selectAll = true;
    } else {
        if (*percent > 100) {
            m_discountPercentText = asFixed(100);
            percent = 100;
            selectAll = true;
        }
        // In cents, as the rate it leaves is shown and charged.
        m_discountValue = round2(*percent * m_unitRate / 100);
        m_discountValueText = asFixed(m_discountValue);
    }
    emit valuesChanged();
    emit textsChanged();
    onDiscountChanged();
    return selectAll;
}

// Reprices the line for a unit holding `factor` base units and keeps the discount percent, not the
// amount. With a list price of 4, a factor of 12 and 10 percent, the unit rate becomes 48, the
// discount 4.80 and the rate 43.20. The order matters: the expiry date may settle the batch, the
// batch then settles the displayed date, and only after that is the batch's price looked up.
QCoro::Task<> CartLineDetailsController::updateRateController(double factor)
{
    const QPointer<CartLineDetailsController> self(this);
    if (!m_expiryDateText.isEmpty()) {
        co_await setBatchController();
        if (!self)
            co_return;
    }
    co_await initializeExpiryDateController();
    if (!self)
        co_return;
    if (!m_batchText.isEmpty()) {
        // Copied into locals because the repository call gets them by value and so does not depend
        // on this controller while it is under way.
        const QString itemCode = m_line->id.value_or(QString());
        const QString batch = m_batchText;
        auto price = m_setup.session->withItemRepository<std::optional<ItemPrice>>(
            [itemCode, batch](POSItemRepository &repository) { return repository.getItemPrice(itemCode, batch); });
        const std::optional<ItemPrice> found = co_await std::move(price);
        if (!self)
            co_return;
        // A batch without a price of its own falls back to the list price of the line.
        m_unitRate = (found ? found->priceListRate : m_line->priceListRate) * factor;
    } else {
        // From the list price, so choosing a unit twice does not multiply twice.
        m_unitRate = m_line->priceListRate * factor;
    }
    emit valuesChanged();
    const std::optional<double> percent = QuantityText::read(m_discountPercentText);
    if (!percent)
        co_return;
    // Stays 0 when the percent is not positive, so the rate becomes the full unit rate and no
    // discount of the former unit is saved.
    double discount = 0;
    if (*percent > 0) {
        discount = round2(*percent * m_unitRate / 100);
        m_discountValueText = asFixed(discount);
    }
    // The discount saved is the one shown: the same share of the new unit's price.
    m_discountValue = discount;
    m_rateText = asFixed(m_unitRate - discount);
    emit valuesChanged();
    emit textsChanged();
}

QCoro::Task<std::vector<POSBatch>> CartLineDetailsController::itemBatches()
{
    // Without a cart controller there are no batches, and both callers then leave the batch and
    // expiry texts untouched.
    if (!m_setup.cartController)
        co_return {};
    co_return co_await m_setup.cartController->getBatchListByItemCode(itemCode(), QString());
}

// Takes the first batch whose expiry date contains the expiry text. A match by part is needed
// because the text may be a bare date while the batch holds a longer timestamp. An empty text
// would match any dated batch, so updateRateController calls this only when there is one.
QCoro::Task<> CartLineDetailsController::setBatchController()
{
    const QPointer<CartLineDetailsController> self(this);
    const std::vector<POSBatch> batches = co_await itemBatches();
    if (!self)
        co_return;
    const auto match = std::find_if(batches.cbegin(), batches.cend(), [this](const POSBatch &batch) {
        return batch.expiryDate && batch.expiryDate->contains(m_expiryDateText);
    });
    if (match == batches.cend())
        co_return;
    m_batchText = match->batchId;
    emit textsChanged();
}

// Shows the expiry date of the chosen batch and gives notice when another batch of the item has an
// earlier one. If the batch is not in the list or has no date, the text stays as it is and no
// notice is given.
QCoro::Task<> CartLineDetailsController::initializeExpiryDateController()
{
    const QPointer<CartLineDetailsController> self(this);
    const std::vector<POSBatch> batches = co_await itemBatches();
    if (!self)
        co_return;
    const auto chosen = std::find_if(batches.cbegin(), batches.cend(), [this](const POSBatch &batch) { return batch.batchId == m_batchText; });
    if (chosen == batches.cend() || !chosen->expiryDate)
        co_return;
    const QString chosenDate = DateTimeHelper::convertTimeStampToDate(*chosen->expiryDate);
    m_expiryDateText = chosenDate;
    emit textsChanged();
    std::optional<QString> earliest;
    for (const POSBatch &batch : batches) {
        if (!batch.expiryDate)
            continue;
        const QString date = DateTimeHelper::convertTimeStampToDate(*batch.expiryDate);
        // The dates are compared as strings, so the result depends on the date text sorting in
        // calendar order.
        if (!earliest || date <= *earliest)
            earliest = date;
    }
    if (earliest && *earliest != chosenDate)
        emit expiryNotice(POSTexts::text(QStringLiteral("expiry_date_notifier"), {m_line->title.value_or(QString()), *earliest}));
}

// Takes the first batch found for the serial, with its expiry date, and then reprices. Both texts
// are replaced together, so a batch without a date clears the date of the former one; otherwise
// updateRateController would look for a batch by that old date.
QCoro::Task<> CartLineDetailsController::fetchBatch()
{
    const QPointer<CartLineDetailsController> self(this);
    if (!m_setup.cartController)
        co_return;
    const std::vector<POSBatch> batches =
        co_await m_setup.cartController->getBatches(QString(), m_line->id.value_or(QString()), m_serialText);
    if (!self)
        co_return;
    if (!batches.empty()) {
        m_batchText = batches.front().batchId;
        m_expiryDateText = batches.front().expiryDate ? DateTimeHelper::convertTimeStampToDate(*batches.front().expiryDate) : QString();
        emit textsChanged();
    }
    // Runs even when no batch was found, and is not awaited: it carries on by itself after this
    // task has ended.
    updateRateController(m_unitFactor);
}

void CartLineDetailsController::chooseUnit(const QString &unit, double factor)
{
    // Unit and factor are set and announced before the price lookup, so the view shows the new
    // unit at once and the rate follows when the lookup is done.
    m_uomText = unit;
    m_unitFactor = factor;
    setHasChanges(true);
    emit textsChanged();
    emit valuesChanged();
    updateRateController(factor);
}

void CartLineDetailsController::chooseBatch(const QString &batch)
{
    // A pick settles the field: a later confirmTyped finds nothing left to check, and an earlier
    // refusal no longer marks it.
    m_typed.remove(QStringLiteral("batch"));
    m_refused.remove(QStringLiteral("batch"));
    m_batchText = batch;
    setHasChanges(true);
    emit textsChanged();
    updateRateController(m_unitFactor);
}

void CartLineDetailsController::chooseSerial(const QString &serial)
{
    m_typed.remove(QStringLiteral("serial"));
    m_refused.remove(QStringLiteral("serial"));
    m_serialText = serial;
    setHasChanges(true);
    emit textsChanged();
    // Reprices too, since fetchBatch ends in updateRateController; without a cart controller it
    // stops before that.
    fetchBatch();
}

void CartLineDetailsController::cancel()
{
    // By identity: the cart's positions may have moved since the line was added.
    if (m_line->isUnconfirmed && m_setup.cartController)
        m_setup.cartController->removeLine(m_line);
    close();
}

void CartLineDetailsController::leave()
{
    if (m_line->isUnconfirmed)
        cancel();
}

QCoro::Task<> CartLineDetailsController::showPortraitSheet(bool allowRateEdit)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    const QPointer<CartLineDetailsController> self(this);
    // The dialog service is the context object, so the connection ends with it and the lambda
    // cannot use a service that is gone.
    const QMetaObject::Connection closing = connect(this, &CartLineDetailsController::closed, dialogs, [dialogs] { dialogs->closeTopmost(); });
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(this)},
                                 {QStringLiteral("allowRateEdit"), allowRateEdit},
                                 {QStringLiteral("online"), m_setup.isOnline()}};
    co_await dialogs->showBottomSheet(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/cart/PortraitCartLineDetailsWidget.qml")),
                                      properties, std::nullopt);
    // Done before `leave`, which may cancel and emit `closed`: with the connection still in place
    // that would close whatever dialog is topmost by then. The handle can be disconnected even if
    // the controller has been destroyed.
    disconnect(closing);
    // When the sheet ends and m_closed is not set, the cashier went back without saving or
    // cancelling.
    if (self && !self->m_closed)
        self->leave();
}

void CartLineDetailsController::close()
{
    // Set before the signal, so that showPortraitSheet, resumed by the closing sheet, does not
    // treat a save as leaving.
    m_closed = true;
    // Only this line is deselected; if the cart has meanwhile selected another one, that selection
    // stays.
    if (m_setup.cartController && m_setup.cartController->selectedLine() == m_line)
        m_setup.cartController->setSelectedLine(nullptr);
    emit closed();
}

void CartLineDetailsController::suggest(const QString &field, const QString &typed)
{
    m_offers->ask(field, typed, m_serialText, m_batchText);
}

QCoro::Task<QStringList> CartLineDetailsController::suggestionsFor(QString field, QString typed)
{
    return m_offers->lookUp(std::move(field), std::move(typed), m_serialText, m_batchText);
}

bool CartLineDetailsController::pickOffered(const QString &field, const QString &typed, int index)
{
    const std::optional<QString> offer = m_offers->offered(field, typed, index);
    if (offer)
        pick(field, *offer);
    return offer.has_value();
}

// Routes a picked offer to its field. Offers for units and batches are display values, so the
// factor and the batch are looked up from m_offers; an unknown field does nothing.
void CartLineDetailsController::pick(const QString &field, const QString &value)
{
    if (field == QStringLiteral("unit")) {
        chooseUnit(value, m_offers->unitFactor(value));
    } else if (field == QStringLiteral("batch")) {
        chooseBatch(m_offers->batchOf(value));
    } else if (field == QStringLiteral("serial")) {
        chooseSerial(value);
    } else if (field == QStringLiteral("expiry")) {
        // No batch is set here: the repricing below finds the one that fits this date through
        // setBatchController.
        m_expiryDateText = value;
        setHasChanges(true);
        emit textsChanged();
        updateRateController(m_unitFactor);
    }
}

void CartLineDetailsController::confirmTyped(const QString &field)
{
    const bool tracked = field == QStringLiteral("batch") || field == QStringLiteral("serial");
    // remove() answers whether the field was waiting for a check and clears it in the same step,
    // so Enter followed by Tab on one text starts only one lookup. Unit and expiry texts are not
    // checked.
    if (m_closed || !tracked || !m_typed.remove(field))
        return;
    startDetached(acceptTyped(field), makeLogger(QStringLiteral("CartLineDetailsController")));
}

// Takes the field by value, because a coroutine's reference parameter could dangle once the caller
// has returned.
QCoro::Task<> CartLineDetailsController::acceptTyped(QString field)
{
    const QPointer<CartLineDetailsController> self(this);
    const QPointer<POSCartController> cart = m_setup.cartController;
    const QString typed = (field == QStringLiteral("batch") ? m_batchText : m_serialText).trimmed();
    if (!cart || !choosesBatchAndSerial() || typed.isEmpty())
        co_return;
    if (field == QStringLiteral("batch")) {
        auto lookup = cart->getBatchListByItemCode(itemCode(), typed);
        const std::vector<POSBatch> batches = co_await std::move(lookup);
        if (!self)
            co_return;
        // The whole batch number must match, whatever its case, and the stored spelling is chosen:
        // typing "ab1" picks "AB1", but not "AB12".
        const auto found = std::ranges::find_if(batches, [&typed](const POSBatch &batch) {
            return batch.batchId.compare(typed, Qt::CaseInsensitive) == 0;
        });
        if (found != batches.end())
            chooseBatch(found->batchId);
        else
            refuseTyped(field, POSTexts::text(QStringLiteral("batch_not_found"), {typed}));
    } else {
        auto check = cart->checkSerial(itemCode(), m_batchText, typed);
        const POSCartController::Message refused = co_await std::move(check);
        if (!self)
            co_return;
        // The check answers with a message when it refuses the serial and with nothing when it
        // accepts it.
        if (refused)
            refuseTyped(field, *refused);
        else
            chooseSerial(typed);
    }
}

void CartLineDetailsController::refuseTyped(const QString &field, const QString &message)
{
    // The typed text is kept for correction. The mark lasts until the field is typed into again or
    // a value is picked.
    m_refused.insert(field);
    emit textsChanged();
    emit warning(message);
}

bool CartLineDetailsController::isBatchMarked() const
{
    return isBatchRequiredAndNotEntered() || m_refused.contains(QStringLiteral("batch"));
}

bool CartLineDetailsController::isSerialMarked() const
{
    return isSerialRequiredAndNotEntered() || m_refused.contains(QStringLiteral("serial"));
}

QString CartLineDetailsController::saveHint() const
{
    // A changed editor has no hint, whatever is marked. Otherwise a missing or refused serial is
    // named before a batch, and the plain request for a change comes last.
    if (m_hasChanges)
        return {};
    if (isSerialMarked())
        return POSTexts::text(QStringLiteral("save_needs_serial"));
    if (isBatchMarked())
        return POSTexts::text(QStringLiteral("save_needs_batch"));
    return POSTexts::text(QStringLiteral("save_needs_change"));
}

void CartLineDetailsController::tellQuantityLimit(double limit)
{
    m_setup.presenter.showToast(CartLineSaveChecks::quantityLimitText(limit));
}

void CartLineDetailsController::typeInto(const QString &field, const QString &text)
{
    m_typed.insert(field);
    // New typing lifts the refusal at once, although the new text has not been checked yet.
    m_refused.remove(field);
    const std::map<QString, QString *> fields{{QStringLiteral("unit"), &m_uomText},
                                              {QStringLiteral("batch"), &m_batchText},
                                              {QStringLiteral("serial"), &m_serialText},
                                              {QStringLiteral("expiry"), &m_expiryDateText}};
    const auto found = fields.find(field);
    if (found == fields.end())
        return;
    *found->second = text;
    emit textsChanged();
}

LineUOMsLandscapeState *CartLineDetailsController::unitQuantities()
{
    const QPointer<CartLineDetailsController> self(this);
    auto accept = [self](double total, LineUOMsLandscapeState::Counts counts) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        // Set directly and not through editQuantity, which would reset the counts stored on the
        // next line.
        self->m_quantityText = POSTexts::plainNumber(total);
        self->m_unitCounts = std::move(counts);
        // Unlike a plain edit, the counts must reach the line, so the editor can be saved.
        self->setHasChanges(true);
        emit self->textsChanged();
        co_return true;
    };
    // Each call makes a new state. Its parent is this controller, which therefore owns it, so QML
    // does not collect an object returned from this call.
    return new LineUOMsLandscapeState(m_line, m_setup.presenter, std::move(accept), this);
}

void CartLineDetailsController::openUnitQuantities()
{
    LineUOMsLandscapeState::show(unitQuantities());
}
