/*
 * Maps the link between a drug item and one of its active ingredients to a table row, giving a
 * many-to-many relation.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// An active ingredient of a drug item.
struct POSDrugItemActiveIngredientEntity
{
    QString itemCode;
    QString drugActiveIngredient;
    // An ordinary column in this entity, not the key.
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSDrugItemActiveIngredientEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("itemCode", &POSDrugItemActiveIngredientEntity::itemCode),
            column("drugActiveIngredient", &POSDrugItemActiveIngredientEntity::drugActiveIngredient),
            column("dbId", &POSDrugItemActiveIngredientEntity::dbId),
            column("lastUpdateLocal", &POSDrugItemActiveIngredientEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSDrugItemActiveIngredientEntity::lastUpdateServer));
    }
    // The pair is the key: item A with ingredients X and Y gives (A, X) and (A, Y), while a second
    // (A, X) conflicts.
    static QStringList keyColumns() { return {QStringLiteral("itemCode"), QStringLiteral("drugActiveIngredient")}; }
};
