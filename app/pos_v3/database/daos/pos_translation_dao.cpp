/*
 * Stores and looks up titles by language and id. The static overloads do the work on a given
 * connection, and the coroutine overloads wrap them in a database job, with titleOf built on get.
 */
#include "pos_translation_dao.h"

std::optional<POSTranslationEntity> POSTranslationDAO::get(SqlConnection &connection, const QString &languageKey,
                                                           const QString &translationKey)
{
    return connection.queryOne<POSTranslationEntity>(
        QStringLiteral("SELECT * FROM POSTranslationEntity WHERE languageKey = ?1 AND translationKey = ?2 LIMIT 1"),
        {languageKey, translationKey});
}

QCoro::Task<std::optional<POSTranslationEntity>> POSTranslationDAO::get(QString languageKey, QString translationKey)
{
    return database().run([languageKey, translationKey](SqlConnection &connection) {
        return get(connection, languageKey, translationKey);
    });
}

void POSTranslationDAO::save(SqlConnection &connection, const POSTranslationEntity &row)
{
    // Replace makes a row that conflicts with a stored one take its place instead of failing the
    // insert.
    connection.insert(row, OnConflict::Replace);
}

QCoro::Task<> POSTranslationDAO::save(POSTranslationEntity row)
{
    return database().run([row](SqlConnection &connection) { save(connection, row); });
}

QString POSTranslationDAO::titleOf(SqlConnection &connection, const QString &languageKey,
                                   const QString &translationKey)
{
    const auto row = get(connection, languageKey, translationKey);
    // The test is on the row, not its text: with no row for "U1" the result is "U1", but a stored
    // empty title comes back empty.
    return row ? row->translationValue : translationKey;
}

QCoro::Task<QString> POSTranslationDAO::titleOf(QString languageKey, QString translationKey)
{
    // Lookup and fallback run inside one job.
    return database().run([languageKey, translationKey](SqlConnection &connection) {
        return titleOf(connection, languageKey, translationKey);
    });
}
