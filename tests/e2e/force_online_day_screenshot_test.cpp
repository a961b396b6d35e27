#include "cashier_session.h"
#include "support/held_answers.h"
#include "identity/login_screen_controller.h"
#include "issued_invoices.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/invoices/pos_return_invoice_controller.h"
#include "pos_v3/models/pos_shift_amount.h"
#include "pos_v3/shifts/pos_close_shift_controller.h"
#include "string_extensions.h"
#include "support/till_shape.h"
#include "sync_ledger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace {

const QString kDraftPath = QStringLiteral("/api/pos/create-update-validate-draft-invoice");
const QString kRefusal = QStringLiteral("The stock of WATER-1L is being counted");

qint64 inCentsOf(double amount)
{
    return std::llround(amount * 100);
}

// How the service answers the next submitted sale or return, each once, in turn; the rest as on a
// good day. A cut answer or a 500 comes after the service recorded the record.
enum class SubmitAnswer { Refused, CutAfterRecording, ServerErrorAfterRecording, Unauthorized };

class SubmitAnswers
{
public:
    // Wraps the draft route installed before, which holds what it takes.
    void install(FakeService &service)
    {
        const FakeService::Handler holding = service.handler(QStringLiteral("POST"), kDraftPath);
        service.handle(QStringLiteral("POST"), kDraftPath, [this, holding](const FakeService::Request &request) {
            const QJsonObject sent = request.json().toObject();
            if (!sent.value(QStringLiteral("isSubmit")).toBool())
                return holding(request);
            std::optional<SubmitAnswer> answer;
            {
                const std::lock_guard lock(m_mutex);
                m_sent << sent.value(QStringLiteral("localId")).toString();
                if (!m_next.empty()) {
                    answer = m_next.front();
                    m_next.pop_front();
                }
            }
            if (!answer)
                return holding(request);
            switch (*answer) {
            case SubmitAnswer::Refused:
                return FakeService::Response{400, QJsonDocument(QJsonObject{{QStringLiteral("data"), QJsonValue::Null},
                                                                            {QStringLiteral("errorMessage"), kRefusal}})
                                                      .toJson(QJsonDocument::Compact)};
            case SubmitAnswer::Unauthorized:
                return FakeService::Response{401, {}};
            case SubmitAnswer::CutAfterRecording: {
                FakeService::Response response = holding(request);
                response.dropConnection = true;
                return response;
            }
            case SubmitAnswer::ServerErrorAfterRecording: {
                FakeService::Response response = holding(request);
                response.status = 500;
                response.body = R"({"data":null,"errorMessage":"Internal server error"})";
                return response;
            }
            }
            return holding(request);
        });
    }

    void next(SubmitAnswer answer)
    {
        const std::lock_guard lock(m_mutex);
        m_next.push_back(answer);
    }

    // The local id of the last submit that arrived.
    [[nodiscard]] QString last() const
    {
        const std::lock_guard lock(m_mutex);
        return m_sent.value(m_sent.size() - 1);
    }

