#pragma once

#include "pos_v3/database/pos_dao.h"
#include "pos_v3/database/entities/pos_profile_settings_entity.h"
#include "pos_v3/database/sql_helpers.h"

#include <optional>

// The settings row of each profile, kept to one row per profile by the upsert.
class POSProfileSettingsDAO : public POSDao
{
public:
    using POSDao::POSDao;

    // The first row when an older file holds several.
    QCoro::Task<std::optional<POSProfileSettingsEntity>> getById(const QString &posProfileId)
    {
        return queryOne<POSProfileSettingsEntity>(
            QStringLiteral("SELECT * FROM POSProfileSettingsEntity WHERE posProfileId = ?1 LIMIT 1"), {posProfileId});
    }

    static QString lookupColumn() { return QStringLiteral("posProfileId"); }
    static QString lookupValue(const POSProfileSettingsEntity &row) { return row.posProfileId; }
    static QString keyOf(const POSProfileSettingsEntity &row) { return row.posProfileId; }

    // One transaction: the first stored row of the profile is rewritten in place (every column), or a row is added.
    QCoro::Task<> saveProfileData(POSProfileSettingsEntity row)
    {
        return database().transaction([rows = std::vector{std::move(row)}](SqlConnection &connection) mutable {
            upsertList<POSProfileSettingsEntity, POSProfileSettingsDAO>(connection, rows, StoredDuplicates::FirstWins);
        });
    }
};
