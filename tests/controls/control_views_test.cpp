#include "app_localizations.h"
#include "controls/app_dialog_service.h"

#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// Loads a small scene of kit views into a window and lets a test look at what is drawn.
class ControlViews : public ::testing::Test
{
protected:
    QQuickWindow *load(const QString &body)
    {
        const QString qml = QStringLiteral(R"qml(
import QtQuick
import QtQuick.Controls
import Vendora
ApplicationWindow {
    id: window
    width: 500
    height: 400
    visible: true
    property int taps: 0
    property int disabledTaps: 0
%1
}
)qml").arg(body);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_engine.loadData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/views/Scene.qml")));
        if (m_engine.rootObjects().isEmpty())
            return nullptr;
        auto *window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    [[nodiscard]] QQuickItem *item(const char *name) const
    {
        return m_engine.rootObjects().constFirst()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

    [[nodiscard]] int windowInt(const char *property) const
    {
        return m_engine.rootObjects().constFirst()->property(property).toInt();
    }

    // The texts that are visible inside an item, in tree order.
    static QStringList visibleTexts(QQuickItem *root)
    {
        QStringList texts;
        if (!root->isVisible())
            return texts;
        if (root->inherits("QQuickText") || root->inherits("QQuickTextEdit"))
            texts << root->property("text").toString();
        for (QQuickItem *child : root->childItems())
            texts << visibleTexts(child);
        return texts;
    }

    static bool showsImage(QQuickItem *root, const QString &name)
    {
        if (!root->isVisible())
            return false;
        if (root->inherits("QQuickImage") && root->property("source").toString().endsWith(name))
            return true;
        const auto children = root->childItems();
        return std::any_of(children.begin(), children.end(), [&](QQuickItem *child) { return showsImage(child, name); });
    }

    static void click(QQuickItem *target, QPointF at = {-1, -1})
    {
        const QPointF local = at.x() < 0 ? QPointF(target->width() / 2, target->height() / 2) : at;
        QTest::mouseClick(target->window(), Qt::LeftButton, {}, target->mapToScene(local).toPoint());
    }

    AppDialogService m_service{nullptr};
    QQmlApplicationEngine m_engine;
};

TEST_F(ControlViews, StatusBarShowsConnectivityMessageAndUnsyncedCount)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    QtObject { id: connectivity; objectName: "connectivity"; property bool isOnline: true }
    POSStatusBarWidget {
        objectName: "bar"
        width: 500
        offlineController: connectivity
        onTapped: window.taps++
    }
)qml")), nullptr);
    QQuickItem *bar = item("bar");
    const QString online = AppLocalizations::text(QStringLiteral("online"));
    const QString unsynced = AppLocalizations::text(QStringLiteral("unsynced"));

    EXPECT_EQ(visibleTexts(bar), QStringList{online});
    EXPECT_TRUE(showsImage(bar, QStringLiteral("done_all.svg")));
    EXPECT_EQ(bar->property("color").value<QColor>(), QColor(0x48A53A));

    bar->setProperty("message", QString());
    EXPECT_EQ(visibleTexts(bar), QStringList{online});

    bar->setProperty("unsyncedCount", 1);
    bar->setProperty("message", QStringLiteral("Till 3"));
    m_engine.rootObjects().constFirst()->findChild<QObject *>(QStringLiteral("connectivity"))->setProperty("isOnline", false);
    EXPECT_EQ(visibleTexts(bar), (QStringList{AppLocalizations::text(QStringLiteral("offline")), QStringLiteral("Till 3"),
                                              unsynced + QStringLiteral(": 1")}));
    EXPECT_FALSE(showsImage(bar, QStringLiteral("done_all.svg")));
    EXPECT_EQ(bar->property("color").value<QColor>(), QColor(0xF31717));

    click(bar, {bar->width() - 3, 12}); // an empty part of the bar
    EXPECT_EQ(windowInt("taps"), 1);
}

TEST_F(ControlViews, WidgetDisablerSwallowsTapsWhileDisabled)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    WidgetDisabler {
        objectName: "disabler"
        width: 200
        height: 50
        disabled: true
        onTappedWhileDisabled: window.disabledTaps++
        Button { objectName: "button"; width: 200; height: 50; onClicked: window.taps++ }
    }
)qml")), nullptr);
    QQuickItem *disabler = item("disabler");

    click(disabler);
    EXPECT_EQ(windowInt("taps"), 0);
    EXPECT_EQ(windowInt("disabledTaps"), 1);
    EXPECT_DOUBLE_EQ(item("button")->parentItem()->opacity(), 0.5);

    disabler->setProperty("disabled", false);
    click(disabler);
    EXPECT_EQ(windowInt("taps"), 1);
    EXPECT_EQ(windowInt("disabledTaps"), 1);
    EXPECT_DOUBLE_EQ(item("button")->parentItem()->opacity(), 1.0);
}

