#pragma once

#include "pos_v3/models/pos_record_claim.h"

#include <QHash>
#include <QString>

#include <memory>

// What of a store's sales and returns is in hand outside its sync: claimed by a screen that may
// still send it, or by a request on its way, or being stored and not claimed yet. One per store file
// for the whole process, so a sync made after a sign-in sees what went before it.
class POSRecordClaims : public std::enable_shared_from_this<POSRecordClaims>
{
public:
    [[nodiscard]] static std::shared_ptr<POSRecordClaims> of(const QString &storePath);

    // While a claim lives the sync leaves the record alone; claims add up.
    [[nodiscard]] POSRecordClaim claim(const QString &localId);
    // While the guard lives a record is being stored and not claimed yet.
    [[nodiscard]] std::shared_ptr<const void> storing();

    [[nodiscard]] bool isClaimed(const QString &localId) const { return m_claimed.contains(localId); }
    [[nodiscard]] bool isStoring() const { return m_storing > 0; }

private:
    QHash<QString, int> m_claimed;
    int m_storing = 0;
};
