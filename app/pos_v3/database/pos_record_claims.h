#pragma once

#include "pos_v3/models/pos_record_claim.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

// What of a store's records is in hand outside its sync and its senders' retries: a sale, return or
// payment entry claimed by a screen that may still send it, or by a request on its way, and sales
// and returns being stored and not claimed yet. One per store file for the whole process, so a sync
// or sender made after a sign-in sees what went before it, and hears the answers written since.
class POSRecordClaims : public QObject, public std::enable_shared_from_this<POSRecordClaims>
{
    Q_OBJECT

public:
    [[nodiscard]] static std::shared_ptr<POSRecordClaims> of(const QString &storePath);

    // Sales and returns: while a claim lives the sync leaves the record alone; claims add up.
    [[nodiscard]] POSRecordClaim claim(const QString &localId);
    // While the guard lives a record is being stored and not claimed yet.
    [[nodiscard]] std::shared_ptr<const void> storing();

    [[nodiscard]] bool isClaimed(const QString &localId) const { return m_claimed.contains(localId); }
    [[nodiscard]] bool isStoring() const { return m_storing > 0; }

    // Payment entries: while a screen's claim lives, only its Submit sends the entry; claims add up.
    [[nodiscard]] POSRecordClaim claimEntry(const QString &localId);
    // Held while a request of the entry is on its way: no other one leaves meanwhile.
    [[nodiscard]] POSRecordClaim entryOnItsWay(const QString &localId);

    [[nodiscard]] bool isEntryClaimed(const QString &localId) const { return m_claimedEntries.contains(localId); }
    [[nodiscard]] bool isEntryOnItsWay(const QString &localId) const { return m_entriesOnTheirWay.contains(localId); }

    // Said by whoever wrote down the service's answer for a record, wherever it was sent from.
    void tellAnswerWritten(const QString &localId) { emit answerWritten(localId); }

signals:
    // The record was marked sent or taken back as refused.
    void answerWritten(const QString &localId);
    // A screen let go of the entry, or a request of it ended.
    void entryLetGo(const QString &localId);

private:
    // Counts a hold on the local id in `held` until the returned claim goes.
    [[nodiscard]] POSRecordClaim hold(QHash<QString, int> &held, const QString &localId, bool isEntry);

    QHash<QString, int> m_claimed;
    int m_storing = 0;
    QHash<QString, int> m_claimedEntries;
    QHash<QString, int> m_entriesOnTheirWay;
};
