#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

// Lets one master-data download of a profile's store run at a time: the cursors are read and
// written back page by page, so two downloads would overwrite each other's progress.
class MasterDataDownloadLock : public QObject
{
    Q_OBJECT

public:
    // Released when the last copy is gone.
    using Lease = std::shared_ptr<void>;

    // Waits while another download of the same key runs.
    [[nodiscard]] static QCoro::Task<Lease> acquire(QString key);

signals:
    void released();

private:
    static MasterDataDownloadLock &instance();

    QSet<QString> m_held;
};
