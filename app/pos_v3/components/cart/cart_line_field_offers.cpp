/*
 * Fetches the suggestions for one editor field at a time and keeps each list together with the
 * text it answers. ask() notes the latest text and starts a lookup that runs on by itself;
 * lookUp() picks the source by field name, and the result is published only if that text is still
 * the latest. On the way lookUp() fills the maps that unitFactor() and batchOf() read, even when
 * the list itself is then dropped as stale.
 */
#include "cart_line_field_offers.h"

#include "date_time_helper.h"
#include "pos_v3/controllers/pos_texts.h"

namespace {

// Left to right inside any text, so an Arabic label does not turn a date or a batch number around.
QString isolated(const QString &text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so the text placed after it keeps
    // its own direction.
    return QChar(0x2066) + text + QChar(0x2069);
}

// A batch as the cashier chooses it: its number with its expiry date and stock beside it.
QString batchLabel(const POSBatch &batch)
{
    const QString id = isolated(batch.batchId);
    const QString stock = POSTexts::plainNumber(batch.batchQty);
    if (!batch.expiryDate)
        return POSTexts::text(QStringLiteral("batch_choice_no_expiry"), {id, stock});
    return POSTexts::text(QStringLiteral("batch_choice"), {id, isolated(DateTimeHelper::convertTimeStampToDate(*batch.expiryDate)), stock});
}

} // namespace

CartLineFieldOffers::CartLineFieldOffers(QPointer<POSCartController> cartController, GetUOMs getUOMs, QString itemCode, QObject *parent)
    : QObject(parent), m_cartController(std::move(cartController)), m_getUOMs(std::move(getUOMs)), m_itemCode(std::move(itemCode))
{
}

void CartLineFieldOffers::ask(const QString &field, const QString &typed, const QString &serial, const QString &batch)
{
    // Noted before the lookup starts: one that finishes without waiting is compared with this text
    // at once.
    m_askedFor.insert(field, typed);
    // The values are parameters, not captures, because the coroutine keeps its parameters while
    // the temporary lambda is gone after this statement.
    [](QPointer<CartLineFieldOffers> self, QString field, QString typed, QString serial, QString batch) -> QCoro::Task<> {
        auto found = self->lookUp(field, typed, std::move(serial), std::move(batch));
        const QStringList entries = co_await std::move(found);
        // Offers for a text typed on since are no answer to it.
        if (!self || self->m_askedFor.value(field) != typed)
            co_return;
        // After "1" and then "12" are typed, the late answer to "1" finds "12" in m_askedFor and
        // never gets here.
        self->m_offers.insert(field, entries);
        self->m_offeredFor.insert(field, typed);
        emit self->offersChanged();
    }(this, field, typed, serial, batch);
}

std::optional<QString> CartLineFieldOffers::offered(const QString &field, const QString &typed, int index) const
{
    // A field with no offers yet gives an empty list, so the index check refuses it even when the
    // typed text is empty.
    const QStringList entries = m_offers.value(field).toStringList();
    if (m_offeredFor.value(field) != typed || index < 0 || index >= entries.size())
        return std::nullopt;
    return entries.at(index);
}

QCoro::Task<QStringList> CartLineFieldOffers::lookUp(QString field, QString typed, QString serial, QString batch)
{
    const QPointer<CartLineFieldOffers> self(this);
    QStringList entries;
    if (field == QStringLiteral("unit") && m_getUOMs) {
        auto units = m_getUOMs(m_itemCode);
        const std::vector<POSItemUnitOfMeasurementEntity> found = co_await std::move(units);
        if (!self)
            co_return {};
        for (const POSItemUnitOfMeasurementEntity &unit : found) {
            // Until a unit has been looked up, unitFactor() answers 1 for it.
            m_unitFactors.insert(unit.unitOfMeasurement, unit.conversionFactor);
            entries << unit.unitOfMeasurement;
        }
    } else if (!m_cartController) {
        co_return {};
    } else if (field == QStringLiteral("batch")) {
        auto batches = m_cartController->getBatches(typed, m_itemCode, serial);
        const std::vector<POSBatch> found = co_await std::move(batches);
        if (!self)
            co_return {};
        for (const POSBatch &offer : found) {
            const QString label = batchLabel(offer);
            // Labels of earlier lists stay in the map, so one picked before the list changed still
            // leads to its batch.
            m_batchLabels.insert(label, offer.batchId);
            entries << label;
        }
    } else if (field == QStringLiteral("serial")) {
        // Only locals are used after this wait, so no check of self is needed.
        auto serials = m_cartController->getAvailableSerials(batch, m_itemCode, typed);
        for (const POSSerial &offer : co_await std::move(serials))
            entries << offer.serialNumber;
    } else if (field == QStringLiteral("expiry")) {
        auto dates = m_cartController->getExpiryDates(m_itemCode);
        entries = co_await std::move(dates);
    }
    co_return entries;
}
