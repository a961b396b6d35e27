#include "feature_till_session.h"
#include "pos_v3/models/as_fixed_str.h"
#include "support/text_fit.h"

namespace {

const QString kFitBottle = QStringLiteral("6221000000031");
const QString kFitStrip = QStringLiteral("6221000000017");
const QString kInsurerPhone = QStringLiteral("+20223456789");

// What a cashier reads on a landscape till: the customer's phone in the sale's header, and the
// refusal of an amount paid above the total, each whole inside its place.
class LandscapeTextFitScreenshot : public FeatureTillSession
{
protected:
    void snap(const QString &step) { snapAs(QStringLiteral("landscape_text_fit"), step); }

    // The texts under the item named `name` that are cut short or run out of their place.
    [[nodiscard]] QStringList misfits(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item ? TextFit::truncated(item) + TextFit::spilled(item) : QStringList{name + QStringLiteral(" is not shown")};
    }
};

TEST_P(LandscapeTextFitScreenshot, TheCustomersPhoneAndTheRefusalOfTooMuchPaidShowWhole)
{
    ASSERT_NO_FATAL_FAILURE(openFeatureScreen(QStringLiteral("landscape_text_fit")));
    // The insurer: a long group, and a phone with its country code.
    click(QStringLiteral("customerCard"));
    tap([&] {
        return findWhere(m_window->contentItem(), [](QQuickItem *item) {
            return item->property("tile").isValid() && item->property("entry").toMap().value(QStringLiteral("title")) == QStringLiteral("Nile Insurance");
        });
    }, "Nile Insurance");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->customerPhone() == kInsurerPhone && m_dialogs.surfaces()->rowCount() == 0; },
                                TestTime::limit(10000)));
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    ASSERT_TRUE(drawn());
    snap(QStringLiteral("1_header"));
    // The name and the group give way on a narrow till; the phone does not.
    const QStringList header = misfits(QStringLiteral("customerInformation"));
    EXPECT_FALSE(header.contains(kInsurerPhone) || header.contains(QStringLiteral("customerInformation is not shown"))) << header.join(u'|').toStdString();

    scan(kFitBottle);
    ASSERT_TRUE(TestTime::waitUntil([&] { return !cart().lines().isEmpty() && !sales()->isBusy(); }, 15000, [&] { return seen(); }));
    click(QStringLiteral("checkoutButton"));
    ASSERT_TRUE(reaches(StateKind::CheckoutState));
    typeInto(QStringLiteral("amountPaidField"), QStringLiteral("999"));
    const QString refusal = AppLocalizations::text(QStringLiteral("paid_above_total"), {asFixed(cart().grandTotal())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("amountPaidField"))->property("shownError").toString() == refusal; },
                                TestTime::limit(10000)));
    ASSERT_TRUE(drawn());
    snap(QStringLiteral("2_paid_above_total"));
    EXPECT_TRUE(misfits(QStringLiteral("amountPaidField")).isEmpty()) << misfits(QStringLiteral("amountPaidField")).join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tills, LandscapeTextFitScreenshot,
                         ::testing::Values(FeatureTill{"sales", {QSize(1280, 800), "en"}}, FeatureTill{"sales", {QSize(1280, 800), "ar"}},
                                           FeatureTill{"sales", {QSize(1024, 768), "ar"}}));

// Leaving "Return items" with lines on it asks about the return, not a sale.
class LeaveReturnItemsScreenshot : public FeatureTillSession
{
};

TEST_P(LeaveReturnItemsScreenshot, TheQuestionSpeaksOfTheReturn)
{
    ASSERT_NO_FATAL_FAILURE(openFeatureScreen(QStringLiteral("leave_return_items")));
    scan(kFitBottle);
    ASSERT_TRUE(TestTime::waitUntil([&] { return !cart().lines().isEmpty() && !sales()->isBusy(); }, 15000, [&] { return seen(); }));
    click(QStringLiteral("appBarBack"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(10000)));
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    snapAs(QStringLiteral("leave_return_items"), QStringLiteral("question"));
    EXPECT_EQ(m_dialogs.surfaces()->index(0).data(AppSurfaceModel::OptionsRole).toMap().value(QStringLiteral("properties")).toMap().value(QStringLiteral("title")),
              AppLocalizations::text(QStringLiteral("clear_return_and_leave")));
}

INSTANTIATE_TEST_SUITE_P(Tills, LeaveReturnItemsScreenshot,
                         ::testing::Values(FeatureTill{"return_item", {QSize(1280, 800), "en"}}, FeatureTill{"return_item", {QSize(800, 1280), "ar"}}));

// A strip kept by batch, scanned on a portrait till: "+" lights Save, and Save then says the batch
// is needed and keeps the line off the sale until it has one.
class LineWithoutBatchScreenshot : public FeatureTillSession
{
protected:
    void snap(const QString &step) { snapAs(QStringLiteral("line_without_batch"), step); }

    [[nodiscard]] std::optional<QString> warning() const
    {
        const QObject *popup = m_window->findChild<QObject *>(QStringLiteral("editorWarning"));
        return popup && popup->property("opened").toBool() ? std::optional(popup->property("message").toString()) : std::nullopt;
    }
};

TEST_P(LineWithoutBatchScreenshot, SaveLitByPlusKeepsALineWithoutItsBatchOffTheSale)
{
    ASSERT_NO_FATAL_FAILURE(openFeatureScreen(QStringLiteral("line_without_batch")));
    scan(kFitStrip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("saveEditor")) != nullptr; }, TestTime::limit(15000)));
    const QPointer<QQuickItem> save = find(QStringLiteral("saveEditor"));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->property("isEnabled").toBool());

    click(QStringLiteral("quantityPlus"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return save && save->property("isEnabled").toBool(); }, TestTime::limit(5000)));
    ASSERT_TRUE(drawn());
    snap(QStringLiteral("1_plus"));
    click(QStringLiteral("saveEditor"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return warning().has_value(); }, TestTime::limit(10000)));
    EXPECT_EQ(warning(), AppLocalizations::text(QStringLiteral("batch_no_is_req")));
    ASSERT_TRUE(drawn());
    snap(QStringLiteral("2_saved"));

    ASSERT_EQ(cart().lines().size(), 1);
    const CartLinePtr line = cart().lines().front();
    EXPECT_TRUE(line->isUnconfirmed);
    EXPECT_FALSE(line->batchNumber.has_value());
    EXPECT_EQ(line->enteredQuantity(), 1);
    EXPECT_EQ(sales()->controller()->cartController().selectedLine(), line) << "the sheet stays open on the line";
}

INSTANTIATE_TEST_SUITE_P(Tills, LineWithoutBatchScreenshot, ::testing::Values(FeatureTill{"sales", {QSize(800, 1280), "ar"}}));

} // namespace
