/*
 * Fills the payment entry screen's state in two coroutine stages, with requests going through the
 * screen's error policy. The first goes from the cashier's open shift to the profile, the master
 * data and the invoice listing's metadata, then lets a check pick the next state. The second needs
 * that state and a chosen customer: it builds the listing filters, turns rows into invoices and
 * stores a state that holds them. The loader is a child of the screen and can vanish during a
 * wait, so a guarded pointer is checked before the screen or the loader's own members are used
 * again.
 */
#include "pos_v3/payment_entry/pos_payment_entry_loader.h"

#include "app_model.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/payment_entry/pos_payment_entry_controller.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// Takes the first property with this id. A property that has no value gives the same nullopt as a
// missing one.
std::optional<QString> propertyValue(const ListingItemOutputModel &item, const QString &id)
{
    for (const ListingItemPropertyOutputModel &property : item.data.value_or(QList<ListingItemPropertyOutputModel>{})) {
        if (property.id == id)
            return property.value;
    }
    return std::nullopt;
}

std::optional<double> number(const std::optional<QString> &text)
{
    bool ok = false;
    const double value = text ? text->toDouble(&ok) : 0;
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// The clients are built from the screen's logger and app model, so both must be set before the
// loader is constructed.
POSPaymentEntryLoader::POSPaymentEntryLoader(POSPaymentEntryController &screen)
    : QObject(&screen)
    , m_screen(screen)
    , m_client(screen.m_logger, *screen.m_deps.appModel)
    , m_metaDataClient(screen.m_logger, *screen.m_deps.appModel, POSPaymentEntryController::invoicesListingName)
    , m_listingClient(screen.m_logger, *screen.m_deps.appModel, POSPaymentEntryController::invoicesListingName)
{
}

// Gives "" when the cashier has no open shift or its profile has no id. The screen is read only
// before the first wait, so the rest can finish after the screen has gone.
QCoro::Task<QString> POSPaymentEntryLoader::getPOSProfileId()
{
    POSDatabaseController database = m_screen.m_deps.session->dbController();
    const QString userId = m_screen.m_deps.appModel->userId();
    const auto repository = co_await database.getPOSShiftRepository();
    const std::optional<POSOpenShift> shift = co_await repository->getOpenShift(userId);
    co_return shift ? shift->profile.id.value_or(QString()) : QString();
}

QCoro::Task<> POSPaymentEntryLoader::getMasterData()
{
    const auto loading = m_screen.stateAs<POSPaymentEntryInitialState>();
    loading->setLoading(true);
    const QPointer<POSPaymentEntryController> self(&m_screen);
    const QString profileId = co_await getPOSProfileId();
    if (!self)
        co_return;
    m_screen.m_profileId = profileId;
    emit m_screen.profileIdChanged();
    const auto masterData = co_await m_screen.m_deps.errorPolicy.call(m_client.getPaymentEntryMasterData(m_screen.m_profileId));
    if (!self)
        co_return;
    // Stays empty when the master data failed, since the metadata is asked for only after a
    // success, and also when the policy returns no result.
    std::optional<ApiResult<ListingMetaDataOutputModel>> metaData;
    if (masterData && masterData->isSuccess)
        metaData = co_await m_screen.m_deps.errorPolicy.call(m_metaDataClient.getMetaData());
    // The shared pointer keeps this state alive, so the flag can be cleared before checking
    // whether the screen still exists.
    loading->setLoading(false);
    if (!self || !masterData)
        co_return;
    if (!masterData->isSuccess) {
        loading->setError(masterData->error ? masterData->error->message : std::nullopt);
        co_return;
    }
    if (!metaData)
        co_return;
    if (!metaData->isSuccess) {
        loading->setError(metaData->error ? metaData->error->message : std::nullopt);
        co_return;
    }
    const POSPaymentEntryMasterData domain = masterData->data ? masterData->data->toDomainModel() : POSPaymentEntryMasterData{};
    // A fresh entry: one that went is the sender's to finish.
    m_screen.setClaimedEntry({});
    m_screen.setState(validateMasterData(domain, metaData->data));
}

POSPaymentEntryStatePtr POSPaymentEntryLoader::validateMasterData(const POSPaymentEntryMasterData &masterData,
                                                                 const std::optional<ListingMetaDataOutputModel> &metaData) const
{
    if (!metaData)
        return makePaymentEntryState<POSPaymentEntryInitialState>();
    // modeOfPayment() reads this list with at() and an index of at least 0, so a loaded state must
    // not be built on an empty list.
    if (masterData.modesOfPayment.isEmpty()) {
        auto failed = makePaymentEntryState<POSPaymentEntryInitialState>();
        failed->setError(POSTexts::text(QStringLiteral("pos_no_payment_methods")));
        return failed;
    }
    return makePaymentEntryState<POSPaymentEntryMasterDataLoadedState>(masterData, *metaData);
}

ListingParams POSPaymentEntryLoader::listParams(const POSPaymentEntryMasterDataLoadedState &state)
{
    const QString mode = paymentModeString(state.mode());
    const QVariantMap initialValues{{QStringLiteral("pos_profile_id"), m_screen.m_profileId},
                                    {QStringLiteral("customer_id"), state.customerId()},
                                    {QStringLiteral("mode"), QStringList{mode}}};
    // The controllers turn the initial values into filter values, but only for filters the
    // metadata describes; the loop below adds those left out.
    m_filterControllers = ListingControllerFactory::createFiltersControllers(initialValues, state.invoicesMetaData());
    ListingParams params = ListingControllerFactory::getFiltersControllersValues(m_filterControllers, state.invoicesMetaData());
    // The invoices are the chosen customer's still to pay, also where the listing leaves a filter undescribed.
    const ListingParams asked{{QStringLiteral("pos_profile_id"), {m_screen.m_profileId}},
                              {QStringLiteral("customer_id"), {state.customerId()}},
                              {QStringLiteral("mode"), {mode}}};
    for (const auto &[id, values] : asked) {
        const bool sent = std::ranges::any_of(params, [&id](const auto &param) { return param.first == id; });
        // A filter that is already there keeps the controllers' value, and an empty one is not
        // sent: with no profile id, "pos_profile_id" is left out instead of being asked for as "".
        if (!sent && !values.constFirst().isEmpty())
            params.append({id, values});
    }
    return params;
}

QCoro::Task<> POSPaymentEntryLoader::getUnpaidInvoices()
{
    const auto loaded = m_screen.stateAs<POSPaymentEntryMasterDataLoadedState>();
    // A submitted state is also a loaded one by inheritance, so it has to be excluded by name.
    if (!loaded || !loaded->hasCustomer() || m_screen.stateAs<POSEntrySubmittedState>() || m_screen.isEntryLocked())
        co_return;
    // Numbers this load. If load 1 is still waiting when load 2 starts, the counter is 2 and the
    // answer to load 1 is dropped below.
    const int request = ++m_invoicesRequest;
    const QString customerId = loaded->customerId();
    const ListingParams params = listParams(*loaded);
    loaded->setLoadingInvoices(true);
    const QPointer<POSPaymentEntryController> self(&m_screen);
    const auto result =
        co_await m_screen.m_deps.errorPolicy.call(m_listingClient.getList(POSPaymentEntryController::unpaidInvoicesPageSize, params, 0));
    loaded->setLoadingInvoices(false);
    // The counter belongs to the loader, which goes with the screen, so self must be tested before
    // it is read.
    if (!result || !self || request != m_invoicesRequest)
        co_return;
    if (!result->isSuccess) {
        loaded->setError(result->error ? result->error->message : std::nullopt);
        co_return;
    }
    QList<POSUnpaidInvoicePtr> invoices;
    for (const ListingItemOutputModel &item : result->data ? result->data->items.value_or(QList<ListingItemOutputModel>{})
                                                           : QList<ListingItemOutputModel>{}) {
        std::optional<POSUnpaidInvoicePtr> invoice = listingToInvoice(item);
        if (!invoice) {
            // One unreadable row discards the whole answer and keeps the current state, so a
            // partial list is never shown as if it were complete.
            m_screen.m_logger.error(QStringLiteral("An unpaid invoice of the listing cannot be read"));
            co_return;
        }
        // Paid in full, to the cent: nothing is left to allocate to it.
        if (round2((*invoice)->outstandingAmount) == 0)
            continue;
        invoices << *invoice;
    }
    // The customer may have been cleared or the entry submitted while the invoices were on their way.
    const auto current = m_screen.stateAs<POSPaymentEntryMasterDataLoadedState>();
    if (!current || m_screen.stateAs<POSEntrySubmittedState>() || current->customerId() != customerId)
        co_return;
    // Built from the current state, not the one the request started with, so an amount or
    // reference typed during the wait is carried over.
    m_screen.setState(makePaymentEntryState<POSInvoicesLoadedState>(*current, std::move(invoices)));
}

// Turns a row into an invoice. The grand total must be a readable number although the invoice
// itself does not store it.
std::optional<POSUnpaidInvoicePtr> POSPaymentEntryLoader::listingToInvoice(const ListingItemOutputModel &item)
{
    const std::optional<double> outstanding = number(propertyValue(item, QStringLiteral("outstanding")));
    const std::optional<QString> dateText = propertyValue(item, QStringLiteral("date"));
    const QDateTime date = dateText ? QDateTime::fromString(*dateText, Qt::ISODateWithMs) : QDateTime();
    const std::optional<double> grandTotal = number(propertyValue(item, QStringLiteral("grand_total")));
    std::optional<QString> pdf;
    for (const ListingItemLinkOutputModel &link : item.links.value_or(QList<ListingItemLinkOutputModel>{})) {
        if (link.id == QStringLiteral("pdf")) {
            // The first "pdf" link decides. If it has no address, pdf stays empty and the row
            // counts as unreadable.
            pdf = link.url;
            break;
        }
    }
    if (!item.id || !outstanding || !date.isValid() || !grandTotal || !pdf)
        return std::nullopt;
    return std::make_shared<POSUnpaidInvoice>(date, *item.id, *pdf, *outstanding, *item.id);
}
