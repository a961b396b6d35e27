#pragma once

#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"
#include "pos_v3/models/pos_customer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An address of a page customer; country, city and area come as plain texts.
struct AddressOutputModel
{
    QString addressId;
    QString country;
    QString city;
    std::optional<QString> area;
    QString addressType;
    QString addressTitle;
    QString addressLine1;
    std::optional<QString> addressLine2;

    [[nodiscard]] static AddressOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] CustomerAddress toDomain(const QString &customerId) const;
};

// A customer of a master-data page (also the profile's cash customer).
struct CustomerOut
{
    std::optional<QString> id;
    QString title;
    double totalUnpaid = 0;
    double creditLimit = 0;
    LocalizedObject customerGroup;
    LocalizedObject customerType;
    LocalizedObject territory;
    QList<AddressOutputModel> customerAddresses;
    QStringList customerPhones;
    QStringList customerEmails;
    std::optional<QString> profilePictureUrl;
    std::optional<QString> email;
    std::optional<QString> nationalId;
    std::optional<QString> phone;
    std::optional<QString> notes;

    [[nodiscard]] static CustomerOut fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // Throws std::invalid_argument for a customer without id that has phones, e-mails or addresses.
    [[nodiscard]] POSCustomerPtr toDomainModel() const;
};

// One page of the customer download.
struct MasterCustomerDataOut
{
    std::optional<QString> nextPage;
    qint64 numLeft = 0;
    QList<CustomerOut> customers;

    [[nodiscard]] static MasterCustomerDataOut fromJson(const JsonReader &json);
};
