/*
 * Reads the POS profile from the local store into the current sale, and on request runs the
 * download dialog first. Both ways go through loadProfile, which either prepares the sale or
 * stores an initial state carrying the reason for refusal; showLoaded then stores the loaded
 * state, picks the default customer and asks for the balance. The loader can be destroyed while a
 * task waits, so the coroutines test a QPointer to it before they use m_sales again. The loading
 * flag sits on a state object that they hold by shared pointer, so it can be cleared even after
 * that state was replaced.
 */
#include "pos_v3/controllers/pos_sale_loader.h"

#include "configuration/policy_presenter.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/helpers/mustache_template.h"
#include "pos_v3/helpers/template_error.h"
#include "pos_v3/models/refund_methods.h"

#include <QPointer>

// The clients are built from the controller's logger, app model and session, so those must be set
// before the loader is made. They are shared because the download dialog takes shared pointers to
// them.
POSSaleLoader::POSSaleLoader(POSTransactionsController &sales)
    : m_sales(sales), m_posClient(std::make_shared<POSClient>(sales.m_logger, *sales.appModel())),
      m_cacheClient(std::make_shared<POSCacheClient>(sales.session()->dbController()))
{
}

POSSaleLoader::~POSSaleLoader() = default;

// The checks run in order and the first failure is the one reported.
std::optional<QString> POSSaleLoader::validateMasterData(const POSProfileData &profile)
{
    if (profile.paymentMethods.isEmpty())
        return POSTexts::text(QStringLiteral("pos_no_payment_methods"));
    if (profile.receiptPrintFormat.isEmpty())
        return POSTexts::text(QStringLiteral("pos_no_print_format"));
    // Rendered with an empty value only to see whether the template parses; the output is dropped.
    try {
        (void)MustacheTemplate::render(profile.receiptPrintFormat, TemplateValue());
    } catch (const TemplateError &error) {
        // The method is static, so it makes its own logger rather than use the controller's.
        makeLogger(QStringLiteral("POSTransactionsController"))
            .error(QStringLiteral("The receipt print format does not parse: ") + QString::fromUtf8(error.what()));
        return POSTexts::text(QStringLiteral("unsupported_print_format"));
    }
    return std::nullopt;
}

// Reads the profile anew into the current sale; false, after storing the initial state with its
// reason, when the profile is missing or cannot carry a sale.
QCoro::Task<bool> POSSaleLoader::loadProfile()
{
    // The cashier may leave the screen while its profile and lists load.
    const QPointer<POSSaleLoader> self(this);
    // A copy of the session pointer keeps the session alive through the wait, even if the
    // controller goes.
    const POSSessionPtr session = m_sales.session();
    const bool found = co_await session->reloadProfileData();
    // This false stores no state, so a caller has to test its own pointer to the loader before it
    // looks for a reason.
    if (!self)
        co_return false;
    if (!found) {
        auto missing = std::make_shared<POSTransactionsInitialState>();
        // The text is also a marker: loadMasterDataFromCache compares it with profileNotFound to
        // decide whether to offer a download.
        missing->setErrorText(POSTransactionsController::profileNotFound);
        m_sales.setState(missing);
        co_return false;
    }
    const std::shared_ptr<const POSProfileData> profile = session->sharedProfileData();
    if (const std::optional<QString> problem = validateMasterData(*profile)) {
        auto unusable = std::make_shared<POSTransactionsInitialState>();
        unusable->setErrorText(*problem);
        m_sales.setState(unusable);
        co_return false;
    }
    co_await m_sales.customerController().reload();
    if (!self)
        co_return false;
    // The refund lines are set after this call, so for a return they stand whatever the
    // initialisation put there.
    m_sales.currentTransaction().initFromProfile(*profile);
    // A return offers only the methods it may be refunded by.
    if (m_sales.isReturns())
        m_sales.currentTransaction().paymentLines()->setLines(RefundMethods::paymentLines(profile->paymentMethods));
    co_return true;
}

QCoro::Task<> POSSaleLoader::showLoaded()
{
    // The state is handed the sale's own payment lines, so loadProfile must have succeeded first.
    m_sales.setState(std::make_shared<POSMasterDataLoadedState>(m_sales.session()->sharedProfileData(),
                                                               m_sales.currentTransaction().paymentLines()));
    // Needs the loaded state stored just above, and has to choose the customer before that
    // customer's balance is asked for.
    setInitialSelections();
    co_await m_sales.customerController().setCustomerBalance();
}

