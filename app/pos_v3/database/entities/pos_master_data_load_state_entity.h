/*
 * Describes a row holding how far a profile's item, customer and price downloads have come.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// The download cursors of a profile's master data.
struct PosMasterDataLoadStateEntity
{
    QString posProfileId;
    // The three cursors are separate optionals, so one can be empty while the others hold a
    // position.
    std::optional<QString> nextItemPageId;
    std::optional<QString> nextCustomerPageId;
    std::optional<QString> nextItemPriceId;

    static constexpr const char *tableName = "PosMasterDataLoadStateEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("posProfileId", &PosMasterDataLoadStateEntity::posProfileId),
            column("nextItemPageId", &PosMasterDataLoadStateEntity::nextItemPageId),
            column("nextCustomerPageId", &PosMasterDataLoadStateEntity::nextCustomerPageId),
            column("nextItemPriceId", &PosMasterDataLoadStateEntity::nextItemPriceId));
    }
    // The profile is the whole key, so its cursors share a single row.
    static QStringList keyColumns() { return {QStringLiteral("posProfileId")}; }
};
