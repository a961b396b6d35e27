#pragma once

#include "cashier_session.h"
#include "support/till_shape.h"

// The cashier's day on a till of the parameter's shape and language, on the screen of the home's
// feature it names: the sales screen, or "Return items" reached back through the home.
class FeatureTillSession : public CashierSession, public ::testing::WithParamInterface<FeatureTill>
{
protected:
    void SetUp() override
    {
        CashierSession::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().till.language));
    }

    [[nodiscard]] static bool isSales() { return QString::fromLatin1(GetParam().feature) == QStringLiteral("sales"); }

    // The picture "<prefix>_<feature>_<width>x<height>_<step>".
    void snapAs(const QString &prefix, const QString &step)
    {
        const QSize size = GetParam().till.size;
        capture(QStringLiteral("%1_%2_%3x%4_%5").arg(prefix, QString::fromLatin1(GetParam().feature)).arg(size.width()).arg(size.height()).arg(step));
    }

    // Signs in, opens the shift from the sales feature with 500 in the drawer, then the feature's screen.
    void openFeatureScreen(const QString &prefix)
    {
        ASSERT_NE(showRoot(GetParam().till.size), nullptr);
        ASSERT_NE(signIn(), nullptr);
        const int homeDepth = depth();
        ASSERT_NO_FATAL_FAILURE(openShift(QStringLiteral("500"), prefix + QStringLiteral("_open_shift")));
        if (isSales())
            return;
        click(QStringLiteral("appBarBack"));
        ASSERT_TRUE(settlesAt(homeDepth));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sales() == nullptr; }, TestTime::limit(10000)));
        ASSERT_NO_FATAL_FAILURE(openReturnItems());
    }
};
