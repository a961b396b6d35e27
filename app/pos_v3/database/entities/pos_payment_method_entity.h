/*
 * Describes a payment method row offered by a profile, including whether it may be used in
 * returns.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A payment method of a profile.
struct POSPaymentMethodEntity
{
    // False until set, so a method built without it reads as not allowed in returns. It is also
    // the first member, so positional brace initialisation starts with this bool.
    bool allowInReturns = false;
    QString posProfile;
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSPaymentMethodEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("allowInReturns", &POSPaymentMethodEntity::allowInReturns),
            column("posProfile", &POSPaymentMethodEntity::posProfile),
            column("id", &POSPaymentMethodEntity::id),
            column("title", &POSPaymentMethodEntity::title),
            column("dbId", &POSPaymentMethodEntity::dbId),
            column("lastUpdateLocal", &POSPaymentMethodEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSPaymentMethodEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
