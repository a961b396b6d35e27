/*
 * Opens the code dialog over a till scene in three window sizes and two languages and checks where
 * its title lands. Each run shows the scene, starts the controller's question as a detached
 * coroutine, waits until the title has a width, then checks its alignment and rectangle. Nothing
 * here answers the dialog.
 */
#include "configuration/detached_task.h"
#include "logger_with_tag.h"
#include "support/dialog_over_till.h"
#include "support/test_time.h"
#include "totp/validate_totp_controller.h"

#include <gtest/gtest.h>

namespace {

// The supervisor's code dialog over a till of each shape, in either language, for a feature whose
// title the service sends in Latin letters.
using ValidateTOTPDialogFits = DialogOverTill;

} // namespace

// The texts start at the reading direction's start, and the dialog stays inside the window.
TEST_P(ValidateTOTPDialogFits, TheTitlesStartAtTheReadingStart)
{
    ASSERT_NE(m_scene.show(QString(), GetParam().size), nullptr);
    const FeatureOutputModel feature{QStringLiteral("Quantity_Override"), QStringLiteral("Quantity Override"),
                                     TOTPOutputModel{QStringLiteral("SUPERVISOR"), 30, true}};
    // The feature is taken by value so that it lives in the coroutine frame. The lambda captures
    // nothing, since its closure ends with the test body while the coroutine may still be
    // suspended.
    const auto asking = [](AppDialogService &dialogs, FeatureOutputModel asked) -> QCoro::Task<> {
        auto answer = ValidateTOTPController::ask(dialogs, std::move(asked));
        co_await std::move(answer);
    };
    startDetached(asking(m_dialogs, feature), makeLogger(QStringLiteral("test")));
    // Waiting runs the event loop; a title of zero width does not count as laid out yet.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *title = m_scene.find(QStringLiteral("featureTitle"));
        return title && title->width() > 0;
    }, TestTime::limit(5000)));
    m_scene.capture(QStringLiteral("totp_dialog_%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height()));
    const QQuickItem *title = m_scene.find(QStringLiteral("featureTitle"));
    ASSERT_NE(title, nullptr);
    const int start = GetParam().language == std::string("ar") ? Qt::AlignRight : Qt::AlignLeft;
    // This property holds the alignment after mirroring, so right is expected for "ar".
    EXPECT_EQ(title->property("effectiveHorizontalAlignment").toInt(), start);
    const QRectF rect = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
    EXPECT_TRUE(QRectF(QPointF(0, 0), m_scene.window()->size()).contains(rect)) << rect.x() << ' ' << rect.width();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ValidateTOTPDialogFits,
                         ::testing::Values(TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}, TillShape{QSize(800, 1280), "en"},
                                           TillShape{QSize(800, 1280), "ar"}, TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"}));
