#pragma once

#include "pos_v3/database/entities/customer_address_entity.h"
#include "pos_v3/database/entities/pos_customer_email_entity.h"
#include "pos_v3/database/entities/pos_customer_entity.h"
#include "pos_v3/database/entities/pos_customer_phone_entity.h"
#include "pos_v3/models/pos_customer.h"

// Conversions between the customer records and their stored rows.
namespace POSCustomerRows {

// Needs the customer's title and its group's id. The row's own unpaid-offline text stays empty.
[[nodiscard]] POSCustomerEntity fromCustomer(const POSCustomer &customer);
// Group, type, territory and the three lists are the caller's to fill.
[[nodiscard]] POSCustomerPtr toCustomer(const POSCustomerEntity &row);

[[nodiscard]] POSCustomerPhoneEntity fromPhone(const POSCustomerPhone &phone);
[[nodiscard]] POSCustomerPhone toPhone(const POSCustomerPhoneEntity &row);
[[nodiscard]] POSCustomerEmailEntity fromEmail(const POSCustomerEmail &email);
[[nodiscard]] POSCustomerEmail toEmail(const POSCustomerEmailEntity &row);

// Needs the address id and the ids of its country and city; notes and GPS link stay empty.
[[nodiscard]] CustomerAddressEntity fromAddress(const CustomerAddress &address);
[[nodiscard]] CustomerAddress toAddress(const CustomerAddressEntity &row, std::optional<POSArea> area, POSCity city,
                                        Country country);

} // namespace POSCustomerRows
