/*
 * Loads small QML scenes into a real window and checks what the kit's views show and how they
 * react to clicks, keys and property changes. A test passes the body of a scene to load(), finds
 * items by object name, and reads the visible texts, images and colours from the visual tree. The
 * window counts taps in its own properties, which the scene's handlers raise and windowInt()
 * reads. The lookups use the first loaded scene, so a test calls load() once and before anything
 * else.
 */
#include "app_localizations.h"
#include "controls/app_dialog_service.h"
#include "support/test_time.h"
#include "support/window_settling.h"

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
    // The body is placed inside the window after its own properties, so a scene can hold items and
    // also declare more window properties. Returns null when the QML does not load, which the
    // callers assert on.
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
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, TestTime::limit(5000)));
        return window;
    }

    [[nodiscard]] QQuickItem *item(const char *name) const
    {
        // Searches the object tree, not the visual one, and gives null for an unknown name. A
        // scene must have loaded, as the list of root objects is used unchecked.
        return m_engine.rootObjects().constFirst()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

    [[nodiscard]] int windowInt(const char *property) const
    {
        // An unknown property also reads as 0, so a misspelt name looks like "no taps".
        return m_engine.rootObjects().constFirst()->property(property).toInt();
    }

    // The texts that are visible inside an item, in tree order.
    static QStringList visibleTexts(QQuickItem *root)
    {
        QStringList texts;
        // Visibility includes that of the parents, so a hidden item ends the search of its whole
        // branch. Opacity plays no part.
        if (!root->isVisible())
            return texts;
        // Labels count as texts through their base class. What is typed in a single-line field
        // does not, as that is a QQuickTextInput.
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
        // Compares only the end of the address, so the folder does not matter. It does not check
        // that the image could be loaded.
        if (root->inherits("QQuickImage") && root->property("source").toString().endsWith(name))
            return true;
        const auto children = root->childItems();
        return std::any_of(children.begin(), children.end(), [&](QQuickItem *child) { return showsImage(child, name); });
    }

    static void click(QQuickItem *target, QPointF at = {-1, -1})
    {
        // A negative x stands for "the centre". The point is in the item's own coordinates and is
        // turned into window coordinates for the click.
        const QPointF local = at.x() < 0 ? QPointF(target->width() / 2, target->height() / 2) : at;
        QTest::mouseClick(target->window(), Qt::LeftButton, {}, target->mapToScene(local).toPoint());
    }

    AppDialogService m_service{nullptr};
    // Declared after the service, so the engine and its views are destroyed first.
    QQmlApplicationEngine m_engine;
};

TEST_F(ControlViews, StatusBarShowsConnectivityMessageAndUnsyncedCount)
{
    // The bar reads isOnline from whatever object it is given, so a plain QtObject is enough to
    // drive it.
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

    // The whole list is compared, so this also proves that no message and no unsynced count show
    // at the start.
    EXPECT_EQ(visibleTexts(bar), QStringList{online});
    EXPECT_TRUE(showsImage(bar, QStringLiteral("done_all.svg")));
    EXPECT_EQ(bar->property("color").value<QColor>(), QColor(0x48A53A));

    // A visible but empty text would add an empty string to the list, so the bar must leave it out
    // completely.
    bar->setProperty("message", QString());
    EXPECT_EQ(visibleTexts(bar), QStringList{online});

    bar->setProperty("unsyncedCount", 1);
    bar->setProperty("message", QStringLiteral("Till 3"));
    // Looked up as a QObject because it is not a visual item and item() would not find it.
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
    const QPointer<QQuickItem> disabler = item("disabler");
    ASSERT_NE(disabler, nullptr);

    // The centre of the disabler is also the centre of the button, so one click shows both that
    // the button gets nothing and that the disabler reports it.
    click(disabler);
    EXPECT_EQ(windowInt("taps"), 0);
    EXPECT_EQ(windowInt("disabledTaps"), 1);
    // The fading is on the item that holds the button, so it is read from the button's parent.
    EXPECT_DOUBLE_EQ(item("button")->parentItem()->opacity(), 0.5);

    disabler->setProperty("disabled", false);
    click(disabler);
    EXPECT_EQ(windowInt("taps"), 1);
    // Still 1 from the first click: once enabled, a tap reaches the button alone.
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
    const QPointer<QQuickItem> button = item("button");
    ASSERT_NE(button, nullptr);
    // The colour is on the first visual child, so this depends on the order of the children inside
    // the widget.
    const QPointer<QQuickItem> face = button->childItems().constFirst();

    click(button);
    EXPECT_EQ(windowInt("taps"), 0);
    // A busy button keeps its own colour and hides its text; only a disabled one turns grey, as
    // checked further down.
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
    // A count of 0 hides the badge completely; a badge with "0" would add a second text.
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
    // The label comes first in tree order, before any other text of the field.
    EXPECT_EQ(visibleTexts(item("mandatory")).constFirst(), QStringLiteral("Name *"));
    EXPECT_EQ(visibleTexts(item("optional")).constFirst(), QStringLiteral("Name"));
}

