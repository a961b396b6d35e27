#include "payment_entry_fixture.h"

#include "app_router.h"
#include "configuration/app_policy_presenter.h"
#include "controls/app_dialog_service.h"
#include "pos_v3/controllers/pos_texts.h"
#include "string_extensions.h"
#include "support/focus_mark.h"
#include "support/scene_window.h"
#include "support/screenshots.h"
#include "support/test_time.h"
#include "support/text_fit.h"
#include "support/till_shape.h"

#include <QDir>

#include <algorithm>

using namespace PaymentEntryFixture;

namespace {

// The payment entry with a customer, an amount and three of seven invoices selected.
class PaymentEntryScene : public Base
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    // The invoices `first` lead the customer's list.
    void start(const char *language, const QJsonArray &first = {})
    {
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(language));
        QJsonArray rows = first;
        for (const QJsonValue &row : QJsonArray{invoiceRow(QStringLiteral("INV-A"), QStringLiteral("60")), invoiceRow(QStringLiteral("INV-B"), QStringLiteral("70")),
                                                invoiceRow(QStringLiteral("INV-C"), QStringLiteral("-30"))})
            rows.append(row);
        for (int index = 4; index <= 7; ++index)
            rows.append(invoiceRow(QStringLiteral("INV-%1").arg(index, 4, 10, QLatin1Char('0')), QStringLiteral("%1.50").arg(index * 25)));
        setInvoices(rows);
    }
    void TearDown() override
    {
        m_dialogs.surfaces()->closeDialogs();
        m_scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        Base::TearDown();
    }

    void showEntry(QSize size)
    {
        ASSERT_TRUE(m_scene.show(QStringLiteral(R"qml(
    required property POSPaymentEntryController entryController
    POSPaymentEntryScreen { anchors.fill: parent; controller: window.entryController }
)qml"),
                                 size, {{QStringLiteral("entryController"), QVariant::fromValue(controller.get())}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->stateName() == QStringLiteral("masterDataLoaded"); }, TestTime::limit(5000)));
        controller->selectCustomer(customerRow());
        await(controller->getUnpaidInvoices());
        const auto entry = stateAs<POSInvoicesLoadedState>();
        ASSERT_NE(entry, nullptr);
        controller->setAmount(100);
        select(*entry, {QStringLiteral("INV-C"), QStringLiteral("INV-A"), QStringLiteral("INV-B")});
    }

    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
};

// On a landscape and a portrait till, in English and Arabic.
class PaymentEntryScreenshot : public PaymentEntryScene, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        PaymentEntryScene::SetUp();
        start(GetParam());
    }
};

// The invoice table's columns share a narrow table: the invoice number keeps the room its text
// needs, and every cell of a row stays inside the row, clear of its neighbours. The first invoice
// has a long number and a large amount, each one word no line may break.
class PaymentEntryFits : public PaymentEntryScene, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override
    {
        PaymentEntryScene::SetUp();
        start(GetParam().language, {invoiceRow(QStringLiteral("SINV-2026-000123"), QStringLiteral("1234567.50"))});
    }
};

// A landscape till of either size and language, its pictures drawn on the display.
class PaymentEntryInSightScreenshot : public PaymentEntryScene, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override
    {
        PaymentEntryScene::SetUp();
        start(GetParam().language);
    }
};

