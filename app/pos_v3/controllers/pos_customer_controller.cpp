/*
 * Chooses the customer of the current sale, keeps the balance in the sale's state up to date and
 * passes changes to customers on to the manager. The balance comes from the service, or from the
 * customer's stored unpaid amount when working offline. Edits that answer yes or no share one
 * path, from editOnline through mayCallService to edit, which shows the outcome. The lookup lists
 * are empty until reload has run. A wait may outlast the controller or the choice of customer, so
 * results are tested or written through copies taken before it.
 */
#include "pos_customer_controller.h"

#include "configuration/policy_presenter.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_transaction_type.h"

#include <QPointer>

#include <stdexcept>

namespace {

// Throws instead of answering null, so callers use the state without a test. In a coroutine the
// exception reaches whoever awaits the task.
template<typename State>
std::shared_ptr<State> requiredState(const POSSession &session)
{
    auto state = session.currentTransaction()->stateAs<State>();
    if (!state)
        throw std::logic_error("The sale is not in the state this operation needs");
    return state;
}

} // namespace

// The session is copied into m_session and not moved, because the manager is given it as well. The
// presenter is held by reference and must outlive the controller.
POSCustomerController::POSCustomerController(const AppModel &appModel, POSSessionPtr session, QString transactionType,
                                             UnauthorizedHandler policy, PolicyPresenter &presenter, Check isOnline,
                                             Check isPortrait, QObject *parent)
    : QObject(parent), m_session(session), m_transactionType(std::move(transactionType)), m_presenter(presenter),
      m_isOnline(std::move(isOnline)), m_isPortrait(std::move(isPortrait)), m_manager(appModel, session, std::move(policy), presenter)
{
}

bool POSCustomerController::isReturns() const
{
    return POSTransactionType::isReturns(m_transactionType);
}

// Gathers the seven lists in locals and stores them together after the last wait.
// isCreateCustomerEnabled therefore never sees a half-loaded set, and a lookup that throws leaves
// the earlier lists in place.
QCoro::Task<> POSCustomerController::reload()
{
    const QPointer<POSCustomerController> self(this);
    POSDatabaseController controller = m_session->dbController();
    const auto lookups = co_await controller.getLookupsRepository();
    auto territories = co_await lookups->getTerritories();
    auto customerGroups = co_await lookups->getCustomerGroups();
    auto customerTypes = co_await lookups->getCustomerTypes();
    auto addressTypes = co_await lookups->getAddressTypes();
    auto countries = co_await lookups->getCountries();
    auto cities = co_await lookups->getCities();
    auto areas = co_await lookups->getAreas();
    if (!self)
        co_return;
    m_territories = std::move(territories);
    m_customerGroups = std::move(customerGroups);
    m_customerTypes = std::move(customerTypes);
    m_addressTypes = std::move(addressTypes);
    m_countries = std::move(countries);
    m_cities = std::move(cities);
    m_areas = std::move(areas);
    emit listsChanged();
}

void POSCustomerController::setDefaultCustomer()
{
    const POSCustomerTransactionPtr &sale = m_session->currentTransaction();
    // A customer already chosen is kept, and a profile without a default leaves the sale without
    // one.
    if (sale->noCustomer() && m_session->profileData().defaultCustomer)
        setSelectedCustomer(m_session->profileData().defaultCustomer);
}

// Does not fetch the balance itself: createCustomer calls setCustomerBalance right after it for
// that.
void POSCustomerController::setSelectedCustomer(POSCustomerPtr customer)
{
    m_session->currentTransaction()->setCustomer(std::move(customer));
}

