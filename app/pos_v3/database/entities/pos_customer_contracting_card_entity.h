/*
 * Maps a customer's contracting card to a table row, where customerId names the holder and
 * companyCustomer is a second reference kept beside it.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A contracting card of a customer.
struct POSCustomerContractingCardEntity
{
    QString customerId;
    QString cardNumber;
    // Has the same type as customerId, so a mix-up of the two compiles without a warning.
    QString companyCustomer;
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSCustomerContractingCardEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("customerId", &POSCustomerContractingCardEntity::customerId),
            column("cardNumber", &POSCustomerContractingCardEntity::cardNumber),
            column("companyCustomer", &POSCustomerContractingCardEntity::companyCustomer),
            column("id", &POSCustomerContractingCardEntity::id),
            column("title", &POSCustomerContractingCardEntity::title),
            column("dbId", &POSCustomerContractingCardEntity::dbId),
            column("lastUpdateLocal", &POSCustomerContractingCardEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSCustomerContractingCardEntity::lastUpdateServer));
    }
    // Neither cardNumber nor customerId is in the key, so rows with different dbId values can
    // repeat both, as when one customer holds several cards.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
