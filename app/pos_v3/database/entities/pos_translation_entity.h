/*
 * Maps one row of the POSTranslationEntity table, which looks up a text by language and key.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// The display title of an id in one language.
struct POSTranslationEntity
{
    QString languageKey;
    QString translationKey;
    QString translationValue;

    static constexpr const char *tableName = "POSTranslationEntity";
    static auto columns()
    {
        return std::make_tuple(
            column("languageKey", &POSTranslationEntity::languageKey),
            column("translationKey", &POSTranslationEntity::translationKey),
            column("translationValue", &POSTranslationEntity::translationValue));
    }
    // The two columns identify a row only together: one translationKey can have a row per
    // language, while a language and key pair names a single title.
    static QStringList keyColumns() { return {QStringLiteral("languageKey"), QStringLiteral("translationKey")}; }
};
