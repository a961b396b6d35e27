#pragma once

#include "pos_v3/models/pos_open_shift.h"
#include "pos_v3/models/pos_transaction.h"

#include <QList>

// The shift-closing screen while the open shift is read, or when there is none.
struct POSCloseShiftInitialState
{
};

// The open shift with what the till should hold per payment method, and the shift's stored sales.
struct POSCloseShiftInitializedState
{
    POSOpenShift openShift;
    QList<POSTransaction> transactions;
};
