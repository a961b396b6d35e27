#pragma once

#include <QString>

// One phone number of a customer.
struct POSCustomerPhone
{
    QString customerId;
    QString phone;
};
