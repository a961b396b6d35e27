#pragma once

#include <QString>

// The store's note, kept beside its file, of how it left the file when it last closed it cleanly: its
// connection closed and merged the log into the file. While the file is exactly as noted, nothing has
// written to it since the store last checked and closed it.
namespace POSStoreCleanClose {

// The file is as noted, and no log beside it holds changes.
bool isAsLeft(const QString &path);
// Called once the file is accepted, before its first write: a note is good for one open.
void forget(const QString &path);
// Called after the store's own connection closed; notes nothing while a log is left beside the file.
void note(const QString &path);

} // namespace POSStoreCleanClose
