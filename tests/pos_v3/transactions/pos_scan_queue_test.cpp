#include "pos_v3/transactions/pos_scan_queue.h"

#include "controls/app_surface_model.h"
#include "support/test_time.h"

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A queue over a surface model the test opens and closes; adding a code records it, and the code
// "BATCHED" opens a sheet as a line awaiting its batch does.
class ScanQueue : public ::testing::Test
{
protected:
    int openSheet() { return surfaces.open(AppSurfaceModel::Kind::BottomSheet, {}); }

    ::testing::AssertionResult addedAre(const QStringList &expected)
    {
        if (QTest::qWaitFor([&] { return added == expected; }, TestTime::limit(5000)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "added " << added.join(u' ').toStdString();
    }

    AppSurfaceModel surfaces;
    QStringList added;
    QStringList told;
    int batchSheet = 0;
    POSScanQueue queue{&surfaces,
                       [this](QString code) -> QCoro::Task<> {
                           if (code == QStringLiteral("BROKEN"))
                               throw std::runtime_error("the store is gone");
                           added << code;
                           if (code == QStringLiteral("BATCHED"))
                               batchSheet = openSheet();
                           co_return;
                       },
                       [this](const QString &code) { told << code; }};
};

TEST_F(ScanQueue, CodesReadWhileASurfaceIsOpenWaitForTheLastToCloseAndKeepTheirOrder)
{
    queue.push(QStringLiteral("A"));
    EXPECT_TRUE(addedAre({QStringLiteral("A")}));
    EXPECT_TRUE(told.isEmpty());

    // A dialog over a sheet: the burst waits for both, and the cashier hears of each code.
    const int sheet = openSheet();
    const int dialog = surfaces.open(AppSurfaceModel::Kind::Dialog, {});
    queue.push(QStringLiteral("B"));
    queue.push(QStringLiteral("C"));
    EXPECT_EQ(told, (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    surfaces.close(dialog);
    QTest::qWait(20);
    EXPECT_EQ(added, QStringList{QStringLiteral("A")});
    surfaces.close(sheet);
    EXPECT_TRUE(addedAre({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));

    // A code whose item opens a sheet holds the codes behind it until that sheet closes.
    queue.push(QStringLiteral("BATCHED"));
    queue.push(QStringLiteral("D"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return batchSheet != 0; }, TestTime::limit(5000)));
    QTest::qWait(20);
    EXPECT_EQ(queue.waiting(), QStringList{QStringLiteral("D")});
    surfaces.close(batchSheet);
    EXPECT_TRUE(addedAre({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("BATCHED"), QStringLiteral("D")}));
    EXPECT_TRUE(queue.waiting().isEmpty());
}

// A code that fails as it is added is told and dropped; the codes behind it, and later ones, still join.
TEST_F(ScanQueue, ACodeThatFailsToBeAddedHoldsNoCodeBehindIt)
{
    QStringList failed;
    queue.onFailure([&](const QString &code) { failed << code; });
    queue.push(QStringLiteral("BROKEN"));
    queue.push(QStringLiteral("A"));
    EXPECT_TRUE(addedAre({QStringLiteral("A")}));
    EXPECT_EQ(failed, QStringList{QStringLiteral("BROKEN")});
    queue.push(QStringLiteral("B"));
    EXPECT_TRUE(addedAre({QStringLiteral("A"), QStringLiteral("B")}));
}

// While the sale holds codes back (a line awaiting its batch without a sheet of its own) they wait
// as for a dialog, and join in order once it lets them go.
TEST_F(ScanQueue, CodesWaitWhileTheSaleHoldsThemBack)
{
    bool held = true;
    queue.holdWhile([&] { return held; });
    queue.push(QStringLiteral("A"));
    queue.push(QStringLiteral("B"));
    EXPECT_EQ(told, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(queue.waiting(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    held = false;
    queue.release();
    EXPECT_TRUE(addedAre({QStringLiteral("A"), QStringLiteral("B")}));
}

} // namespace
