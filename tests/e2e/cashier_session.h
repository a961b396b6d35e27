#pragma once

#include "controls/app_layout_metrics.h"
#include "pos_routes.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/shifts/pos_open_shift_controller.h"
#include "pos_v3/transactions/pos_transactions_screen_controller.h"
#include "shift_ledger.h"
#include "support/root_session.h"
#include "support/scene_window.h"
#include "support/test_time.h"
#include "support/window_settling.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// The app's root window against the fake service, driven as a cashier drives it: taps on what the
// screens name, keys at a person's pace or in a scanner's burst, and waits on what the sales screen
// shows. The service opens and closes shifts and prices drafts from its own catalogue.
class CashierSession : public RootSessionTest
{
protected:
    using StateKind = POSTransactionsScreenController::StateKind;

    void SetUp() override
    {
        RootSessionTest::SetUp();
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        ASSERT_TRUE(shifts.install(service, &error)) << error.toStdString();
        // Receipts go to a file and are counted, without a print dialog.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
        PrintService::setStandIn(std::make_shared<PrintService>(printer, [this](QPrinter &) -> QCoro::Task<bool> {
            ++printed;
            co_return true;
        }));
    }

    void TearDown() override
    {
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

    // The first visible item in the tree under `item` that `matches`.
    template<typename Matches>
    static QQuickItem *findWhere(QQuickItem *item, const Matches &matches)
    {
        if (!item->isVisible())
            return nullptr;
        if (matches(item))
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findWhere(child, matches))
                return found;
        }
        return nullptr;
    }

    // Scrolls each page or list around the item until the item shows, as a person does before a tap.
    void reveal(QQuickItem *item)
    {
        for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
            if (!view->inherits("QQuickFlickable"))
                continue;
            const QRectF box = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
            const double top = view->property("contentY").toDouble();
            double wanted = top;
            if (box.bottom() > view->height())
                wanted += box.bottom() - view->height();
            if (box.top() < 0)
                wanted += box.top();
            const double origin = view->property("originY").toDouble();
            const double bottom = origin + std::max(0.0, view->property("contentHeight").toDouble() - view->height());
            view->setProperty("contentY", std::clamp(wanted, origin, bottom));
        }
    }

    // Waits for the window to draw a frame: the layouts placed their items before it.
    ::testing::AssertionResult drawn()
    {
        int frames = 0;
        // The render thread reports frames through queued calls, which a disconnect does not take back:
        // a receiver of this wait's own drops them with it, before they count into a gone variable.
        const QObject counting;
        QObject::connect(m_window, &QQuickWindow::frameSwapped, &counting, [&frames] { ++frames; });
        m_window->update();
        const bool swapped = QTest::qWaitFor([&] { return frames > 0; }, TestTime::limit(5000));
        return swapped ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no frame drawn";
    }

    // Taps the middle of the item `locate` answers once the item shows and the window rests. A view
    // may rebuild its delegates meanwhile: the item is looked up again until one drawn in the window
    // stays, since a discarded one is first taken out of the scene, where its middle is no longer
    // where it was drawn. A page may also start sliding in after the tap before: a stack view that
    // moves drops every press, so the window must rest once the item shows, not only before.
    template<typename Locate>
    void tap(const Locate &locate, const std::string &what)
    {
        ASSERT_TRUE(WindowSettling::settle(*m_window));
        QPointer<QQuickItem> item;
        const auto ready = [&] {
            return item && item->window() == m_window && item->isVisible() && item->isEnabled() && WindowSettling::moving(*m_window).isEmpty();
        };
        ASSERT_TRUE(QTest::qWaitFor([&] {
            item = locate();
            if (!ready())
                return false;
            reveal(item);
            return drawn() && ready();
        }, TestTime::limit(15000))) << what << "; " << WindowSettling::moving(*m_window).join(u',').toStdString();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    void click(const QString &name)
    {
        tap([&] { return find(name); }, name.toStdString());
    }

    // Taps the item named `name` inside the one named `holder`: an action of one row of a list.
    void clickIn(const QString &holder, const QString &name)
    {
        tap([&] {
            QQuickItem *row = find(holder);
            return row ? SceneWindow::findIn(row, name) : nullptr;
        }, (holder + u'/' + name).toStdString());
    }

    // The first card of the item grid.
    void clickCard()
    {
        // The model may hold the item before the grid has made its card.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !firstCardTitle().isEmpty(); }, TestTime::limit(15000)));
        QQuickItem *grid = find(QStringLiteral("itemGrid"));
        ASSERT_NE(grid, nullptr);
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

    // Taps the field named `name`, selects what it holds and types `text` over it.
    void typeInto(const QString &name, const QString &text)
    {
        click(name);
        QQuickItem *field = find(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        QQuickItem *editor = field->property("field").value<QQuickItem *>();
        ASSERT_TRUE(Screenshots::holdKeyboard(*m_window, editor ? *editor : *field)) << name.toStdString();
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        type(text);
    }

    // The title on the item grid's first card, empty while there is none.
    [[nodiscard]] QString firstCardTitle() const
    {
        QQuickItem *grid = find(QStringLiteral("itemGrid"));
        QQuickItem *card = nullptr;
        if (grid)
            QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, 0));
        return card ? card->property("entry").toMap().value(QStringLiteral("title")).toString() : QString();
    }

    [[nodiscard]] QStringList cartItems() const
    {
        QStringList codes;
        if (!sales())
            return codes;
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
        typeInto(QStringLiteral("amountPaidField"), amount);
    }

    // Checks the cart out (landscape has a checkout step), pays `cash` in cash and the rest, if any, by
    // card, creates and submits the sale; answers its local id. A cart that needs a supervisor's
    // approval gets it from `approve`, once the till asks for it.
    QString sell(const QString &step, double cash, const std::function<void()> &approve = {})
    {
        if (!sales()) {
            ADD_FAILURE() << step.toStdString() << ": no sales screen";
            return {};
        }
        if (AppLayoutMetrics::isLandscape(m_window->width(), m_window->height())) {
            click(QStringLiteral("checkoutButton"));
            if (!reaches(StateKind::CheckoutState))
                return {};
        }
        const double total = cart().grandTotal();
        if (cash > 0)
            pay(0, QString::number(cash, 'f', 2));
        if (cash <= 0 || std::lround(total * 100) != std::lround(cash * 100))
            pay(cash > 0 ? 1 : 0, QString::number(total - cash, 'f', 2));
        capture(step + QStringLiteral("_paid"));
        click(QStringLiteral("createButton"));
        if (approve)
            approve();
        // Online the created sale is submitted at once; offline it waits for its own press.
        const auto created = TestTime::waitUntil([&] { return sales() && sales()->stateKind() >= StateKind::CreatedState && !sales()->isBusy(); }, 10000,
                                                 [&] { return seen(); });
        if (!created) {
            ADD_FAILURE() << step.toStdString() << " not created: " << created.message();
            return {};
        }
        if (!sales()) {
            ADD_FAILURE() << step.toStdString() << ": the sales screen was left";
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

    // The home's feature titled with the translation of `key`; the sales feature opens the shift
    // first, with `cash` counted in the drawer.
    void openFeature(const QString &key)
    {
        const QString title = AppLocalizations::text(key);
        tap([&] {
            return findWhere(m_window->contentItem(), [&](QQuickItem *item) {
                return item->objectName() == QStringLiteral("featureButton") && item->property("title").toString() == title;
            });
        }, key.toStdString());
    }

    // Opens the home's "Return items" feature and waits for its loaded screen.
    void openReturnItems()
    {
        ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("return_item")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sales() != nullptr && sales()->controller()->isReturns() && sales()->isLoaded(); },
                                    TestTime::limit(20000)));
        ASSERT_TRUE(reaches(StateKind::LoadedState));
    }

    // Opens the shift from the home's sales feature: the cashier picks the till and counts `cash`
    // in the drawer; ends on the loaded sales screen.
    void openShift(const QString &cash, const QString &picture)
    {
        const int homeDepth = depth();
        openFeature(QStringLiteral("sales"));
        POSOpenShiftController *opening = waitFor<POSOpenShiftController>();
        ASSERT_NE(opening, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return opening->profileSelector()->items().size() == 1; }, TestTime::limit(15000)));
        ASSERT_TRUE(settlesAt(homeDepth + 1));
        ASSERT_TRUE(Screenshots::activate(*m_window));
        opening->profileSelector()->applyChoice({opening->profileSelector()->items().front()});
        ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("openingAmount_Cash")) != nullptr; }, TestTime::limit(15000)));
        typeInto(QStringLiteral("openingAmount_Cash"), cash);
        capture(picture);
        click(QStringLiteral("startShiftButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sales() != nullptr && sales()->isLoaded(); }, TestTime::limit(20000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSOpenShiftController>().isEmpty(); }, TestTime::limit(10000)));
        ASSERT_EQ(shifts.shifts().size(), 1U);
        ASSERT_TRUE(reaches(StateKind::LoadedState));
    }

    // Back from the page on top to the page beneath it.
    void back()
    {
        const int pages = depth();
        click(QStringLiteral("appBarBack"));
        ASSERT_TRUE(settlesAt(pages - 1));
    }

    // Back from the sales or returns screen to the home, once that screen is gone.
    void backHome(int homeDepth)
    {
        back();
        ASSERT_TRUE(settlesAt(homeDepth));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sales() == nullptr; }, TestTime::limit(10000)));
    }

    // Scans the water `count` times, each bottle once the screen shows the service's price of the
    // cart with the one before.
    void scanWater(int count)
    {
        for (int scanned = 1; scanned <= count; ++scanned) {
            scan(QStringLiteral("6221000000031"));
            ASSERT_TRUE(TestTime::waitUntil(
                [&] {
                    return sales() && !cart().lines().isEmpty() && cart().lines().back()->enteredQuantity() == scanned
                           && sales()->controller()->isValidated() && !sales()->isValidating();
                },
                15000, [&] { return cartItems().join(u' ') + QStringLiteral("; ") + seen(); }));
        }
    }

    // The object name of the listed invoice of the sale with that local id.
    QString invoiceCardOf(const QString &localId)
    {
        QString name;
        (void)QTest::qWaitFor([&] {
            QQuickItem *card = findWhere(m_window->contentItem(), [&](QQuickItem *item) {
                if (!item->objectName().startsWith(QStringLiteral("invoiceCard_")))
                    return false;
                const QVariantList fields = item->property("invoice").toMap().value(QStringLiteral("fields")).toList();
                return std::ranges::any_of(fields, [&](const QVariant &field) { return field.toMap().value(QStringLiteral("value")) == localId; });
            });
            name = card ? card->objectName() : QString();
            return !name.isEmpty();
        }, TestTime::limit(15000));
        return name;
    }

    [[nodiscard]] POSTransactionsScreenController *sales() const { return alive<POSTransactionsScreenController>().value(0); }
    [[nodiscard]] POSCart &cart() const { return sales()->controller()->posCart(); }
    [[nodiscard]] ::testing::AssertionResult reaches(StateKind kind) const
    {
        return TestTime::waitUntil([&] { return sales() && sales()->stateKind() == kind && !sales()->isBusy(); }, 10000, [&] { return seen(); });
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

    // The sales and returns the service took as submitted drafts.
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
    QTemporaryDir folder;
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    int printed = 0;
    ulong stamp = 1'000'000'000;
};
