#pragma once

#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

// The file beside the store in which the previous version kept the payment entries whose answer
// never came. It is read once: every entry that reads whole is moved into the store, and what
// cannot be read is kept aside under a name of its own, which no later write takes, for its
// entries to be settled with the service.
class POSPreviousEntryFile
{
public:
    struct Reading
    {
        QList<POSPaymentEntrySend> entries;
        // The entries that cannot be read, as they stood.
        QJsonArray unreadable;
        // Why the file or its unreadable entries cannot be read; empty when all of it reads.
        QString failure;
    };

    explicit POSPreviousEntryFile(QString path);

    // Anything at the path, a link that leads nowhere too.
    [[nodiscard]] bool exists() const;
    [[nodiscard]] Reading read() const;
    // Once the entries read are in the store: the file goes when all of it was read. Otherwise what
    // cannot be read stays under a name of its own beside it: the unreadable entries alone when
    // some were read, the file (or whatever stands at its path) as it was when none were. Answers
    // that name; empty when all was read, or when nothing could be kept aside and the file stays.
    [[nodiscard]] QString settle(const Reading &reading) const;
    // The names of the files kept aside so far.
    [[nodiscard]] QStringList keptAside() const;

private:
    [[nodiscard]] QString asideName() const;
    [[nodiscard]] QString moveAside() const;
    [[nodiscard]] QString writeAside(const QJsonArray &unreadable) const;

    QString m_path;
};
