#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include "pos_routes.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "pos_v3/shifts/pos_open_shift_controller.h"
#include "shift_ledger.h"
#include "support/await.h"
#include "support/root_session.h"
#include "support/scene_window.h"
#include "support/test_time.h"
#include "support/window_settling.h"
#include "sync_ledger.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

using StateKind = POSTransactionsScreenController::StateKind;

// A cashier's day in the real app against the fake service, driven by keys and clicks: the shift
// opens, three items go into the cart, the sale is paid in cash and card, submitted and printed; a
// second sale is made offline and reaches the service when the till is back online; the shift closes.
class CashierRunScreenshot : public RootSessionTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        RootSessionTest::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        ASSERT_TRUE(shifts.install(service, &error)) << error.toStdString();
        sync.install(service);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
        PrintService::setStandIn(std::make_shared<PrintService>(printer, [this](QPrinter &) -> QCoro::Task<bool> {
            ++printed;
            co_return true;
        }));
    }

    void TearDown() override
    {
        setOnline(true);
        PrintService::setStandIn(nullptr);
        RootSessionTest::TearDown();
    }

    template<typename T>
    T *waitFor()
    {
        T *found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = alive<T>().value(0)) != nullptr; }, TestTime::limit(10000));
        return found;
    }

    [[nodiscard]] QQuickItem *find(const QString &name) const { return SceneWindow::findIn(m_window->contentItem(), name); }

    void click(const QString &name)
    {
        QQuickItem *item = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (item = find(name)) != nullptr && item->isEnabled(); }, TestTime::limit(15000))) << name.toStdString();
        ASSERT_TRUE(WindowSettling::settle(*m_window)) << name.toStdString();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The first card of the item grid.
    void clickCard(QQuickItem *grid)
    {
        // The model may hold the item before the grid has made its card.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !firstCardTitle(grid).isEmpty(); }, TestTime::limit(15000)));
        const qreal half = grid->property("cellWidth").toReal() / 2;
        // Right to left the first card is at the grid's right edge.
        const bool mirrored = grid->property("effectiveLayoutDirection").toInt() == Qt::RightToLeft;
        const QPointF centre(mirrored ? grid->width() - half : half, grid->property("cellHeight").toReal() / 2);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, grid->mapToScene(centre).toPoint());
    }

    // Keys at a person's pace, 120 ms apart by their stamps: the wedge scanner leaves them alone.
    void type(const QString &text) { keys(text, 120); }

    // A wedge scanner's burst: keys stamped 5 ms apart, ending in Enter.
    void scan(const QString &code) { keys(code + QChar(u'\r'), 5); }

    void keys(const QString &text, ulong gapMs)
    {
        // Keys reach only the active window, and another test's window on the shared display may
        // have taken that.
        EXPECT_TRUE(Screenshots::activate(*m_window));
        stamp += 1000;
        const auto send = [this](QEvent::Type type, int key, const QString &character) {
            QKeyEvent event(type, key, Qt::NoModifier, character);
            event.setTimestamp(stamp);
            QCoreApplication::sendEvent(m_window, &event);
        };
        for (const QChar character : text) {
            stamp += gapMs;
            const int key = character == u'\r' ? int(Qt::Key_Return) : int(character.toUpper().unicode());
            send(QEvent::KeyPress, key, QString(character));
            send(QEvent::KeyRelease, key, QString(character));
        }
    }

    // The title on the grid's first card, empty while there is none.
    [[nodiscard]] static QString firstCardTitle(QQuickItem *grid)
    {
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, 0));
        return card ? card->property("entry").toMap().value(QStringLiteral("title")).toString() : QString();
    }

    [[nodiscard]] QStringList cartItems() const
    {
        QStringList codes;
        for (const CartLinePtr &line : cart().lines())
            codes << line->id.value_or(QString()) + QLatin1Char('/') + line->batchNumber.value_or(QString());
        return codes;
    }

    void search(const QString &text)
    {
        click(QStringLiteral("itemSearchField"));
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        type(text);
        keys(QStringLiteral("\r"), 120);
    }

    // Types an amount for the payment method at `index` into the paid field.
    void pay(int index, const QString &amount)
    {
        click(QStringLiteral("paymentMethod_") + QString::number(index));
        click(QStringLiteral("amountPaidField"));
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        type(amount);
    }

    // Checks the cart out, pays `cash` in cash and the rest by card, creates and submits the sale;
    // answers its local id.
    QString sell(const QString &step, double cash)
    {
        click(QStringLiteral("checkoutButton"));
        if (!reaches(StateKind::CheckoutState))
            return {};
        const double total = cart().grandTotal();
        if (cash > 0)
            pay(0, QString::number(cash, 'f', 2));
        pay(cash > 0 ? 1 : 0, QString::number(total - cash, 'f', 2));
        capture(step + QStringLiteral("_paid"));
        click(QStringLiteral("createButton"));
        // Online the created sale is submitted at once; offline it waits for its own press.
        const auto created = TestTime::waitUntil([&] { return sales()->stateKind() >= StateKind::CreatedState && !sales()->isBusy(); }, 10000,
                                                 [&] { return seen(); });
        if (!created) {
            ADD_FAILURE() << step.toStdString() << " not created: " << created.message();
            return {};
        }
        if (sales()->stateKind() == StateKind::CreatedState) {
            capture(step + QStringLiteral("_created"));
            click(QStringLiteral("submitButton"));
        }
        if (const auto submitted = reaches(StateKind::SubmittedState); !submitted) {
            ADD_FAILURE() << step.toStdString() << " not submitted: " << submitted.message();
            return {};
        }
        capture(step + QStringLiteral("_submitted_printed"));
        const auto sale = sales()->controller()->currentTransaction().stateAs<POSTransactionCreatedState>();
        return sale ? sale->transaction.posTransactionId.value_or(QString()) : QString();
    }

    [[nodiscard]] POSTransactionsScreenController *sales() const { return alive<POSTransactionsScreenController>().value(0); }
    [[nodiscard]] POSCart &cart() const { return sales()->controller()->posCart(); }
    [[nodiscard]] ::testing::AssertionResult reaches(StateKind kind) const
    {
        return TestTime::waitUntil([&] { return sales()->stateKind() == kind && !sales()->isBusy(); }, 10000, [&] { return seen(); });
    }

    // The sales screen's state, the dialogs over it and the app's last words, for a wait that ran out.
    [[nodiscard]] QString seen() const
    {
        const POSTransactionsScreenController *screen = sales();
        if (!screen)
            return QStringLiteral("no sales screen");
        return QStringLiteral("%1%2, %3 dialogs open; log: %4")
            .arg(QString::fromLatin1(QMetaEnum::fromType<StateKind>().valueToKey(int(screen->stateKind()))),
                 screen->isBusy() ? QStringLiteral(" (busy)") : QString(), QString::number(AppDialogService::current()->surfaces()->rowCount()),
                 m_log.lines().mid(std::max<qsizetype>(0, m_log.lines().size() - 5)).join(QStringLiteral(" | ")));
    }

    // The sales the service took as submitted drafts.
    [[nodiscard]] QList<QJsonObject> submittedDrafts() const
    {
        QList<QJsonObject> drafts;
        for (const auto &request : service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/create-update-validate-draft-invoice"))) {
            const QJsonObject draft = request.json().toObject();
            if (draft.value(QStringLiteral("isSubmit")).toBool())
                drafts << draft;
        }
        return drafts;
    }

    ShiftLedger shifts;
    SyncLedger sync;
    QTemporaryDir folder;
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    int printed = 0;
    ulong stamp = 1'000'000'000;
};

