/*
 * Runs openLink with an injected opener in place of the desktop's, so the test sees the finished
 * URL, and with a fake presenter that records toasts.
 */
#include "controls/url_helper.h"
#include "support/fake_policy_presenter.h"

#include <gtest/gtest.h>

TEST(UrlHelper, PutsHttpsInFrontOnlyWhenTheTextDoesNotBeginWithHttp)
{
    struct Case
    {
        const char *text;
        const char *opened;
    };
    const Case cases[] = {
        {"vendora.test/privacy_policy", "https://vendora.test/privacy_policy"},
        {"https://vendora.test/terms", "https://vendora.test/terms"},
        {"http://vendora.test", "http://vendora.test"},
        {"httpbin.test/page", "httpbin.test/page"},
    };
    for (const Case &c : cases) {
        FakePolicyPresenter presenter;
        QUrl opened;
        // Returning true reports the link as opened, which must leave the toasts empty.
        const UrlHelper helper(presenter, [&](const QUrl &url) { opened = url; return true; });

        helper.openLink(QString::fromUtf8(c.text));

        EXPECT_EQ(opened, QUrl(QString::fromUtf8(c.opened))) << c.text;
        EXPECT_TRUE(presenter.toasts.isEmpty()) << c.text;
    }
}

TEST(UrlHelper, ToastWhenNothingCanOpenTheLink)
{
    FakePolicyPresenter presenter;
    const UrlHelper helper(presenter, [](const QUrl &) { return false; });

    helper.openLink(QStringLiteral("vendora.test"));

    EXPECT_EQ(presenter.toasts, QStringList{QStringLiteral("could_not_open_url")});
}
