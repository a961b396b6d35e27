#pragma once

#include "pos_v3/database/entities/pos_translation_entity.h"
#include "pos_v3/database/pos_dao.h"

// Display titles of the ids that stored rows refer to, one per language and id.
class POSTranslationDAO : public POSDao
{
public:
    using POSDao::POSDao;

    static std::optional<POSTranslationEntity> get(SqlConnection &connection, const QString &languageKey,
                                                   const QString &translationKey);
    QCoro::Task<std::optional<POSTranslationEntity>> get(QString languageKey, QString translationKey);

    // The latest title of an id and language wins.
    static void save(SqlConnection &connection, const POSTranslationEntity &row);
    QCoro::Task<> save(POSTranslationEntity row);

    // The stored title of an id, or the id itself when none is stored under that language.
    static QString titleOf(SqlConnection &connection, const QString &languageKey, const QString &translationKey);
    QCoro::Task<QString> titleOf(QString languageKey, QString translationKey);
};