QCoro::Task<> POSSaleLoader::loadMasterDataFromCache()
{
    // Null when the sale is already past its initial state; then no loading flag is shown.
    const auto loading = std::dynamic_pointer_cast<POSTransactionsInitialState>(m_sales.state());
    if (loading)
        loading->setLoading(true);
    const QPointer<POSSaleLoader> self(this);
    bool loaded = false;
    std::optional<QString> fault;
    try {
        loaded = co_await loadProfile();
    } catch (const std::exception &error) {
        // C++ allows no co_await inside a catch handler, so the text is kept and the dialog is
        // awaited further down.
        fault = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (fault) {
        // Cleared before the dialog, or the screen would go on showing a load for as long as the
        // dialog is open.
        if (loading)
            loading->setLoading(false);
        auto dialog = m_sales.presenter()->showErrorDialog(POSTexts::text(QStringLiteral("need_technical_support")), *fault);
        co_await std::move(dialog);
        co_return;
    }
    // When loadProfile returns false with the loader still alive, it has just stored an initial
    // state; the other branch relies on that to read the error text.
    if (loaded) {
        m_sales.itemController().toggleSyncData(true);
        co_await showLoaded();
    } else if (m_sales.currentTransaction().stateAs<POSTransactionsInitialState>()->errorText() == POSTransactionsController::profileNotFound
               && m_sales.isOnline()) {
        // The settings may be missing after an upgrade or a failed download: offer to fetch them.
        auto question = m_sales.m_services.confirm(POSTexts::text(QStringLiteral("pos_profile_missing_download")),
                                                   POSTexts::text(QStringLiteral("download")), POSTexts::text(QStringLiteral("cancel")));
        // The loader is tested after the answer, since the screen may close while the question is
        // open.
        if (co_await std::move(question) && self) {
            if (loading)
                loading->setLoading(false);
            // From here the reload handles the loading flag of its own state, so this method
            // returns at once.
            co_await reloadMasterData();
            co_return;
        }
    }
    if (loading)
        loading->setLoading(false);
}

void POSSaleLoader::setInitialSelections()
{
    if (!m_sales.currentTransaction().stateAs<POSMasterDataLoadedState>())
        return;
    const std::optional<QString> name = m_sales.session()->profileData().deviceName;
    // The signal is sent only when the name differs from the last one, including a change to or
    // from no name.
    if (m_deviceName != name) {
        m_deviceName = name;
        emit m_sales.deviceNameChanged();
    }
    m_sales.customerController().setDefaultCustomer();
}

// Asks about an unsent sale, clears the sale, runs the download and then reads the profile anew.
QCoro::Task<> POSSaleLoader::reloadMasterData()
{
    if (!m_sales.isOnline()) {
        m_sales.policy().showNoInternetConnectionPopup();
        co_return;
    }
    const QPointer<POSSaleLoader> self(this);
    auto asking = m_sales.mayLeaveSale();
    if (!co_await std::move(asking) || !self)
        co_return;
    m_sales.clearTransaction();
    const POSSessionPtr session = m_sales.session();
    // Taken after the clear, so the flag is set on the new transaction's state and not on the one
    // just left.
    const auto reloading = m_sales.currentTransaction().stateAs<POSTransactionsInitialState>();
    // The open shift's profile comes first; the session's profile id serves only when the shift's
    // has none.
    auto download = m_sales.m_services.downloadDialog(session->openShift().profile.id.value_or(session->sessionProfileId()), m_posClient,
                                                      m_cacheClient, m_sales.policy());
    co_await std::move(download);
    if (!self)
        co_return;
    // The dialog returns no result, so the profile is read again whatever happened in it.
    reloading->setLoading(true);
    try {
        if (co_await loadProfile())
            co_await showLoaded();
    } catch (const std::exception &error) {
        // The exception can arrive after the loader is gone, when m_sales may no longer be used.
        if (self) {
            m_sales.m_logger.error(QStringLiteral("Reloading the profile failed: ") + QString::fromUtf8(error.what()));
            m_sales.showError(QString::fromUtf8(error.what()));
        }
    }
    reloading->setLoading(false);
}