[[nodiscard]] QRectF sceneRectOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// The unpaid invoices keep above the buttons: their list ends where the buttons begin, and Tab
// reaches each control of the card, "see all" last, where the cashier sees it.
TEST_P(PaymentEntryInSightScreenshot, TheInvoicesAndTheirLinkStayAboveTheButtons)
{
    showEntry(GetParam().size);
    QQuickWindow *window = m_scene.window();
    ASSERT_TRUE(Screenshots::activate(*window));
    const QPointer<QQuickItem> panel = m_scene.find(QStringLiteral("entryDetailsPanel"));
    const QPointer<QQuickItem> seeAll = m_scene.find(QStringLiteral("invoicesSeeAll"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(seeAll, nullptr);
    const QString shape = QStringLiteral("%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height());
    m_scene.capture(QStringLiteral("payment_entry_invoices_in_sight_") + shape);
    ASSERT_TRUE(panel && seeAll);
    for (const char *button : {"submitEntry", "newEntry"}) {
        QQuickItem *below = m_scene.find(QString::fromLatin1(button));
        ASSERT_NE(below, nullptr) << button;
        EXPECT_LE(sceneRectOf(panel).bottom(), sceneRectOf(below).top()) << button;
    }

    m_scene.find(QStringLiteral("invoicesCheckAll"))->forceActiveFocus(Qt::TabFocusReason);
    const auto onSeeAll = [&] { return seeAll && (seeAll == window->activeFocusItem() || seeAll->isAncestorOf(window->activeFocusItem())); };
    QStringList hidden;
    for (int presses = 0; presses < 20 && !onSeeAll(); ++presses) {
        QTest::keyClick(window, Qt::Key_Tab);
        const QQuickItem *focused = window->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        if (!FocusMark::detail::inSight(focused))
            hidden << (focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className()) : focused->objectName());
    }
    ASSERT_TRUE(onSeeAll());
    m_scene.capture(QStringLiteral("payment_entry_see_all_focused_") + shape);
    EXPECT_TRUE(hidden.isEmpty()) << "out of sight: " << hidden.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaymentEntryInSightScreenshot,
                         ::testing::Values(TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"}, TillShape{QSize(1024, 768), "en"},
                                           TillShape{QSize(1024, 768), "ar"}));

TEST_P(PaymentEntryScreenshot, Landscape)
{
    showEntry(QSize(1280, 800));
    m_scene.capture(QStringLiteral("payment_entry_landscape"));
    EXPECT_EQ(m_scene.find(QStringLiteral("invoiceAllocated_INV-C"))->property("text").toString(), StringExtensions::signFirst(QStringLiteral("-30.00")));
    EXPECT_NE(m_scene.find(QStringLiteral("invoicesSeeAll")), nullptr) << "six of seven rows";
}

TEST_P(PaymentEntryScreenshot, Portrait)
{
    showEntry(QSize(480, 900));
    m_scene.capture(QStringLiteral("payment_entry_portrait"));
    EXPECT_EQ(m_scene.find(QStringLiteral("invoiceAllocated_INV-B"))->property("text").toString(), QStringLiteral("70.00"));
}

// On a landscape till the cashier tabs from the chosen customer through the mode to the fields
// typed first, the amount marked with its underline, and only then into the unpaid invoices.
TEST_P(PaymentEntryScreenshot, LandscapeTabReachesTheAmountBeforeTheInvoices)
{
    showEntry(QSize(1280, 800));
    QQuickWindow *window = m_scene.window();
    ASSERT_TRUE(Screenshots::activate(*window));
    QQuickItem *customer = m_scene.find(QStringLiteral("personSelected"));
    ASSERT_NE(customer, nullptr);
    customer->forceActiveFocus(Qt::TabFocusReason);
    const QPointer<QQuickItem> amount = m_scene.find(QStringLiteral("paymentEntryAmount"))->property("field").value<QQuickItem *>();
    ASSERT_NE(amount, nullptr);
    const auto onAmount = [&] { return amount && amount->hasActiveFocus(); };

    const auto name = [&] {
        const QQuickItem *focused = window->activeFocusItem();
        return !focused ? QStringLiteral("nothing") : focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                                                                     : focused->objectName();
    };
    QStringList passed;
    for (int presses = 0; presses < 30 && !onAmount(); ++presses) {
        QTest::keyClick(window, Qt::Key_Tab);
        passed << name();
    }
    ASSERT_TRUE(onAmount()) << passed.join(u' ').toStdString();
    EXPECT_TRUE(passed.contains(QStringLiteral("modePay"))) << passed.join(u' ').toStdString();
    for (const QString &stop : passed)
        EXPECT_FALSE(stop.startsWith(QStringLiteral("invoice"))) << passed.join(u' ').toStdString();
    EXPECT_EQ(FocusMark::missing(*window), QString());
    m_scene.capture(QStringLiteral("payment_entry_landscape_amount_focused"));

    // The invoices follow the typed fields; Shift+Tab walks the same way back.
    passed.clear();
    for (int presses = 0; presses < 10 && !name().startsWith(QStringLiteral("invoice")); ++presses) {
        QTest::keyClick(window, Qt::Key_Tab);
        passed << name();
    }
    ASSERT_TRUE(name().startsWith(QStringLiteral("invoice"))) << passed.join(u' ').toStdString();
    for (int presses = 0; presses < 10 && !onAmount(); ++presses)
        QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(onAmount()) << name().toStdString();
}

// The service kept the entry but its answer was lost: the screen keeps saying it may have been
// received, not that the till is offline, and keeps the entry as it went, greyed, saying why when
// touched, until Submit sends the same entry again; the submitted entry shows what was sent.
TEST_P(PaymentEntryScreenshot, ALostAnswerKeepsTheEntryAsItWentUntilItIsSentAgain)
{
    size_t entries = 0;
    for (const QSize size : {QSize(1280, 800), QSize(800, 1280)}) {
        SCOPED_TRACE(size.width());
        AppPolicyPresenter shown(m_dialogs, AppRouter::instance());
        controller = std::make_unique<Controller>(Controller::Dependencies{
            &model, till.session, UnauthorizedHandler(shown, []() -> QCoro::Task<> { co_return; }), &shown,
            std::make_shared<POSPrinterController>(std::make_shared<PrintService>(printer, [](QPrinter &) -> QCoro::Task<bool> { co_return true; })),
            &sender()});
        showEntry(size);
        ledger.dropAnswers(1);
        const auto press = [&](const char *name) {
            QQuickItem *button = m_scene.find(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            m_scene.click(button);
        };
        ASSERT_NO_FATAL_FAILURE(press("submitEntry"));
        const QString said = AppLocalizations::text(QStringLiteral("payment_entry_answer_lost")) + QLatin1Char('\n')
                             + AppLocalizations::text(QStringLiteral("payment_entry_kept_as_sent"));
        const auto noticeShown = [&] {
            const QQuickItem *notice = m_scene.find(QStringLiteral("sendNotice"));
            return notice && notice->property("text").toString() == said;
        };
        ASSERT_TRUE(QTest::qWaitFor(noticeShown, TestTime::limit(10000)));
        EXPECT_EQ(m_dialogs.surfaces()->rowCount(), 0) << "no pop-up claims the till is offline";
        EXPECT_EQ(m_dialogs.toasts()->rowCount(), 0);
        const QPointer<QQuickItem> amount = m_scene.find(QStringLiteral("paymentEntryAmount"));
        ASSERT_NE(amount, nullptr);
        EXPECT_FALSE(amount->isEnabled()) << "the amount stays as it went";
        EXPECT_FALSE(m_scene.find(QStringLiteral("invoiceCheck_INV-A"))->isEnabled());
        m_scene.capture(QStringLiteral("payment_entry_answer_lost_%1").arg(size.width() > size.height() ? "landscape" : "portrait"));
        EXPECT_TRUE(noticeShown());
        ASSERT_NE(amount, nullptr);
        m_scene.click(amount);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.toasts()->rowCount() == 1; }, TestTime::limit(5000))) << "a touch says why";
        EXPECT_EQ(m_dialogs.toasts()->index(0).data(AppToastModel::TextRole).toString(),
                  AppLocalizations::text(QStringLiteral("payment_entry_kept_as_sent")));
        // A toast near the bottom takes the touches under it until it goes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.toasts()->rowCount() == 0; }, TestTime::limit(10000)));

        ASSERT_NO_FATAL_FAILURE(press("submitEntry"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return stateAs<POSEntrySubmittedState>() != nullptr; }, TestTime::limit(10000)));
        EXPECT_EQ(m_scene.find(QStringLiteral("sendNotice")), nullptr);
        EXPECT_EQ(m_scene.find(QStringLiteral("paymentEntryAmount"))->property("value").toDouble(), 100) << "what was sent";
        EXPECT_TRUE(stateAs<POSEntrySubmittedState>()->receipt().receipt.contains(QStringLiteral("100.00")));
        EXPECT_EQ(ledger.recorded().size(), ++entries);
        // Each shape's entry is held once, having arrived twice.
        for (const auto &[localId, entry] : ledger.recorded())
            EXPECT_EQ(ledger.arrivalsOf(localId), 2) << localId.toStdString();
        m_scene.close();
        controller.reset();
    }
}

