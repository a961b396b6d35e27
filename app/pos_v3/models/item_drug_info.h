/*
 * Plain value record of an item's pharmacy details with no logic beyond comparison;
 * ItemDrugInfoOut fills it from JSON field by field and writes it back.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The pharmacy details of an item.
struct ItemDrugInfo
{
    std::optional<QString> manufacturingType;
    std::optional<QString> manufacturingCompany;
    std::optional<QString> keywords;
    std::optional<QString> warnings;
    std::optional<QString> notes;
    // The flags and the temperature have no absent state, so false and 0 in a default-made record
    // look the same as values that were sent.
    bool fastMovingItem = false;
    bool refrigeratorClass = false;
    bool shortageItem = false;
    std::optional<QString> genericName;
    std::optional<QString> company1;
    std::optional<QString> country1;
    std::optional<QString> company2;
    std::optional<QString> country2;
    std::optional<QString> drugRegistrationNumber;
    double storageTemperature = 0;
    std::optional<QString> activeIngredientsCsv;
    std::optional<QString> contractingClassification;
    std::optional<QString> contractingBlockClassification;
    std::optional<QString> narcoticDrugsClassification;
    // Codes of the item's active ingredients.
    QStringList activeIngredients;
    std::optional<QString> arabicName;
    std::optional<QString> drugRegistrationYear;
    std::optional<QString> shapeType;

    // An unset text differs from an empty one, and the same ingredient codes in another order
    // count as different.
    friend bool operator==(const ItemDrugInfo &, const ItemDrugInfo &) = default;
};
