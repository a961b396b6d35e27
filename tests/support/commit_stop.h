#pragma once

#include "pos_v3/database/sql_connection.h"

#include <QString>
#include <QStringList>

// Kills this process at a commit that writes one of `tables`: before it ("before:2" stops as the
// second such commit would be made) or right after it ("after:1"). A till run in a process of its
// own stops there, and the test starts it again from what the stop left in its store.
namespace CommitStop {

void install(SqlConnection &connection, const QString &where, const QStringList &tables);

} // namespace CommitStop