    [[nodiscard]] qsizetype count() const
    {
        const std::lock_guard lock(m_mutex);
        return m_sent.size();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<SubmitAnswer> m_next;
    QStringList m_sent;
};

// A day on a till whose profile forces online mode, against a service that fails it the ways a real
// one does: a sale refused, then created again and its answer cut after the service recorded it; a
// return against the first sale's invoice answered 500 after it was recorded; a return whose submit
// is answered 401, which signs the cashier out; the close screen left while the service closes the
// shift. The closed shift must expect what the service holds for it, each record held once.
class ForceOnlineDayScreenshot : public CashierSession, public ::testing::WithParamInterface<TillShape>
{
protected:
    void SetUp() override
    {
        CashierSession::SetUp();
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam().language));
        serveForceOnlineProfile();
        sync.install(service);
        sync.holdSubmittedDrafts(service);
        invoices.install(service);
        answers.install(service);
        closing.install(service);
    }

    void TearDown() override
    {
        closing.release();
        CashierSession::TearDown();
    }

    // The demo's profile, as one that forces online mode.
    void serveForceOnlineProfile()
    {
        const QString path = QStringLiteral("/api/pos/masterdata");
        const FakeService::Handler served = service.handler(QStringLiteral("GET"), path);
        service.handle(QStringLiteral("GET"), path, [served](const FakeService::Request &request) {
            FakeService::Response response = served(request);
            QJsonObject body = QJsonDocument::fromJson(response.body).object();
            QJsonObject data = body.value(QStringLiteral("data")).toObject();
            data.insert(QStringLiteral("forceOnlineMode"), true);
            body.insert(QStringLiteral("data"), data);
            response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
            return response;
        });
    }

    [[nodiscard]] QString shape() const { return QStringLiteral("%1x%2").arg(GetParam().size.width()).arg(GetParam().size.height()); }

    void snap(const QString &step) { capture(QStringLiteral("force_online_day_%1_%2").arg(shape(), step)); }

    [[nodiscard]] bool isLandscape() const { return AppLayoutMetrics::isLandscape(m_window->width(), m_window->height()); }

    // Landscape takes the payment on a checkout step of its own.
    void checkout()
    {
        if (!isLandscape())
            return;
        click(QStringLiteral("checkoutButton"));
        ASSERT_TRUE(reaches(StateKind::CheckoutState));
    }

    // The sales screen at rest in `kind`, saying `notice` beside its buttons.
    ::testing::AssertionResult shows(StateKind kind, const QString &notice) const
    {
        return TestTime::waitUntil([&] { return sales() && sales()->stateKind() == kind && !sales()->isBusy() && sales()->sendNotice() == notice; },
                                   15000, [&] { return (sales() ? sales()->sendNotice() : QString()) + QStringLiteral("; ") + seen(); });
    }

    // The banner the screen shows, as the cashier reads it.
    [[nodiscard]] QString banner() const
    {
        const QQuickItem *notice = find(QStringLiteral("sendNotice"));
        return notice && notice->isVisible() && notice->height() > 0 ? notice->property("text").toString() : QString();
    }

    // "New" after a submitted sale: an empty sale, at rest.
    void startNewSale()
    {
        click(QStringLiteral("newButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return cart().lines().isEmpty(); }, TestTime::limit(15000)));
        ASSERT_TRUE(reaches(StateKind::LoadedState));
    }

    SyncLedger sync;
    IssuedInvoices invoices{sync};
    SubmitAnswers answers;
    HeldAnswers closing;
};

TEST_P(ForceOnlineDayScreenshot, TheClosedShiftExpectsWhatTheServiceHoldsAndEachRecordIsHeldOnce)
{
    ASSERT_NE(showRoot(GetParam().size), nullptr);
    ASSERT_NE(signIn(), nullptr);
    const int homeDepth = depth();
    ASSERT_NO_FATAL_FAILURE(openShift(QStringLiteral("500"), QStringLiteral("force_online_day_%1_01_open_shift").arg(shape())));
    const QString shiftId = shifts.shifts().front().id;

    // Three bottles paid in cash: taken.
    ASSERT_NO_FATAL_FAILURE(scanWater(3));
    ASSERT_NO_FATAL_FAILURE(checkout());
    const qint64 firstSale = inCentsOf(cart().grandTotal());
    ASSERT_NO_FATAL_FAILURE(pay(0, QString::number(firstSale / 100.0, 'f', 2)));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("createButton")));
    ASSERT_TRUE(shows(StateKind::SubmittedState, {}));
    const QString saleTaken = answers.last();
    snap(QStringLiteral("02_sale_taken"));
    ASSERT_NO_FATAL_FAILURE(startNewSale());

    // Two bottles by card. The service refuses the sale with its reason: nothing was sold, the sale
    // is editable again and the banner says why.
    ASSERT_NO_FATAL_FAILURE(scanWater(2));
    ASSERT_NO_FATAL_FAILURE(checkout());
    const qint64 secondSale = inCentsOf(cart().grandTotal());
    ASSERT_NO_FATAL_FAILURE(pay(1, QString::number(secondSale / 100.0, 'f', 2)));
    answers.next(SubmitAnswer::Refused);
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("createButton")));
    const QString refusedText = POSTexts::text(QStringLiteral("sale_refused"), {StringExtensions::isolated(kRefusal)});
    ASSERT_TRUE(shows(StateKind::CheckoutState, refusedText));
    EXPECT_EQ(banner(), refusedText);
    const QString refused = answers.last();
    snap(QStringLiteral("03_sale_refused"));

    // Created again as it was, the service records it and the answer is cut: maybe received, and
    // Submit sends it again under its number.
    answers.next(SubmitAnswer::CutAfterRecording);
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("createButton")));
    const QString lostText = POSTexts::text(QStringLiteral("sale_answer_lost"));
    ASSERT_TRUE(shows(StateKind::CreatedState, lostText));
    EXPECT_EQ(banner(), lostText);
    const QString saleResent = answers.last();
    EXPECT_NE(saleResent, refused) << "a refused sale is no sale: created again, it is a new one";
    EXPECT_EQ(sync.recorded().count(saleResent), 1U);
    snap(QStringLiteral("04_sale_answer_lost"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("submitButton")));
    ASSERT_TRUE(shows(StateKind::SubmittedState, {}));
    EXPECT_EQ(answers.last(), saleResent);
    EXPECT_EQ(banner(), QString());
    snap(QStringLiteral("05_sale_resent"));
    ASSERT_NO_FATAL_FAILURE(startNewSale());
    ASSERT_NO_FATAL_FAILURE(backHome(homeDepth));

    // The first sale comes back against its invoice. The service records the return and answers
    // 500: the refund counts, the banner says maybe received, and Submit sends it again as it was.
    ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("search_invoices")));
    const QString saleCard = invoiceCardOf(saleTaken);
    ASSERT_FALSE(saleCard.isEmpty()) << "the first sale's invoice is not listed";
    ASSERT_NO_FATAL_FAILURE(clickIn(saleCard, QStringLiteral("returnInvoice")));
    POSReturnInvoiceController *returns = waitFor<POSReturnInvoiceController>();
    ASSERT_NE(returns, nullptr);
    ASSERT_TRUE(TestTime::waitUntil([&] { return returns->stage() == QStringLiteral("loaded") && returns->cartObject()->lines().size() == 1; }, 15000,
                                    [&] { return returns->stage(); }));
    // Priced by the service before it can be created.
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("validateButton")));
    ASSERT_TRUE(TestTime::waitUntil([&] {
        const auto loaded = returns->stateAs<POSReturnInvoiceLoadedState>();
        return loaded && returns->isValidated() && !loaded->isValidating();
    }, 15000, [&] { return returns->stage(); }));
    const qint64 invoiceRefund = inCentsOf(returns->outstanding());
    EXPECT_EQ(invoiceRefund, firstSale);
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("paymentMethod_0")));
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("amountPaidField"), QString::number(invoiceRefund / 100.0, 'f', 2)));
    answers.next(SubmitAnswer::ServerErrorAfterRecording);
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("createButton")));
    const QString returnLostText = POSTexts::text(QStringLiteral("return_answer_lost"));
    ASSERT_TRUE(TestTime::waitUntil([&] {
        return returns->stage() == QStringLiteral("created") && !returns->state()->isLoading() && returns->sendNotice() == returnLostText;
    }, 15000, [&] { return returns->stage() + QStringLiteral(": ") + returns->sendNotice(); }));
    EXPECT_EQ(banner(), returnLostText);
    const QString returnResent = answers.last();
    snap(QStringLiteral("06_return_answer_lost"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("submitButton")));
    ASSERT_TRUE(TestTime::waitUntil([&] { return returns->stage() == QStringLiteral("submitted") && !returns->state()->isLoading(); }, 15000,
                                    [&] { return returns->stage() + QStringLiteral(": ") + returns->sendNotice(); }));
    EXPECT_EQ(answers.last(), returnResent);
    const auto submitted = returns->stateAs<POSReturnInvoiceSubmittedState>();
    ASSERT_NE(submitted, nullptr);
    EXPECT_EQ(submitted->transaction.posTransactionId.value_or(QString()), returnResent);
    snap(QStringLiteral("07_return_resent"));
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_TRUE(settlesAt(homeDepth));

    // A bottle comes back by "Return items"; its submit is answered 401. The cashier is signed out
    // with the return counted; signed in again, the sync delivers it, and the sales screen starts empty.
    ASSERT_NO_FATAL_FAILURE(openReturnItems());
    ASSERT_NO_FATAL_FAILURE(scanWater(1));
    ASSERT_NO_FATAL_FAILURE(checkout());
    const qint64 itemsRefund = inCentsOf(cart().grandTotal());
    ASSERT_NO_FATAL_FAILURE(pay(0, QString::number(itemsRefund / 100.0, 'f', 2)));
    answers.next(SubmitAnswer::Unauthorized);
    const qsizetype submitsBefore = answers.count();
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("createButton")));
    ASSERT_TRUE(TestTime::waitUntil([&] { return answers.count() > submitsBefore && sales() == nullptr && !alive<LoginScreenController>().isEmpty(); },
                                    15000, [&] { return seen(); }));
    const QString signedOutReturn = answers.last();
    ASSERT_TRUE(settlesAt(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_dialogs.surfaces()->rowCount() == 0; }, TestTime::limit(10000)));
    snap(QStringLiteral("08_signed_out"));
    ASSERT_NE(signIn(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.recorded().count(signedOutReturn) == 1; }, TestTime::limit(30000)))
        << "the sync did not deliver the return";
    ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("sales")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales() != nullptr && sales()->isLoaded(); }, TestTime::limit(20000)));
    ASSERT_TRUE(reaches(StateKind::LoadedState));
    EXPECT_FALSE(sales()->controller()->isReturns());
    EXPECT_TRUE(cart().lines().isEmpty()) << cartItems().join(u' ').toStdString();
    snap(QStringLiteral("09_sales_after_sign_in"));
    ASSERT_NO_FATAL_FAILURE(backHome(homeDepth));

    // The drawer: the opening cash, the first sale, less both refunds; the card, the second sale.
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("moduleHeader")));
    ASSERT_TRUE(settlesAt(homeDepth + 1));
    const int posHomeDepth = depth();
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("posHomeCloseShift")));
    POSCloseShiftController *closer = waitFor<POSCloseShiftController>();
    ASSERT_NE(closer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closer->amounts().size() == 2; }, TestTime::limit(15000)));
    ASSERT_TRUE(settlesAt(posHomeDepth + 1));
    std::map<QString, qint64> expected;
    for (QObject *object : closer->amounts()) {
        const auto *amount = qobject_cast<POSShiftAmount *>(object);
        expected[amount->idText()] = inCentsOf(amount->expectedClosingAmount());
    }
    EXPECT_EQ(expected, (std::map<QString, qint64>{{QStringLiteral("Cash"), 50000 + firstSale - invoiceRefund - itemsRefund},
                                                   {QStringLiteral("Card"), secondSale}}));
    snap(QStringLiteral("10_close_shift"));

    // The service closes the shift; its answer comes after the cashier has left the screen.
    closing.hold();
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("closeShiftButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isHoldingAnAnswer(); }, TestTime::limit(15000)));
    ASSERT_TRUE(shifts.shifts().front().closing.has_value());
    snap(QStringLiteral("11_closing"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("appBarBack")));
    ASSERT_TRUE(settlesAt(posHomeDepth));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive<POSCloseShiftController>().isEmpty(); }, TestTime::limit(10000)));
    closing.release();
    // Closed in the till's store too: the home offers no close, and selling opens a new shift.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("posHomeCloseShift")) == nullptr; }, TestTime::limit(15000)));
    snap(QStringLiteral("12_closed"));
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("appBarHome")));
    ASSERT_TRUE(settlesAt(homeDepth));
    ASSERT_NO_FATAL_FAILURE(openFeature(QStringLiteral("sales")));
    EXPECT_NE(waitFor<POSOpenShiftController>(), nullptr) << "the till still holds a shift open";
    EXPECT_EQ(sales(), nullptr);

    // What the service holds for the shift, each record once under the id it was first sent with.
    const std::map<QString, QByteArray> recorded = sync.recorded();
    std::set<QString> held;
    for (const auto &[localId, body] : recorded)
        held.insert(localId);
    EXPECT_EQ(held, (std::set<QString>{saleTaken, saleResent, returnResent, signedOutReturn}));
    EXPECT_EQ(sync.arrivals(), (std::map<QString, int>{{saleTaken, 1}, {saleResent, 2}, {returnResent, 2}, {signedOutReturn, 1}}))
        << "the refused sale reaches nothing; the cut sale and the return answered 500 go once more; the return of the 401 goes with the sync";
    EXPECT_EQ(sync.conflicts(), 0);
    std::map<QString, qint64> holds;
    for (const QJsonValue opening : shifts.shifts().front().opening.value(QStringLiteral("openingAmounts")).toArray())
        holds[opening[QStringLiteral("paymentMethod")].toString()] += inCentsOf(opening[QStringLiteral("amount")].toDouble());
    for (const auto &[localId, body] : recorded) {
        const QJsonObject record = QJsonDocument::fromJson(body).object();
        if (record.value(QStringLiteral("openShiftId")).toString() != shiftId)
            continue;
        const qint64 sign = record.value(QStringLiteral("isReturn")).toBool() ? -1 : 1;
        for (const QJsonValue payment : record.value(QStringLiteral("payments")).toArray())
            holds[payment[QStringLiteral("paymentMethod")].toString()] += sign * inCentsOf(payment[QStringLiteral("paidAmount")].toDouble());
        holds[QStringLiteral("Cash")] -= sign * inCentsOf(record.value(QStringLiteral("changeAmount")).toDouble());
    }
    EXPECT_EQ(holds, expected) << "what the service holds for the shift against what the close screen expected";
    const std::optional<QJsonObject> closed = shifts.shifts().front().closing;
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->value(QStringLiteral("transactionsCount")).toInt(), 4);
}

INSTANTIATE_TEST_SUITE_P(Tills, ForceOnlineDayScreenshot,
                         ::testing::Values(TillShape{QSize(1280, 800), "en"}, TillShape{QSize(800, 1280), "ar"}));

} // namespace