TEST_F(ControlViews, PointOfSaleButtonIgnoresTapsWhileBusyOrDisabled)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    POSButtonWidget {
        objectName: "button"
        text: "pay"
        color: "#EB5333"
        isLoading: true
        onPressed: window.taps++
    }
)qml")), nullptr);
    QQuickItem *button = item("button");
    QQuickItem *face = button->childItems().constFirst();

    click(button);
    EXPECT_EQ(windowInt("taps"), 0);
    EXPECT_EQ(face->property("color").value<QColor>(), QColor(0xEB5333));
    EXPECT_TRUE(visibleTexts(button).isEmpty());

    button->setProperty("isLoading", false);
    button->setProperty("isEnabled", false);
    click(button);
    EXPECT_EQ(windowInt("taps"), 0);
    EXPECT_EQ(face->property("color").value<QColor>(), QColor(0xCCC9C9));

    button->setProperty("isEnabled", true);
    click(button);
    EXPECT_EQ(windowInt("taps"), 1);
    EXPECT_EQ(visibleTexts(button), QStringList{QStringLiteral("pay")});
}

TEST_F(ControlViews, BadgeShowsOnlyForACountAboveZero)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    POSButtonWidget { objectName: "button"; text: "held"; badgeCount: 0 }
)qml")), nullptr);
    QQuickItem *button = item("button");
    EXPECT_EQ(visibleTexts(button), QStringList{QStringLiteral("held")});
    button->setProperty("badgeCount", 3);
    EXPECT_EQ(visibleTexts(button), (QStringList{QStringLiteral("held"), QStringLiteral("3")}));
}

TEST_F(ControlViews, MandatoryFieldLabelEndsInAStar)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    Column {
        AppTextFormFieldWithoutAssets { objectName: "mandatory"; width: 300; label: "Name"; isMandatory: true }
        AppTextFormFieldWithoutAssets { objectName: "optional"; width: 300; label: "Name" }
    }
)qml")), nullptr);
    EXPECT_EQ(visibleTexts(item("mandatory")).constFirst(), QStringLiteral("Name *"));
    EXPECT_EQ(visibleTexts(item("optional")).constFirst(), QStringLiteral("Name"));
}

TEST_F(ControlViews, ExpandableDescriptionOffersSeeMoreOnlyWhenItIsCut)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    Column {
        width: 400
        TitleDescriptionExpandableWidget { objectName: "three"; width: 400; title: "t"; description: "a\nb\nc" }
        TitleDescriptionExpandableWidget { objectName: "four"; width: 400; title: "t"; description: "a\nb\nc\nd" }
    }
)qml")), nullptr);
    EXPECT_FALSE(item("three")->property("exceeds").toBool());
    QQuickItem *four = item("four");
    EXPECT_TRUE(four->property("exceeds").toBool());
    EXPECT_TRUE(visibleTexts(four).contains(AppLocalizations::text(QStringLiteral("see_more"))));

    four->setProperty("expanded", true);
    EXPECT_TRUE(four->property("exceeds").toBool());
    EXPECT_TRUE(visibleTexts(four).contains(AppLocalizations::text(QStringLiteral("see_less"))));
}

TEST_F(ControlViews, PopupContentIsAtMostHalfTheWindowWide)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    AppPopup { objectName: "popup"; title: "t"; wantedWidth: 300 }
)qml")), nullptr);
    EXPECT_EQ(item("popup")->property("contentWidth").toReal(), 250);
}

} // namespace

TEST_F(ControlViews, TapOnAnEmptyPartOfTheScreenTakesTheFocusFromTheField)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    AppDirectionalScaffold {
        objectName: "screen"
        anchors.fill: parent
        TextField { objectName: "field"; width: 200 }
    }
)qml")), nullptr);
    QQuickItem *field = item("field");

    click(field);
    ASSERT_TRUE(field->hasActiveFocus());

    click(item("screen"), QPointF(250, 300));
    EXPECT_FALSE(field->hasActiveFocus());

    click(field);
    EXPECT_TRUE(field->hasActiveFocus()) << "a tap that a control takes keeps its focus";
}

TEST_F(ControlViews, NoInternetPopupOfTheErrorPolicyStaysOnATapOutsideTheKitsOneGoes)
{
    ASSERT_NE(load(QStringLiteral("    AppSurfaceHost {}\n")), nullptr);
    QQuickItem *content = qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst())->contentItem();
    AppSurfaceModel *surfaces = m_service.surfaces();

    m_service.showNoInternetPopup();
    QTest::qWait(50);
    click(content, QPointF(5, 5));
    EXPECT_EQ(surfaces->rowCount(), 1) << "the error policy's pop-up closes only with its close button";

    surfaces->closeTopmost();
    m_service.showNoInternetConnectionPopup();
    QTest::qWait(50);
    click(content, QPointF(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return surfaces->rowCount() == 0; }, 1000));
}

TEST_F(ControlViews, DetailLineIsAsHighAsItsTwoLineRow)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    ItemInfoWidget { objectName: "info"; preferredWidth: 300; title: "Date"; value: "2024-05-01" }
)qml")), nullptr);
    // A two-line row of vertical density 4: 72 + 4 * 4.
    EXPECT_DOUBLE_EQ(item("info")->height(), 88);
}