QCoro::Task<> POSCustomerController::setCustomerBalance()
{
    // Session, logger, state, sale and customer are held as locals, so the code after the wait
    // reads no member of a controller that may be gone.
    const POSSessionPtr session = m_session;
    const LoggerWithTag logger = m_logger;
    const auto state = requiredState<POSMasterDataLoadedState>(*session);
    // Emptied first, so the previous customer's figures are not shown while new ones are on the
    // way, and do not come back when the method returns early or the request fails.
    state->values().setCustomerBalance({});
    const POSCustomerTransactionPtr sale = session->currentTransaction();
    const POSCustomerPtr customer = sale->customer();
    if (!customer)
        co_return;
    // When online work is required the service is asked even without a connection, and the local
    // figures below are not used in its place.
    if (m_isOnline() || isOnlineRequired()) {
        state->setLoading(true);
        std::optional<ApiResult<POSCustomerBalanceOutputModel>> result;
        // A failure is logged and leaves `result` empty instead of ending the coroutine, so the
        // loading flag is switched off below in that case too.
        try {
            auto request = m_manager.getCustomerBalance(customer->id.value_or(QString()), session->sessionProfileId());
            result = co_await std::move(request);
        } catch (const std::exception &error) {
            logger.error(QStringLiteral("The customer's balance could not be fetched: ") + QString::fromUtf8(error.what()));
        }
        state->setLoading(false);
        // Compared by pointer with the sale and customer the request was made for: if customer B
        // replaces A during the wait, A's balance is dropped and not shown for B.
        if (session->currentTransaction() != sale || sale->customer() != customer) {
            logger.info(QStringLiteral("A balance for a customer no longer chosen was dropped"));
            co_return;
        }
        if (result && result->isSuccess && result->data)
            state->values().setCustomerBalance(result->data->toDomainModel());
        co_return;
    }
    // Offline, a customer without a credit limit gets no balance. For the others the limit shown
    // is the profile's offline maximum, not the customer's own.
    if (customer->creditLimit <= 0)
        co_return;
    const double unpaid = customer->totalUnpaidAmountOffline();
    const double limit = session->profileData().offlineMaximumCustomerCreditLimit;
    logger.info(QStringLiteral("Offline balance %1, credit limit %2").arg(asFixed(unpaid), asFixed(limit)));
    // Unpaid, limit and what is left: 150.25 unpaid under a limit of 500 leaves 349.75. With more
    // unpaid than the limit the rest is negative.
    state->values().setCustomerBalance({unpaid, limit, round2(limit - unpaid)});
}

// Answers 0 for a refused request, missing data and an exception alike, so 0 does not prove that
// nothing is owed. The sale's state is not touched.
QCoro::Task<double> POSCustomerController::getCustomerBalance(QString customerId, QString profileId)
{
    try {
        const auto result = co_await m_manager.getCustomerBalance(std::move(customerId), std::move(profileId));
        co_return result.isSuccess && result.data ? result.data->totalUnpaid : 0.0;
    } catch (const std::exception &) {
        co_return 0.0;
    }
}

QCoro::Task<> POSCustomerController::updateCustomerBalanceAfterTransaction()
{
    const POSSessionPtr session = m_session;
    // Must run once the sale is in its created state; in another state this throws.
    const auto state = requiredState<POSTransactionCreatedState>(*session);
    const POSCustomerTransactionPtr sale = session->currentTransaction();
    const POSCustomerPtr customer = sale->customer();
    if (!customer || customer->creditLimit <= 0)
        co_return;
    // Online, the balance reported with the created transaction and the customer's own limit are
    // used as they are.
    double balance = state->transaction.balanceAfter;
    double limit = customer->creditLimit;
    if (!m_isOnline()) {
        // Offline, the stored amount is moved by what this sale leaves unpaid. With 100 owed
        // before and 30 unpaid now, a sale makes 130 and a return makes 70.
        const double change = isReturns() ? -sale->totalUnpaidAmount() : sale->totalUnpaidAmount();
        balance = round2(customer->totalUnpaidAmountOffline() + change);
        // Put on the customer and then saved, so the next offline calculation starts from the new
        // amount.
        customer->setTotalUnpaidAmountOffline(balance);
        co_await m_manager.updateCustomerAfterTransaction(customer);
        limit = session->profileData().offlineMaximumCustomerCreditLimit;
    }
    state->values().setCustomerBalance({balance, limit, round2(limit - balance)});
}

QCoro::Task<QList<POSCustomerPtr>> POSCustomerController::loadCustomerPage(int offset, QString searchText, CustomerFilters filters)
{
    QStringList groupIds;
    for (const LocalizedObject &group : m_session->profileData().customerGroups)
        groupIds << group.id.value_or(QString());
    // In portrait this group is taken out of the ids given to the repository. The list is a local
    // copy, so the profile keeps its groups.
    if (m_isPortrait())
        groupIds.removeAll(contractingCompanyGroup);
    POSDatabaseController controller = m_session->dbController();
    const auto customers = co_await controller.getCustomerRepository();
    co_return co_await customers->loadCustomerPage(offset, std::move(searchText), std::move(filters), std::move(groupIds));
}

// False until reload has filled the territories, groups and types, and false whenever there is no
// connection.
bool POSCustomerController::isCreateCustomerEnabled() const
{
    return !m_territories.isEmpty() && !m_customerGroups.isEmpty() && !m_customerTypes.isEmpty() && m_isOnline();
}

QString POSCustomerController::defaultCountryCode() const
{
    return m_session->profileData().defaultCountryCode.toUpper();
}

// Ask it before a request is started. On false the popup has already been shown, so callers add no
// message of their own.
bool POSCustomerController::mayCallService()
{
    if (m_isOnline() || !isOnlineRequired())
        return true;
    m_presenter.showNoInternetPopup(true);
    return false;
}

