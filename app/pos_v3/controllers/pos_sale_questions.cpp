#include "pos_v3/controllers/pos_sale_questions.h"

#include "configuration/policy_presenter.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "string_extensions.h"

#include <algorithm>
#include <tuple>

namespace {

QString text(const QString &key, const QStringList &values = {})
{
    return POSTexts::text(key, values);
}

// What a sale hands over, whatever the order of its lines: item, quantity in the item's unit, batch
// and serial.
using Goods = QList<std::tuple<QString, double, QString, QString>>;

Goods goodsOf(const QList<POSTransactionItem> &items)
{
    Goods goods;
    for (const POSTransactionItem &item : items)
        goods.append({item.id.value_or(QString()), item.quantity, item.batchNumber.value_or(QString()), item.serialNumber.value_or(QString())});
    std::ranges::sort(goods);
    return goods;
}

} // namespace

POSSaleQuestions::POSSaleQuestions(POSTransactionsController &sales) : m_sales(sales) {}

POSSaleQuestions::~POSSaleQuestions() = default;

QCoro::Task<bool> POSSaleQuestions::mayLeaveSale()
{
    if (!unsentSale())
        co_return true;
    const QPointer<POSSaleQuestions> self(this);
    // An answer that comes meanwhile (the sale sent, or refused) makes the question moot: it goes.
    const QPointer<QObject> asking = new QObject(this);
    connect(&m_sales.currentTransaction(), &POSCustomerTransaction::stateChanged, asking, &QObject::deleteLater);
    connect(m_sales.session().get(), &POSSession::currentTransactionChanged, asking, &QObject::deleteLater);
    auto question = m_sales.m_services.confirmWhile(text(QStringLiteral("unsent_transaction_new_sale")), text(QStringLiteral("proceed")),
                                                    text(QStringLiteral("cancel")), asking);
    const bool leave = co_await std::move(question);
    if (!self)
        co_return false;
    const bool withdrawn = asking.isNull();
    delete asking.data();
    if (!leave)
        co_return withdrawn && !unsentSale();
    co_await noteLeavingUnsentSale();
    co_return true;
}

std::shared_ptr<POSTransactionCreatedState> POSSaleQuestions::unsentSale() const
{
    const auto created = m_sales.currentTransaction().stateAs<POSTransactionCreatedState>();
    if (!created || m_sales.currentTransaction().stateAs<POSTransactionSubmittedState>() || !created->transaction.forceOnline)
        return nullptr;
    return created;
}

QCoro::Task<bool> POSSaleQuestions::isDelivered(QString localId)
{
    POSDatabaseController store = m_sales.session()->dbController();
    auto repository = co_await store.getPOSTransactionRepository();
    co_return co_await repository->isTransactionSynced(localId);
}

QCoro::Task<> POSSaleQuestions::noteLeavingUnsentSale()
{
    const auto created = unsentSale();
    if (!created || !created->transaction.posTransactionId)
        co_return;
    const QString localId = *created->transaction.posTransactionId;
    // The screen may be going: what the toast needs is copied.
    const QPointer<PolicyPresenter> presenter = m_sales.presenter();
    // Its answer may have come while the question was open.
    const bool delivered = co_await isDelivered(localId);
    if (!delivered && presenter)
        presenter->showToast(text(QStringLiteral("unsent_sale_left"), {StringExtensions::isolated(localId)}));
}

QCoro::Task<bool> POSSaleQuestions::mayRecordSameCartAgain()
{
    const POSCustomerPtr customer = m_sales.currentTransaction().customer();
    if (!customer || !customer->id)
        co_return true;
    QList<POSTransactionItem> items;
    for (const CartLinePtr &line : m_sales.posCart().lines())
        items << POSTransactionItem::fromTableItem(*line);
    const Goods goods = goodsOf(items);
    const QPointer<POSSaleQuestions> self(this);
    const POSSessionPtr session = m_sales.session();
    POSDatabaseController store = session->dbController();
    auto repository = co_await store.getPOSTransactionRepository();
    auto reading = repository->getUnsentForceOnlineTransactions(session->openShift().openShiftId, m_sales.transactionType(), *customer->id);
    const QList<POSTransaction> unsent = co_await std::move(reading);
    if (!self)
        co_return false;
    for (auto sale = unsent.crbegin(); sale != unsent.crend(); ++sale) {
        if (goodsOf(sale->items) != goods)
            continue;
        const QString localId = StringExtensions::isolated(sale->posTransactionId.value_or(QString()));
        auto question = m_sales.m_services.confirm(text(QStringLiteral("same_cart_as_unsent_sale"), {localId}),
                                                   text(QStringLiteral("proceed")), text(QStringLiteral("cancel")));
        co_return co_await std::move(question);
    }
    co_return true;
}

