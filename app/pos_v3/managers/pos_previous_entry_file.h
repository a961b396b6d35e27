#pragma once

#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The file beside the store in which the previous version kept the payment entries whose answer
// never came. It is read once, an entry at a time: every entry that reads whole is moved into the
// store, also when the file is cut or garbled after it, and what cannot be read is kept aside under
// a name of its own, which no later write takes, for its entries to be settled with the service.
class POSPreviousEntryFile
{
public:
    struct Reading
    {
        QList<POSPaymentEntrySend> entries;
        // What cannot be read, in the file's own form and as it stood: the entries that do not read,
        // then all that follows an entry cut short or garbled.
        QByteArray unreadable;
        // Why the file or its unreadable entries cannot be read; empty when all of it reads.
        QString failure;
    };

    explicit POSPreviousEntryFile(QString path);

    // Anything at the path, a link that leads nowhere too.
    [[nodiscard]] bool exists() const;
    [[nodiscard]] Reading read() const;
    // Once the entries read are in the store: the file goes when all of it was read. Otherwise what
    // cannot be read stays under a name of its own beside it: that alone when some entries were
    // read, the file (or whatever stands at its path) as it was when none were. Answers
    // that name; empty when all was read, or when nothing could be kept aside and the file stays.
    [[nodiscard]] QString settle(const Reading &reading) const;
    // The names of the files kept aside so far.
    [[nodiscard]] QStringList keptAside() const;

private:
    [[nodiscard]] QString asideName() const;
    [[nodiscard]] QString moveAside() const;
    [[nodiscard]] QString writeAside(const QByteArray &unreadable) const;

    QString m_path;
};
