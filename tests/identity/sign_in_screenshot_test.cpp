/*
 * Runs the real root window against the fake service and checks the sign-in screen from three
 * sides. One test walks from a refused sign-in to the home screen and on to a feature that needs
 * an open shift, taking pictures on the way. Another tabs through the sign-in controls on several
 * window sizes, using inSight to decide whether each is wholly visible and named to find items by
 * object name. The last renders the logo with two fonts and compares how far the painted pixels
 * reach.
 */
#include "app_router.h"
#include "app_storage.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "support/root_session.h"
#include "support/test_time.h"
#include "support/text_fit.h"
#include "support/till_shape.h"

#include <QFile>
#include <QPainter>
#include <QQmlExpression>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The real root window against the fake service with the demo answers: sign-in, a refusal, home.
class SignInScreenshot : public RootSessionTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // The base fixture is set up first and the language chosen after it, before any test shows the
    // window, so the screens are built in the language under test.
    void SetUp() override
    {
        RootSessionTest::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
    }
};

// The sign-in screen on a till of each shape, in English and Arabic.
class SignInFits : public RootSessionTest, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override
    {
        RootSessionTest::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language));
    }

    // Whether the window shows the item whole: inside the window and every clipping item above it.
    [[nodiscard]] bool inSight(const QQuickItem *item) const
    {
        // The item's own rectangle in scene coordinates; shown starts as the part of it inside the
        // window and can only shrink from there.
        const QRectF whole = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QRectF shown = whole & QRectF(QPointF(0, 0), m_window->size());
        // Walks up through all the parents, because an item may lie inside the window and still be
        // cut off by a clipping ancestor, such as a scrolled area.
        for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
            if (above->clip())
                shown &= above->mapRectToScene(QRectF(0, 0, above->width(), above->height()));
        }
        // Half a pixel of slack absorbs fractional positions. An item spanning 100 to 140 that is
        // shown up to 139.6 passes, since 139.6 + 0.5 reaches past 140; shown up to 139.4 it
        // fails.
        return shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(whole);
    }

    // The shown item of that object name.
    [[nodiscard]] QQuickItem *named(const QString &name) const
    {
        // Held in a std::function because the search calls itself. It goes depth first, skips a
        // hidden child together with everything below it, and returns the first match or null.
        const std::function<QQuickItem *(QQuickItem *)> search = [&](QQuickItem *item) -> QQuickItem * {
            for (QQuickItem *child : item->childItems()) {
                if (!child->isVisible())
                    continue;
                if (child->objectName() == name)
                    return child;
                if (QQuickItem *found = search(child))
                    return found;
            }
            return nullptr;
        };
        return search(m_window->contentItem());
    }
};

} // namespace

