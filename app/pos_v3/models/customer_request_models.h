#pragma once

#include "pos_v3/models/customer_address.h"
#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"

#include <QString>

#include <optional>

// A phone or an e-mail the customer form adds to a customer the service already has.
struct CustomerPhone
{
    QString customerId;
    QString phone;
};

struct CustomerEmail
{
    QString customerId;
    QString email;
};

// Body of the notes update.
struct UpdateCustomerIn
{
    QString customerId;
    QString notes;

    [[nodiscard]] JsonWriter toJson() const;
};

// Body of a new address, and the address part of an address update.
struct CustomerAddressInputModel
{
    QString customerId;
    QString country;
    QString city;
    std::optional<QString> area;
    QString addressType;
    QString addressTitle;
    QString addressLine1;
    std::optional<QString> addressLine2;

    // Throws std::invalid_argument when the country or the city has no id.
    [[nodiscard]] static CustomerAddressInputModel fromDomainModel(const CustomerAddress &address);
    [[nodiscard]] JsonWriter toJson() const;
};

struct UpdateCustomerAddressIn
{
    QString addressId;
    CustomerAddressInputModel address;

    // Throws std::invalid_argument when the address has no id yet.
    [[nodiscard]] static UpdateCustomerAddressIn fromDomainModel(const CustomerAddress &address);
    [[nodiscard]] JsonWriter toJson() const;
};

struct CustomerEmailIn
{
    QString customerId;
    QString email;

    [[nodiscard]] static CustomerEmailIn fromDomainModel(const CustomerEmail &email) { return {email.customerId, email.email}; }
    [[nodiscard]] JsonWriter toJson() const;
};

struct CustomerPhoneIn
{
    QString customerId;
    QString phone;

    [[nodiscard]] static CustomerPhoneIn fromDomainModel(const CustomerPhone &phone) { return {phone.customerId, phone.phone}; }
    [[nodiscard]] JsonWriter toJson() const;
};

// The service's answer to a created or updated address.
struct CustomerAddressOutputModel
{
    QString customerId;
    QString address;
    QString addressId;

    [[nodiscard]] static CustomerAddressOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

// Balance and credit of the sale's customer; the available credit may be negative.
struct POSCustomerBalance
{
    double balance = 0;
    double creditLimit = 0;
    double availableCredit = 0;
};

struct POSCustomerBalanceOutputModel
{
    QString company;
    double totalUnpaid = 0;
    double creditLimit = 0;

    [[nodiscard]] static POSCustomerBalanceOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] POSCustomerBalance toDomainModel() const { return {totalUnpaid, creditLimit, creditLimit - totalUnpaid}; }
};
