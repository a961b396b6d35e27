#pragma once

// What several benchmarks share: a presenter that shows nothing, the timing of one paged download,
// a signed-in till that downloads the master data, and the machine's load beside the figures.

#include "app_model.h"
#include "configuration/policy_presenter.h"
#include "configuration/unauthorized_handler.h"
#include "in_memory_credential_store.h"
#include "pos_v3/master_data/master_data_loaders.h"
#include "pos_v3/master_data/pos_cache_client.h"
#include "pos_v3/models/pos_client.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <optional>

namespace BenchSupport {

// Nothing is shown while timing.
class SilentPresenter : public PolicyPresenter
{
public:
    void showToast(const QString &) override {}
    void showNoInternetPopup(bool) override {}
    QCoro::Task<> showErrorDialog(const QString &, const QString &) override { co_return; }
    QCoro::Task<> showAccountDeletedDialog(const QString &, const QString &) override { co_return; }
    void replaceAllRoutes(const QString &) override {}
};

// Seconds the download took; a failure is written out.
inline QCoro::Task<double> timed(QCoro::Task<std::optional<QString>> download, QTextStream &out, const QString &what)
{
    QElapsedTimer timer;
    timer.start();
    const std::optional<QString> error = co_await std::move(download);
    if (error)
        out << what << " failed: " << *error << Qt::endl;
    co_return double(timer.elapsed()) / 1000.0;
}

// A till signed in to the service that downloads the master data into a store of its own, as the
// shift opening does; each download returns its seconds.
class MasterDataDownload
{
public:
    MasterDataDownload(const QString &tag, const QString &storeName, const QString &folder, const QString &profile)
        : m_tag(tag), m_cache(POSDatabaseController(storeName, folder)), m_profile(profile)
    {
    }

    QCoro::Task<> signIn(const QString &token)
    {
        AppModel::LoginDetails details;
        details.token = token;
        co_await m_model.logIn(details);
    }

    QCoro::Task<double> items(QTextStream &out)
    {
        return timed(MasterDataLoaders::loadMasterItemData(m_cache, m_client, m_policy, ignore, m_profile), out,
                     QStringLiteral("items"));
    }
    QCoro::Task<double> prices(QTextStream &out)
    {
        return timed(MasterDataLoaders::loadMasterItemPrice(m_cache, m_client, m_policy, ignore, m_profile), out,
                     QStringLiteral("prices"));
    }
    QCoro::Task<double> customers(QTextStream &out)
    {
        return timed(MasterDataLoaders::loadMasterCustomerData(m_cache, m_client, m_policy, ignore, m_profile), out,
                     QStringLiteral("customers"));
    }

private:
    static void ignore(qint64) {}

    QString m_tag;
    AppModel m_model{std::make_shared<InMemoryCredentialStore>()};
    POSClient m_client{makeLogger(m_tag), m_model};
    POSCacheClient m_cache;
    SilentPresenter m_presenter;
    UnauthorizedHandler m_policy{m_presenter, []() -> QCoro::Task<> { co_return; }};
    QString m_profile;
};

// The load averages and task counts of /proc/loadavg.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QStringLiteral("unknown");
}

} // namespace BenchSupport
