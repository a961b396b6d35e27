#pragma once

#include "pos_v3/database/pos_database.h"
#include "pos_v3/models/pos_open_shift.h"
#include "pos_v3/models/pos_shift_gate.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class POSShiftAmountDAO;
class POSShiftDAO;
class POSTranslationDAO;

// The till's record of the shifts the service opened: which one is open for a user and what was
// counted at opening. Titles are kept under the language the repository was made with.
class POSShiftRepository
{
public:
    POSShiftRepository(std::shared_ptr<POSDatabase> database, QString languageKey);

    // The user's first open shift as the store returns it, or none.
    QCoro::Task<std::optional<POSOpenShift>> getOpenShift(QString userId);
    QCoro::Task<bool> hasOpenShift(QString userId);
    // Stores titles, shift row and opening amounts in one database transaction. A profile, currency or
    // payment method without id or title is refused (std::invalid_argument) before anything is written.
    QCoro::Task<> createShift(QString userId, const POSOpenShift &openShift);
    // Closes every row of that shift id; an unknown id changes nothing.
    QCoro::Task<> setShiftAsClosed(QString shiftId);
    // True once the till has closed that shift; an id the till never stored is not closed.
    QCoro::Task<bool> isShiftClosed(QString shiftId);
    // A close is about to go: until its answer is heard the shift may be closed at the service, after
    // a restart too. Answers what the store held of the shift's earlier closes.
    QCoro::Task<POSCloseMarks> beginClose(QString shiftId);
    // The close's answer was heard and leaves the shift as it was before that close began.
    QCoro::Task<> restoreClose(QString shiftId, POSCloseMarks before);
    // The cashier keeps the shift open after a refusal that followed a lost close: records go into it
    // again, and the lost close still makes the next refusal a question.
    QCoro::Task<> keepOpen(QString shiftId);
    // Some close of the shift may have reached the service unheard; kept until the shift closes on the till.
    QCoro::Task<bool> closeAnswerWasLost(QString shiftId);

    [[nodiscard]] const QString &languageKey() const { return m_languageKey; }

private:
    std::shared_ptr<POSDatabase> m_database;
    POSShiftDAO &m_shiftDAO;
    POSShiftAmountDAO &m_shiftAmountDAO;
    POSTranslationDAO &m_translationDAO;
    QString m_languageKey;
};
