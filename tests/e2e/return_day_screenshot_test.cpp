#include "cashier_session.h"
#include "pos_v3/invoices/pos_return_invoice_controller.h"
#include "pos_v3/models/pos_shift_amount.h"
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "support/test_secret.h"
#include "support/till_shape.h"
#include "issued_invoices.h"
#include "sync_ledger.h"
#include "totp/totp_helper.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextLayout>

#include <cmath>

namespace {

qint64 cents(double amount)
{
    return std::llround(amount * 100);
}

// Whether each `number` in `text` stands left of the `currency` after it where a label shows the
// text: a label reads a text in the direction of its first letter, as a layout left to decide does.
::testing::AssertionResult numberLeftOfCurrency(const QString &text, const QString &number, const QString &currency)
{
    QTextLayout layout(text, QFont(QStringLiteral("Noto Sans")));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    int found = 0;
    for (qsizetype at = text.indexOf(number); at >= 0; at = text.indexOf(number, at + 1), ++found) {
        const qsizetype name = text.indexOf(currency, at);
        if (name < 0)
            return ::testing::AssertionFailure() << "no " << currency.toStdString() << " after " << number.toStdString();
        // Inside each word: a cursor where directions meet may stand on either side.
        if (line.cursorToX(int(at) + 1) >= line.cursorToX(int(name) + 1))
            return ::testing::AssertionFailure() << "the currency reads left of " << number.toStdString();
    }
    if (found == 0)
        return ::testing::AssertionFailure() << "no " << number.toStdString();
    return ::testing::AssertionSuccess();
}

// A day of sales and returns at the till, in each language and window shape given: a sale with a
// sale discount paid in cash, part of it returned by "Return items" and part against its invoice,
// a strip of a batch and a phone by the serial it was sold with each time, the shift closed. The
// drawer then holds the opening cash, plus the sale, less both refunds; the close screen must
// expect exactly that, and the service must hold each sale and return once.
class ReturnDayScreenshot : public CashierSession, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override
    {
        CashierSession::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language));
        sync.install(service);
        // A sale or return submitted online joins the same ledger as one the sync delivers.
        sync.holdSubmittedDrafts(service);
        // The invoice search finds the day's sale, whose details give the lines as sold.
        invoices.install(service);
        TOTPSecret::use(kTestSecretParts);
    }

    void TearDown() override
    {
        TOTPSecret::use(std::nullopt);
        CashierSession::TearDown();
    }

    // The window's size names the pictures: two portrait tills take the day.
    [[nodiscard]] QString shape() const { return QStringLiteral("%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height()); }

    void snap(const QString &step) { capture(QStringLiteral("return_day_%1_%2").arg(shape(), step)); }

    // Scans an item tracked by batch or serial number: its line editor opens and asks for `field`
    // ("batchField" or "serialField"); the cashier takes the first offer, and once `picked` holds
    // Enter saves the line, which the service then prices.
    template<typename Picked>
    void scanTracked(const QString &code, const QString &field, const Picked &picked, const QString &step,
                     const std::function<void()> &approve = {})
    {
        const qsizetype before = cart().lines().size();
        scan(code);
        if (approve)
            approve();
        ASSERT_TRUE(TestTime::waitUntil([&] { return sales() && cart().lines().size() == before + 1 && find(field) != nullptr; }, 15000,
                                        [&] { return cartItems().join(u' ') + QStringLiteral("; ") + seen(); }));
        ASSERT_NO_FATAL_FAILURE(click(field));
        QTest::keyClick(m_window, Qt::Key_Down);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem *list = find(field);
            const QObject *offers = list ? list->findChild<QObject *>(QStringLiteral("offers")) : nullptr;
            return offers && offers->property("visible").toBool();
        }, TestTime::limit(15000))) << field.toStdString();
        QTest::keyClick(m_window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(picked, TestTime::limit(15000))) << field.toStdString();
        snap(step);
        QTest::keyClick(m_window, Qt::Key_Return);
        ASSERT_TRUE(TestTime::waitUntil(
            [&] {
                return sales() && find(field) == nullptr && !cart().lines().back()->isUnconfirmed && sales()->controller()->isValidated()
                       && !sales()->isValidating();
            },
            15000, [&] { return cartItems().join(u' ') + QStringLiteral("; ") + seen(); }));
    }

    // The supervisor types the current code of their approval into the dialog the till opened. A code
    // lives thirty seconds: one typed as its time runs out may arrive stale and is typed anew.
    void supervisorApproves()
    {
        const auto input = [&] {
            QQuickItem *field = find(QStringLiteral("codeInput"));
            return field && field->hasActiveFocus() ? field : nullptr;
        };
        ASSERT_TRUE(TestTime::waitUntil([&] { return input() != nullptr; }, 15000, [&] { return seen(); }));
        for (int attempt = 0; attempt < 3 && find(QStringLiteral("codeInput")); ++attempt) {
            ASSERT_TRUE(QTest::qWaitFor([] { return TOTPHelper::getElapsedTime(30) < std::chrono::seconds(25); }, TestTime::limit(10000)));
            capture(QStringLiteral("return_day_%1_03_supervisor_approval").arg(shape()));
            const std::optional<QString> code = TOTPHelper::generateCode(QStringLiteral("DEMO-SUPERVISOR-7Q4K"), 30);
            ASSERT_TRUE(code.has_value());
            for (const QChar digit : *code)
                QTest::keyClick(m_window, digit.toLatin1());
            (void)QTest::qWaitFor([&] { const QQuickItem *field = input(); return !field || field->property("text").toString().isEmpty(); },
                                  TestTime::limit(5000));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("codeInput")) == nullptr; }, TestTime::limit(10000))) << "approval refused";
    }

    // What a cart shows adds up: its total less its sale discount is its grand total, in cents.
    static ::testing::AssertionResult rowsAddUp(const POSCart &shown)
    {
        if (cents(shown.total()) - cents(shown.discountValue()) == cents(shown.grandTotal()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "total " << shown.total() << " - discount " << shown.discountValue() << " != grand total "
                                             << shown.grandTotal();
    }

    // Taps the delete button of the return's line at `row`, as the table shows them.
    void deleteReturnLine(int row)
    {
        tap([&]() -> QQuickItem * {
            QList<QQuickItem *> buttons;
            collect(m_window->contentItem(), QStringLiteral("deleteLine"), buttons);
            std::ranges::sort(buttons, {}, [](const QQuickItem *button) { return button->mapToScene(QPointF()).y(); });
            return row < buttons.size() ? buttons.at(row) : nullptr;
        }, "deleteLine " + std::to_string(row));
    }

    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
    {
        if (!item->isVisible())
            return;
        if (item->objectName() == name)
            found << item;
        for (QQuickItem *child : item->childItems())
            collect(child, name, found);
    }

    [[nodiscard]] QString textOf(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QString();
    }

    // The currency of the amount field `name` reads right after its number: on its right in English,
    // on its left in Arabic, a small gap between them.
    void expectCurrencyFollows(const QString &name)
    {
        QQuickItem *amount = find(name);
        ASSERT_NE(amount, nullptr);
        auto *field = amount->property("field").value<QQuickItem *>();
        QQuickItem *currency = SceneWindow::findIn(amount, QStringLiteral("amountCurrency"));
        ASSERT_NE(currency, nullptr);
        // The number is Latin in either language: it ends where the cursor stands after typing it.
        const QString number = field->property("text").toString();
        QRectF cursor;
        QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, cursor), Q_ARG(int, int(number.size())));
        const double right = field->mapToScene(cursor.topLeft()).x();
        const double left = right - QFontMetricsF(field->property("font").value<QFont>()).horizontalAdvance(number);
        const QRectF label = currency->mapRectToScene(QRectF(0, 0, currency->width(), currency->height()));
        const double gap = QString::fromLatin1(GetParam().language) == QStringLiteral("ar") ? left - label.right() : label.left() - right;
        EXPECT_GE(gap, 0) << "number " << left << ".." << right << ", currency " << label.left() << ".." << label.right();
        EXPECT_LE(gap, 16) << "number " << left << ".." << right << ", currency " << label.left() << ".." << label.right();
    }

    // The heights of the close screen's read-only amounts in the language `code`.
    std::vector<double> amountHeights(const char *code)
    {
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(code));
        EXPECT_TRUE(drawn());
        std::vector<double> heights;
        for (const char *name : {"grandTotal", "expectedGrandTotal", "totalSoldItems"})
            heights.push_back(find(QString::fromLatin1(name))->height());
        return heights;
    }

    [[nodiscard]] QString fieldText(const QString &name) const
    {
        return find(name)->property("field").value<QQuickItem *>()->property("text").toString();
    }

    SyncLedger sync;
    IssuedInvoices invoices{sync};
};

