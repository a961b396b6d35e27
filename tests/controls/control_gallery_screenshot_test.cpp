/*
 * Draws the control kit in real windows and saves a picture of each scene in English and in
 * Arabic. A test calls show() to load a scene into a new engine, puts the controls or the dialog
 * service into the wanted state, and then calls capture(), which waits, saves the image and fails
 * on logged view errors. Most tests only need their picture; a few also check button states or the
 * answer of a popup. The translation tables and the style are set once for the suite, before the
 * first scene is loaded.
 */
#include "gallery_scenes.h"

#include "app_localizations.h"
#include "app_theme/app_fonts.h"
#include "controls/app_dialog_service.h"
#include "controls/app_rounded_loading_button_controller.h"
#include "pos_v3/database/pos_database_open_failure_dialog.h"
#include "support/await.h"
#include "support/log_capture.h"

#include "support/screenshots.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

using namespace std::chrono_literals;
using Controller = AppRoundedLoadingButtonController;

// Fills one language from the JSON resource. A value that is not a string becomes an empty text.
// The assertions leave only this function, so after a failed open the table stays unset and the
// suite goes on.
void loadTranslationTable(const QString &code)
{
    QFile file(QStringLiteral(":/Vendora/assets/locale/localization_%1.json").arg(code));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << code.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    QHash<QString, QString> table;
    for (auto it = object.begin(); it != object.end(); ++it)
        table.insert(it.key(), it.value().toString());
    AppLocalizations::instance().setTable(code, table);
}

// Holds a button in one state of its run for as long as the picture is taken.
QCoro::Task<> holdForever(std::chrono::milliseconds)
{
    // The requested length is ignored: any pause must outlast the picture, even the shortest one.
    co_await QCoro::sleepFor(1h);
}

class ControlGalleryScreenshot : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite()
    {
        // Qt Quick Controls takes its style when the controls are first loaded, so this has to
        // come before any scene.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppFonts::load();
        loadTranslationTable(QStringLiteral("en"));
        loadTranslationTable(QStringLiteral("ar"));
    }

    void SetUp() override
    {
        m_language = QString::fromLatin1(GetParam());
        // Set before the scene is loaded, so its texts and direction are right from the first
        // frame.
        AppLocalizations::instance().setCurrentLanguage(m_language);
        m_outputDir = Screenshots::outputDir();
    }

    // The language belongs to a shared instance and would otherwise carry over into later tests of
    // the same process.
    void TearDown() override { AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en")); }

    // Returns null when the scene does not load, after reporting the captured log as the failure.
    // Each call replaces the engine and with it the window of an earlier call.
    QQuickWindow *show(const QString &scene, const QVariantMap &properties = {})
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // Has to come before loadData: initial properties are applied while the root object is
        // being created, so the bindings of the scene can use them at once.
        m_engine->setInitialProperties(properties);
        m_engine->loadData((gallery::kHeader + scene).toUtf8(), QUrl(QStringLiteral("qrc:/gallery/Scene.qml")));
        if (m_engine->rootObjects().isEmpty()) {
            ADD_FAILURE() << m_log.lines().join(QLatin1Char('\n')).toStdString();
            return nullptr;
        }
        auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        if (window) {
            // An expectation, not an assertion: a window that is exposed too late is reported but
            // still returned.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window, TestTime::limit(5000)));
        }
        return window;
    }

    // Lets animations settle, saves the picture and checks that no view reported an error.
    void capture(QQuickWindow *window, const QString &name)
    {
        // Lets tests pass the result of show() straight in. It ends only this function, so a test
        // that uses the window earlier needs its own check.
        ASSERT_NE(window, nullptr);
        QTest::qWait(700);
        // The language is part of the name, for example toasts_ar.png, so the two runs do not
        // overwrite each other.
        const QString path = QStringLiteral("%1/%2_%3.png").arg(m_outputDir, name, m_language);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // QML warnings name the address of their source, so this filter picks out those of the
        // views. The log spans the whole test, so a second capture also sees the warnings from
        // before the first.
        const QStringList problems = m_log.lines().filter(QStringLiteral("qrc:/"));
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }

    QString m_language;
    QString m_outputDir;
    LogCapture m_log;
    AppDialogService m_service{nullptr};
    // Last member, so it is destroyed first, while the service and the log capture still exist.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

