/*
 * Switches the running window between English and Arabic and compares its visible texts and their
 * positions with those of a window built afresh in the new language. Each test records the screen
 * before the switch, after it, and once more after the engine has been dropped and the root shown
 * again. The first two records must differ and the last two must match. Both tests run from either
 * language, so the switch is tried in both directions.
 */
#include "support/root_session.h"
#include "support/test_time.h"

namespace {

// The texts shown inside an item, visible ones only, in tree order, each with where it starts.
QStringList visibleTexts(QQuickItem *root)
{
    QStringList texts;
    // Returning here leaves out the whole subtree. Opacity needs this, since a child of a
    // transparent item still reports its own opacity.
    if (!root->isVisible() || root->opacity() == 0)
        return texts;
    const bool input = root->inherits("QQuickTextInput");
    if (root->inherits("QQuickText") || input) {
        // An input adds its placeholder, which is translated, and not what was typed into it.
        const QString text = root->property(input ? "placeholderText" : "text").toString();
        const QPointF at = root->mapToScene(QPointF(0, 0));
        if (!text.isEmpty())
            texts << QStringLiteral("%1 @%2,%3").arg(text).arg(qRound(at.x())).arg(qRound(at.y()));
    }
    for (QQuickItem *child : root->childItems())
        texts << visibleTexts(child);
    return texts;
}

// A live switch must show what a start in that language shows: every text and where it stands.
class LanguageSwitchScreenshot : public RootSessionTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        RootSessionTest::SetUp();
        AppLocalizations::instance().setCurrentLanguage(from());
    }

    [[nodiscard]] static QString from() { return QString::fromLatin1(GetParam()); }
    [[nodiscard]] static QString to() { return from() == QStringLiteral("en") ? QStringLiteral("ar") : QStringLiteral("en"); }

    QStringList shownTexts()
    {
        QTest::qWait(300);
        return visibleTexts(m_window->contentItem());
    }

    // The same screen after a start in the current language.
    QStringList textsAfterAFreshStart(const std::function<bool()> &ready)
    {
        m_engine.reset();
        // A start that fails or never becomes ready gives an empty list, which cannot equal a
        // screen that showed texts.
        if (!showRoot() || !QTest::qWaitFor(ready, TestTime::limit(5000)))
            return {};
        return shownTexts();
    }
};

} // namespace

TEST_P(LanguageSwitchScreenshot, SignInFollowsTheLanguageAtOnce)
{
    ASSERT_TRUE(showRoot());
    LoginScreenController *login = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (login = alive<LoginScreenController>().value(0)) != nullptr; }, TestTime::limit(5000)));
    const QStringList before = shownTexts();

    login->selectLanguage(to());
    const QStringList switched = shownTexts();
    capture(QStringLiteral("signin_after_switch_from_") + from());

    EXPECT_NE(switched, before);
    EXPECT_EQ(switched, textsAfterAFreshStart([&] { return !alive<LoginScreenController>().isEmpty(); }));
}

TEST_P(LanguageSwitchScreenshot, HomeFollowsTheLanguageAtOnce)
{
    ASSERT_TRUE(showRoot());
    ASSERT_TRUE(signIn());
    const QStringList before = shownTexts();

    AppLocalizations::instance().setCurrentLanguage(to());
    const QStringList switched = shownTexts();

    EXPECT_NE(switched, before);
    // Texts are read only once a single home controller is alive and has finished loading.
    EXPECT_EQ(switched, textsAfterAFreshStart([&] {
        const auto homes = alive<HomeScreenController>();
        return homes.size() == 1 && !homes.front()->isLoading();
    }));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageSwitchScreenshot, ::testing::Values("en", "ar"));
