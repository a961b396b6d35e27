/*
 * Maps an item's drug details to a table row that is keyed by the item code itself, so the details
 * belong to the item one to one and need no separate row number.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// The drug information of an item.
struct DrugInfoEntity
{
    // The key and the only text that is not optional; it must be set before the row is stored, or
    // the row is filed under an empty code.
    QString itemCode;
    std::optional<QString> manufacturingType;
    std::optional<QString> manufacturingCompany;
    std::optional<QString> keywords;
    std::optional<QString> warnings;
    std::optional<QString> notes;
    // The three flags start false, so a drug whose flags were never filled in reads the same as
    // one known not to have the property.
    bool fastMovingItem = false;
    bool refrigeratorClass = false;
    bool shortageItem = false;
    std::optional<QString> genericName;
    std::optional<QString> company1;
    std::optional<QString> country1;
    std::optional<QString> company2;
    std::optional<QString> country2;
    std::optional<QString> drugRegistrationNumber;
    // A plain double, so a temperature never set reads 0.0, just like a stored zero.
    double storageTemperature = 0.0;
    // Kept as a single text value; this struct neither splits nor checks it.
    std::optional<QString> activeIngredientsCsv;
    std::optional<QString> contractingClassification;
    std::optional<QString> contractingBlockClassification;
    std::optional<QString> narcoticDrugsClassification;
    std::optional<QString> arabicName;
    std::optional<QString> drugRegistrationYear;
    std::optional<QString> shapeType;

    static constexpr const char *tableName = "DrugInfoEntity";
    // The numbered company and country members share one type, so a crossed pair here would
    // compile and silently swap their values.
    static auto columns()
    {
        return std::make_tuple(
            column("itemCode", &DrugInfoEntity::itemCode),
            column("manufacturingType", &DrugInfoEntity::manufacturingType),
            column("manufacturingCompany", &DrugInfoEntity::manufacturingCompany),
            column("keywords", &DrugInfoEntity::keywords),
            column("warnings", &DrugInfoEntity::warnings),
            column("notes", &DrugInfoEntity::notes),
            column("fastMovingItem", &DrugInfoEntity::fastMovingItem),
            column("refrigeratorClass", &DrugInfoEntity::refrigeratorClass),
            column("shortageItem", &DrugInfoEntity::shortageItem),
            column("genericName", &DrugInfoEntity::genericName),
            column("company1", &DrugInfoEntity::company1),
            column("country1", &DrugInfoEntity::country1),
            column("company2", &DrugInfoEntity::company2),
            column("country2", &DrugInfoEntity::country2),
            column("drugRegistrationNumber", &DrugInfoEntity::drugRegistrationNumber),
            column("storageTemperature", &DrugInfoEntity::storageTemperature),
            column("activeIngredientsCsv", &DrugInfoEntity::activeIngredientsCsv),
            column("contractingClassification", &DrugInfoEntity::contractingClassification),
            column("contractingBlockClassification", &DrugInfoEntity::contractingBlockClassification),
            column("narcoticDrugsClassification", &DrugInfoEntity::narcoticDrugsClassification),
            column("arabicName", &DrugInfoEntity::arabicName),
            column("drugRegistrationYear", &DrugInfoEntity::drugRegistrationYear),
            column("shapeType", &DrugInfoEntity::shapeType));
    }
    // Unlike entities keyed by dbId, a second row for the same item has the same key as the first.
    static QStringList keyColumns() { return {QStringLiteral("itemCode")}; }
};
