#include "master_data_download_lock.h"

#include "configuration/next_emission.h"

MasterDataDownloadLock &MasterDataDownloadLock::instance()
{
    static MasterDataDownloadLock lock;
    return lock;
}

QCoro::Task<MasterDataDownloadLock::Lease> MasterDataDownloadLock::acquire(QString key)
{
    MasterDataDownloadLock &lock = instance();
    // Leases of other keys go too: two may go before this waiter runs.
    while (lock.m_held.contains(key)) {
        auto released = nextEmission(&lock, &MasterDataDownloadLock::released);
        co_await std::move(released);
    }
    lock.m_held.insert(key);
    co_return Lease(nullptr, [key](void *) {
        instance().m_held.remove(key);
        emit instance().released();
    });
}