TEST_F(ControlViews, ExpandableDescriptionOffersSeeMoreOnlyWhenItIsCut)
{
    // Three lines are the limit: the first text has exactly three and fits, the second has four
    // and is cut. The raw string passes \n on unchanged, and QML turns it into line breaks.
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
    // Has to stay true while all lines are shown, because "see less" is still needed to fold the
    // text again.
    EXPECT_TRUE(four->property("exceeds").toBool());
    EXPECT_TRUE(visibleTexts(four).contains(AppLocalizations::text(QStringLiteral("see_less"))));
}

TEST_F(ControlViews, PopupContentIsAtMostHalfTheWindowWide)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    AppPopup { objectName: "popup"; title: "t"; wantedWidth: 300 }
)qml")), nullptr);
    // Half of the 500 wide window is 250, which is less than the wanted 300.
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
    const QPointer<QQuickItem> field = item("field");
    ASSERT_NE(field, nullptr);

    click(field);
    ASSERT_TRUE(field->hasActiveFocus());

    // Well below the 200 wide field at the top, so the click lands on the empty part of the
    // scaffold.
    click(item("screen"), QPointF(250, 300));
    EXPECT_FALSE(field->hasActiveFocus());

    click(field);
    EXPECT_TRUE(field->hasActiveFocus()) << "a tap that a control takes keeps its focus";
}

TEST_F(ControlViews, NoInternetPopupOfTheErrorPolicyStaysOnATapOutsideTheKitsOneGoes)
{
    // The host shows in this window what the service puts into its surface model.
    ASSERT_NE(load(QStringLiteral("    AppSurfaceHost {}\n")), nullptr);
    QQuickWindow *window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
    AppSurfaceModel *surfaces = m_service.surfaces();

    m_service.showNoInternetPopup();
    // The click has to wait for the open popup; an earlier one would hit the bare window and prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowSettling::popupOpen(*window); }, TestTime::limit(5000)));
    // Close to the corner and so outside the popup.
    click(window->contentItem(), QPointF(5, 5));
    EXPECT_EQ(surfaces->rowCount(), 1) << "the error policy's pop-up closes only with its close button";

    // Removes the first popup, so that the count below concerns the second one alone.
    surfaces->closeTopmost();
    m_service.showNoInternetConnectionPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowSettling::popupOpen(*window); }, TestTime::limit(5000)));
    click(window->contentItem(), QPointF(5, 5));
    // The closing is waited for and not read at once, unlike the check above that expects no
    // change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return surfaces->rowCount() == 0; }, TestTime::limit(1000)));
}

