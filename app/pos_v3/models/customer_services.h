#pragma once

#include "pos_v3/models/customer_request_models.h"
#include "pos_v3/models/pos_customer.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The customer operations the picker hands to the details view of a customer the service has.
struct CustomerServices
{
    // The new address id; none when the address was not created.
    std::function<QCoro::Task<std::optional<QString>>(CustomerAddress)> createAddress;
    std::function<QCoro::Task<bool>(CustomerPhone)> createCustomerPhone;
    std::function<QCoro::Task<bool>(CustomerEmail)> createCustomerEmail;
    std::function<QCoro::Task<bool>(QString customerId, QString phone)> deleteCustomerPhone;
    std::function<QCoro::Task<bool>(QString customerId, QString email)> deleteCustomerEmail;
    std::function<QCoro::Task<bool>(QString customerId, QString addressId)> deleteCustomerAddress;
    std::function<QCoro::Task<bool>(CustomerAddress)> updateCustomerAddress;
    std::function<QCoro::Task<bool>(POSCustomerPtr)> updateCustomer;
};
