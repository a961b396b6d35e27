/*
 * Runs the invoice search behind the list screen: it holds the criteria, asks the service for
 * pages and turns the replies into card maps. A changed criterion is stored, announced and
 * followed by a detached reload, which makes the paging controller ask for offset 0 again through
 * the listener set in initialize. That call must therefore come before the first search. A promise
 * shared between the reload and the page loader marks the end of the first-page request, so that
 * reloads wait for one another's first page. Failures end up in the error text and are also thrown
 * to the paging controller.
 */
#include "pos_v3/invoices/pos_invoice_list_controller.h"

#include "app_localizations.h"
#include "app_router.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "configuration/detached_task.h"
#include "controls/app_item_selector.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/invoices/invoice_card_fields.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "screen_services.h"
#include "unauthorized_exception.h"

#include <QCoroFuture>
#include <QPointer>

namespace {

// These keys serve as field ids in the filter form, as lookup keys when its values come back, and
// as translation keys for the field titles, so a changed key affects all three.
const QString kFrom = QStringLiteral("posting_date_from");
const QString kTo = QStringLiteral("posting_date_to");
const QString kCustomerName = QStringLiteral("customer_name");
const QString kCustomerMobile = QStringLiteral("customer_mobile");
const QString kInvoiceNumber = QStringLiteral("invoice_number");

// The first match wins. A missing key gives an empty string, which the callers treat like a
// cleared filter.
QString valueOf(const POSInvoiceListController::Values &values, const QString &key)
{
    for (const auto &[id, value] : values) {
        if (id == key)
            return value;
    }
    return {};
}

// Empty text means no date, which lets a cleared field compare equal to an unset bound in
// updateFilters.
std::optional<QDateTime> dateOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return GenericFilterScreenState::dateOf(text);
}

// The filter screen's text form of a date: "2024-03-01 00:00:00.000".
QString filterTextOf(const std::optional<QDateTime> &date)
{
    return date ? date->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QString();
}

// The C locale keeps the digits and the layout the same whatever language the app runs in.
QString dayOf(const QDateTime &date)
{
    return QLocale::c().toString(date.date(), QStringLiteral("yyyy-MM-dd"));
}

// Gives null when no session manager is available; the controller then searches with an empty
// profile id and follows no shift.
POSSessionPtr sessionOfRun()
{
    const ScreenServices services = ScreenServices::current();
    POSSessionManager *manager = services.posSessionManager ? services.posSessionManager() : nullptr;
    return manager ? manager->session() : nullptr;
}

} // namespace

POSInvoiceListController::POSInvoiceListController(QObject *parent)
    : POSInvoiceListController(ScreenServices::current().model(), ScreenServices::current().errorPolicy(),
                               makeLogger(QStringLiteral("POSInvoiceListScreen")), sessionOfRun(), parent)
{
}

// The client is built from the member logger, because the parameter has already been moved from.
// This relies on the logger being declared before the client.
POSInvoiceListController::POSInvoiceListController(const AppModel &appModel, UnauthorizedHandler policy, LoggerWithTag logger,
                                                   POSSessionPtr session, QObject *parent)
    : QObject(parent), m_logger(std::move(logger)), m_session(std::move(session)), m_policy(std::move(policy)),
      m_client(m_logger, appModel)
{
    // The first entry is the default sort: the index starts at 0 and hasNonDefaultSort compares
    // with 0. Reordering the list changes the default.
    for (const char *id : {"modified_desc", "modified_asc", "creation_desc", "creation_asc"}) {
        const QString key = QString::fromLatin1(id);
        m_sortOptions << TitledItem{key, AppLocalizations::text(key)};
    }
    // The returns it leads to go into the session's shift: once that is closed the screen goes.
    if (m_session) {
        // A shift that closed earlier will not signal again, so that case is reported by a queued
        // call, which runs after construction, when handlers can be connected.
        connect(m_session.get(), &POSSession::shiftClosed, this, &POSInvoiceListController::shiftEnded);
        if (m_session->isShiftClosed())
            QMetaObject::invokeMethod(this, &POSInvoiceListController::shiftEnded, Qt::QueuedConnection);
    }
}