TEST_P(ControlGalleryScreenshot, ButtonsAndFields)
{
    // Each call makes an action whose task answers true without suspending, so the run gets to its
    // success mark inside tap().
    auto succeed = [] { return [] { return QCoro::Task<bool>([]() -> QCoro::Task<bool> { co_return true; }()); }; };
    Controller idle(succeed());
    Controller loading([]() -> QCoro::Task<bool> {
        co_await QCoro::sleepFor(1h);
        co_return true;
    });
    Controller success(succeed());
    Controller error([]() -> QCoro::Task<bool> { co_return false; });
    Controller disabled(succeed());
    disabled.setEnabled(false);
    // Must be set before the taps: both runs reach their first pause at once, and that pause is
    // what keeps the mark on screen. The loading button is held by its own action instead.
    for (Controller *held : {&success, &error})
        held->setPause(holdForever);

    // The scene gets plain pointers to controllers that live on the stack of this test.
    QQuickWindow *window = show(gallery::kButtons, {{QStringLiteral("idleButton"), QVariant::fromValue(&idle)},
                                                    {QStringLiteral("loadingButton"), QVariant::fromValue(&loading)},
                                                    {QStringLiteral("successButton"), QVariant::fromValue(&success)},
                                                    {QStringLiteral("errorButton"), QVariant::fromValue(&error)},
                                                    {QStringLiteral("disabledButton"), QVariant::fromValue(&disabled)}});
    // The other two stay untouched and show the idle and the disabled look.
    for (Controller *running : {&loading, &success, &error})
        running->tap();
    capture(window, QStringLiteral("buttons_and_fields"));
    // Read after the picture, which proves that the three runs were still held while it was taken.
    EXPECT_EQ(loading.state(), Controller::ButtonState::Loading);
    EXPECT_EQ(success.state(), Controller::ButtonState::Success);
    EXPECT_EQ(error.state(), Controller::ButtonState::Error);
    // The controllers go at the end of this function, before the fixture's members, so the views
    // that point to them have to go first.
    m_engine.reset();
}

TEST_P(ControlGalleryScreenshot, ListTilesAndScreenParts)
{
    capture(show(gallery::kTiles), QStringLiteral("list_tiles_and_parts"));
}

TEST_P(ControlGalleryScreenshot, AppBarsAndStatusBars)
{
    capture(show(gallery::kBars), QStringLiteral("app_bars_and_status_bars"));
}

TEST_P(ControlGalleryScreenshot, PortraitStatusBarAndBadge)
{
    QQuickWindow *window = show(gallery::kPortraitBars);
    // Needed here because the resize uses the window before capture() can check it.
    ASSERT_NE(window, nullptr);
    window->resize(420, 740);
    capture(window, QStringLiteral("portrait_status_bar_and_badge"));
}

TEST_P(ControlGalleryScreenshot, Toasts)
{
    QQuickWindow *window = show(gallery::kEmpty);
    m_service.showToast(AppLocalizations::text(QStringLiteral("text_copied")));
    m_service.showTopToast(AppToastModel::Kind::Success, AppLocalizations::text(QStringLiteral("online")), 10.0);
    m_service.showTopToast(AppToastModel::Kind::Error, AppLocalizations::text(QStringLiteral("item_not_found")), 110.0);
    // The text is repeated four times to show how a toast holds a long message.
    m_service.showTopToast(AppToastModel::Kind::Neutral,
                           AppLocalizations::text(QStringLiteral("need_technical_support")).repeated(4), 210.0);
    capture(window, QStringLiteral("toasts"));
}

TEST_P(ControlGalleryScreenshot, ErrorDialogWithDetails)
{
    QQuickWindow *window = show(gallery::kEmpty);
    // The details are five lines shaped like a failed request with its call trace, so the picture
    // shows text of uneven length.
    auto closed = m_service.showErrorDialog(
        AppLocalizations::text(QStringLiteral("need_technical_support")),
        QStringLiteral("HTTP 500 while posting /api/pos/invoices\nAuthorization: Bearer abc.def.ghi\n"
                       "at POSTransactionsController.createTransaction (pos_transactions_controller.cpp:412)\n"
                       "at UnauthorizedHandler.call (unauthorized_handler.cpp:57)\nat QCoro::Task::resume"));
    capture(window, QStringLiteral("error_dialog_with_details"));
    m_service.closeTopmost();
}

TEST_P(ControlGalleryScreenshot, NoInternetPopup)
{
    QQuickWindow *window = show(gallery::kEmpty);
    m_service.showNoInternetConnectionPopup();
    capture(window, QStringLiteral("no_internet_popup"));
}

