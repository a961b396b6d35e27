#pragma once

// What several benchmarks share: a presenter that shows nothing, the timing of one paged download,
// and the machine's load beside the figures.

#include "configuration/policy_presenter.h"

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

// The load averages and task counts of /proc/loadavg.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QStringLiteral("unknown");
}

} // namespace BenchSupport
