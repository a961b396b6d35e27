#include "pos_v3/components/pos_customer_selector_state.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/paged_item_selector.h"
#include "logger_with_tag.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/managers/pos_customer_transaction.h"

#include <QPointer>

namespace {

const LoggerWithTag &logger()
{
    static const LoggerWithTag tagged = makeLogger(QStringLiteral("POS Customer Selector"));
    return tagged;
}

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
    if (m_options.sale)
        connect(m_options.sale, &POSCustomerTransaction::customerChanged, this, &POSCustomerSelectorState::customerChanged);
    QPointer<POSCustomerSelectorState> self(this);
    m_selectListener = ServiceConfiguration::eventBus().listen<POSSelectCustomerEvent>([self](const POSSelectCustomerEvent &) {
        if (self)
            self->showSearchDialog();
    });
}

POSCustomerSelectorState::~POSCustomerSelectorState()
{
    ServiceConfiguration::eventBus().cancel(m_selectListener);
}

QList<FilterSpecification> POSCustomerSelectorState::searchFilters()
{
    const auto filter = [](const char *key, const char *field) {
        return FilterSpecification{QString::fromLatin1(field), AppLocalizations::text(QString::fromLatin1(key)), QString(), FilterType::Text};
    };
    return {filter("customerCode", "id"), filter("customerName", "title"), filter("phone_number", "primaryPhone"),
            filter("email", "primaryEmail")};
}

bool POSCustomerSelectorState::customerHasDetails(const POSCustomer &customer)
{
    return !text(customer.phone).isEmpty() || !text(customer.territory.title).isEmpty() || !text(customer.nationalId).isEmpty();
}

QVariantMap POSCustomerSelectorState::entry(const POSCustomer &customer)
{
    return {{QStringLiteral("id"), text(customer.id)},
            {QStringLiteral("title"), text(customer.title)},
            {QStringLiteral("phone"), text(customer.phone)},
            {QStringLiteral("picturePath"), text(customer.profilePicturePath)},
            {QStringLiteral("hasDetails"), customerHasDetails(customer)}};
}

bool POSCustomerSelectorState::hasCustomer() const
{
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

void POSCustomerSelectorState::clearCustomer()
{
    if (!m_options.sale || !m_options.isChangeable)
        return;
    m_options.sale->setCustomer(nullptr);
    emit cleared();
}

bool POSCustomerSelectorState::passesOnlineGuard() const
{
    if (m_options.requiresOnline && !m_options.isOnline()) {
        m_presenter.showNoInternetPopup(true);
        return false;
    }
    return true;
}

void POSCustomerSelectorState::resetSearch()
{
    m_searchText.clear();
    m_loaded.clear();
    for (auto it = m_filterValues.begin(); it != m_filterValues.end(); ++it)
        it.value() = QString();
    m_paging->refresh();
}

void POSCustomerSelectorState::applySearch(const QString &text, const QVariantMap &filterValues)
{
    m_searchText = text;
    m_filterValues = filterValues;
    m_loaded.clear();
    m_paging->refresh();
}

bool POSCustomerSelectorState::applySelection(const QVariantList &chosen)
{
    if (chosen.isEmpty())
        return false;
    const POSCustomerPtr customer = m_loaded.value(chosen.constFirst().toMap().value(QStringLiteral("id")).toString());
    if (!customer)
        return false;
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
    if (!passesOnlineGuard())
        co_return;
    resetSearch();
    PagedItemSelector selector;
    selector.pagingController = m_paging;
    selector.filters = searchFilters();
    selector.itemEquality = [](const QVariant &a, const QVariant &b) {
        return a.toMap().value(QStringLiteral("id")) == b.toMap().value(QStringLiteral("id"));
    };
    selector.entryTitle = [](const QVariant &row) { return row.toMap().value(QStringLiteral("title")).toString(); };
    selector.entrySubtitle = [](const QVariant &row) -> std::optional<QString> {
        return row.toMap().value(QStringLiteral("phone")).toString();
    };
    selector.leadingView = QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSCustomerRowPhoto.qml"));
    selector.searchCallback = [this](const QString &text, const QVariantMap &values) { applySearch(text, values); };
    if (hasCustomer())
        selector.selection = {entry(*m_options.sale->customer())};
    const bool popup = m_options.isLandscape();
    selector.showInPopup = popup;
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
    CustomerFilters filters;
    for (auto it = m_filterValues.cbegin(); it != m_filterValues.cend(); ++it)
        filters.emplace_back(it.key(), it.value().toString());
    auto loading = m_options.loadCustomerPage(offset, m_searchText, std::move(filters));
    const QList<POSCustomerPtr> customers = co_await std::move(loading);
    PagingController::Page page;
    for (const POSCustomerPtr &customer : customers) {
        m_loaded.insert(text(customer->id), customer);
        page.items << entry(*customer);
    }
    if (customers.size() >= pageSize)
        page.nextPageKey = offset + pageSize;
    co_return page;
}
