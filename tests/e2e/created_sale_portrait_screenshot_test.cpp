#include "cashier_session.h"
#include "support/till_shape.h"

#include <QPointingDevice>

namespace {

const QString kLockedSaleBottle = QStringLiteral("6221000000031");

QRectF lockedSaleBox(const QQuickItem &item)
{
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

// A portrait till records a sale paid partly in cash and partly by card: the locked sale still
// scrolls as it did before Create, down to the payments it was recorded with.
class CreatedSalePortraitScreenshot : public CashierSession, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override
    {
        CashierSession::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language));
    }

    void snap(const QString &step)
    {
        const QSize size = GetParam().size;
        capture(QStringLiteral("created_sale_portrait_%1x%2_%3").arg(size.width()).arg(size.height()).arg(step));
    }

    [[nodiscard]] QQuickItem *body() const { return find(QStringLiteral("portraitBody")); }
    [[nodiscard]] double scrolled() const { return body()->property("contentY").toDouble() - body()->property("originY").toDouble(); }

    // A finger drawn up the middle of the sale, as a cashier reads on.
    void dragUp()
    {
        static QPointingDevice *finger = QTest::createTouchDevice();
        const QRectF box = lockedSaleBox(*body());
        const QPoint from = box.center().toPoint() + QPoint(0, int(box.height() / 4));
        const int distance = int(box.height() / 2);
        QTest::touchEvent(m_window, finger).press(0, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::touchEvent(m_window, finger).move(0, from - QPoint(0, distance * step / 10));
        }
        QTest::touchEvent(m_window, finger).release(0, from - QPoint(0, distance));
    }

    // Whether the card of that payment method shows whole inside the sale's scrolling area.
    [[nodiscard]] bool cardShown(int index) const
    {
        QQuickItem *card = find(QStringLiteral("paymentMethod_") + QString::number(index));
        return card && lockedSaleBox(*body()).contains(lockedSaleBox(*card)) && QRectF(0, 0, m_window->width(), m_window->height()).contains(lockedSaleBox(*card));
    }
};

TEST_P(CreatedSalePortraitScreenshot, ARecordedSaleScrollsToThePaymentsItWasRecordedWith)
{
    ASSERT_NE(showRoot(GetParam().size), nullptr);
    ASSERT_NE(signIn(), nullptr);
    ASSERT_NO_FATAL_FAILURE(openShift(QStringLiteral("500"), QStringLiteral("created_sale_portrait_open_shift")));
    for (int bottle = 1; bottle <= 3; ++bottle) {
        scan(kLockedSaleBottle);
        ASSERT_TRUE(TestTime::waitUntil([&] { return !cart().lines().isEmpty() && cart().lines().back()->enteredQuantity() == bottle; }, 15000,
                                        [&] { return seen(); }));
    }
    ASSERT_TRUE(TestTime::waitUntil([&] { return sales()->controller()->isValidated(); }, 15000, [&] { return seen(); }));
    ASSERT_FALSE(sell(QStringLiteral("created_sale_portrait"), 10).isEmpty());
    ASSERT_TRUE(sales()->isPaymentLocked());

    // From the top, a finger brings the payments into sight; each method the sale was paid by shows.
    body()->setProperty("contentY", body()->property("originY"));
    ASSERT_TRUE(drawn());
    dragUp();
    ASSERT_TRUE(TestTime::waitUntil([&] { return scrolled() > 0; }, 5000, [] { return QStringLiteral("the sale did not move"); }));
    for (int drags = 0; drags < 10 && !cardShown(1); ++drags) {
        ASSERT_TRUE(WindowSettling::settle(*m_window));
        dragUp();
    }
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    EXPECT_TRUE(cardShown(0));
    EXPECT_TRUE(cardShown(1));
    QQuickItem *card = find(QStringLiteral("paymentMethod_1"));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->property("amountText").toString().isEmpty());
    snap(QStringLiteral("payments"));

    // The till turned to a landscape window, the next sale begun by its keys shows its customer.
    m_window->resize(QSize(1024, 768));
    ASSERT_TRUE(TestTime::waitUntil([&] { return find(QStringLiteral("checkoutButton")) == nullptr && find(QStringLiteral("printButton")); }, 10000,
                                    [&] { return seen(); }));
    QTest::keyClick(m_window, Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(reaches(StateKind::LoadedState));
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    QQuickItem *customer = find(QStringLiteral("customerCard"));
    ASSERT_NE(customer, nullptr);
    const QRectF chip = lockedSaleBox(*customer);
    EXPECT_TRUE(QRectF(0, 0, m_window->width(), m_window->height()).contains(chip)) << chip.x() << ',' << chip.y() << ' ' << chip.width() << 'x' << chip.height();
    EXPECT_GT(chip.width(), 100);
    capture(QStringLiteral("created_sale_portrait_%1x%2_next_sale_landscape").arg(GetParam().size.width()).arg(GetParam().size.height()));
}

INSTANTIATE_TEST_SUITE_P(Tills, CreatedSalePortraitScreenshot,
                         ::testing::Values(TillShape{QSize(800, 1280), "en"}, TillShape{QSize(800, 1280), "ar"}, TillShape{QSize(360, 640), "en"},
                                           TillShape{QSize(360, 640), "ar"}));

} // namespace