QCoro::Task<> POSSaleQuestions::askToClearTransaction(QString questionKey)
{
    const QPointer<POSSaleQuestions> self(this);
    auto question = m_sales.m_services.confirm(text(questionKey), text(QStringLiteral("proceed")), text(QStringLiteral("cancel")));
    if (co_await std::move(question) && self)
        co_await m_sales.startNewTransaction();
}

QCoro::Task<> POSSaleQuestions::returnedOnline()
{
    withdrawOfflineQuestion();
    if (!m_sales.currentTransaction().stateAs<POSMasterDataLoadedState>())
        co_return;
    m_sales.itemController().toggleSyncData(true);
    co_await m_sales.customerController().setCustomerBalance();
}

QCoro::Task<> POSSaleQuestions::returnedOffline()
{
    // The balance may still be asked for when the cashier leaves the screen.
    const QPointer<POSSaleQuestions> self(this);
    const POSSessionPtr session = m_sales.session();
    // Only the sale in progress as the till went offline is offered to clear: one begun since is not.
    const std::weak_ptr<POSCustomerTransaction> sale = hasSaleToClear() ? session->currentTransaction() : nullptr;
    m_sales.itemController().toggleSyncData(false);
    if (m_sales.currentTransaction().stateAs<POSMasterDataLoadedState>())
        co_await m_sales.customerController().setCustomerBalance();
    // Asked once, and only while that sale is still there to clear and the till still offline.
    if (!self || m_offlineQuestion || sale.lock() != session->currentTransaction() || !hasSaleToClear() || m_sales.isOnline())
        co_return;
    // The question comes unasked for: it says why. It goes with this screen (a sign-out) or once
    // the till is back online.
    const QPointer<QObject> asking = m_offlineQuestion = new QObject(this);
    auto question = m_sales.m_services.confirmWhile(text(QStringLiteral("offline_clear_transaction")), text(QStringLiteral("proceed")),
                                                    text(QStringLiteral("cancel")), asking);
    const bool clear = co_await std::move(question);
    if (!self)
        co_return;
    // Withdrawn, the next spell may be asking already: only this question's mark goes.
    delete asking.data();
    if (clear)
        co_await m_sales.startNewTransaction();
}

bool POSSaleQuestions::hasSaleToClear() const
{
    // A created sale is recorded (a refused one too): the till keeps it whatever the cashier does next.
    return m_sales.posCart().isNotEmpty() && !m_sales.currentTransaction().stateAs<POSTransactionCreatedState>();
}

void POSSaleQuestions::withdrawOfflineQuestion()
{
    delete m_offlineQuestion.data();
}

QCoro::Task<bool> POSSaleQuestions::canPopScreen()
{
    const POSSessionPtr session = m_sales.session();
    auto dropping = mayDropSaleInProgress();
    if (!co_await std::move(dropping))
        co_return false;
    auto asking = mayLeaveSale();
    if (!co_await std::move(asking))
        co_return false;
    session->resetCurrentTransaction();
    co_return true;
}

QCoro::Task<bool> POSSaleQuestions::mayDropSaleInProgress()
{
    if (!hasSaleToClear())
        co_return true;
    const QPointer<POSSaleQuestions> self(this);
    const QString leave = m_sales.isReturns() ? QStringLiteral("clear_return_and_leave") : QStringLiteral("clear_transaction_and_leave");
    auto question = m_sales.m_services.confirm(text(leave), text(QStringLiteral("proceed")), text(QStringLiteral("cancel")));
    co_return co_await std::move(question) && self;
}
