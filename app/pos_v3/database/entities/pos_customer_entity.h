/*
 * Maps a customer to a table row with contact details, group, balance and credit limit; further
 * phones, e-mails and addresses have entities of their own that refer back by customer id.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A customer.
struct POSCustomerEntity
{
    // Optional, unlike the ids of the related entities, so a customer can exist without one; the
    // row is still identified by dbId.
    std::optional<QString> id;
    QString title;
    std::optional<QString> primaryPhone;
    std::optional<QString> primaryEmail;
    std::optional<QString> profilePicturePath;
    QString customerGroupId;
    std::optional<QString> customerTypeId;
    std::optional<QString> territoryId;
    std::optional<QString> nationalId;
    // Both amounts start at 0.0, so an unset credit limit can't be told from a limit of zero by
    // this struct alone.
    double totalUnpaid = 0.0;
    double creditLimit = 0.0;
    std::optional<QString> notes;
    std::optional<QString> cardNumber;
    // Text, unlike the numeric totalUnpaid, so it needs converting before the two can be added or
    // compared.
    std::optional<QString> totalUnpaidAmountOffline;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSCustomerEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("id", &POSCustomerEntity::id),
            column("title", &POSCustomerEntity::title),
            column("primaryPhone", &POSCustomerEntity::primaryPhone),
            column("primaryEmail", &POSCustomerEntity::primaryEmail),
            column("profilePicturePath", &POSCustomerEntity::profilePicturePath),
            column("customerGroupId", &POSCustomerEntity::customerGroupId),
            column("customerTypeId", &POSCustomerEntity::customerTypeId),
            column("territoryId", &POSCustomerEntity::territoryId),
            column("nationalId", &POSCustomerEntity::nationalId),
            column("totalUnpaid", &POSCustomerEntity::totalUnpaid),
            column("creditLimit", &POSCustomerEntity::creditLimit),
            column("notes", &POSCustomerEntity::notes),
            column("cardNumber", &POSCustomerEntity::cardNumber),
            column("totalUnpaidAmountOffline", &POSCustomerEntity::totalUnpaidAmountOffline),
            column("dbId", &POSCustomerEntity::dbId),
            column("lastUpdateLocal", &POSCustomerEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSCustomerEntity::lastUpdateServer));
    }
    // Using dbId rather than id lets rows with no customer id still have a key.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
