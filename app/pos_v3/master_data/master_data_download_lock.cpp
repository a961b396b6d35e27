#include "master_data_download_lock.h"

#include <QCoroSignal>

MasterDataDownloadLock &MasterDataDownloadLock::instance()
{
    static MasterDataDownloadLock lock;
    return lock;
}

QCoro::Task<MasterDataDownloadLock::Lease> MasterDataDownloadLock::acquire(QString key)
{
    MasterDataDownloadLock &lock = instance();
    while (lock.m_held.contains(key))
        co_await qCoro(&lock, &MasterDataDownloadLock::released);
    lock.m_held.insert(key);
    co_return Lease(nullptr, [key](void *) {
        instance().m_held.remove(key);
        emit instance().released();
    });
}
