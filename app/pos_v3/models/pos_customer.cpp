/*
 * Keeps a customer's offline unpaid amount behind a setter that notifies, and builds the copy of a
 * customer that carries a new id.
 */
#include "pos_customer.h"

POSCustomer::POSCustomer(std::optional<QString> id, QString title, double totalUnpaidAmountOffline, double creditLimit)
    : LocalizedObject(std::move(id), std::move(title)), creditLimit(creditLimit),
      m_totalUnpaidAmountOffline(totalUnpaidAmountOffline)
{
}

void POSCustomer::setTotalUnpaidAmountOffline(double amount)
{
    // Setting the same amount again emits nothing, so listeners react to real changes.
    if (amount == m_totalUnpaidAmountOffline)
        return;
    m_totalUnpaidAmountOffline = amount;
    // Emitted after the store, so a slot reading the available credit sees the new figure: limit
    // 500, unpaid 100 to 180, credit 320.
    emit totalUnpaidAmountOfflineChanged();
}

POSCustomerPtr POSCustomer::withNewId(const QString &newId) const
{
    auto copy = std::make_shared<POSCustomer>(newId, title.value_or(QString()), m_totalUnpaidAmountOffline, creditLimit);
    copy->profilePicturePath = profilePicturePath;
    copy->phone = phone;
    copy->nationalId = nationalId;
    copy->email = email;
    copy->customerGroup = customerGroup;
    copy->customerType = customerType;
    copy->territory = territory;
    copy->notes = notes;
    // An absent list stays absent in the copy, and an empty one stays present and empty.
    if (mobileNumbers) {
        copy->mobileNumbers.emplace();
        for (const POSCustomerPhone &number : *mobileNumbers)
            copy->mobileNumbers->append({newId, number.phone});
    }
    if (emails) {
        copy->emails.emplace();
        for (const POSCustomerEmail &address : *emails)
            copy->emails->append({newId, address.email});
    }
    if (addresses) {
        copy->addresses.emplace();
        // Taken by value, so dropping the id leaves the original address untouched.
        for (CustomerAddress address : *addresses) {
            address.addressId.reset();
            address.customerId = newId;
            copy->addresses->append(std::move(address));
        }
    }
    return copy;
}
