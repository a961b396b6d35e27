#pragma once

#include "pos_v3/models/pos_shift_gate.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

class PolicyPresenter;

// What the cashier is told of a record the till did not make because its shift is closed, being
// closed or may be closed: the record is named, and nothing of it was kept.
namespace POSUnrecordedNotice {

// Asks a yes-or-no question with its confirming and cancelling button texts; true when confirmed.
using Confirm = std::function<QCoro::Task<bool>(QString title, QString confirmText, QString cancelText)>;

// `record` is the translation key that names it ("this_sale", "this_return", "this_payment_entry").
[[nodiscard]] QString text(POSShiftGate gate, const QString &record);

// Says it in a dialog, which stays when the screen leaves with its closed shift. A shift that may be
// closed is offered to be settled: confirmed, the shift-closing screen opens, whose close then
// hears what the service holds.
QCoro::Task<> tell(POSShiftGate gate, QString record, QPointer<PolicyPresenter> presenter, Confirm confirm);

} // namespace POSUnrecordedNotice
