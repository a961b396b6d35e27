#include "pos_v3/transactions/pos_portrait_widget_state.h"

#include "portrait_till.h"
#include "support/scene_window.h"
#include "support/test_time.h"

#include <QQuickItem>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kScene = QStringLiteral(R"qml(
    required property POSTransactionsScreenController screen
    required property POSPortraitWidgetState portrait
    POSPortraitWidget { anchors.fill: parent; screen: window.screen; state: window.portrait }
)qml");

// The portrait screen over a loaded till, in a window of the given size.
class PortraitScene : public PortraitTill
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void TearDown() override
    {
        scene.close();
        PortraitTill::TearDown();
    }

    void show(QSize size)
    {
        open();
        const QVariantMap properties{{QStringLiteral("screen"), QVariant::fromValue(screen.get())},
                                     {QStringLiteral("portrait"), QVariant::fromValue(portrait.get())}};
        ASSERT_NE(scene.show(kScene, size, properties), nullptr);
    }

    // Scrolls the page so that the named part starts at its top.
    void scrollTo(const QString &part) const
    {
        QQuickItem *body = scene.find(QStringLiteral("portraitBody"));
        QQuickItem *target = scene.find(part);
        const qreal y = target->mapToItem(body->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
        body->setProperty("contentY", std::min(y, body->property("contentHeight").toReal() - body->height()));
    }

    void scrollToEnd() const
    {
        QQuickItem *body = scene.find(QStringLiteral("portraitBody"));
        body->setProperty("contentY", body->property("contentHeight").toReal() - body->height());
    }

    // Every shown part of the named view lies within its own width, and the view within the window's.
    void expectInsideTheWindow(const QString &view) const
    {
        QQuickItem *root = scene.find(view);
        ASSERT_NE(root, nullptr) << view.toStdString();
        const QRectF bounds = root->mapRectToScene(QRectF(0, 0, root->width(), root->height()));
        EXPECT_GE(bounds.left(), 0);
        EXPECT_LE(bounds.right(), scene.window()->width());
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (!child->isVisible() || child->width() <= 0)
                    continue;
                const QRectF rect = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
                EXPECT_TRUE(rect.left() >= bounds.left() - 0.5 && rect.right() <= bounds.right() + 0.5)
                    << child->metaObject()->className() << " " << child->objectName().toStdString() << " spans " << rect.left() << ".."
                    << rect.right() << " in " << bounds.left() << ".." << bounds.right();
                visit(child);
            }
        };
        visit(root);
    }

    [[nodiscard]] QString focusedName() const
    {
        QQuickItem *item = scene.window()->activeFocusItem();
        // Fields report their inner editor; name them by the control that holds it.
        while (item && item->objectName().isEmpty())
            item = item->parentItem();
        return item ? item->objectName() : QString();
    }

    SceneWindow scene;
};

class PortraitScreenshot : public PortraitScene, public ::testing::WithParamInterface<std::tuple<const char *, QSize>>
{
protected:
    void SetUp() override
    {
        PortraitScene::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(std::get<0>(GetParam())));
    }
    void TearDown() override
    {
        PortraitScene::TearDown();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }
    [[nodiscard]] QString name(const QString &step) const
    {
        const QSize size = std::get<1>(GetParam());
        return QStringLiteral("portrait_%1_%2x%3").arg(step).arg(size.width()).arg(size.height());
    }
};

// As the screen's entry builds it: the widget makes its own state over the screen.
const QString kEntryScene = QStringLiteral(R"qml(
    required property POSTransactionsScreenController screen
    POSPortraitWidget { anchors.fill: parent; screen: window.screen }
)qml");

class PortraitViews : public PortraitScene
{
protected:
    void showAsEntry(QSize size)
    {
        open();
        portrait.reset();
        ASSERT_NE(scene.show(kEntryScene, size, {{QStringLiteral("screen"), QVariant::fromValue(screen.get())}}), nullptr);
    }
};

} // namespace

