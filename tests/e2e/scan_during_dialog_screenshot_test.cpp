#include "feature_till_session.h"
#include "pos_v3/controllers/pos_texts.h"

namespace {

const QString kBottle = QStringLiteral("6221000000031");

// A scanner's burst while a dialog stands over the sales or the return-by-items screen, with the
// till gone offline: the codes wait for the dialog, the cashier is told so, and once it closes each
// bottle joins the cart, without a pop-up about the service the till knows it cannot reach.
class ScanDuringDialogScreenshot : public FeatureTillSession
{
protected:
    void TearDown() override
    {
        setOnline(true);
        FeatureTillSession::TearDown();
    }

    void snap(const QString &step) { snapAs(QStringLiteral("scan_during_dialog"), step); }

    [[nodiscard]] double bottles() const { return sales() && !cart().lines().isEmpty() ? cart().lines().back()->enteredQuantity() : 0; }
    [[nodiscard]] static int openSurfaces() { return AppDialogService::current()->surfaces()->rowCount(); }
};

TEST_P(ScanDuringDialogScreenshot, ABurstDuringADialogJoinsTheCartOnceItClosesAndOfflineNothingNags)
{
    ASSERT_NO_FATAL_FAILURE(openFeatureScreen(QStringLiteral("scan_during_dialog")));
    scan(kBottle);
    ASSERT_TRUE(TestTime::waitUntil([&] { return bottles() == 1 && sales()->controller()->isValidated(); }, 15000, [&] { return seen(); }));

    // Going offline asks whether to clear the sale; two bottles are scanned while it asks.
    QStringList toasts;
    const QObject listening;
    QObject::connect(m_dialogs.toasts(), &QAbstractItemModel::rowsInserted, &listening, [&](const QModelIndex &, int first, int) {
        toasts << m_dialogs.toasts()->index(first).data(AppToastModel::TextRole).toString();
    });
    setOnline(false);
    ASSERT_TRUE(QTest::qWaitFor([] { return openSurfaces() == 1; }, TestTime::limit(10000)));
    scan(kBottle);
    scan(kBottle);
    const QString waits = POSTexts::text(QStringLiteral("scan_waits_for_dialog"), {kBottle});
    ASSERT_TRUE(TestTime::waitUntil([&] { return toasts.count(waits) == 2; }, 10000, [&] { return toasts.join(QStringLiteral(" | ")); }));
    snap(QStringLiteral("1_waiting"));
    EXPECT_EQ(bottles(), 1);

    // The cashier keeps the sale: both bottles join it, priced by the till alone.
    click(QStringLiteral("cancelButton"));
    ASSERT_TRUE(TestTime::waitUntil([&] { return bottles() == 3 && !sales()->isValidating(); }, 15000,
                                    [&] { return QStringLiteral("%1 bottles; ").arg(bottles()) + seen(); }));
    ASSERT_TRUE(drawn());
    EXPECT_EQ(openSurfaces(), 0) << seen().toStdString();
    EXPECT_FALSE(sales()->controller()->isValidated());
    snap(QStringLiteral("2_added"));
}

INSTANTIATE_TEST_SUITE_P(Tills, ScanDuringDialogScreenshot,
                         ::testing::Values(FeatureTill{"sales", {QSize(1280, 800), "en"}}, FeatureTill{"sales", {QSize(1280, 800), "ar"}},
                                           FeatureTill{"return_item", {QSize(1280, 800), "en"}},
                                           FeatureTill{"return_item", {QSize(1280, 800), "ar"}},
                                           FeatureTill{"sales", {QSize(800, 1280), "en"}},
                                           FeatureTill{"return_item", {QSize(800, 1280), "ar"}}));

} // namespace
