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
    m_claimed[localId] += 1;
    return POSRecordClaim(nullptr, [claims = shared_from_this(), localId](const void *) {
        if (--claims->m_claimed[localId] <= 0)
            claims->m_claimed.remove(localId);
    });
}

std::shared_ptr<const void> POSRecordClaims::storing()
{
    ++m_storing;
    return std::shared_ptr<const void>(nullptr, [claims = shared_from_this()](const void *) { --claims->m_storing; });
}
