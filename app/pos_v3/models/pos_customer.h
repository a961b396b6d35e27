#pragma once

#include "localized_object.h"
#include "pos_v3/models/customer_address.h"
#include "pos_v3/models/pos_customer_email.h"
#include "pos_v3/models/pos_customer_phone.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class POSCustomer;
using POSCustomerPtr = std::shared_ptr<POSCustomer>;

// A customer as the sale, the picker and the customer views share it; the unpaid amount changes
// offline after a sale, so it notifies, and the available credit follows it.
class POSCustomer : public QObject, public LocalizedObject
{
    Q_OBJECT
    Q_PROPERTY(double totalUnpaidAmountOffline READ totalUnpaidAmountOffline WRITE setTotalUnpaidAmountOffline
                   NOTIFY totalUnpaidAmountOfflineChanged)
    Q_PROPERTY(double availableCredit READ availableCredit NOTIFY totalUnpaidAmountOfflineChanged)

public:
    POSCustomer(std::optional<QString> id, QString title, double totalUnpaidAmountOffline, double creditLimit);

    [[nodiscard]] double totalUnpaidAmountOffline() const { return m_totalUnpaidAmountOffline; }
    void setTotalUnpaidAmountOffline(double amount);
    [[nodiscard]] double availableCredit() const { return creditLimit - m_totalUnpaidAmountOffline; }

    // A copy under the id the service gave: lists re-keyed to it, addresses without their ids, no card number.
    [[nodiscard]] POSCustomerPtr withNewId(const QString &newId) const;

    double creditLimit = 0;
    std::optional<QString> profilePicturePath;
    std::optional<QString> phone;
    std::optional<QString> nationalId;
    std::optional<QString> email;
    LocalizedObject customerGroup;
    LocalizedObject customerType;
    LocalizedObject territory;
    std::optional<QString> notes;
    std::optional<QList<POSCustomerPhone>> mobileNumbers;
    std::optional<QList<POSCustomerEmail>> emails;
    std::optional<QList<CustomerAddress>> addresses;
    std::optional<QString> cardNumber;

signals:
    void totalUnpaidAmountOfflineChanged();

private:
    double m_totalUnpaidAmountOffline = 0;
};
