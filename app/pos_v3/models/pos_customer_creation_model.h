#pragma once

#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"
#include "pos_v3/models/pos_customer.h"

#include <QString>
#include <QStringList>

#include <optional>

// Body of the customer creation; the id is never sent and comes back in the answer.
struct POSCustomerCreationModel
{
    std::optional<QString> id;
    QString customerName;
    QString customerGroup;
    QString customerType;
    QString territory;
    QString mobileNo;
    QStringList phones;
    QStringList emails;
    std::optional<QString> email;
    std::optional<QString> nationalId;

    // Throws std::invalid_argument when the name, group, type, territory or phone is absent.
    [[nodiscard]] static POSCustomerCreationModel fromDomainModel(const POSCustomer &customer);
    [[nodiscard]] JsonWriter toJson() const;
    // This model under the id of the answer's data; the lists are not carried.
    [[nodiscard]] POSCustomerCreationModel getID(const JsonReader &data) const;
};