QCoro::Task<std::optional<QString>> POSCustomerController::createCustomer(POSCustomerPtr customer)
{
    // The answer has three meanings: none is success, a text is the error to show, and this empty
    // text is a refusal the popup has already explained.
    if (!mayCallService())
        co_return QString();
    const QPointer<POSCustomerController> self(this);
    const auto created = co_await m_manager.addNewCustomer(std::move(customer));
    if (created.isLeft())
        co_return created.error();
    // The customer has been created by now, so none is answered even though no controller is left
    // to select it.
    if (!self)
        co_return std::nullopt;
    setSelectedCustomer(created.value());
    co_await setCustomerBalance();
    co_return std::nullopt;
}

// Takes a task that is already running. The presenter is fetched before the wait, so the outcome
// can be shown without reading a member afterwards.
template<typename T>
QCoro::Task<bool> POSCustomerController::edit(QCoro::Task<ApiResult<T>> operation)
{
    PolicyPresenter &presenter = m_presenter;
    const ApiResult<T> result = co_await std::move(operation);
    if (result.isSuccess) {
        presenter.showToast(POSTexts::text(QStringLiteral("submitted_successfully")));
        co_return true;
    }
    // A failure without a message shows nothing; the answer false is then its only sign.
    if (result.error && result.error->message)
        presenter.showToast(*result.error->message);
    co_return false;
}

QCoro::Task<bool> POSCustomerController::updateCustomer(POSCustomerPtr customer)
{
    return editOnline<QJsonValue>([this, customer] { return m_manager.updateCustomerDetails(customer); });
}

// Answers the new address's id, so it does not go through edit, which answers just yes or no. None
// stands for a refusal and for a failure; success shows no toast here.
QCoro::Task<std::optional<QString>> POSCustomerController::createAddress(CustomerAddress address)
{
    if (!mayCallService())
        co_return std::nullopt;
    PolicyPresenter &presenter = m_presenter;
    const auto result = co_await m_manager.createAddress(std::move(address));
    if (result.isSuccess && result.data)
        co_return result.data->addressId;
    if (result.error && result.error->message)
        presenter.showToast(*result.error->message);
    co_return std::nullopt;
}

// The operation is kept in this coroutine's frame, and the callers' lambdas hold copies of their
// arguments, so those last until the task is done.
template<typename T>
QCoro::Task<bool> POSCustomerController::editOnline(std::function<QCoro::Task<ApiResult<T>>()> operation)
{
    // Checked before the operation starts: a started task has already called the service.
    if (!mayCallService())
        co_return false;
    auto task = operation();
    co_return co_await edit(std::move(task));
}

QCoro::Task<bool> POSCustomerController::updateCustomerAddress(CustomerAddress address)
{
    return editOnline<CustomerAddressOutputModel>([this, address] { return m_manager.updateCustomerAddress(address); });
}

QCoro::Task<bool> POSCustomerController::deleteCustomerAddress(QString customerId, QString addressId)
{
    return editOnline<QJsonValue>([this, customerId, addressId] { return m_manager.deleteCustomerAddress(customerId, addressId); });
}

QCoro::Task<bool> POSCustomerController::createCustomerEmail(CustomerEmail email)
{
    return editOnline<QJsonValue>([this, email] { return m_manager.createCustomerEmail(email); });
}

QCoro::Task<bool> POSCustomerController::deleteCustomerEmail(QString customerId, QString email)
{
    return editOnline<QJsonValue>([this, customerId, email] { return m_manager.deleteCustomerEmail(customerId, email); });
}

QCoro::Task<bool> POSCustomerController::createCustomerPhone(CustomerPhone phone)
{
    return editOnline<QJsonValue>([this, phone] { return m_manager.createCustomerPhone(phone); });
}

QCoro::Task<bool> POSCustomerController::deleteCustomerPhone(QString customerId, QString phone)
{
    return editOnline<QJsonValue>([this, customerId, phone] { return m_manager.deleteCustomerPhone(customerId, phone); });
}

CustomerServices POSCustomerController::customerServices()
{
    // The functions are matched to the fields of CustomerServices by position. The three deletions
    // take the same argument types, so swapping them would compile and delete the wrong thing.
    // They hold a bare pointer to this controller and must not be called after it is destroyed.
    return {[this](CustomerAddress address) { return createAddress(std::move(address)); },
            [this](CustomerPhone phone) { return createCustomerPhone(std::move(phone)); },
            [this](CustomerEmail email) { return createCustomerEmail(std::move(email)); },
            [this](QString customerId, QString phone) { return deleteCustomerPhone(std::move(customerId), std::move(phone)); },
            [this](QString customerId, QString email) { return deleteCustomerEmail(std::move(customerId), std::move(email)); },
            [this](QString customerId, QString addressId) { return deleteCustomerAddress(std::move(customerId), std::move(addressId)); },
            [this](CustomerAddress address) { return updateCustomerAddress(std::move(address)); },
            [this](POSCustomerPtr customer) { return updateCustomer(std::move(customer)); }};
}
