/*
 * Maps one row of the SalesTaxEntity table for generic SQL code. The tax names its profile by text
 * in posProfile, while the row itself is identified by an integer.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A sales tax of a profile.
struct SalesTaxEntity
{
    double rate = 0.0;
    bool isIncluded = false;
    QString posProfile;
    QString id;
    QString title;
    // Optional so a tax can be built before it has a row key.
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "SalesTaxEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("rate", &SalesTaxEntity::rate),
            column("isIncluded", &SalesTaxEntity::isIncluded),
            column("posProfile", &SalesTaxEntity::posProfile),
            column("id", &SalesTaxEntity::id),
            column("title", &SalesTaxEntity::title),
            column("dbId", &SalesTaxEntity::dbId),
            column("lastUpdateLocal", &SalesTaxEntity::lastUpdateLocal),
            column("lastUpdateServer", &SalesTaxEntity::lastUpdateServer));
    }
    // Neither id nor posProfile is part of the key, so the same tax id can be described for
    // several profiles.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
