/*
 * Maps an active ingredient to a table row and places it in a group by groupId; which items
 * contain it is stored apart, in the item ingredient rows.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// A drug active ingredient with its group.
struct POSDrugActiveIngredientEntity
{
    // A plain string, so an ingredient without a group can only be shown by empty text, not by an
    // absent value.
    QString groupId;
    QString id;
    QString title;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSDrugActiveIngredientEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("groupId", &POSDrugActiveIngredientEntity::groupId),
            column("id", &POSDrugActiveIngredientEntity::id),
            column("title", &POSDrugActiveIngredientEntity::title),
            column("dbId", &POSDrugActiveIngredientEntity::dbId),
            column("lastUpdateLocal", &POSDrugActiveIngredientEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSDrugActiveIngredientEntity::lastUpdateServer));
    }
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