// Releases a reload that still waits for the first page; it then finds its guarded pointer cleared
// and stops. Finishing a promise twice has no effect.
POSInvoiceListController::~POSInvoiceListController()
{
    if (m_firstPage)
        m_firstPage->finish();
}

// Keeps the order of the sort options, so a position in this list is also a valid argument for
// updateSort.
QStringList POSInvoiceListController::sortTitles() const
{
    QStringList titles;
    for (const TitledItem &option : m_sortOptions)
        titles << option.title;
    return titles;
}

bool POSInvoiceListController::hasFilters() const
{
    return m_from || m_to || !m_customerName.isEmpty() || !m_customerMobile.isEmpty() || !m_invoiceNumber.isEmpty();
}

// The sort badge comes first, then the filters in a fixed order. The date badge needs both bounds
// because its text names both days.
QList<Criterion> POSInvoiceListController::appliedCriteria() const
{
    QList<Criterion> criteria;
    if (hasNonDefaultSort())
        criteria << Criterion{CriterionType::Sort, POSTexts::text(QStringLiteral("sort_by_format"), {sort().title})};
    if (m_from && m_to)
        criteria << Criterion{CriterionType::Filter,
                              POSTexts::text(QStringLiteral("applied_posting_date_filter_format"), {dayOf(*m_from), dayOf(*m_to)})};
    if (!m_customerName.isEmpty())
        criteria << Criterion{CriterionType::Filter, POSTexts::text(QStringLiteral("applied_customer_name_filter_format"), {m_customerName})};
    if (!m_customerMobile.isEmpty())
        criteria << Criterion{CriterionType::Filter, POSTexts::text(QStringLiteral("applied_mobile_filter_format"), {m_customerMobile})};
    if (!m_invoiceNumber.isEmpty())
        criteria << Criterion{CriterionType::Filter,
                              POSTexts::text(QStringLiteral("applied_invoice_number_filter_format"), {m_invoiceNumber})};
    return criteria;
}

QVariantList POSInvoiceListController::appliedCriteriaForView() const
{
    QVariantList badges;
    for (const Criterion &criterion : appliedCriteria())
        badges << QVariantMap{{QStringLiteral("isSort"), criterion.type == CriterionType::Sort},
                              {QStringLiteral("value"), criterion.value}};
    return badges;
}

// The promise and the listener must be in place before the refresh, since the request for offset 0
// picks up the promise when it starts.
void POSInvoiceListController::initialize()
{
    m_firstPage = std::make_shared<QPromise<void>>();
    m_firstPage->start();
    m_paging->setPageRequestListener([this](int offset) { return loadPage(offset); });
    m_paging->refresh();
}

void POSInvoiceListController::search(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit criteriaChanged();
    startDetachedReload();
}

// Besides repeats, this drops the -1 that openSortChoice passes when the chosen title is not
// found.
void POSInvoiceListController::updateSort(int index)
{
    if (index == m_sortIndex || index < 0 || index >= m_sortOptions.size())
        return;
    m_sortIndex = index;
    emit criteriaChanged();
    startDetachedReload();
}

// Checks the raw form values without changing the controller, so the filter screen can refuse them
// before updateFilters applies anything.
ValidationResult POSInvoiceListController::validateFilters(const Values &values) const
{
    const QString from = valueOf(values, kFrom);
    const QString to = valueOf(values, kTo);
    // Both bounds or neither: exactly one filled field is refused.
    if (from.isEmpty() != to.isEmpty())
        return {false, AppLocalizations::text(QStringLiteral("posting_date_range_required"))};
    const std::optional<QDateTime> fromDate = dateOf(from);
    const std::optional<QDateTime> toDate = dateOf(to);
    // Days are compared, not times, so 1 March to 1 March passes whatever the clock parts say,
    // while 5 March to 1 March is refused.
    if (fromDate && toDate && fromDate->date() > toDate->date())
        return {false, AppLocalizations::text(QStringLiteral("posting_date_range_invalid"))};
    return {true, QString()};
}

