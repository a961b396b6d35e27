/*
 * Checks that a download waiting for a key gets it when that key is released, whichever other keys
 * are released around it. Each scenario takes three keys, lets a coroutine wait for one of them
 * and releases them in a set order. Afterwards the same key is taken once more, which would time
 * out if a release had left the lock in a bad state.
 */
#include "pos_v3/master_data/master_data_download_lock.h"

#include "support/await.h"
#include "support/test_time.h"

#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// The lease is written through the reference once the key is granted, so the optional must outlive
// the coroutine. Until then it is empty, which is how the test sees that it is still waiting.
QCoro::Task<> acquireInto(QString key, std::optional<MasterDataDownloadLock::Lease> &lease)
{
    lease = co_await MasterDataDownloadLock::acquire(std::move(key));
}

struct TwoAtOnce
{
    const char *name;
    // Released together, in one turn of the event loop, while a download waits for "wanted".
    std::vector<QString> together;
    // Released afterwards, when the waiter must still be waiting.
    std::vector<QString> later;
};

class LeasesGoingTogether : public ::testing::TestWithParam<TwoAtOnce>
{
};

TEST_P(LeasesGoingTogether, TheWaitingDownloadGetsItsKeyOnceAndTheLockStaysUsable)
{
    const TwoAtOnce &scenario = GetParam();
    // The lock is reached through a static function, so the scenario's name is put in front to
    // keep the keys of different scenarios apart.
    const auto key = [&](const QString &name) { return QString::fromLatin1(scenario.name) + u'/' + name; };
    std::map<QString, MasterDataDownloadLock::Lease> held;
    for (const QString &name : {QStringLiteral("wanted"), QStringLiteral("b"), QStringLiteral("c")})
        held[name] = await(MasterDataDownloadLock::acquire(key(name)));

    std::optional<MasterDataDownloadLock::Lease> waited;
    QCoro::Task<> waiting = acquireInto(key(QStringLiteral("wanted")), waited);
    for (const QString &name : scenario.together)
        held[name].reset();
    if (!scenario.later.empty()) {
        // One turn of the event loop gives a wrong wake-up the chance to happen. In
        // "twoOthersFirst", b and c are free by now, but "wanted" is not.
        QCoreApplication::processEvents();
        EXPECT_FALSE(waited.has_value());
        for (const QString &name : scenario.later)
            held[name].reset();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return waited.has_value(); }, TestTime::limit(10000)));
    QCoreApplication::processEvents();

    // The waiter's lease and those still in the map, such as c in "itsOwnAndAnother", must be gone
    // before the key is requested again.
    waited.reset();
    held.clear();
    std::optional<MasterDataDownloadLock::Lease> again;
    QCoro::Task<> acquiring = acquireInto(key(QStringLiteral("wanted")), again);
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.has_value(); }, TestTime::limit(10000)));
}

// The name of a scenario becomes part of the test's name, where only letters, digits and
// underscores are allowed.
INSTANTIATE_TEST_SUITE_P(
    Releases, LeasesGoingTogether,
    ::testing::Values(TwoAtOnce{"itsOwnAndAnother", {QStringLiteral("wanted"), QStringLiteral("b")}, {}},
                      TwoAtOnce{"twoOthersFirst", {QStringLiteral("b"), QStringLiteral("c")}, {QStringLiteral("wanted")}}),
    [](const ::testing::TestParamInfo<TwoAtOnce> &info) { return std::string(info.param.name); });

} // namespace