TEST_P(CashierRunScreenshot, ACashierSellsOnlineAndOfflineAndEachSaleReachesTheServiceOnce)
{
    ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
    ASSERT_NE(signIn(), nullptr);
    const int homeDepth = depth();
    capture(QStringLiteral("e2e_01_home"));

    // The shift: the sales button opens it, the cashier picks the till and counts the drawer.
    click(QStringLiteral("featureButton"));
    POSOpenShiftController *opening = waitFor<POSOpenShiftController>();
    ASSERT_NE(opening, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opening->profileSelector()->items().size() == 1; }, TestTime::limit(15000)));
    ASSERT_TRUE(settlesAt(homeDepth + 1));
    ASSERT_TRUE(Screenshots::activate(*m_window));
    opening->profileSelector()->applyChoice({opening->profileSelector()->items().front()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("openingAmount_Cash")) != nullptr; }, TestTime::limit(15000)));
    click(QStringLiteral("openingAmount_Cash"));
    type(QStringLiteral("500"));
    capture(QStringLiteral("e2e_02_open_shift"));
    click(QStringLiteral("startShiftButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales() != nullptr && sales()->isLoaded(); }, TestTime::limit(20000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSOpenShiftController>().isEmpty(); }, TestTime::limit(10000)));
    ASSERT_EQ(shifts.shifts().size(), 1U);
    ASSERT_TRUE(reaches(StateKind::LoadedState));
    capture(QStringLiteral("e2e_03_sales_screen"));

    // Three items: one found by typing in the search field, one scanned, one with batches.
    search(QStringLiteral("water"));
    QQuickItem *grid = find(QStringLiteral("itemGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("count").toInt() == 1; }, TestTime::limit(15000)));
    capture(QStringLiteral("e2e_04_search"));
    clickCard(grid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 1; }, TestTime::limit(15000))) << cartItems().join(u' ').toStdString();
    EXPECT_EQ(cartItems(), QStringList{QStringLiteral("WATER-1L/")});
    capture(QStringLiteral("e2e_05_searched_added"));
    search(QStringLiteral("para"));
    // The water's card stays until the new search has run.
    ASSERT_TRUE(TestTime::waitUntil([&] { return firstCardTitle(grid) == QStringLiteral("Paracetamol 500 mg"); }, 15000, [&] {
        return QStringLiteral("first card \"%1\", search field \"%2\"")
            .arg(firstCardTitle(grid), find(QStringLiteral("itemSearchField"))->property("text").toString());
    }));
    clickCard(grid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 2; }, TestTime::limit(15000))) << cartItems().join(u' ').toStdString();
    // The line editor asks for its batch: the cashier takes the first one offered, and Enter saves.
    click(QStringLiteral("batchField"));
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QObject *offers = find(QStringLiteral("batchField"))->findChild<QObject *>(QStringLiteral("offers"));
        return offers && offers->property("visible").toBool();
    }, TestTime::limit(15000)));
    QTest::keyClick(m_window, Qt::Key_Return);
    // The batch's expiry date fills in from the store; saved before it, the line would lack it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("expiryField"))->property("text").toString() == QStringLiteral("2027-01-10"); }, TestTime::limit(15000)));
    QTest::keyClick(m_window, Qt::Key_Return);
    const bool batchAdded = QTest::qWaitFor([&] { return cart().lines().back()->batchNumber.has_value(); }, TestTime::limit(15000));
    capture(QStringLiteral("e2e_06_batch_item"));
    ASSERT_TRUE(batchAdded) << cartItems().join(u' ').toStdString();
    // The service answers the two lines the cashier sold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->controller()->isValidated(); }, TestTime::limit(15000)));
    EXPECT_EQ(cartItems(), (QStringList{QStringLiteral("WATER-1L/"), QStringLiteral("PARA-500/B-2025-01")}));
    // The water's second barcode adds a piece: a line of its own, as the water's line is not the last.
    const auto pieces = [&] {
        double sum = 0;
        for (const CartLinePtr &line : cart().lines())
            sum += line->enteredQuantity();
        return sum;
    };
    const double before = pieces();
    scan(QStringLiteral("6221000000048"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pieces() == before + 1; }, TestTime::limit(15000))) << cartItems().join(u' ').toStdString();
    capture(QStringLiteral("e2e_07_scanned"));

    // Paid partly in cash, the rest by card; created, submitted and printed once.
    const QString online = sell(QStringLiteral("e2e_08"), 20);
    ASSERT_FALSE(online.isEmpty());
    EXPECT_EQ(printed, 1);
    EXPECT_GT(QFileInfo(folder.filePath(QStringLiteral("receipt.pdf"))).size(), 0);
    // "New" after the submitted sale starts an empty one at once.
    click(QStringLiteral("newButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().isEmpty(); }, TestTime::limit(15000)));
    ASSERT_TRUE(reaches(StateKind::LoadedState));

    // Offline the till sells from its store and queues the sale; the service cannot be reached.
    sync.setFaults([] { return SyncLedger::Fault::DropBeforeRecording; });
    setOnline(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sales()->isOnline(); }, TestTime::limit(15000)));
    ASSERT_TRUE(reaches(StateKind::LoadedState));
    scan(QStringLiteral("6221000000031"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().size() == 1; }, TestTime::limit(15000)));
    // Going offline asks whether to clear the sale: the cashier keeps it. Clicked: on the shared
    // display of screenshot tests another window may hold the keyboard.
    ASSERT_TRUE(QTest::qWaitFor([] { return AppDialogService::current()->surfaces()->rowCount() == 1; }, TestTime::limit(10000)));
    click(QStringLiteral("cancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([] { return AppDialogService::current()->surfaces()->rowCount() == 0; }, TestTime::limit(15000)));
    capture(QStringLiteral("e2e_10_offline_cart"));
    const QString offline = sell(QStringLiteral("e2e_11_offline"), 0);
    ASSERT_FALSE(offline.isEmpty());
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sales()->unsyncedCount() == 1; }, TestTime::limit(15000)));
    EXPECT_TRUE(sync.recorded().empty());

    // Back online, the sync delivers the queued sale.
    sync.setFaults([] { return SyncLedger::Fault::None; });
    setOnline(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.recorded().size() == 1 && sales()->unsyncedCount() == 0; }, TestTime::limit(20000)));
    capture(QStringLiteral("e2e_14_synced"));

    // Each sale is held once: the online one as a submitted draft, the offline one by the sync.
    const QList<QJsonObject> drafts = submittedDrafts();
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_EQ(drafts.front().value(QStringLiteral("localId")).toString(), online);
    QStringList methods;
    for (const QJsonValue payment : drafts.front().value(QStringLiteral("payments")).toArray())
        methods << payment.toObject().value(QStringLiteral("paymentMethod")).toString();
    EXPECT_EQ(methods, (QStringList{QStringLiteral("Cash"), QStringLiteral("Card")}));
    EXPECT_EQ(sync.recorded().count(offline), 1U);
    EXPECT_EQ(sync.resends(), 0);

    // The shift closes from the sales screen's bar and the till returns home.
    click(QStringLiteral("closeShiftButton"));
    POSCloseShiftController *closing = waitFor<POSCloseShiftController>();
    ASSERT_NE(closing, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing->amounts().size() == 2; }, TestTime::limit(15000)));
    ASSERT_TRUE(settlesAt(homeDepth + 2));
    capture(QStringLiteral("e2e_15_close_shift"));
    click(QStringLiteral("closeShiftButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSCloseShiftController>().isEmpty(); }, TestTime::limit(10000)));
    EXPECT_TRUE(shifts.shifts().back().closing.has_value());
    EXPECT_TRUE(settlesAt(homeDepth));
    capture(QStringLiteral("e2e_16_home_after_close"));
}

INSTANTIATE_TEST_SUITE_P(Languages, CashierRunScreenshot, ::testing::Values("en", "ar"));

} // namespace