// Everything is read and compared before anything is stored, so one confirmation of the form
// causes one notification and one reload, and an unchanged form causes none. The values are not
// validated here.
void POSInvoiceListController::updateFilters(const Values &values)
{
    const std::optional<QDateTime> from = dateOf(valueOf(values, kFrom));
    const std::optional<QDateTime> to = dateOf(valueOf(values, kTo));
    const QString name = valueOf(values, kCustomerName);
    const QString mobile = valueOf(values, kCustomerMobile);
    const QString number = valueOf(values, kInvoiceNumber);
    if (from == m_from && to == m_to && name == m_customerName && mobile == m_customerMobile && number == m_invoiceNumber) {
        m_logger.info(QStringLiteral("Filters did not change."));
        return;
    }
    m_from = from;
    m_to = to;
    m_customerName = name;
    m_customerMobile = mobile;
    m_invoiceNumber = number;
    emit criteriaChanged();
    startDetachedReload();
}

// Dates go out as text because the form carries strings; an unset date becomes an empty field and
// comes back as no date.
QList<FilterDefinition> POSInvoiceListController::filterForm() const
{
    const auto field = [](const QString &id, const QString &value, FilterType type) {
        return FilterDefinition{id, AppLocalizations::text(id), value, type};
    };
    return {field(kFrom, filterTextOf(m_from), FilterType::Date), field(kTo, filterTextOf(m_to), FilterType::Date),
            field(kCustomerName, m_customerName, FilterType::Text), field(kCustomerMobile, m_customerMobile, FilterType::Text),
            field(kInvoiceNumber, m_invoiceNumber, FilterType::Text)};
}

void POSInvoiceListController::openFilters(bool inPopup)
{
    // The filter screen may outlive this controller, so both callbacks check a guarded pointer
    // instead of using a plain one.
    const QPointer<POSInvoiceListController> self(this);
    auto onDone = [self](const Values &values) {
        if (self)
            self->updateFilters(values);
    };
    auto validator = [self](const Values &values) { return self ? self->validateFilters(values) : ValidationResult{}; };
    startDetached(GenericFilterScreenState::show(filterForm(), onDone, validator, inPopup), m_logger);
}

void POSInvoiceListController::openSortChoice()
{
    const QPointer<POSInvoiceListController> self(this);
    // The selector reports a title, not a position, so the index is looked up again. No title
    // means nothing was chosen and the sort stays.
    auto onSelected = [self](const std::optional<QString> &title) {
        if (self && title)
            self->updateSort(static_cast<int>(self->sortTitles().indexOf(*title)));
    };
    startDetached(AppItemSelector::show(m_sortIndex, onSelected, sortTitles()), m_logger);
}

void POSInvoiceListController::startReturn(const QVariantMap &invoice)
{
    // The card map travels as a coroutine parameter, so it stays alive while the navigation is
    // awaited.
    startDetached([](QVariantMap properties) -> QCoro::Task<> {
        co_await AppRouter::instance().normalNavigate(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/invoices/POSReturnInvoiceScreen.qml")),
                                                      std::move(properties));
    }({{QStringLiteral("invoice"), invoice}}), m_logger);
}

void POSInvoiceListController::openCloseShift()
{
    startDetached(POSShiftNavigation::closeShiftOfSession(), m_logger);
}

// Waits for the running first page, then starts the list over and completes when the new first
// page has ended, whether it succeeded or failed.
QCoro::Task<> POSInvoiceListController::reload()
{
    const QPointer<POSInvoiceListController> self(this);
    setError(QString());
    if (m_firstPage) {
        // The future is held locally because the member may be replaced, or the controller
        // destroyed, during the wait. After a finished first load it is already complete, so the
        // wait costs nothing.
        const QFuture<void> pending = m_firstPage->future();
        co_await pending;
        if (!self)
            co_return;
    }
    // The new promise must be stored before the refresh; otherwise the page loader would finish
    // the old one and this coroutine would keep waiting.
    auto signal = std::make_shared<QPromise<void>>();
    signal->start();
    m_firstPage = signal;
    m_paging->refresh();
    const QFuture<void> arrived = signal->future();
    co_await arrived;
    // Another reload may have stored its own promise during the wait, and that one must stay.
    if (self && m_firstPage == signal)
        m_firstPage.reset();
}

