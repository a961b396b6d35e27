/*
 * Turns an opened shift into database rows and back. Opening checks the ids and titles and builds
 * the rows in memory, then writes titles, shift and amounts in one transaction, the amounts last
 * because they need the shift's row id. Reading goes the other way: the first open row of the
 * user, its amounts by that row id, then titles under the language key. The steps around closing
 * hold no logic here and go on to the shift DAO, which keeps the marks.
 */
#include "pos_shift_repository.h"

#include "pos_v3/database/daos/pos_shift_amount_dao.h"
#include "pos_v3/database/daos/pos_shift_dao.h"
#include "pos_v3/database/daos/pos_translation_dao.h"
#include "pos_v3/database/pos_timestamp.h"
#include "pos_v3/database/required_text.h"

#include <stdexcept>

// Members are initialised in the order the class declares them, so m_database must stay declared
// before the DAO references taken from it.
POSShiftRepository::POSShiftRepository(std::shared_ptr<POSDatabase> database, QString languageKey)
    : m_database(std::move(database)),
      m_shiftDAO(m_database->shiftDAO()),
      m_shiftAmountDAO(m_database->shiftAmountDAO()),
      m_translationDAO(m_database->translationDAO()),
      m_languageKey(std::move(languageKey))
{
}

QCoro::Task<std::optional<POSOpenShift>> POSShiftRepository::getOpenShift(QString userId)
{
    const auto shifts = co_await m_shiftDAO.getOpenShifts(std::move(userId));
    if (shifts.empty())
        co_return std::nullopt;
    // This refers into the list above, which must therefore stay alive through the awaits below.
    const POSShiftEntity &shift = shifts.front();

    POSOpenShift openShift;
    openShift.openShiftId = shift.shiftId;
    // Amounts belong to the numeric row id of the shift, not to its text shiftId.
    for (const POSShiftAmountEntity &row : co_await m_shiftAmountDAO.getAmountsByShiftId(shift.dbShiftId.value_or(0))) {
        const QString title = co_await m_translationDAO.titleOf(m_languageKey, row.paymentMethod);
        openShift.profile.shiftAmounts.append(std::make_shared<POSShiftAmount>(row.paymentMethod, title, 0, row.amount));
    }
    openShift.profile.id = shift.profileId;
    openShift.profile.title = co_await m_translationDAO.titleOf(m_languageKey, shift.profileId);
    openShift.profile.currency.id = shift.currency;
    openShift.profile.currency.title = co_await m_translationDAO.titleOf(m_languageKey, shift.currency);
    co_return openShift;
}

QCoro::Task<bool> POSShiftRepository::hasOpenShift(QString userId)
{
    co_return !(co_await m_shiftDAO.getOpenShifts(std::move(userId))).empty();
}

QCoro::Task<> POSShiftRepository::createShift(QString userId, const POSOpenShift &openShift)
{
    // Everything needed from the openShift reference is copied into rows before the first await.
    const POSProfile &profile = openShift.profile;
    POSShiftEntity shift;
    shift.shiftId = openShift.openShiftId;
    shift.userId = userId;
    shift.profileId = requiredText(profile.id, "A shift", "a profile id");
    shift.currency = requiredText(profile.currency.id, "A shift", "a currency id");
    shift.timestamp = POSTimestamp::nowUtcText();
    shift.isClosed = false;

    std::vector<POSTranslationEntity> titles = {
        {m_languageKey, shift.profileId, requiredText(profile.title, "A shift", "a profile title")},
        {m_languageKey, shift.currency, requiredText(profile.currency.title, "A shift", "a currency title")}};
    std::vector<POSShiftAmountEntity> amounts;
    for (const auto &amount : profile.shiftAmounts) {
        const QString paymentMethod = requiredText(amount->id, "A shift", "a payment method id");
        titles.push_back({m_languageKey, paymentMethod, requiredText(amount->title, "A shift", "a payment method title")});
        // The shift has no row yet, so its id is 0 here and is filled in inside the transaction.
        amounts.push_back({std::nullopt, 0, paymentMethod, amount->openingAmount()});
    }

    // The task is made outside the co_await: GCC 12 destroys a lambda temporary of a co_await expression twice.
    auto write = m_database->transaction([shift, titles, amounts](SqlConnection &connection) mutable {
        for (const POSTranslationEntity &title : titles)
            POSTranslationDAO::save(connection, title);
        // Must run before the amounts are inserted, since it yields the id they refer to.
        const qint64 dbShiftId = POSShiftDAO::addShift(connection, shift);
        for (POSShiftAmountEntity &amount : amounts) {
            amount.dbShiftId = dbShiftId;
            POSShiftAmountDAO::insert(connection, amount);
        }
    });
    co_await write;
}

QCoro::Task<> POSShiftRepository::setShiftAsClosed(QString shiftId)
{
    // No coroutine of its own: the caller gets the DAO's task directly.
    return m_shiftDAO.setShiftAsClosed(std::move(shiftId));
}

QCoro::Task<bool> POSShiftRepository::isShiftClosed(QString shiftId)
{
    // No count is read as 0, so one closed row gives true and none gives false.
    co_return (co_await m_shiftDAO.countClosed(std::move(shiftId))).value_or(0) > 0;
}

QCoro::Task<POSCloseMarks> POSShiftRepository::beginClose(QString shiftId)
{
    return m_shiftDAO.beginClose(std::move(shiftId));
}

QCoro::Task<> POSShiftRepository::restoreClose(QString shiftId, POSCloseMarks before)
{
    return m_shiftDAO.restoreClose(std::move(shiftId), before);
}

QCoro::Task<> POSShiftRepository::keepOpen(QString shiftId)
{
    return m_shiftDAO.keepOpen(std::move(shiftId));
}

QCoro::Task<bool> POSShiftRepository::closeAnswerWasLost(QString shiftId)
{
    co_return (co_await m_shiftDAO.countUnansweredCloses(std::move(shiftId))).value_or(0) > 0;
}