// The previous version left a file of unsent payment entries that cannot be read: the entry screen
// says that entries may be unsent, and where their file was kept, in either shape.
TEST_P(PaymentEntryScreenshot, AnUnreadableFileOfUnsentEntriesIsSaid)
{
    controller.reset();
    till.manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), kUser, nullptr, till.folder.path());
    QFile damaged(till.manager->previousEntriesFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"entries\": [");
    damaged.close();
    for (const QSize size : {QSize(1280, 800), QSize(800, 1280)}) {
        SCOPED_TRACE(size.width());
        controller = std::make_unique<Controller>(Controller::Dependencies{
            &model, till.session, UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), &presenter,
            std::make_shared<POSPrinterController>(std::make_shared<PrintService>(printer, [](QPrinter &) -> QCoro::Task<bool> { co_return true; })),
            &sender()});
        showEntry(size);
        const QFileInfo file(till.manager->previousEntriesFile());
        const auto said = [&] {
            const QStringList kept = file.dir().entryList({file.fileName() + QStringLiteral(".unreadable-*")});
            const QQuickItem *notice = m_scene.find(QStringLiteral("sendNotice"));
            return kept.size() == 1 && notice
                   && notice->property("text").toString()
                          == POSTexts::text(QStringLiteral("payment_entries_may_be_unsent"), {StringExtensions::isolated(kept.first())});
        };
        ASSERT_TRUE(QTest::qWaitFor(said, TestTime::limit(10000)));
        m_scene.capture(QStringLiteral("payment_entry_unsent_file_%1").arg(size.width() > size.height() ? "landscape" : "portrait"));
        m_scene.close();
        controller.reset();
    }
}