TEST_P(ReturnDayScreenshot, TheClosedShiftExpectsTheCashInTheDrawerAndTheServiceHoldsEachReturnOnce)
{
    ASSERT_NE(showRoot(GetParam().size), nullptr);
    ASSERT_NE(signIn(), nullptr);
    const int homeDepth = depth();
    const double opening = 500;
    ASSERT_NO_FATAL_FAILURE(openShift(QStringLiteral("500"), QStringLiteral("return_day_%1_01_open_shift").arg(shape())));

    // Three bottles, two strips of a batch and both phones, each by its serial (the second past the
    // maximum per sale, with the supervisor's approval), with a sale discount the supervisor allows.
    ASSERT_NO_FATAL_FAILURE(scanWater(3));
    const auto stripPicked = [&] { return textOf(QStringLiteral("expiryField")) == QStringLiteral("2027-01-10"); };
    const auto serialPicked = [&](const QString &serial) { return [this, serial] { return textOf(QStringLiteral("serialField")) == serial; }; };
    for (int strip = 0; strip < 2; ++strip)
        ASSERT_NO_FATAL_FAILURE(scanTracked(QStringLiteral("6221000000017"), QStringLiteral("batchField"), stripPicked, QStringLiteral("02_sale_batch_picked")));
    ASSERT_NO_FATAL_FAILURE(scanTracked(QStringLiteral("6221000000024"), QStringLiteral("serialField"), serialPicked(QStringLiteral("SN-0001")),
                                        QStringLiteral("02_sale_serial_picked")));
    ASSERT_NO_FATAL_FAILURE(scanTracked(QStringLiteral("6221000000024"), QStringLiteral("serialField"), serialPicked(QStringLiteral("SN-0002")),
                                        QStringLiteral("02_sale_second_serial_picked"), [&] { ASSERT_NO_FATAL_FAILURE(supervisorApproves()); }));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("addDiscount")));
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("discountPercentField"), QStringLiteral("20")));
    snap(QStringLiteral("02_sale_discount"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("saveDiscount")));
    ASSERT_NO_FATAL_FAILURE(supervisorApproves());
    // Priced again by the service with the discount, the rows add up.
    ASSERT_TRUE(TestTime::waitUntil(
        [&] { return cart().discountPercent() == 20 && sales()->controller()->isValidated() && !sales()->isValidating() && rowsAddUp(cart()); },
        15000, [&] { return QString::fromStdString(rowsAddUp(cart()).message()) + QStringLiteral("; ") + seen(); }));
    const double sold = cart().grandTotal();
    const QString sale = sell(QStringLiteral("return_day_%1_02_sale").arg(shape()), sold);
    ASSERT_FALSE(sale.isEmpty());

    // A bottle, a strip and the first phone come back by "Return items": the phone's list offers the
    // serials sold, and the cashier takes the one on the box.
    ASSERT_NO_FATAL_FAILURE(backHome(homeDepth));
    ASSERT_NO_FATAL_FAILURE(openReturnItems());
    ASSERT_NO_FATAL_FAILURE(scanWater(1));
    ASSERT_NO_FATAL_FAILURE(scanTracked(QStringLiteral("6221000000017"), QStringLiteral("batchField"), stripPicked,
                                        QStringLiteral("03_return_batch_picked")));
    ASSERT_NO_FATAL_FAILURE(scanTracked(QStringLiteral("6221000000024"), QStringLiteral("serialField"), serialPicked(QStringLiteral("SN-0001")),
                                        QStringLiteral("03_return_serial_picked")));
    EXPECT_EQ(cartItems(), (QStringList{QStringLiteral("WATER-1L/"), QStringLiteral("PARA-500/B-2025-01"), QStringLiteral("PHONE-X/")}));
    EXPECT_TRUE(rowsAddUp(cart()));
    const double returnedItems = cart().grandTotal();
    // Devices come back only with a supervisor's approval.
    const QString itemsReturn =
        sell(QStringLiteral("return_day_%1_03_return_items").arg(shape()), returnedItems, [&] { ASSERT_NO_FATAL_FAILURE(supervisorApproves()); });
    ASSERT_FALSE(itemsReturn.isEmpty());

    // Against the sale's invoice, the other strip and the second phone come back; the rest stays sold.
    ASSERT_NO_FATAL_FAILURE(backHome(homeDepth));
    ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("search_invoices")));
    const QString saleCard = invoiceCardOf(sale);
    ASSERT_FALSE(saleCard.isEmpty()) << "the sale's invoice is not listed";
    const QString saleInvoice = saleCard.mid(QStringLiteral("invoiceCard_").size());
    ASSERT_NO_FATAL_FAILURE(clickIn(saleCard, QStringLiteral("returnInvoice")));
    POSReturnInvoiceController *returns = waitFor<POSReturnInvoiceController>();
    ASSERT_NE(returns, nullptr);
    ASSERT_TRUE(TestTime::waitUntil([&] { return returns->stage() == QStringLiteral("loaded") && returns->cartObject()->lines().size() == 5; },
                                    15000, [&] { return returns->stage(); }));
    snap(QStringLiteral("04_invoice_loaded"));
    // The water, one strip and the phone returned by items leave the return.
    for (const auto &[row, left] : {std::pair{0, 4}, std::pair{0, 3}, std::pair{1, 2}}) {
        ASSERT_NO_FATAL_FAILURE(deleteReturnLine(row));
        // Each removal is priced again before the next is tapped: the table's rows are made anew then.
        ASSERT_TRUE(TestTime::waitUntil([&, left = left] {
            const auto loaded = returns->stateAs<POSReturnInvoiceLoadedState>();
            return returns->isValidated() && loaded && !loaded->isValidating() && returns->cartObject()->lines().size() == left
                   && WindowSettling::moving(*m_window).isEmpty();
        }, 15000, [&] {
            return QStringLiteral("%1 lines, validated %2").arg(returns->cartObject()->lines().size()).arg(returns->isValidated());
        }));
    }
    QStringList returnedLines;
    for (const CartLinePtr &line : returns->cartObject()->lines())
        returnedLines << line->id.value_or(QString()) + u'/' + line->batchNumber.value_or(QString()) + u'/' + line->serialNumber.value_or(QString());
    EXPECT_EQ(returnedLines, (QStringList{QStringLiteral("PARA-500/B-2025-01/"), QStringLiteral("PHONE-X//SN-0002")}));
    // The invoice's discount, on the lines returned alone.
    EXPECT_EQ(returns->cartObject()->discountPercent(), 20);
    EXPECT_TRUE(rowsAddUp(*returns->cartObject()));
    const double refunded = returns->outstanding();
    EXPECT_EQ(cents(refunded), cents(returns->cartObject()->grandTotal()));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("paymentMethod_0")));
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("amountPaidField"), QString::number(refunded, 'f', 2)));
    snap(QStringLiteral("05_invoice_refund"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("createButton")));
    ASSERT_NO_FATAL_FAILURE(supervisorApproves());
    // Submitted, the returned stock goes back and the receipt prints.
    ASSERT_TRUE(TestTime::waitUntil([&] { return printed == 3 && !returns->state()->isLoading(); }, 15000,
                                    [&] { return returns->stage() + QStringLiteral("; ") + m_log.lines().join(QStringLiteral(" | ")); }));
    const auto submitted = returns->stateAs<POSReturnInvoiceSubmittedState>();
    ASSERT_NE(submitted, nullptr);
    const QString invoiceReturn = submitted->transaction.posTransactionId.value_or(QString());
    snap(QStringLiteral("06_invoice_returned"));

    // The shift closes from the invoice search: the cashier counts the drawer.
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
    POSCloseShiftController *closing = waitFor<POSCloseShiftController>();
    ASSERT_NE(closing, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing->amounts().size() == 2; }, TestTime::limit(15000)));
    const double drawer = opening + sold - returnedItems - refunded;
    auto *cash = qobject_cast<POSShiftAmount *>(closing->amounts().front());
    ASSERT_EQ(cash->idText(), QStringLiteral("Cash"));
    EXPECT_EQ(cents(cash->expectedClosingAmount()), cents(drawer))
        << "opening " << opening << " + sold " << sold << " - returned " << returnedItems << " - refunded " << refunded;
    EXPECT_EQ(closing->totalSoldItemsText(), QStringLiteral("2")) << "seven sold, three returned by items and two against the invoice";
    EXPECT_EQ(fieldText(QStringLiteral("grandTotal")), closing->grandTotalText()) << "the counted total shows its currency from the start";
    snap(QStringLiteral("07_close_shift"));
    // The read-only amounts stand as high in either language.
    const char *other = QString::fromLatin1(GetParam().language) == QStringLiteral("ar") ? "en" : "ar";
    const std::vector<double> otherHeights = amountHeights(other);
    EXPECT_EQ(amountHeights(GetParam().language), otherHeights);
    const int closeDepth = depth();
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closingAmount_Cash")));
    ASSERT_TRUE(settlesAt(closeDepth + 1));
    // A pound short first: the difference says so with its amount read as everywhere else.
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("countedAmount"), QString::number(drawer - 1, 'f', 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fieldText(QStringLiteral("difference")) == closing->differenceText(1); }, TestTime::limit(10000)));
    EXPECT_TRUE(numberLeftOfCurrency(fieldText(QStringLiteral("difference")), QStringLiteral("1.00"), closing->currencyTitle()));
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("countedAmount"), QString::number(drawer, 'f', 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cents(cash->closingAmount()) == cents(drawer); }, TestTime::limit(10000)));
    EXPECT_EQ(fieldText(QStringLiteral("difference")), closing->differenceText(0));
    EXPECT_NO_FATAL_FAILURE(expectCurrencyFollows(QStringLiteral("countedAmount")));
    snap(QStringLiteral("08_cash_counted"));
    ASSERT_NO_FATAL_FAILURE(back());
    QStringList toasts;
    const QObject listening;
    QObject::connect(m_dialogs.toasts(), &QAbstractItemModel::rowsInserted, &listening, [&](const QModelIndex &, int first, int) {
        toasts << m_dialogs.toasts()->index(first).data(AppToastModel::TextRole).toString();
    });
    const QString drawerText = QString::number(drawer, 'f', 2);
    const QString currency = closing->currencyTitle();
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSCloseShiftController>().isEmpty(); }, TestTime::limit(15000)));
    // The closing is told with the counted and expected amounts, each read as the screens show it.
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.front().count(drawerText), 2) << toasts.front().toStdString();
    EXPECT_TRUE(numberLeftOfCurrency(toasts.front(), drawerText, currency)) << toasts.front().toStdString();
    ASSERT_TRUE(shifts.shifts().back().closing.has_value());
    const QJsonObject counted = shifts.shifts().back().closing->value(QStringLiteral("closingAmounts")).toArray().at(0).toObject();
    EXPECT_EQ(counted.value(QStringLiteral("paymentMethod")).toString(), QStringLiteral("Cash"));
    EXPECT_EQ(cents(counted.value(QStringLiteral("amount")).toDouble()), cents(drawer));
    snap(QStringLiteral("09_closed"));

    // The service holds the sale and both returns once each, a return in the positive amounts of a
    // sale with its refund as a payment by the methods allowed in returns and nothing given back as
    // change.
    EXPECT_EQ(sync.arrivals(), (std::map<QString, int>{{sale, 1}, {itemsReturn, 1}, {invoiceReturn, 1}}));
    struct Line
    {
        QString id;
        double quantity;
        QString batch;
        QString serial;
    };
    struct Held
    {
        QString localId;
        bool isReturn;
        QJsonValue returnedInvoiceId;
        QList<Line> lines;
        double cash;
        QStringList methods;
    };
    const QString water = QStringLiteral("WATER-1L");
    const Line strip{QStringLiteral("PARA-500"), 1, QStringLiteral("B-2025-01"), {}};
    const Line firstPhone{QStringLiteral("PHONE-X"), 1, {}, QStringLiteral("SN-0001")};
    const Line secondPhone{QStringLiteral("PHONE-X"), 1, {}, QStringLiteral("SN-0002")};
    const QStringList cashOnly{QStringLiteral("Cash")};
    const std::map<QString, QByteArray> recorded = sync.recorded();
    for (const Held &expected :
         {Held{sale, false, QJsonValue::Null, {{water, 3, {}, {}}, strip, strip, firstPhone, secondPhone}, sold, {QStringLiteral("Cash"), QStringLiteral("Card")}},
          Held{itemsReturn, true, QJsonValue::Null, {{water, 1, {}, {}}, strip, firstPhone}, returnedItems, cashOnly},
          Held{invoiceReturn, true, saleInvoice, {strip, secondPhone}, refunded, cashOnly}}) {
        SCOPED_TRACE(expected.localId.toStdString());
        ASSERT_EQ(recorded.count(expected.localId), 1U);
        const QJsonObject held = QJsonDocument::fromJson(recorded.at(expected.localId)).object();
        EXPECT_EQ(held.value(QStringLiteral("isReturn")).toBool(), expected.isReturn);
        EXPECT_EQ(held.value(QStringLiteral("returnedInvoiceId")), expected.returnedInvoiceId);
        const QJsonArray items = held.value(QStringLiteral("items")).toArray();
        ASSERT_EQ(items.size(), expected.lines.size());
        for (qsizetype at = 0; at < items.size(); ++at) {
            const QJsonObject item = items.at(at).toObject();
            const Line &line = expected.lines.at(at);
            EXPECT_EQ(item.value(QStringLiteral("id")).toString(), line.id);
            EXPECT_EQ(item.value(QStringLiteral("quantity")).toDouble(), line.quantity);
            EXPECT_EQ(item.value(QStringLiteral("batchNumber")).toString(), line.batch);
            EXPECT_EQ(item.value(QStringLiteral("serialNumber")).toString(), line.serial);
            if (line.id == water) {
                EXPECT_EQ(cents(item.value(QStringLiteral("rate")).toDouble()), 725);
            }
        }
        QStringList methods;
        for (const QJsonValue payment : held.value(QStringLiteral("payments")).toArray())
            methods << payment.toObject().value(QStringLiteral("paymentMethod")).toString();
        EXPECT_EQ(methods, expected.methods);
        const QJsonObject firstPayment = held.value(QStringLiteral("payments")).toArray().at(0).toObject();
        EXPECT_EQ(firstPayment.value(QStringLiteral("paymentMethod")).toString(), QStringLiteral("Cash"));
        EXPECT_EQ(cents(firstPayment.value(QStringLiteral("paidAmount")).toDouble()), cents(expected.cash));
        EXPECT_EQ(cents(held.value(QStringLiteral("changeAmount")).toDouble()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tills, ReturnDayScreenshot,
                         ::testing::Values(TillShape{QSize(1280, 800), "en"}, TillShape{QSize(1280, 800), "ar"}, TillShape{QSize(800, 1280), "en"},
                                           TillShape{QSize(800, 1280), "ar"}, TillShape{QSize(360, 640), "en"}, TillShape{QSize(360, 640), "ar"}));

} // namespace
