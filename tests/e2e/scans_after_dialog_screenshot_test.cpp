#include "feature_till_session.h"
#include "pos_v3/controllers/pos_texts.h"

namespace {

const QString kWaitingBottle = QStringLiteral("6221000000031");
const QString kWaitingStrip = QStringLiteral("6221000000017");

// Codes a scanner read while a dialog stood over the sales or the return-by-items screen join the
// cart as scans do once it closes: a bottle adds to the bottles' line, and a code behind one whose
// line awaits its batch waits for that line to be complete.
class ScansAfterDialogScreenshot : public FeatureTillSession
{
protected:
    void snap(const QString &step) { snapAs(QStringLiteral("scans_after_dialog"), step); }

    // Each line as its item and quantity.
    [[nodiscard]] QStringList lines() const
    {
        QStringList shown;
        if (!sales())
            return shown;
        for (const CartLinePtr &line : cart().lines())
            shown << line->id.value_or(QString()) + QLatin1Char('x') + QString::number(line->enteredQuantity());
        return shown;
    }

    // A dialog of the screen's own over the sale: the one saying a customer comes first.
    void openDialog()
    {
        sales()->explainCustomerRequired();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 1; }, TestTime::limit(10000)));
    }

    // Scans that each wait for the dialog, the cashier told of each.
    void scanWhileOpen(const QStringList &codes)
    {
        QStringList told;
        const QObject listening;
        QObject::connect(m_dialogs.toasts(), &QAbstractItemModel::rowsInserted, &listening, [&](const QModelIndex &, int first, int) {
            told << m_dialogs.toasts()->index(first).data(AppToastModel::TextRole).toString();
        });
        QStringList expected;
        for (const QString &code : codes) {
            scan(code);
            expected << POSTexts::text(QStringLiteral("scan_waits_for_dialog"), {code});
        }
        ASSERT_TRUE(TestTime::waitUntil([&] { return told.filter(QStringLiteral("6221")) == expected; }, 10000,
                                        [&] { return told.join(QStringLiteral(" | ")); }));
    }

    void closeDialog()
    {
        click(QStringLiteral("errorOkButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(10000)));
    }

    ::testing::AssertionResult linesAre(const QStringList &expected)
    {
        return TestTime::waitUntil([&] { return lines() == expected && !sales()->isValidating(); }, 15000,
                                   [&] { return lines().join(u' ') + QStringLiteral("; ") + seen(); });
    }
};

TEST_P(ScansAfterDialogScreenshot, CodesThatWaitedJoinAsScansDo)
{
    ASSERT_NO_FATAL_FAILURE(openFeatureScreen(QStringLiteral("scans_after_dialog")));
    for (int bottle = 1; bottle <= 5; ++bottle) {
        scan(kWaitingBottle);
        ASSERT_TRUE(linesAre({QStringLiteral("WATER-1Lx%1").arg(bottle)}));
    }

    // Two bottles behind a dialog add to the bottles' line.
    ASSERT_NO_FATAL_FAILURE(openDialog());
    ASSERT_NO_FATAL_FAILURE(scanWhileOpen({kWaitingBottle, kWaitingBottle}));
    ASSERT_NO_FATAL_FAILURE(closeDialog());
    EXPECT_TRUE(linesAre({QStringLiteral("WATER-1Lx7")}));
    snap(QStringLiteral("1_bottles"));

    // A strip kept by batch, then a bottle: the bottle waits while the strip's line asks for its batch.
    ASSERT_NO_FATAL_FAILURE(openDialog());
    ASSERT_NO_FATAL_FAILURE(scanWhileOpen({kWaitingStrip, kWaitingBottle}));
    ASSERT_NO_FATAL_FAILURE(closeDialog());
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("batchField")) != nullptr; }, TestTime::limit(15000)));
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    ASSERT_TRUE(drawn());
    EXPECT_EQ(lines().join(u' '), QStringLiteral("WATER-1Lx7 PARA-500x1")) << "the bottle joined while the strip awaits its batch";
    snap(QStringLiteral("2_batch_asked"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("batchField")));
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *field = find(QStringLiteral("batchField"));
        const QObject *offers = field ? field->findChild<QObject *>(QStringLiteral("offers")) : nullptr;
        return offers && offers->property("visible").toBool();
    }, TestTime::limit(15000)));
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *expiry = find(QStringLiteral("expiryField"));
        return expiry && !expiry->property("text").toString().isEmpty();
    }, TestTime::limit(15000)));
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(linesAre({QStringLiteral("WATER-1Lx7"), QStringLiteral("PARA-500x1"), QStringLiteral("WATER-1Lx1")}));
    snap(QStringLiteral("3_joined"));
}

INSTANTIATE_TEST_SUITE_P(Tills, ScansAfterDialogScreenshot,
                         ::testing::Values(FeatureTill{"sales", {QSize(1280, 800), "en"}}, FeatureTill{"return_item", {QSize(1280, 800), "ar"}},
                                           FeatureTill{"sales", {QSize(800, 1280), "ar"}}, FeatureTill{"return_item", {QSize(800, 1280), "en"}}));

} // namespace
