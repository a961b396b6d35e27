/*
 * Keeps, per profile, where the paged load of items, customers and item prices should go on. The
 * row can be read or replaced whole, or one cursor can be read or changed alone. Both
 * single-cursor calls turn the enum into a member pointer first, so one code path serves all three
 * fields.
 */
#include "pos_master_data_load_state_dao.h"

namespace {

const QString selectByProfile = QStringLiteral("SELECT * FROM PosMasterDataLoadStateEntity WHERE posProfileId = ?1");

std::optional<QString> PosMasterDataLoadStateEntity::*cursorField(PosMasterDataLoadStateDao::Cursor cursor)
{
    switch (cursor) {
    case PosMasterDataLoadStateDao::Cursor::ItemPage:
        return &PosMasterDataLoadStateEntity::nextItemPageId;
    case PosMasterDataLoadStateDao::Cursor::CustomerPage:
        return &PosMasterDataLoadStateEntity::nextCustomerPageId;
    case PosMasterDataLoadStateDao::Cursor::ItemPricePage:
        return &PosMasterDataLoadStateEntity::nextItemPriceId;
    }
    // The switch has no default, and getting here is undefined behaviour: a new Cursor value needs
    // its own case above.
    Q_UNREACHABLE();
}

} // namespace

QCoro::Task<std::optional<PosMasterDataLoadStateEntity>> PosMasterDataLoadStateDao::getByProfileId(QString posProfileId)
{
    return queryOne<PosMasterDataLoadStateEntity>(selectByProfile, {posProfileId});
}

QCoro::Task<> PosMasterDataLoadStateDao::save(PosMasterDataLoadStateEntity row)
{
    // Replaces the profile's whole row, so a cursor left empty in it is cleared.
    return database().run(
        [row = std::move(row)](SqlConnection &connection) { connection.insert(row, OnConflict::Replace); });
}

QCoro::Task<> PosMasterDataLoadStateDao::updateCursor(QString posProfileId, Cursor cursor,
                                                      std::optional<QString> nextPageId)
{
    return database().transaction([posProfileId, field = cursorField(cursor), nextPageId](SqlConnection &connection) {
        // The write below replaces the full row, so the other two cursors survive only because
        // they are read here first, in the same transaction. A profile without a row starts with
        // all three empty.
        auto row = connection.queryOne<PosMasterDataLoadStateEntity>(selectByProfile, {posProfileId})
                       .value_or(PosMasterDataLoadStateEntity{posProfileId, {}, {}, {}});
        // An empty nextPageId clears this cursor.
        row.*field = nextPageId;
        connection.insert(row, OnConflict::Replace);
    });
}

QCoro::Task<std::optional<QString>> PosMasterDataLoadStateDao::cursor(QString posProfileId, Cursor cursor)
{
    return database().run([posProfileId, field = cursorField(cursor)](SqlConnection &connection) {
        const auto row = connection.queryOne<PosMasterDataLoadStateEntity>(selectByProfile, {posProfileId});
        // An empty answer means either no row or an empty cursor; getByProfileId tells the two
        // apart.
        return row ? (*row).*field : std::nullopt;
    });
}
