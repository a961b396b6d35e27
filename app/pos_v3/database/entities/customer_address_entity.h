/*
 * Maps a customer's address to a table row, linked to its customer by customerId and to places by
 * their ids rather than their titles.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// An address of a customer.
struct CustomerAddressEntity
{
    QString addressId;
    QString customerId;
    QString countryId;
    QString cityId;
    // The area may be missing, while country and city are plain strings that are present in every
    // row, if only as empty text.
    std::optional<QString> areaId;
    QString addressType;
    QString addressTitle;
    QString addressLine1;
    std::optional<QString> addressLine2;
    std::optional<QString> notes;
    std::optional<QString> gpsUrl;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "CustomerAddressEntity";
    // Most members are strings, so pairing a name with the wrong one, such as addressLine1 with
    // addressTitle, would still compile and mix up stored data.
    static auto columns()
    {
        return std::make_tuple(
            column("addressId", &CustomerAddressEntity::addressId),
            column("customerId", &CustomerAddressEntity::customerId),
            column("countryId", &CustomerAddressEntity::countryId),
            column("cityId", &CustomerAddressEntity::cityId),
            column("areaId", &CustomerAddressEntity::areaId),
            column("addressType", &CustomerAddressEntity::addressType),
            column("addressTitle", &CustomerAddressEntity::addressTitle),
            column("addressLine1", &CustomerAddressEntity::addressLine1),
            column("addressLine2", &CustomerAddressEntity::addressLine2),
            column("notes", &CustomerAddressEntity::notes),
            column("gpsUrl", &CustomerAddressEntity::gpsUrl),
            column("dbId", &CustomerAddressEntity::dbId),
            column("lastUpdateLocal", &CustomerAddressEntity::lastUpdateLocal),
            column("lastUpdateServer", &CustomerAddressEntity::lastUpdateServer));
    }
    // The key is dbId alone, so addressId does not identify the row here.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