TEST_P(SignInScreenshot, SignInRefusedThenHomeWithModuleAndQuickAccess)
{
    // A choice kept from an earlier session on this machine.
    AppStorage(m_credentials).setQuickAccessFeatures({QStringLiteral("Vendora_Payment_Entry"), QStringLiteral("Vendora_Sales")});
    // The quick access choice has to be stored before this call, since the home screen is expected
    // to show those two features later on.
    QQuickWindow *window = showRoot();
    ASSERT_TRUE(window);
    LoginScreenController *login = RootWindow::waitFor<LoginScreenController>(*window);
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->versionLine().endsWith(QStringLiteral(" LOCAL")));
    capture(QStringLiteral("signin"));

    login->setOrganizationCode(DemoIdentity::organizationCode);
    login->setUserId(DemoIdentity::userId);
    login->setPassword(QStringLiteral("not-the-password"));
    login->login();
    // login() gives nothing to await, so the test runs the event loop until the refusal is
    // visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->messageVisible(); }, TestTime::limit(5000)));
    EXPECT_EQ(login->errorText(), AppLocalizations::text(QStringLiteral("unauthorized")));
    capture(QStringLiteral("signin_refused"));
    for (const QString &line : m_log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("not-the-password"))) << line.toStdString();

    // Only the password is replaced; the organization and user still stand in their fields after
    // the refusal.
    login->setPassword(DemoIdentity::password);
    login->login();
    HomeScreenController *home = RootWindow::waitFor<HomeScreenController>(*window);
    ASSERT_TRUE(home) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !home->isLoading(); }, TestTime::limit(5000)));
    EXPECT_EQ(home->modules()->featuresOf(QStringLiteral("Vendora"))->count(), 4);
    EXPECT_EQ(home->quickAccess()->features()->count(), 2);
    EXPECT_EQ(m_state->appModel()->userId(), DemoIdentity::userId);
    capture(QStringLiteral("home"));

    // No shift is open in the store yet: a feature opens the shift opening, and leaving it without
    // opening a shift opens nothing more.
    QStringList opened;
    // Records each page the router is asked for. The lambda holds a reference to the local list,
    // so the connection is cut further down, before the list goes out of scope and before the next
    // page is pushed.
    const auto watch = QObject::connect(&AppRouter::instance(), &AppRouter::pageRequested, window,
                                        [&](int, const QUrl &source, const QVariantMap &, bool) { opened << source.toString(); });
    home->modules()->featuresOf(QStringLiteral("Vendora"))->activate(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, TestTime::limit(5000)));
    EXPECT_EQ(opened, QStringList{AppRouter::sourceOf(POSShiftNavigation::openShiftRoute()).toString()});
    const auto items = window->findChildren<QQuickItem *>();
    // The navigator is found by its class name among all the window's items, and find_if gives an
    // iterator, hence the comparison with end() before it is used.
    const auto navigator = std::ranges::find_if(items, [](QQuickItem *item) { return item->inherits("QQuickStackView"); });
    ASSERT_NE(navigator, items.end());
    // Leaves the shift page by evaluating pop() in the navigator's own QML context, so the page
    // closes without a shift having been opened.
    QQmlExpression(qmlContext(*navigator), *navigator, QStringLiteral("pop()")).evaluate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("No shift was opened")); }, TestTime::limit(5000)));
    // Still the one entry from before the pop: the feature's own page must not follow once the
    // shift was declined.
    EXPECT_EQ(opened.size(), 1);
    QObject::disconnect(watch);

    AppRouter::instance().pushNamed(QStringLiteral("/edit_quick_access"));
    capture(QStringLiteral("edit_quick_access"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SignInScreenshot, ::testing::Values("en", "ar"));

// Tab brings each control into sight as it reaches it, the note and version line at the foot can
// be scrolled to, and no text is cut short.
TEST_P(SignInFits, EveryControlComesIntoSight)
{
    ASSERT_TRUE(showRoot(GetParam().size));
    LoginScreenController *login = RootWindow::waitFor<LoginScreenController>(*m_window);
    ASSERT_TRUE(login);
    // The Tab walk below needs a known starting point, so the test waits until the organization
    // field has the focus and the version line has its text.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *focused = m_window->activeFocusItem();
        return focused && focused->objectName() == QStringLiteral("organizationCodeField") && !login->versionLine().isEmpty();
    }, TestTime::limit(5000)));
    const QString shape = QStringLiteral("%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height());
    capture(QStringLiteral("signin_") + shape);

    QStringList reached;
    QStringList outOfSight;
    // Guarded pointers, because an item may be destroyed while events run; a destroyed one then
    // reads as null instead of dangling.
    QList<QPointer<QQuickItem>> seen;
    // The walk ends when the focus is lost or comes back to an item already seen, and after 30
    // presses at the latest. The organization field had the focus before the first press, so it
    // enters the list only when the focus comes round to it again.
    for (int presses = 0; presses < 30; ++presses) {
        QTest::keyClick(m_window, Qt::Key_Tab);
        const QPointer<QQuickItem> focused = m_window->activeFocusItem();
        if (!focused || seen.contains(focused))
            break;
        seen << focused;
        const QString name = focused->objectName();
        reached << name;
        // The scroll to the control may glide.
        if (!QTest::qWaitFor([&] { return focused && inSight(focused); }, TestTime::limit(2000)))
            outOfSight << name;
    }
    // Each of these must have been reached. Further focusable items are allowed, but they too have
    // to come into sight.
    for (const char *control : {"englishButton", "arabicButton", "organizationCodeField", "userIdField", "passwordField", "passwordVisibilityButton",
                                "loginTextButton", "loginButton", "microsoftButton", "appleButton", "privacyPolicyLink", "termsLink"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(control))) << control << " not in " << reached.join(u' ').toStdString();
    EXPECT_TRUE(outOfSight.isEmpty()) << outOfSight.join(u' ').toStdString();

    const QPointer<QQuickItem> version = named(QStringLiteral("versionLine"));
    ASSERT_NE(version, nullptr);
    QQuickItem *scroller = version->parentItem();
    // The version line may be nested several items deep, so the parents are climbed until one is a
    // Flickable, or until none is left.
    while (scroller && !scroller->inherits("QQuickFlickable"))
        scroller = scroller->parentItem();
    ASSERT_NE(scroller, nullptr);
    // Scrolls to the very end. Content 900 high in a view of 640 gives 260; content shorter than
    // the view gives a negative difference, which max turns into 0.
    scroller->setProperty("contentY", std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
    // The version line and the terms link have to be in sight together, at this one scroll
    // position.
    EXPECT_TRUE(QTest::qWaitFor([&] { return version && inSight(version) && inSight(named(QStringLiteral("termsLink"))); }, TestTime::limit(2000)));
    capture(QStringLiteral("signin_foot_") + shape);
    const QStringList cut = TextFit::truncated(m_window->contentItem());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SignInFits,
                         ::testing::Values(TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}, TillShape{QSize(1000, 720), "en"},
                                           TillShape{QSize(1000, 720), "ar"}, TillShape{QSize(800, 1280), "en"}, TillShape{QSize(800, 1280), "ar"},
                                           TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"}));

// The sign-in picture draws its word inside its own box on any machine: drawn as it stands, and
// with each font it may name taken to be another the machine has, the word ends at the same place.
TEST(SignInWordmark, DrawsInsideItsOwnBoxWhateverFontsTheMachineHas)
{
    QFile file(QStringLiteral(":/Vendora/assets/logo.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString asItStands = QString::fromUtf8(file.readAll());
    // Replaces the value of each double-quoted font-family attribute, so the second rendering
    // cannot use the fonts the picture names.
    QString inAnotherFont = asItStands;
    inAnotherFont.replace(QRegularExpression(QStringLiteral("font-family=\"[^\"]*\"")), QStringLiteral("font-family=\"DejaVu Sans\""));
    // Drawn on a canvas twice the picture's width: what runs past its box shows there.
    const auto rightmostPainted = [](const QString &svg, qreal *boxWidth) {
        QSvgRenderer renderer(svg.toUtf8());
        const QRectF box = renderer.viewBoxF();
        *boxWidth = box.width();
        // Doubling the view box along with the canvas keeps the scale at one unit per pixel. A box
        // of 120 by 40 is drawn on 240 by 40, with columns 0 to 119 inside it and 120 the first
        // outside.
        renderer.setViewBox(QRectF(box.x(), box.y(), 2 * box.width(), box.height()));
        QImage canvas(int(2 * box.width()), int(box.height()), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so without this fill the alpha test below would read
        // noise.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        renderer.render(&painter);
        painter.end();
        // Each row is scanned from the right and only down to the best column so far. If one row
        // is painted up to 90, the next is read from the right edge to 91 and no further. Starting
        // at -1 lets column 0 count as well.
        int rightmost = -1;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = canvas.width() - 1; x > rightmost; --x) {
                if (qAlpha(canvas.pixel(x, y)) > 0)
                    rightmost = x;
            }
        }
        return rightmost;
    };
    qreal width = 0;
    const int drawn = rightmostPainted(asItStands, &width);
    EXPECT_LT(drawn, width);
    // An equal last column in both fonts means that the word's extent does not depend on the font
    // used to draw it.
    EXPECT_EQ(rightmostPainted(inAnotherFont, &width), drawn);
}
