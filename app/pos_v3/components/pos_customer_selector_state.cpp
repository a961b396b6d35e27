/*
 * Drives the choice of a customer for a sale through a paged search, customer forms and the calls
 * that set or clear the sale's customer. Each showing empties the search, hands the paging
 * controller to the selector and waits for its answer. Meanwhile page requests arrive in loadPage,
 * which reads the current search text and filters and stores the full records in m_loaded. The
 * selector handles plain row maps, so a row's id is what leads back to its record. Dialogs run as
 * detached coroutines, and the sale and the customer controller are weak pointers that can be
 * null.
 */
#include "pos_v3/components/pos_customer_selector_state.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/paged_item_selector.h"
#include "logger_with_tag.h"
#include "pos_v3/components/pos_customer_details_controller.h"
#include "pos_v3/controllers/pos_customer_controller.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/managers/pos_customer_transaction.h"

#include <QPointer>

namespace {

const LoggerWithTag &logger()
{
    static const LoggerWithTag tagged = makeLogger(QStringLiteral("POS Customer Selector"));
    return tagged;
}

// Flattens a missing value to an empty string, so row maps and properties carry plain strings and
// the checks need only isEmpty().
QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

} // namespace

POSCustomerSelectorState::POSCustomerSelectorState(Options options, PolicyPresenter &presenter, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_presenter(presenter)
{
    m_paging->setPageRequestListener([this](int offset) { return loadPage(offset); });
    // Signal to signal: a customer set on the sale by other code also makes hasCustomer,
    // customerTitle and customerPicture be read again.
    if (m_options.sale)
        connect(m_options.sale, &POSCustomerTransaction::customerChanged, this, &POSCustomerSelectorState::customerChanged);
    if (m_options.customerController)
        connect(m_options.customerController, &POSCustomerController::listsChanged, this,
                &POSCustomerSelectorState::createCustomerEnabledChanged);
    // The listeners sit in the event bus, outside this object's lifetime, so they hold a weak
    // pointer and test it before each call.
    QPointer<POSCustomerSelectorState> self(this);
    EventBus &bus = ServiceConfiguration::eventBus();
    m_selectListener = bus.listen<POSSelectCustomerEvent>([self](const POSSelectCustomerEvent &) {
        if (self)
            self->showSearchDialog();
    });
    // The shortcut opens the form whatever the add button shows.
    m_createListener = bus.listen<POSCreateNewCustomerEvent>([self](const POSCreateNewCustomerEvent &) {
        if (self)
            self->addCustomer();
    });
    m_detailsListener = bus.listen<POSDetailsCustomerEvent>([self](const POSDetailsCustomerEvent &) {
        if (self)
            self->showChosenCustomerDetails();
    });
}

POSCustomerSelectorState::~POSCustomerSelectorState()
{
    // The bus keeps the three callbacks until they are cancelled by the ids that listen() gave
    // back; a new listener in the constructor needs its cancel here too.
    EventBus &bus = ServiceConfiguration::eventBus();
    bus.cancel(m_selectListener);
    bus.cancel(m_createListener);
    bus.cancel(m_detailsListener);
}

bool POSCustomerSelectorState::isCreateCustomerEnabled() const
{
    return m_options.customerController && m_options.customerController->isCreateCustomerEnabled();
}

QList<FilterDefinition> POSCustomerSelectorState::searchFilters()
{
    // The first argument is a translation key and the second the field name:
    // filter("phone_number", "primaryPhone") gives a definition for the field primaryPhone with
    // the translated text of phone_number beside it.
    const auto filter = [](const char *key, const char *field) {
        return FilterDefinition{QString::fromLatin1(field), AppLocalizations::text(QString::fromLatin1(key)), QString(), FilterType::Text};
    };
    return {filter("customerCode", "id"), filter("customerName", "title"), filter("phone_number", "primaryPhone"),
            filter("email", "primaryEmail")};
}

bool POSCustomerSelectorState::customerHasDetails(const POSCustomer &customer)
{
    // An empty string counts the same as a missing value, so a customer with only an id and a
    // title gives false.
    return !text(customer.phone).isEmpty() || !text(customer.territory.title).isEmpty() || !text(customer.nationalId).isEmpty();
}

QVariantMap POSCustomerSelectorState::entry(const POSCustomer &customer)
{
    // The keys are a contract: the selector's callbacks read id, title and phone, and
    // applySelection and showRowDetails use id to find the record in m_loaded.
    return {{QStringLiteral("id"), text(customer.id)},
            {QStringLiteral("title"), text(customer.title)},
            {QStringLiteral("phone"), text(customer.phone)},
            {QStringLiteral("picturePath"), text(customer.profilePicturePath)},
            {QStringLiteral("hasDetails"), customerHasDetails(customer)}};
}

bool POSCustomerSelectorState::hasCustomer() const
{
    // The title and picture getters dereference the customer right after this check, so it has to
    // cover both a missing sale and a sale without a customer.
    return m_options.sale && m_options.sale->customer();
}

QString POSCustomerSelectorState::customerTitle() const
{
    return hasCustomer() ? text(m_options.sale->customer()->title) : QString();
}

QString POSCustomerSelectorState::customerPicture() const
{
    return hasCustomer() ? text(m_options.sale->customer()->profilePicturePath) : QString();
}

// Not a plain query: it shows a toast when it answers true, so callers place it where the refusal
// should be announced.
bool POSCustomerSelectorState::refusesRecordedSale() const
{
    if (!m_options.sale || !m_options.sale->isRecorded())
        return false;
    m_presenter.showToast(AppLocalizations::text(QStringLiteral("sale_already_recorded")));
    return true;
}

void POSCustomerSelectorState::clearCustomer()
{
    // The recorded-sale check stands last, so the toast appears only when clearing was otherwise
    // possible.
    if (!m_options.sale || !m_options.isChangeable || refusesRecordedSale())
        return;
    m_options.sale->setCustomer(nullptr);
    emit cleared();
}

bool POSCustomerSelectorState::passesOnlineGuard() const
{
    // Connectivity is asked for only when the options require it; otherwise isOnline is not called
    // at all.
    if (m_options.requiresOnline && !m_options.isOnline()) {
        m_presenter.showNoInternetPopup(true);
        return false;
    }
    return true;
}

void POSCustomerSelectorState::resetSearch()
{
    // Text, records and filter values are emptied before refresh(), because the page load that
    // follows reads them. A filter map of title = "Ann" becomes title = "", with its key kept.
    m_searchText.clear();
    m_loaded.clear();
    for (auto it = m_filterValues.begin(); it != m_filterValues.end(); ++it)
        it.value() = QString();
    m_paging->refresh();
}

void POSCustomerSelectorState::applySearch(const QString &text, const QVariantMap &filterValues)
{
    // The new search is stored first, so that reloaded pages use it; m_loaded is dropped because
    // its records belong to the previous search.
    m_searchText = text;
    m_filterValues = filterValues;
    m_loaded.clear();
    m_paging->refresh();
}

bool POSCustomerSelectorState::applySelection(const QVariantList &chosen)
{
    if (chosen.isEmpty())
        return false;
    // The answer holds row maps, not records. An id that is not among the loaded pages, such as a
    // preselected customer whose page was not read, finds an empty pointer, and the sale keeps the
    // customer it has.
    const POSCustomerPtr customer = m_loaded.value(chosen.constFirst().toMap().value(QStringLiteral("id")).toString());
    if (!customer)
        return false;
    // The sale is updated before selected() goes out, so its receivers already find the new
    // customer there. Without a sale the signal is still sent and the answer is still true.
    if (m_options.sale)
        m_options.sale->setCustomer(customer);
    emit selected();
    return true;
}

void POSCustomerSelectorState::showSearchDialog()
{
    startDetached(showSearchDialogNow(), logger());
}

QCoro::Task<> POSCustomerSelectorState::showSearchDialogNow()
{
    // Short-circuiting shows at most one message: a recorded sale is reported first, and the
    // connection is checked only after that.
    if (refusesRecordedSale() || !passesOnlineGuard())
        co_return;
    resetSearch();
    PagedItemSelector selector;
    // The selector pages through this object's own controller, so the rows it shows come from
    // loadPage and their records land in m_loaded.
    selector.pagingController = m_paging;
    selector.filters = searchFilters();
    // Rows are equal by id alone, so the preselected row still matches its loaded counterpart when
    // the title or phone differs between them.
    selector.itemEquality = [](const QVariant &a, const QVariant &b) {
        return a.toMap().value(QStringLiteral("id")) == b.toMap().value(QStringLiteral("id"));
    };
    selector.entryTitle = [](const QVariant &row) { return row.toMap().value(QStringLiteral("title")).toString(); };
    selector.entrySubtitle = [](const QVariant &row) -> std::optional<QString> {
        return row.toMap().value(QStringLiteral("phone")).toString();
    };
    selector.leadingView = QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSCustomerRowPhoto.qml"));
    selector.trailingView = QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSCustomerRowInfo.qml"));
    selector.trailingProperties = {{QStringLiteral("picker"), QVariant::fromValue(this)}};
    selector.searchCallback = [this](const QString &text, const QVariantMap &values) { applySearch(text, values); };
    if (hasCustomer())
        selector.selection = {entry(*m_options.sale->customer())};
    // The orientation is read once, so the selector's setting and the call below agree even if the
    // window turns in between.
    const bool popup = m_options.isLandscape();
    selector.showInPopup = popup;
    selector.emptyTextKey = QStringLiteral("no_customers");
    // The picker can be destroyed while the dialog is open; the weak pointer is tested after the
    // wait, before the answer touches any member.
    QPointer<POSCustomerSelectorState> self(this);
    const QVariantList chosen = co_await showPagedItemSelector(std::move(selector), popup);
    if (self)
        applySelection(chosen);
}

QCoro::Task<PagingController::Page> POSCustomerSelectorState::loadPage(int offset)
{
    // The search text and filter values are what the cashier typed: names, phones and e-mails stay out of the log.
    logger().info(QStringLiteral("Offset = %1, search = %2 characters, filters = %3")
                      .arg(offset)
                      .arg(m_searchText.size())
                      .arg(QStringList(m_filterValues.keys()).join(QLatin1Char(','))));
    // Every filter key is passed on, including those whose value is empty after a reset.
    CustomerFilters filters;
    for (auto it = m_filterValues.cbegin(); it != m_filterValues.cend(); ++it)
        filters.emplace_back(it.key(), it.value().toString());
    // Taken before the wait, since members must not be touched afterwards unless this object still
    // exists.
    const QPointer<POSCustomerSelectorState> self(this);
    auto loading = m_options.loadCustomerPage(offset, m_searchText, std::move(filters));
    const QList<POSCustomerPtr> customers = co_await std::move(loading);
    PagingController::Page page;
    // The picker went with its paging while the page was read: nobody shows it.
    if (!self)
        co_return page;
    // Records gather over the pages of one search, so a row from an earlier page can still be
    // chosen; a repeated id keeps the later record.
    for (const POSCustomerPtr &customer : customers) {
        m_loaded.insert(text(customer->id), customer);
        page.items << entry(*customer);
    }
    // A full page suggests there is more: 20 customers at offset 40 give the next key 60, while 7
    // leave it unset and end the list. When the total is an exact multiple of 20, one last empty
    // page ends it.
    if (customers.size() >= pageSize)
        page.nextPageKey = offset + pageSize;
    co_return page;
}

void POSCustomerSelectorState::addCustomer()
{
    startDetached(addCustomerNow(), logger());
}

QCoro::Task<> POSCustomerSelectorState::addCustomerNow()
{
    POSCustomerController *controller = m_options.customerController;
    // The controller is tested first, so without one the call ends silently, before either guard
    // can show a message.
    if (!controller || refusesRecordedSale() || !passesOnlineGuard())
        co_return;
    // The initializers go by position: the null pointer and nullopt stand where
    // showCustomerDetails passes the customer and the customer services.
    POSCustomerDetailsState::Options form{controller->customerGroups(), controller->customerTypes(), controller->territories(),
                                          controller->defaultCountryCode(), nullptr, std::nullopt, {}};
    // The form calls back later, when the controller may be gone, so the callback holds its own
    // weak pointer and does not use this picker.
    const QPointer<POSCustomerController> creator(controller);
    form.saveCallback = [creator](POSCustomerPtr customer) -> QCoro::Task<std::optional<QString>> {
        if (!creator)
            co_return QString();
        auto creating = creator->createCustomer(std::move(customer));
        co_return co_await std::move(creating);
    };
    auto showing = POSCustomerDetailsController::showCustomerDetails(std::move(form), {}, m_options.isLandscape());
    co_await std::move(showing);
}

void POSCustomerSelectorState::showChosenCustomerDetails()
{
    if (!hasCustomer())
        return;
    // The pointer is taken once and handed to the coroutine, so the form stays with this customer.
    // The single-element lists limit it to the customer's own group, type and territory.
    const POSCustomerPtr chosen = m_options.sale->customer();
    startDetached(showCustomerDetails({chosen->customerGroup}, {chosen->customerType}, chosen, {chosen->territory}), logger());
}

void POSCustomerSelectorState::showRowDetails(const QVariant &entry)
{
    // Only rows of the current search can be resolved; an unknown id opens nothing. The sale is
    // neither read nor changed here.
    const POSCustomerPtr customer = m_loaded.value(entry.toMap().value(QStringLiteral("id")).toString());
    POSCustomerController *controller = m_options.customerController;
    if (!customer || !controller)
        return;
    startDetached(showCustomerDetails(controller->customerGroups(), controller->customerTypes(), customer, controller->territories()),
                  logger());
}

// Both details paths end here. The parameters are taken by value because the coroutine runs
// detached and can outlive its caller's variables.
QCoro::Task<> POSCustomerSelectorState::showCustomerDetails(QList<LocalizedObject> customerGroups, QList<LocalizedObject> customerTypes,
                                                            POSCustomerPtr customer, QList<LocalizedObject> territories)
{
    // Checked here as well, because showChosenCustomerDetails does not test the controller itself.
    POSCustomerController *controller = m_options.customerController;
    if (!controller)
        co_return;
    POSCustomerDetailsState::Options form{std::move(customerGroups), std::move(customerTypes), std::move(territories),
                                          controller->defaultCountryCode(), std::move(customer), controller->customerServices(), {}};
    // Only forms for an existing customer get these address lists; addCustomerNow passes empty
    // ones.
    POSCustomerDetailsController::AddressLookups lookups{controller->addressTypes(), controller->countries(), controller->cities(),
                                                         controller->areas()};
    auto showing = POSCustomerDetailsController::showCustomerDetails(std::move(form), std::move(lookups), m_options.isLandscape());
    co_await std::move(showing);
}
