/*
 * Runs the cart line editor in a real QML window and checks that two of its pop-ups, a warning and
 * an expiry notice, can be open together. The fixture stores one item and its two batches, adds
 * the item to the sale's cart and keeps the resulting line; the test then builds a controller over
 * that line and hands it to the scene. Saving raises the warning and choosing a batch raises the
 * notice, so the calls must come in that order. The same steps run in both window shapes and for
 * each language parameter, and each shape ends in a screenshot.
 */
#include "pos_v3/components/cart/cart_line_details_controller.h"

#include "app_model.h"
#include "controls/app_dialog_service.h"
#include "in_memory_credential_store.h"
#include "support/fake_policy_presenter.h"
#include "support/test_time.h"
#include "support/pos_session_fixture.h"
#include "support/scene_window.h"

#include <QSignalSpy>
#include <QTest>

using namespace POSSessionFixture;

namespace {

// Both properties are required, so the map given to show() must hold an entry under each of these
// names. The Loader builds just the editor for the current shape, which keeps a search by object
// name from finding the other shape's pop-ups.
const QString kNoticesScene = QStringLiteral(R"qml(
    required property CartLineDetailsController editor
    required property bool landscape
    Loader {
        anchors.fill: parent
        sourceComponent: window.landscape ? landscapeEditor : portraitEditor
    }
    Component { id: landscapeEditor; LandscapeCartLineDetailsWidget { controller: window.editor; warehouse: "Main Store" } }
    Component { id: portraitEditor; PortraitCartLineDetailsWidget { controller: window.editor } }
)qml");

// A batch-tracked item with a batch that expires first and a later one, added to the cart without a batch.
class EditorNoticesScreenshot : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }

    void SetUp() override
    {
        // The language is set before any text is looked up, so the expected strings and the scene
        // come from the same translation.
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        POSItem batched(QStringLiteral("AMOX"), QStringLiteral("Amoxicillin 500 mg capsules"));
        batched.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
        batched.priceListRate = 85;
        batched.quantity = 40;
        batched.isBatchRequired = true;
        const auto items = await(till.manager->databaseController().getPOSItemRepository());
        await(items->saveItems({batched}));
        // The later batch is listed first, so picking the first one saved would not pass for
        // picking the earliest expiry: 2030-01-31 comes before 2031-05-01.
        await(items->saveBatches({POSBatch{QStringLiteral("B-LATE"), std::nullopt, QStringLiteral("2031-05-01 00:00:00"), QStringLiteral("AMOX"), 50},
                                  POSBatch{QStringLiteral("B-SOON"), std::nullopt, QStringLiteral("2030-01-31 00:00:00"), QStringLiteral("AMOX"), 50}}));
        till.session->currentTransaction()->setCustomer(customer(QStringLiteral("C-1"), QStringLiteral("Ali")));
        await(cart.addOrReplaceItem(SearchItemResult{batched, std::nullopt}));
        line = till.session->currentTransaction()->cart()->lines().last();
    }

    // The language lives in a singleton that outlasts the fixture, so it is put back for the tests
    // that run next.
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    std::unique_ptr<CartLineDetailsController> editor()
    {
        CartLineDetailsController::Setup setup{till.session, appModel, presenter, &cart,
                                               [](CartLinePtr, std::optional<double>) -> QCoro::Task<> { co_return; },
                                               false, [] { return true; }, 0, QStringLiteral("Sales"), {}};
        return std::make_unique<CartLineDetailsController>(std::move(setup), line);
    }

    // The editor's pop-up of that name while it is open, with its message.
    static std::optional<QString> openPopup(QQuickWindow *window, const char *name)
    {
        // A pop-up that is missing and one that is closed both give nullopt, so callers can poll
        // this until a value comes.
        QObject *popup = window->findChild<QObject *>(QString::fromLatin1(name));
        if (!popup || !popup->property("opened").toBool())
            return std::nullopt;
        return popup->property("message").toString();
    }

    // The width of the message's column inside the pop-up's frame.
    static qreal popupWidth(QQuickWindow *window, const char *name)
    {
        const QObject *popup = window->findChild<QObject *>(QString::fromLatin1(name));
        const auto *content = popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
        // The frame is recognised by its wantedWidth property, not by its position among the
        // children. Without a pop-up or such a frame the result is 0, which fails a comparison
        // with a real width.
        for (const QQuickItem *frame : content ? content->childItems() : QList<QQuickItem *>()) {
            if (frame->property("wantedWidth").isValid())
                return frame->property("contentWidth").toReal();
        }
        return 0;
    }

    // Members are built in this order and destroyed in reverse; the cart takes the session, the
    // model and the presenter, so it has to come after them.
    Till till;
    AppModel appModel{std::make_shared<InMemoryCredentialStore>()};
    FakePolicyPresenter presenter;
    AppDialogService dialogs{nullptr};
    POSCartController cart{till.session, appModel, presenter, [] { return true; }};
    CartLinePtr line;
};

TEST_P(EditorNoticesScreenshot, AWarningAndTheFirstExpiryNoticeBothShow)
{
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        auto controller = editor();
        // The spy is attached before the batch is chosen, so the signal cannot be missed.
        QSignalSpy notices(controller.get(), &CartLineDetailsController::expiryNotice);
        SceneWindow scene;
        const QVariantMap properties{{QStringLiteral("editor"), QVariant::fromValue(controller.get())},
                                     {QStringLiteral("landscape"), landscape}};
        ASSERT_NE(scene.show(kNoticesScene, landscape ? QSize(1000, 800) : QSize(420, 820), properties), nullptr);

        // Saving without a batch warns; choosing the later batch then names the one that expires first.
        EXPECT_FALSE(await(controller->onSave()));
        controller->chooseBatch(QStringLiteral("B-LATE"));
        // The notice follows the choice asynchronously. The signal is awaited first and the open
        // pop-up second, which tells a notice never raised from one never shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.count() == 1; }, TestTime::limit(5000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return openPopup(scene.window(), "expiryNotice").has_value(); }, TestTime::limit(5000)));
        EXPECT_EQ(openPopup(scene.window(), "editorWarning"), AppLocalizations::text(QStringLiteral("batch_no_is_req")));
        EXPECT_EQ(openPopup(scene.window(), "expiryNotice"), notices[0][0].toString());
        // The notice is the wider pop-up, where the window has room for it.
        if (landscape) {
            // These widths are compared in the 1000 wide window; the portrait one is 420 wide and
            // leaves hardly any margin around 400.
            EXPECT_EQ(popupWidth(scene.window(), "editorWarning"), 300);
            EXPECT_EQ(popupWidth(scene.window(), "expiryNotice"), 400);
        }
        scene.capture(QStringLiteral("editor_warning_and_expiry_notice_") + (landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")));
        scene.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorNoticesScreenshot, ::testing::Values("en", "ar"));

} // namespace
