/*
 * Opens the no-internet dialog over a till window and measures what was laid out. The fixture
 * inherits the scene and the dialog service, and the window size and language come in as the test
 * parameter. Once the pop-up is open, its item tree is walked and compared with the card's
 * rectangle in scene coordinates.
 */
#include "support/dialog_over_till.h"
#include "support/test_time.h"
#include "support/text_fit.h"
#include "support/window_settling.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The no-internet pop-up over a till of each shape, in either language.
class NoInternetPopupFits : public DialogOverTill
{
protected:
    // Mapping to the scene gives items at different depths of the tree one coordinate system, so
    // their rectangles can be compared directly.
    [[nodiscard]] static QRectF sceneRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
};

} // namespace

// The card stays inside the window, and all it shows inside the card: the close button whole, the
// picture, and the sentence wrapped within its width.
TEST_P(NoInternetPopupFits, TheCardHoldsItsCloseButtonPictureAndSentence)
{
    ASSERT_NE(m_scene.show(QString(), GetParam().size), nullptr);
    m_dialogs.showNoInternetConnectionPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.find(QStringLiteral("noInternetPopup")) && WindowSettling::popupOpen(*m_scene.window()); },
                                TestTime::limit(5000)));
    m_scene.capture(QStringLiteral("no_internet_%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height()));
    QQuickItem *card = m_scene.find(QStringLiteral("noInternetPopup"));
    ASSERT_NE(card, nullptr);

    // Half a pixel of slack absorbs fractional positions of the children. The same widened
    // rectangle must also fit the window, so a card flush with the window edge, at x = 0, would
    // give -0.5 and fail.
    const QRectF bounds = sceneRect(card).adjusted(-0.5, -0.5, 0.5, 0.5);
    EXPECT_TRUE(QRectF(QPointF(0, 0), m_scene.window()->size()).contains(bounds)) << bounds.x() << ' ' << bounds.width();
    QStringList outside;
    // A std::function rather than auto, because the lambda calls itself by name.
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            // Skipping an item skips its whole subtree too, so children of a hidden or zero-width
            // item are not measured.
            if (!child->isVisible() || child->width() <= 0)
                continue;
            if (!bounds.contains(sceneRect(child)))
                outside << QString::fromLatin1(child->metaObject()->className()) + u' ' + child->objectName();
            visit(child);
        }
    };
    visit(card);
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral(" | ")).toStdString();
    for (const QStringList &faults : {TextFit::truncated(card), TextFit::spilled(card)})
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral(" | ")).toStdString();
    EXPECT_NE(m_scene.find(QStringLiteral("noInternetClose")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, NoInternetPopupFits,
                         ::testing::Values(TillShape{QSize(1024, 768), "en"}, TillShape{QSize(1024, 768), "ar"}, TillShape{QSize(800, 1280), "en"},
                                           TillShape{QSize(800, 1280), "ar"}, TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}));