void POSInvoiceListController::startReload()
{
    startDetachedReload();
}

void POSInvoiceListController::startDetachedReload()
{
    startDetached(reload(), m_logger);
}

// The criteria are copied into the query before the first suspension, so later edits do not alter
// a request on its way. Nothing after the await reads a member.
QCoro::Task<POSInvoiceListController::PageReply> POSInvoiceListController::requestPage(int offset)
{
    SearchInvoicesQuery query;
    query.posProfileId = m_session ? m_session->sessionProfileId() : QString();
    query.offset = offset;
    query.search = m_searchText;
    query.customerName = m_customerName;
    query.customerMobile = m_customerMobile;
    query.invoiceNumber = m_invoiceNumber;
    query.sort = sort().id;
    if (m_from)
        query.from = m_from->date();
    if (m_to)
        query.to = m_to->date();
    auto request = m_client.searchInvoices(std::move(query));
    const ApiResult<SearchInvoicesOut> reply = co_await std::move(request);
    // A reply marked successful but without data counts as a failure. The service's message is
    // used when it has one, otherwise a general text.
    if (!reply.isSuccess || !reply.data) {
        const std::optional<QString> message = reply.error ? reply.error->message : std::nullopt;
        co_return PageReply{std::nullopt, message && !message->isEmpty() ? *message : POSTexts::text(QStringLiteral("error"))};
    }
    PagingController::Page page;
    for (const InvoiceOut &invoice : reply.data->invoices)
        page.items << InvoiceCardFields::of(invoice);
    // A full page suggests that more follow: 20 invoices at offset 20 give the next key 40, while
    // 7 give none and end the list. When the total is exactly 40, one more request returns an
    // empty page.
    if (reply.data->invoices.size() >= pageSize)
        page.nextPageKey = offset + pageSize;
    co_return PageReply{std::move(page), QString()};
}

QCoro::Task<PagingController::Page> POSInvoiceListController::loadPage(int offset)
{
    m_logger.info(QStringLiteral("Fetching page at offset ") + QString::number(offset));
    const QPointer<POSInvoiceListController> self(this);
    // The promise is taken now because the member may change while the request runs. Later pages
    // leave it alone, so they cannot end a wait for the first page.
    const std::shared_ptr<QPromise<void>> firstPage = offset == 0 ? m_firstPage : nullptr;
    // The policy and the logger are copied because the handlers below may run after the controller
    // has been destroyed.
    const UnauthorizedHandler policy = m_policy;
    const LoggerWithTag logger = m_logger;
    PageReply reply;
    try {
        auto request = requestPage(offset);
        reply = co_await std::move(request);
    } catch (const UnauthorizedException &) {
        policy.logout();
        reply.failure = POSTexts::text(QStringLiteral("error"));
    } catch (const std::exception &error) {
        // No connection, or a reply that breaks the format: the list shows an error instead of waiting for ever.
        logger.error(QStringLiteral("The invoice page failed: ") + QString::fromUtf8(error.what()));
        reply.failure = POSTexts::text(QStringLiteral("error"));
    }
    // This must come before the checks that throw; otherwise a failed first page would leave
    // reload waiting.
    if (firstPage)
        firstPage->finish();
    if (!self)
        throw std::runtime_error("The invoice list has gone");
    // The failure goes two ways: the text is kept for the view, and the exception tells the paging
    // controller that no page came.
    if (!reply.page) {
        setError(reply.failure);
        throw std::runtime_error(reply.failure.toStdString());
    }
    co_return std::move(*reply.page);
}

// Unchanged text emits nothing, so clearing an empty error at the start of a reload is silent.
void POSInvoiceListController::setError(QString error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit errorChanged();
}
