/*
 * Converts customers, phones, emails and addresses to rows and back, without touching the
 * database. Conversions to rows throw std::invalid_argument when a required optional value is
 * missing, before any row is filled. Conversions back restore what the row itself holds; related
 * records, which the row keeps only as ids, come from the caller.
 */
#include "pos_customer_rows.h"

#include <stdexcept>

namespace POSCustomerRows {

POSCustomerEntity fromCustomer(const POSCustomer &customer)
{
    // Title and group id are optional in the model but required here; these checks make the
    // dereferences below valid.
    if (!customer.title)
        throw std::invalid_argument("A customer without a title cannot be stored.");
    if (!customer.customerGroup.id)
        throw std::invalid_argument("A customer without a customer group cannot be stored.");
    POSCustomerEntity row;
    row.id = customer.id;
    row.title = *customer.title;
    row.primaryPhone = customer.phone;
    row.primaryEmail = customer.email;
    row.profilePicturePath = customer.profilePicturePath;
    row.customerGroupId = *customer.customerGroup.id;
    // Type and territory ids are passed on unchecked, unlike the group id.
    row.customerTypeId = customer.customerType.id;
    row.territoryId = customer.territory.id;
    row.nationalId = customer.nationalId;
    // Taken from a method of the customer rather than a field; toCustomer hands the stored figure
    // back through the constructor.
    row.totalUnpaid = customer.totalUnpaidAmountOffline();
    row.creditLimit = customer.creditLimit;
    row.notes = customer.notes;
    row.cardNumber = customer.cardNumber;
    return row;
}

POSCustomerPtr toCustomer(const POSCustomerEntity &row)
{
    // The constructor takes the id, title, unpaid total and credit limit; the remaining plain
    // fields are assigned one by one.
    auto customer = std::make_shared<POSCustomer>(row.id, row.title, row.totalUnpaid, row.creditLimit);
    customer->phone = row.primaryPhone;
    customer->email = row.primaryEmail;
    customer->profilePicturePath = row.profilePicturePath;
    customer->nationalId = row.nationalId;
    customer->notes = row.notes;
    customer->cardNumber = row.cardNumber;
    return customer;
}

POSCustomerPhoneEntity fromPhone(const POSCustomerPhone &phone)
{
    POSCustomerPhoneEntity row;
    row.customerId = phone.customerId;
    row.phone = phone.phone;
    return row;
}

POSCustomerPhone toPhone(const POSCustomerPhoneEntity &row)
{
    return {row.customerId, row.phone};
}

POSCustomerEmailEntity fromEmail(const POSCustomerEmail &email)
{
    POSCustomerEmailEntity row;
    row.customerId = email.customerId;
    row.email = email.email;
    return row;
}

POSCustomerEmail toEmail(const POSCustomerEmailEntity &row)
{
    return {row.customerId, row.email};
}

CustomerAddressEntity fromAddress(const CustomerAddress &address)
{
    if (!address.addressId)
        throw std::invalid_argument("An address without an address id cannot be stored.");
    // Both ids are dereferenced below, so one missing is enough to refuse the address; only the
    // area may be absent.
    if (!address.country.id || !address.city.id)
        throw std::invalid_argument("An address without a country or a city cannot be stored.");
    CustomerAddressEntity row;
    row.addressId = *address.addressId;
    row.customerId = address.customerId;
    row.countryId = *address.country.id;
    row.cityId = *address.city.id;
    // Without an area the row's areaId keeps its default.
    if (address.area)
        row.areaId = address.area->id;
    row.addressType = address.addressType;
    row.addressTitle = address.addressTitle;
    row.addressLine1 = address.addressLine1;
    row.addressLine2 = address.addressLine2;
    return row;
}

CustomerAddress toAddress(const CustomerAddressEntity &row, std::optional<POSArea> area, POSCity city, Country country)
{
    // Filled by position, so the order must follow the members of CustomerAddress. The row holds
    // only ids for country, city and area; the caller looks up the full records and they are moved
    // in, without being checked against those ids.
    return {row.addressId,  row.customerId,   std::move(country), std::move(city), std::move(area),
            row.addressType, row.addressTitle, row.addressLine1,    row.addressLine2};
}

} // namespace POSCustomerRows
