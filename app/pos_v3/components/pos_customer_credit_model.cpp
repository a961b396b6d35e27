/*
 * Formats the balance anew at each read and keeps no copy, passing the state's change signal on as
 * its own; once the loaded state is destroyed, both texts fall back to a formatted 0.
 */
#include "pos_v3/components/pos_customer_credit_model.h"

#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/models/as_fixed_str.h"

POSCustomerCreditModel::POSCustomerCreditModel(POSLoadedStateValues *values, QObject *parent)
    : QObject(parent)
    , m_values(values)
{
    connect(m_values, &POSLoadedStateValues::customerBalanceChanged, this, &POSCustomerCreditModel::changed);
}

QString POSCustomerCreditModel::availableCreditText() const
{
    return asFixed(m_values ? m_values->customerBalance().availableCredit : 0);
}

QString POSCustomerCreditModel::creditLimitText() const
{
    return asFixed(m_values ? m_values->customerBalance().creditLimit : 0);
}