TEST_P(PortraitScreenshot, ASaleFromEmptyToSubmitted)
{
    show(std::get<1>(GetParam()));
    scene.capture(name(QStringLiteral("empty_sale")));

    add(QStringLiteral("PARA-500"));
    add(QStringLiteral("VIT-C"));
    add(QStringLiteral("ZINC"));
    scrollTo(QStringLiteral("cartArea"));
    scene.capture(name(QStringLiteral("sale_with_lines")));

    portrait->amountFields()->setPaidText(QString::number(cart().grandTotal(), 'f', 2));
    scrollToEnd();
    scene.capture(name(QStringLiteral("checkout")));

    controller().cartController().setSelectedLine(cart().lines().at(1));
    auto editing = portrait->openSelectedLine(true);
    scene.capture(name(QStringLiteral("line_editor")));
    expectInsideTheWindow(QStringLiteral("portraitLineEditor"));
    dialogs.closeTopmost();
    await(std::move(editing));

    goOffline();
    screen->createSale();
    ASSERT_TRUE(QTest::qWaitFor([&] { return portrait->buttonRow() == POSPortraitWidgetState::ButtonRow::Submitted; }, TestTime::limit(20000)));
    scrollToEnd();
    scene.capture(name(QStringLiteral("submitted")));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, PortraitScreenshot,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::Values(QSize(360, 640), QSize(800, 1280))));

TEST_F(PortraitViews, FocusStartsInTheSearchAndTabReachesTheSaleAndItsButtons)
{
    show(QSize(480, 900));
    add(QStringLiteral("PARA-500"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QStringLiteral("itemSearchField"); }, TestTime::limit(5000))) << focusedName().toStdString();

    // Round the whole chain back to the search field.
    QStringList reached;
    for (int presses = 0; presses < 40 && (reached.isEmpty() || reached.last() != QStringLiteral("itemSearchField")); ++presses) {
        QTest::keyClick(scene.window(), Qt::Key_Tab);
        reached << focusedName();
    }
    for (const QString &name : {QStringLiteral("customerCard"), QStringLiteral("addDiscount"), QStringLiteral("paymentMethod_0"),
                                QStringLiteral("amountPaidField"), QStringLiteral("notesField"), QStringLiteral("createButton"),
                                QStringLiteral("validateButton"), QStringLiteral("newButton"), QStringLiteral("syncButton")})
        EXPECT_TRUE(reached.contains(name)) << name.toStdString() << " not in " << reached.join(", ").toStdString();
    // The grid is entered from the search with Down, as on the landscape screen.
    QTest::keyClick(scene.window(), Qt::Key_Down);
    // The grid, or its current card once the cards are laid out.
    EXPECT_TRUE(focusedName() == QStringLiteral("itemGrid") || focusedName() == QStringLiteral("itemCard")) << focusedName().toStdString();
}

TEST_F(PortraitViews, EnterPressesTheFocusedButtonAndEscapeClosesTheLineEditor)
{
    showAsEntry(QSize(480, 900));
    add(QStringLiteral("PARA-500"));
    QQuickItem *validate = scene.find(QStringLiteral("validateButton"));
    ASSERT_NE(validate, nullptr);
    validate->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(scene.window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller().isValidated(); }, TestTime::limit(5000)));

    QQuickItem *create = scene.find(QStringLiteral("createButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->property("active").toBool(); }, TestTime::limit(5000)));

    // A tapped line opens in the editor's sheet; Escape leaves it.
    screen->cartTable()->tap(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 1; }, TestTime::limit(5000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() != QStringLiteral("validateButton"); }, TestTime::limit(5000)));
    QTest::keyClick(scene.window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSurfaces() == 0; }, TestTime::limit(5000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller().cartController().selectedLine() == nullptr; }, TestTime::limit(5000)));
}