// An entry the service took once no screen waited for its answer: the entry screen offers its
// receipt beside its buttons until it is printed, in either shape.
TEST_P(PaymentEntryScreenshot, AReceiptNoScreenPrintedIsOfferedUntilPrinted)
{
    const auto store = await(till.manager->databaseController().getPOSTransactionRepository());
    for (const QSize size : {QSize(1280, 800), QSize(800, 1280)}) {
        SCOPED_TRACE(size.width());
        POSSubmitPaymentEntryInputModel input;
        input.localId = QStringLiteral("LATE-%1").arg(size.width());
        input.customerId = QStringLiteral("CUST-1");
        input.openShiftId = openShift().openShiftId;
        input.totalAmount = 25;
        const POSPaymentEntry row{input.openShiftId, kUser, input.customerId, QStringLiteral("EGP"), QStringLiteral("Receive"),
                                  QStringLiteral("Cash"), 25, QStringLiteral("2026-12-14T10:00:00.000Z")};
        await(store->recordPaymentEntry(kUser, {input, row, std::nullopt, false}));
        await(store->setPaymentEntryAsSent(*input.localId, QStringLiteral("<html><body><h1>Payment entry PE-9</h1></body></html>")));
        controller = makeController(sender());
        showEntry(size);
        // The scene finds visible items only.
        const auto offered = [&] { return m_scene.find(QStringLiteral("waitingReceipts")) != nullptr; };
        const QString said = POSTexts::text(QStringLiteral("payment_entry_receipts_waiting"), {QStringLiteral("1")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return offered() && controller->waitingReceiptsText() == said; }, TestTime::limit(10000)));
        m_scene.capture(QStringLiteral("payment_entry_receipt_waiting_%1").arg(size.width() > size.height() ? "landscape" : "portrait"));

        const int printedBefore = printDialogs;
        QQuickItem *print = m_scene.find(QStringLiteral("printWaitingReceipt"));
        ASSERT_NE(print, nullptr);
        m_scene.click(print);
        ASSERT_TRUE(QTest::qWaitFor([&] { return printDialogs == printedBefore + 1 && !offered(); }, TestTime::limit(20000)));
        EXPECT_TRUE(await(store->getWaitingReceipts(kUser)).isEmpty());
        m_scene.close();
        controller.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PaymentEntryScreenshot, ::testing::Values("en", "ar"));

TEST_P(PaymentEntryFits, InvoiceNumbersKeepTheirColumn)
{
    showEntry(GetParam().size);
    m_scene.capture(QStringLiteral("payment_entry_invoices_%1").arg(GetParam().size.width()));
    for (const char *id : {"INV-A", "INV-0004"}) {
        QQuickItem *number = m_scene.find(QStringLiteral("invoiceNumber_") + QString::fromLatin1(id));
        ASSERT_NE(number, nullptr) << id;
        EXPECT_GE(number->width(), number->implicitWidth()) << id;
        QQuickItem *row = number->parentItem();
        const QRectF bounds(0, 0, row->width(), row->height());
        QRectF previous;
        for (QQuickItem *cell : row->childItems()) {
            const QRectF rect(cell->position(), cell->size());
            EXPECT_TRUE(bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect)) << id;
            EXPECT_FALSE(rect.intersects(previous)) << id;
            previous = rect;
        }
    }
}

// No heading or cell of the table is cut short: the currency's name in the amount headings and the
// weekday of each date show whole. No text of the screen breaks a word over lines.
TEST_P(PaymentEntryFits, HeadingsAndDatesShowWhole)
{
    showEntry(GetParam().size);
    const QPointer<QQuickItem> checkAll = m_scene.find(QStringLiteral("invoicesCheckAll"));
    ASSERT_NE(checkAll, nullptr);
    // The picture shows the table: a portrait entry scrolls to it.
    QQuickItem *scroller = checkAll->parentItem();
    while (scroller && !scroller->inherits("QQuickFlickable"))
        scroller = scroller->parentItem();
    ASSERT_NE(scroller, nullptr);
    const qreal tableTop = checkAll->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
    scroller->setProperty("contentY", std::clamp(tableTop - 40, 0.0, std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height())));
    m_scene.capture(QStringLiteral("payment_entry_table_%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height()));
    ASSERT_NE(checkAll, nullptr);
    const QStringList cut = TextFit::truncated(checkAll->parentItem()->parentItem());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
    const QStringList broken = TextFit::brokenWords(m_scene.window()->contentItem());
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaymentEntryFits,
                         ::testing::Values(TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"}, TillShape{QSize(1024, 768), "en"},
                                           TillShape{QSize(1024, 768), "ar"}, TillShape{QSize(420, 820), "en"}, TillShape{QSize(420, 820), "ar"},
                                           TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}, TillShape{QSize(800, 1280), "en"},
                                           TillShape{QSize(800, 1280), "ar"}));
