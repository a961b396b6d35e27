#pragma once

#include <QString>

// One e-mail address of a customer.
struct POSCustomerEmail
{
    QString customerId;
    QString email;
};
