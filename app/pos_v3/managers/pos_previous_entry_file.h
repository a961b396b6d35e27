#pragma once

#include "logger_with_tag.h"
#include "pos_v3/models/pos_payment_entry.h"
#include "pos_v3/models/pos_submit_payment_entry_input_model.h"

#include <QList>
#include <QString>

#include <optional>

// The payment entries whose answer never came, kept on disk so that a till started again still
// sends them under their local ids. Each change reads and writes the whole file: it holds a few
// entries at most.
class POSPendingEntryFile
{
public:
    struct Entry
    {
        POSSubmitPaymentEntryInputModel input;
        POSPaymentEntry entry;
        // The till's row of the entry once it is in its books.
        std::optional<qint64> storedId;
    };

    // Without a path nothing is kept.
    POSPendingEntryFile(QString path, LoggerWithTag logger);

    // A missing file holds none; one that cannot be read is logged and holds none.
    [[nodiscard]] QList<Entry> load() const;
    // Adds the entry, or replaces the one of its local id.
    void put(const Entry &entry) const;
    void remove(const QString &localId) const;

private:
    void save(const QList<Entry> &entries) const;

    QString m_path;
    LoggerWithTag m_logger;
};