TEST_P(ControlGalleryScreenshot, AppPopupWithTwoButtons)
{
    QQuickWindow *window = show(gallery::kEmpty);
    // Nobody answers this popup; the task is kept in a variable and never awaited.
    auto result = m_service.showDialog(QUrl(QStringLiteral("qrc:/Vendora/controls/OkCancelPopupWidget.qml")),
                                       {{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("need_technical_support"))},
                                        {QStringLiteral("confirmLabel"), AppLocalizations::text(QStringLiteral("ok"))},
                                        {QStringLiteral("cancelLabel"), AppLocalizations::text(QStringLiteral("see_less"))}});
    capture(window, QStringLiteral("app_popup"));
}

TEST_P(ControlGalleryScreenshot, ConfirmPopupAnswersWithItsButtons)
{
    QQuickWindow *window = show(gallery::kEmpty);
    // Awaited only at the end: waiting here would never finish, since the answer comes from the
    // signal sent below.
    auto answer = m_service.showDialog(QUrl(QStringLiteral("qrc:/Vendora/controls/ConfirmPopup.qml")),
                                       {{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("pos_profile_missing_download"))},
                                        {QStringLiteral("confirmLabel"), AppLocalizations::text(QStringLiteral("download"))},
                                        {QStringLiteral("cancelLabel"), AppLocalizations::text(QStringLiteral("cancel"))}});
    capture(window, QStringLiteral("confirm_popup"));
    QList<QQuickItem *> open{window->contentItem()};
    QQuickItem *popup = nullptr;
    // Walks the visual tree level by level and stops at the first item that has the signal. The
    // popup is found by what it can send, so the test needs no object name.
    while (!open.isEmpty() && !popup) {
        QQuickItem *item = open.takeFirst();
        if (item->metaObject()->indexOfSignal("confirmed()") >= 0)
            popup = item;
        open << item->childItems();
    }
    ASSERT_NE(popup, nullptr);
    // Calling a signal by name emits it, which has the effect of the confirm button without
    // depending on where that button is drawn.
    QMetaObject::invokeMethod(popup, "confirmed");
    // A task can be moved but not copied, so it is handed over to await().
    EXPECT_TRUE(await(std::move(answer)).toBool());
}

TEST_P(ControlGalleryScreenshot, FeatureNotSupportedPopup)
{
    QQuickWindow *window = show(gallery::kEmpty);
    auto result = m_service.showDialog(QUrl(QStringLiteral("qrc:/Vendora/controls/FeatureNotSupportedPopup.qml")));
    capture(window, QStringLiteral("feature_not_supported_popup"));
}

TEST_P(ControlGalleryScreenshot, DatabaseOpenFailureDialog)
{
    QQuickWindow *window = show(gallery::kEmpty);
    // The dialog gets a raw technical message, long enough to show how it wraps.
    POSDatabaseOpenFailureDialog::show(
        m_service, QStringLiteral("There is no migration supplied to update the database to the current version. Aborting the migration."));
    capture(window, QStringLiteral("database_open_failure_dialog"));
}

TEST_P(ControlGalleryScreenshot, BottomSheet)
{
    QQuickWindow *window = show(gallery::kEmpty);
    auto result = m_service.showBottomSheet(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSEmptyWidget.qml")),
                                            {{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("no_items"))},
                                             {QStringLiteral("image"), QStringLiteral("qrc:/Vendora/assets/no_items_image.svg")}},
                                            AppLocalizations::text(QStringLiteral("error_details")));
    capture(window, QStringLiteral("bottom_sheet"));
}

TEST_P(ControlGalleryScreenshot, LandscapeDialogAndPopup)
{
    QQuickWindow *window = show(gallery::kEmpty);
    auto popup = m_service.showLandscapePopup(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSEmptyWidget.qml")),
                                              {{QStringLiteral("title"), AppLocalizations::text(QStringLiteral("no_results"))},
                                               {QStringLiteral("image"), QStringLiteral("qrc:/Vendora/assets/no_results_image.svg")}});
    capture(window, QStringLiteral("landscape_popup"));
    // The popup has to go before the dialog opens, or the second picture would show both.
    m_service.closeTopmost();
    // Unlike the popup above, this one is given a title and explicit numbers, 600 and 300.
    auto dialog = m_service.showLandscapeDialog(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSErrorWidget.qml")),
                                                {{QStringLiteral("message"), AppLocalizations::text(QStringLiteral("item_not_found"))}},
                                                AppLocalizations::text(QStringLiteral("error_details")), 600, 300);
    capture(window, QStringLiteral("landscape_dialog"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ControlGalleryScreenshot, ::testing::Values("en", "ar"));

} // namespace
