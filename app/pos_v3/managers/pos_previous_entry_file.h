#pragma once

#include "pos_v3/database/repositories/pos_transaction_repository.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The file beside the store in which the previous version kept the payment entries whose answer
// never came. It is read once, moved into the store and removed; one that cannot be read is kept
// aside under a name of its own, which no later write takes, for its entries to be settled with
// the service.
class POSPreviousEntryFile
{
public:
    struct Reading
    {
        QList<POSPaymentEntrySend> entries;
        // Why the file cannot be read; empty when it can.
        QString failure;
    };

    explicit POSPreviousEntryFile(QString path);

    [[nodiscard]] bool exists() const;
    [[nodiscard]] Reading read() const;
    // Renames the file (or whatever stands at its path) to a name of its own beside it; answers that
    // name, or an empty text when it cannot be moved.
    [[nodiscard]] QString keepAside() const;
    bool remove() const;
    // The names of the files kept aside so far.
    [[nodiscard]] QStringList keptAside() const;

private:
    QString m_path;
};
