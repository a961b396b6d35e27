#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include "demo_listings.h"
#include "pos_routes.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/invoices/pos_return_invoice_controller.h"
#include "pos_v3/invoices/pos_return_invoice_state.h"
#include "pos_v3/payment_entry/pos_payment_entry_controller.h"
#include "pos_v3/shifts/pos_open_shift_controller.h"
#include "shift_ledger.h"
#include "support/focus_mark.h"
#include "support/root_session.h"
#include "support/scene_window.h"
#include "support/test_time.h"

#include <QCoroSignal>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWindow>

namespace {

using StateKind = POSTransactionsScreenController::StateKind;

// Stands in for the system's print dialog: a window of its own that takes the keyboard from the
// app until Enter confirms it.
class PrintDialogWindow : public QWindow
{
protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return)
            close();
    }
};

// A cashier's sale and return in the real app against the fake service, from the keyboard alone:
// every step is a key press, and after each the keyboard is on the control the cashier expects,
// marked so that it can be seen.
class KeyboardCashierScreenshot : public RootSessionTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        RootSessionTest::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
        QString error;
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        ASSERT_TRUE(shifts.install(service, &error)) << error.toStdString();
        DemoListings::install(service);
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder.filePath(QStringLiteral("receipt.pdf")));
        PrintService::setStandIn(std::make_shared<PrintService>(printer, [this](QPrinter &) -> QCoro::Task<bool> {
            PrintDialogWindow dialog;
            dialog.setTransientParent(m_window);
            dialog.setModality(Qt::ApplicationModal);
            dialog.resize(360, 240);
            dialog.show();
            dialog.requestActivate();
            m_printDialog = &dialog;
            co_await qCoro(&dialog, &QWindow::visibleChanged);
            ++printed;
            co_return true;
        }));
    }

    void TearDown() override
    {
        PrintService::setStandIn(nullptr);
        RootSessionTest::TearDown();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(m_window, key, modifiers); }

    // Keys at a person's pace, 150 ms apart by their stamps: the desktop scanner leaves them alone.
    void type(const QString &text)
    {
        m_stamp += 1000;
        for (const QChar character : text) {
            m_stamp += 150;
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, int(character.toUpper().unicode()), Qt::NoModifier, QString(character));
                event.setTimestamp(m_stamp);
                QCoreApplication::sendEvent(m_window, &event);
            }
        }
    }

    [[nodiscard]] QString focusedName() const
    {
        const QQuickItem *focused = m_window->activeFocusItem();
        return !focused ? QStringLiteral("nothing") : focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                                                                     : focused->objectName();
    }

    // Whether the focused item is, or lies inside, a visible item of that name.
    [[nodiscard]] bool focusOn(const QString &name) const
    {
        for (const QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            if (item->objectName() == name)
                return item->isVisible();
        }
        return false;
    }

    // One step of the walk: the keyboard reaches `control` and shows it there; the picture is taken.
    void seeFocusOn(const QString &control, const QString &step)
    {
        const auto reached = TestTime::waitUntil([&] { return m_window->isActive() && focusOn(control) && FocusMark::missing(*m_window).isEmpty(); }, 10000,
                                                 [&] {
                                                     return QStringLiteral("%1: the keyboard is on %2%3; %4")
                                                         .arg(step, focusedName(), m_window->isActive() ? QString() : QStringLiteral(" (window inactive)"),
                                                              FocusMark::missing(*m_window));
                                                 });
        EXPECT_TRUE(reached);
        capture(QStringLiteral("keyboard_walk_%1_%2").arg(++m_steps, 2, 10, QLatin1Char('0')).arg(step));
    }

    // Tab until the keyboard is on `control`, each control on the way showing its mark.
    void tabTo(const QString &control, const QString &step, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QStringList passed;
        for (int presses = 0; presses < 60 && !focusOn(control); ++presses) {
            press(Qt::Key_Tab, modifiers);
            // The mark follows within a frame.
            EXPECT_TRUE(TestTime::waitUntil([&] { return FocusMark::missing(*m_window).isEmpty(); }, 2000,
                                            [&] { return step + QStringLiteral(": ") + FocusMark::missing(*m_window); }));
            passed << focusedName();
        }
        ASSERT_TRUE(focusOn(control)) << step.toStdString() << ": Tab passed " << passed.join(u' ').toStdString();
        seeFocusOn(control, step);
    }

    // Tab after a print goes on from the control the keyboard was left on, to one that shows its mark.
    void tabShowsItsMark(const QString &step)
    {
        press(Qt::Key_Tab);
        const auto marked = TestTime::waitUntil(
            [&] { return m_window->isActive() && FocusMark::missing(*m_window).isEmpty() && !focusOn(QStringLiteral("appBarBack")); }, 10000,
            [&] { return QStringLiteral("%1: the keyboard is on %2; %3").arg(step, focusedName(), FocusMark::missing(*m_window)); });
        EXPECT_TRUE(marked);
        capture(QStringLiteral("keyboard_walk_%1_%2").arg(++m_steps, 2, 10, QLatin1Char('0')).arg(step));
    }

    // The print dialog takes the keyboard; Enter confirms it and the app has the keyboard back.
    void confirmPrintDialog(const QString &step)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_printDialog && m_printDialog->isActive(); }, TestTime::limit(20000))) << step.toStdString();
        const int before = printed;
        QTest::keyClick(m_printDialog.data(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return printed == before + 1; }, TestTime::limit(10000))) << step.toStdString();
    }

    // A jump button takes the cashier to its screen, right above the point-of-sale home.
    void jumpTo(const QString &route, Qt::KeyboardModifiers tabModifiers = Qt::NoModifier)
    {
        const QString step = QStringLiteral("jump") + QString(route).replace(u'/', u'_');
        tabTo(QStringLiteral("jump:") + route, step, tabModifiers);
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return currentPage()->objectName() == route && depth() == 3 && !m_navigator->property("busy").toBool(); },
                                    TestTime::limit(15000)))
            << step.toStdString() << ": the navigator holds " << depth() << " pages, on top " << currentPage()->objectName().toStdString();
        QQuickItem *below = nullptr;
        QMetaObject::invokeMethod(m_navigator.data(), "get", Q_RETURN_ARG(QQuickItem *, below), Q_ARG(int, 1));
        ASSERT_NE(below, nullptr);
        EXPECT_EQ(below->objectName(), QStringLiteral("/pos")) << step.toStdString();
        capture(step + QStringLiteral("_opened"));
    }

    [[nodiscard]] POSTransactionsScreenController *sales() const { return alive<POSTransactionsScreenController>().value(0); }
    [[nodiscard]] POSReturnInvoiceController *returns() const { return alive<POSReturnInvoiceController>().value(0); }
    [[nodiscard]] QQuickItem *find(const QString &name) const { return SceneWindow::findIn(m_window->contentItem(), name); }

    ShiftLedger shifts;
    QTemporaryDir folder;
    QPointer<QWindow> m_printDialog;
    int printed = 0;
    int m_steps = 0;
    ulong m_stamp = 1'000'000'000;
};

