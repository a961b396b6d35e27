#include "pos_record_claims.h"

std::shared_ptr<POSRecordClaims> POSRecordClaims::of(const QString &storePath)
{
    // Held by the store's syncs, senders and claims: gone once none of them is left.
    static QHash<QString, std::weak_ptr<POSRecordClaims>> stores;
    std::shared_ptr<POSRecordClaims> claims = stores.value(storePath).lock();
    if (!claims) {
        claims = std::make_shared<POSRecordClaims>();
        stores.insert(storePath, claims);
    }
    return claims;
}

POSRecordClaim POSRecordClaims::claim(const QString &localId)
{
    return hold(m_claimed, localId, false);
}

std::shared_ptr<const void> POSRecordClaims::storing()
{
    ++m_storing;
    return std::shared_ptr<const void>(nullptr, [claims = shared_from_this()](const void *) { --claims->m_storing; });
}

POSRecordClaim POSRecordClaims::claimEntry(const QString &localId)
{
    return hold(m_claimedEntries, localId, true);
}

POSRecordClaim POSRecordClaims::entryOnItsWay(const QString &localId)
{
    return hold(m_entriesOnTheirWay, localId, true);
}

POSRecordClaim POSRecordClaims::hold(QHash<QString, int> &held, const QString &localId, bool isEntry)
{
    held[localId] += 1;
    return POSRecordClaim(nullptr, [claims = shared_from_this(), &held, localId, isEntry](const void *) {
        if (--held[localId] > 0)
            return;
        held.remove(localId);
        // The senders of the store retry an entry no one holds any more.
        if (isEntry)
            emit claims->entryLetGo(localId);
    });
}