TEST_F(ControlViews, DetailLineIsAsHighAsItsTwoLineRow)
{
    ASSERT_NE(load(QStringLiteral(R"qml(
    ItemInfoWidget { objectName: "info"; preferredWidth: 300; title: "Date"; value: "2024-05-01" }
)qml")), nullptr);
    // A two-line row of vertical density 4: 72 + 4 * 4.
    EXPECT_DOUBLE_EQ(item("info")->height(), 88);
}

TEST_F(ControlViews, ToggleFlipsItselfThenReportsTheNewValue)
{
    // concat() makes a new array for each report, and the assignment puts it into the window
    // property.
    ASSERT_NE(load(QStringLiteral(R"qml(
    property var reported: []
    AppToggleButton {
        objectName: "toggle"
        width: 300
        onLabel: "On"
        offLabel: "Off"
        value: false
        onFlipped: (value) => window.reported = window.reported.concat([value])
    }
)qml")), nullptr);
    const QPointer<QQuickItem> toggle = item("toggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(visibleTexts(toggle), QStringList{QStringLiteral("Off")});

    click(toggle);
    // No handler in the scene writes value, so the toggle must have changed it itself.
    EXPECT_TRUE(toggle->property("value").toBool());
    EXPECT_EQ(visibleTexts(toggle), QStringList{QStringLiteral("On")});
    EXPECT_TRUE(showsImage(toggle, QStringLiteral("switch_on.svg")));

    // Key events go to the item with the active focus, so the Space key needs this first.
    toggle->forceActiveFocus();
    QTest::keyClick(toggle->window(), Qt::Key_Space);
    EXPECT_FALSE(toggle->property("value").toBool());
    // The handler gets the value after each flip: true from the click, false from the Space key.
    EXPECT_EQ(m_engine.rootObjects().constFirst()->property("reported").toList(), (QVariantList{true, false}));
}

TEST_F(ControlViews, DisabledAndSelectedTilesColourTheirTextsAndIcons)
{
    // Each part has a colour of its own, so the test can tell whether the tile overrides it and
    // whether it comes back.
    ASSERT_NE(load(QStringLiteral(R"qml(
    CustomListTile {
        objectName: "tile"
        width: 400
        selectedTileColor: "#FDE3D6"
        title: Label { objectName: "title"; text: "Title"; color: "#123456" }
        subtitle: Label { objectName: "subtitle"; text: "Subtitle"; color: "#654321" }
        trailing: AppIcon { objectName: "icon"; source: "qrc:/Vendora/assets/icons/forward.svg"; color: "#00FF00" }
    }
)qml")), nullptr);
    QQuickItem *tile = item("tile");
    const auto colourOf = [&](const char *name) { return item(name)->property("color").value<QColor>(); };
    // Read while the tile is enabled, for the comparison after it is disabled.
    const QColor normalText = tile->property("textColor").value<QColor>();

    tile->setProperty("enabled", false);
    EXPECT_EQ(colourOf("title"), tile->property("textColor").value<QColor>());
    EXPECT_EQ(colourOf("subtitle"), tile->property("subtitleColor").value<QColor>());
    EXPECT_EQ(colourOf("icon"), tile->property("iconColor").value<QColor>());
    // The check of the title above compares with the tile's current colour and would also pass if
    // that had not changed; this one proves that it did.
    EXPECT_NE(colourOf("title"), normalText);
    // A disabled tile must also be skipped when moving with the Tab key.
    EXPECT_FALSE(tile->property("activeFocusOnTab").toBool());

    tile->setProperty("enabled", true);
    // The overriding is temporary: each part gets back the colour it was given in the scene.
    EXPECT_EQ(colourOf("title"), QColor(0x123456));
    EXPECT_EQ(colourOf("subtitle"), QColor(0x654321));
    EXPECT_EQ(colourOf("icon"), QColor(0x00FF00));

    tile->setProperty("selected", true);
    EXPECT_EQ(colourOf("title"), QColor(0xEB5333));
    EXPECT_EQ(colourOf("icon"), QColor(0xEB5333));
    // The background takes the colour set in the scene, while the title and the icon take the
    // accent colour.
    EXPECT_EQ(tile->property("background").value<QQuickItem *>()->property("color").value<QColor>(), QColor(0xFDE3D6));
}

TEST_F(ControlViews, FieldsValidateAndSubmittingMovesToTheNextField)
{
    // Chains three kinds of field: first to second to third. nextField takes the inner input item,
    // so the scene passes second.field and not the control.
    ASSERT_NE(load(QStringLiteral(R"qml(
    Column {
        AppTextFormField { objectName: "first"; width: 300; hint: "First"; nextField: second.field
            validator: RequiredFieldValidator {} }
        AppTextFormFieldWithoutAssets { id: second; objectName: "second"; width: 300; label: "Second"; nextField: third.field
            autoValidate: true; validator: RequiredFieldValidator { message: "Needed" } }
        PrimaryTextFormField { id: third; objectName: "third"; width: 300; label: "Third"
            suffixView: Label { objectName: "suffix"; text: "kg" } }
    }
)qml")), nullptr);
    const QPointer<QQuickItem> first = item("first");
    const QPointer<QQuickItem> second = item("second");
    ASSERT_TRUE(first && second);

    // Checked only when asked: an empty field is marked by colour alone, without a message.
    EXPECT_FALSE(first->property("showsError").toBool());
    QVariant valid;
    // A QML function hands back its result as a QVariant, so the return argument must have that
    // type for the call to match.
    QMetaObject::invokeMethod(first.data(), "validate", Q_RETURN_ARG(QVariant, valid));
    EXPECT_FALSE(valid.toBool());
    EXPECT_TRUE(first->property("showsError").toBool());
    // A validator without a message gives a single space: the field counts as wrong, but there is
    // nothing to read.
    EXPECT_EQ(first->property("validationError").toString(), QStringLiteral(" "));

    // Checked at each edit: the message shows under the field until it is filled.
    EXPECT_TRUE(visibleTexts(second).contains(QStringLiteral("Needed")));
    // Setting the text from outside counts as an edit for a field that validates itself.
    second->setProperty("text", QStringLiteral("x"));
    EXPECT_FALSE(visibleTexts(second).contains(QStringLiteral("Needed")));

    // Enter moves on to the given next field; the last one is only left.
    first->forceActiveFocus();
    // The key is sent to the window, which passes it to the focused item, so the same line works
    // at each step of the chain.
    QTest::keyClick(first->window(), Qt::Key_Return);
    EXPECT_TRUE(second->property("field").value<QQuickItem *>()->hasActiveFocus());
    QTest::keyClick(first->window(), Qt::Key_Return);
    const QPointer<QQuickItem> third = item("third")->property("field").value<QQuickItem *>();
    EXPECT_TRUE(third->hasActiveFocus());
    QTest::keyClick(first->window(), Qt::Key_Return);
    // The third field has no nextField, so Return only takes the focus away.
    EXPECT_FALSE(third->hasActiveFocus());
    EXPECT_TRUE(visibleTexts(item("third")).contains(QStringLiteral("kg")));
}

// A deletion reason in the other script than the screen's stands at the start side, beside its radio.
TEST_F(ControlViews, ReasonTextStandsBesideItsRadioInEitherDirection)
{
    // Each text runs against its surroundings: Arabic in a left-to-right column and English in a
    // mirrored one. Aligned by script alone, each would stand on the far side from its radio.
    QQuickWindow *window = load(QStringLiteral(R"qml(
    Column {
        width: 500
        RadioItemWidget { objectName: "leftToRight"; width: 500; reason: "لم أعد أعمل هنا" }
        Column {
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            RadioItemWidget { objectName: "rightToLeft"; width: 500; reason: "I no longer work here" }
        }
    }
)qml"));
    ASSERT_TRUE(window);
    const auto alignment = [&](const char *name) {
        const auto *label = item(name)->property("contentItem").value<QQuickItem *>();
        // The effective value already includes the mirroring, so it tells the side on which the
        // text is really drawn.
        return label->property("effectiveHorizontalAlignment").toInt();
    };
    EXPECT_EQ(alignment("leftToRight"), Qt::AlignLeft);
    EXPECT_EQ(alignment("rightToLeft"), Qt::AlignRight);
}