TEST_P(KeyboardCashierScreenshot, ASaleAReturnAndTheJumpsBetweenScreensByKeysAlone)
{
    ASSERT_NE(showRoot(QSize(1280, 800)), nullptr);
    ASSERT_NE(signIn(), nullptr);
    ASSERT_TRUE(settlesAt(1));
    ASSERT_TRUE(Screenshots::activate(*m_window));

    // The shift: the point-of-sale home's sales tile opens it; the profile is picked and the drawer
    // counted. The home after sign-in has the keyboard on its first module.
    seeFocusOn(QStringLiteral("moduleHeader"), QStringLiteral("home_pos"));
    press(Qt::Key_Return);
    ASSERT_TRUE(settlesAt(2));
    seeFocusOn(QStringLiteral("moduleFeature"), QStringLiteral("pos_home_sales"));
    press(Qt::Key_Return);
    seeFocusOn(QStringLiteral("profileSelector"), QStringLiteral("shift_profile"));
    press(Qt::Key_Return);
    ASSERT_TRUE(surfacesHoldFocus(1));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0 && find(QStringLiteral("openingAmount_Cash")); }, TestTime::limit(10000)));
    tabTo(QStringLiteral("openingAmount_Cash"), QStringLiteral("shift_opening_amount"));
    type(QStringLiteral("500"));
    tabTo(QStringLiteral("startShiftButton"), QStringLiteral("shift_start"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales() && sales()->isLoaded() && alive<POSOpenShiftController>().isEmpty(); }, TestTime::limit(30000)));
    ASSERT_TRUE(settlesAt(3));

    // The sale: the item is searched, taken from the grid, looked at in its editor down to its price,
    // the sale's discount opened and left, and the sale paid in cash.
    seeFocusOn(QStringLiteral("itemSearchField"), QStringLiteral("sale_search"));
    type(QStringLiteral("water"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *grid = find(QStringLiteral("itemGrid"));
        return grid && grid->property("count").toInt() == 1;
    }, TestTime::limit(15000)));
    press(Qt::Key_Down);
    seeFocusOn(QStringLiteral("itemGrid"), QStringLiteral("sale_item_card"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->controller()->posCart().lines().size() == 1; }, TestTime::limit(15000)));
    press(Qt::Key_I, Qt::AltModifier);
    seeFocusOn(QStringLiteral("cartRow"), QStringLiteral("sale_cart_row"));
    press(Qt::Key_Return);
    seeFocusOn(QStringLiteral("quantityField"), QStringLiteral("sale_line_editor"));
    tabTo(QStringLiteral("rateField"), QStringLiteral("sale_line_price"));
    press(Qt::Key_Escape);
    seeFocusOn(QStringLiteral("itemSearchField"), QStringLiteral("sale_back_to_search"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->controller()->isValidated(); }, TestTime::limit(15000)));
    // The customer picker opens on its search; Down and Tab each reach the first customer, marked,
    // and Escape leaves it for the item search.
    press(Qt::Key_S, Qt::AltModifier);
    seeFocusOn(QStringLiteral("selectorSearchField"), QStringLiteral("sale_customer_search"));
    ASSERT_TRUE(QTest::qWaitFor([&] { QQuickItem *list = find(QStringLiteral("selectorList")); return list && list->property("count").toInt() > 0; },
                                TestTime::limit(15000)));
    press(Qt::Key_Down);
    seeFocusOn(QStringLiteral("selectorList"), QStringLiteral("sale_customer_row"));
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusOn(QStringLiteral("selectorSearchField")); }, TestTime::limit(5000))) << focusedName().toStdString();
    press(Qt::Key_Tab);
    seeFocusOn(QStringLiteral("selectorList"), QStringLiteral("sale_customer_row_by_tab"));
    press(Qt::Key_Escape);
    seeFocusOn(QStringLiteral("itemSearchField"), QStringLiteral("sale_customer_closed"));
    tabTo(QStringLiteral("addDiscount"), QStringLiteral("sale_discount_link"));
    press(Qt::Key_Return);
    seeFocusOn(QStringLiteral("discountPercentField"), QStringLiteral("sale_discount_dialog"));
    press(Qt::Key_Escape);
    seeFocusOn(QStringLiteral("addDiscount"), QStringLiteral("sale_discount_closed"));
    tabTo(QStringLiteral("checkoutButton"), QStringLiteral("sale_checkout"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->stateKind() == StateKind::CheckoutState; }, TestTime::limit(15000)));
    seeFocusOn(QStringLiteral("amountPaidField"), QStringLiteral("sale_paid_amount"));
    type(QString::number(sales()->controller()->posCart().grandTotal(), 'f', 2));
    // Enter leaves the keyboard in the amount; Shift+Alt+C creates the sale from there, and once it
    // is printed the keyboard is on the print button, where Tab goes on with its mark.
    press(Qt::Key_Return);
    seeFocusOn(QStringLiteral("amountPaidField"), QStringLiteral("sale_paid_amount_entered"));
    press(Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier);
    confirmPrintDialog(QStringLiteral("sale"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->stateKind() == StateKind::SubmittedState && !sales()->isBusy(); }, TestTime::limit(15000)));
    seeFocusOn(QStringLiteral("printButton"), QStringLiteral("sale_printed"));
    tabShowsItsMark(QStringLiteral("sale_tab_after_print"));

    // The return: the invoice is found through the bar's jump; one line is cut to one piece, the
    // other taken out; the refund is paid in cash and printed.
    tabTo(QStringLiteral("jump:/pos/search-invoices"), QStringLiteral("return_jump"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("returnInvoice")) != nullptr; }, TestTime::limit(15000)));
    ASSERT_TRUE(settlesAt(3));
    tabTo(QStringLiteral("returnInvoice"), QStringLiteral("return_invoice_card"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return returns() && returns()->stage() == QStringLiteral("loaded"); }, TestTime::limit(15000)));
    ASSERT_TRUE(settlesAt(4));
    seeFocusOn(QStringLiteral("cartRow"), QStringLiteral("return_line"));
    const int lines = returns()->cartTable()->rowCount();
    ASSERT_EQ(lines, 2);
    press(Qt::Key_Return);
    seeFocusOn(QStringLiteral("quantityField"), QStringLiteral("return_line_editor"));
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return returns()->lineEditor() == nullptr; }, TestTime::limit(15000)));
    seeFocusOn(QStringLiteral("cartRow"), QStringLiteral("return_line_saved"));
    press(Qt::Key_Down);
    press(Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return returns()->cartTable()->rowCount() == lines - 1; }, TestTime::limit(15000)));
    seeFocusOn(QStringLiteral("cartRow"), QStringLiteral("return_line_removed"));
    // The changed lines are validated on their own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return returns()->isValidated(); }, TestTime::limit(15000)));
    tabTo(QStringLiteral("paymentMethod_0"), QStringLiteral("return_cash"));
    press(Qt::Key_Space);
    seeFocusOn(QStringLiteral("paymentMethod_0"), QStringLiteral("return_cash_selected"));
    tabTo(QStringLiteral("amountPaidField"), QStringLiteral("return_refund"));
    type(QString::number(std::abs(returns()->cartObject()->grandTotal()), 'f', 2));
    tabTo(QStringLiteral("createButton"), QStringLiteral("return_create"));
    press(Qt::Key_Return);
    confirmPrintDialog(QStringLiteral("return"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto submitted = returns()->stateAs<POSReturnInvoiceSubmittedState>();
            return submitted && submitted->printCount() == 1;
        },
        TestTime::limit(15000)));
    seeFocusOn(QStringLiteral("printButton"), QStringLiteral("return_printed"));

    // The jump buttons go from screen to screen above the point-of-sale home; each screen opens with
    // the keyboard where the cashier starts.
    jumpTo(QStringLiteral("/pos/sales"));
    seeFocusOn(QStringLiteral("itemSearchField"), QStringLiteral("jump_sales_search"));
    jumpTo(QStringLiteral("/pos/returns"));
    seeFocusOn(QStringLiteral("itemSearchField"), QStringLiteral("jump_returns_search"));
    jumpTo(QStringLiteral("/pos/payment_entry"));

    // A payment entry's customer is picked from the listing by Down and Enter.
    seeFocusOn(QStringLiteral("personPrompt"), QStringLiteral("entry_customer"));
    press(Qt::Key_Return);
    ASSERT_TRUE(surfacesHoldFocus(1));
    seeFocusOn(QStringLiteral("listingSearchEditor"), QStringLiteral("entry_customer_search"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *customers = find(QStringLiteral("listingList"));
        return customers && customers->property("count").toInt() > 1;
    }, TestTime::limit(15000)));
    press(Qt::Key_Down);
    seeFocusOn(QStringLiteral("listingList"), QStringLiteral("entry_customer_first"));
    press(Qt::Key_Down);
    seeFocusOn(QStringLiteral("listingList"), QStringLiteral("entry_customer_second"));
    const QString second = m_window->activeFocusItem()->property("personTitle").toString();
    EXPECT_FALSE(second.isEmpty());
    press(Qt::Key_Return);
    POSPaymentEntryController *entry = alive<POSPaymentEntryController>().value(0);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0 && entry->stateName() == QStringLiteral("invoicesLoaded"); },
                                TestTime::limit(15000)));
    EXPECT_EQ(entry->property("state").value<QObject *>()->property("customerName").toString(), second);
    seeFocusOn(QStringLiteral("personSelected"), QStringLiteral("entry_customer_picked"));

    // The amount, an invoice, then Submit: the receipt prints and Tab goes on with its mark.
    tabTo(QStringLiteral("paymentEntryAmount"), QStringLiteral("entry_amount"));
    type(QStringLiteral("10"));
    tabTo(QStringLiteral("invoiceCheck_INV-0002"), QStringLiteral("entry_invoice"));
    press(Qt::Key_Space);
    seeFocusOn(QStringLiteral("invoiceCheck_INV-0002"), QStringLiteral("entry_invoice_chosen"));
    tabTo(QStringLiteral("submitEntry"), QStringLiteral("entry_submit"));
    press(Qt::Key_Return);
    confirmPrintDialog(QStringLiteral("entry"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->stateName() == QStringLiteral("submitted"); }, TestTime::limit(15000)));
    seeFocusOn(QStringLiteral("printEntry"), QStringLiteral("entry_printed"));
    tabShowsItsMark(QStringLiteral("entry_tab_after_print"));

    // A sale begun and left by a jump button: the cashier is asked first, and the screen jumped to
    // opens on its item search.
    jumpTo(QStringLiteral("/pos/sales"), Qt::ShiftModifier);
    seeFocusOn(QStringLiteral("itemSearchField"), QStringLiteral("leave_search"));
    type(QStringLiteral("water"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("itemGrid")) && find(QStringLiteral("itemGrid"))->property("count").toInt() == 1; },
                                TestTime::limit(15000)));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->controller()->posCart().lines().size() == 1; }, TestTime::limit(15000)));
    tabTo(QStringLiteral("jump:/pos/returns"), QStringLiteral("leave_jump"), Qt::ShiftModifier);
    press(Qt::Key_Return);
    ASSERT_TRUE(surfacesHoldFocus(1));
    tabTo(QStringLiteral("confirmButton"), QStringLiteral("leave_jump_proceed"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentPage()->objectName() == QStringLiteral("/pos/returns") && depth() == 3; }, TestTime::limit(15000)));
    seeFocusOn(QStringLiteral("itemSearchField"), QStringLiteral("leave_jumped_search"));

    // A return begun and left by Escape: asked too; the point-of-sale home that opened the screens
    // shows again, its tile marked, and Escape there goes on to the home.
    type(QStringLiteral("water"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("itemGrid")) && find(QStringLiteral("itemGrid"))->property("count").toInt() == 1; },
                                TestTime::limit(15000)));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->controller()->posCart().lines().size() == 1; }, TestTime::limit(15000)));
    press(Qt::Key_Escape);
    ASSERT_TRUE(surfacesHoldFocus(1));
    tabTo(QStringLiteral("confirmButton"), QStringLiteral("leave_proceed"));
    press(Qt::Key_Return);
    ASSERT_TRUE(settlesAt(2));
    EXPECT_EQ(currentPage()->objectName(), QStringLiteral("/pos"));
    seeFocusOn(QStringLiteral("moduleFeature"), QStringLiteral("pos_home_returned"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(settlesAt(1));
    seeFocusOn(QStringLiteral("moduleHeader"), QStringLiteral("home_returned"));
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardCashierScreenshot, ::testing::Values("en", "ar"));

} // namespace
