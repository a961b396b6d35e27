#include "pos_v3/invoices/pos_return_invoice_controller.h"

#include "pos_v3/models/refund_methods.h"
#include "app_model.h"
#include "app_offline_controller.h"
#include "configuration/detached_task.h"
#include "controls/window_orientation.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/app_layout_metrics.h"
#include "controls/device_helper.h"
#include "controls/shortcut_key_filter.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/repositories/pos_item_repository.h"
#include "pos_v3/database/repositories/pos_profile_setting_repository.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/helpers/receipt_cart.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "screen_services.h"
#include "string_extensions.h"
#include "unauthorized_exception.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

QString text(const QString &key, const QStringList &values = {})
{
    return POSTexts::text(key, values);
}

QString notFromThisBranch(const QString &name)
{
    return name + QStringLiteral(" not found!, Probably returning invoice from another branch. Returning invoice from another "
                                 "branch isn't supported yet!");
}

POSSessionPtr sessionOfRun()
{
    const ScreenServices services = ScreenServices::current();
    POSSessionManager *manager = services.posSessionManager ? services.posSessionManager() : nullptr;
    return manager ? manager->session() : nullptr;
}

POSReturnInvoiceController::Services servicesOfRun()
{
    const ScreenServices screen = ScreenServices::current();
    POSSessionManager *manager = screen.posSessionManager ? screen.posSessionManager() : nullptr;
    return {
        .appModel = &screen.model(),
        .presenter = screen.presenter,
        .policy = screen.errorPolicy(),
        .onlineSource = &AppOfflineController::instance(),
        .deviceId = [] { return DeviceHelper::getDeviceId(); },
        .printService = PrintService::forScreens(),
        .sender = manager ? manager->sender() : nullptr,
    };
}

} // namespace

POSReturnInvoiceController::POSReturnInvoiceController(QObject *parent)
    : POSReturnInvoiceController(servicesOfRun(), QString(), makeLogger(QStringLiteral("POSReturnInvoiceScreen")), sessionOfRun(), parent)
{
}

POSReturnInvoiceController::POSReturnInvoiceController(Services services, QString invoiceId, LoggerWithTag logger,
                                                       POSSessionPtr session, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_invoiceId(std::move(invoiceId)), m_logger(std::move(logger)),
      m_session(std::move(session)), m_client(m_logger, *m_services.appModel),
      m_transactionManager(std::make_unique<POSTransactionManager>(*m_services.appModel, m_session)),
      m_printer(std::make_shared<POSPrinterController>(m_services.printService)),
      m_customerHolder(new POSCustomerTransaction(nullptr, QDateTime::currentDateTime, this))
{
    if (m_services.onlineSource)
        connect(m_services.onlineSource, SIGNAL(isOnlineChanged()), this, SIGNAL(stateChanged()));
    // Only when the create button would take a press: a validated return with lines.
    m_shortcuts.emplace_back(KeyboardShortcut{Qt::Key_C, true, true, false}, [this] {
        if (stage() == QStringLiteral("loaded") && m_isValidated && hasLines())
            startCreate();
    });
    m_shortcutKeys = new ShortcutKeyFilter(m_shortcuts, this);
    // Nothing more is returned into a closed shift: the screen goes, whoever closed it.
    if (m_session) {
        connect(m_session.get(), &POSSession::shiftClosed, this, &POSReturnInvoiceController::shiftEnded);
        if (m_session->isShiftClosed())
            QMetaObject::invokeMethod(this, &POSReturnInvoiceController::shiftEnded, Qt::QueuedConnection);
    }
}

POSReturnInvoiceController::~POSReturnInvoiceController()
{
    ServiceConfiguration::eventBus().cancel(m_validateSubscription);
}

void POSReturnInvoiceController::setInvoiceId(const QString &invoiceId)
{
    if (m_invoiceId == invoiceId)
        return;
    m_invoiceId = invoiceId;
    emit invoiceIdChanged();
}

void POSReturnInvoiceController::setKeyArea(QQuickItem *area)
{
    if (area == m_keyArea)
        return;
    m_keyArea = area;
    m_shortcutKeys->setArea(area);
    emit keyAreaChanged();
}

QString POSReturnInvoiceController::stage() const
{
    if (stateAs<POSReturnInvoiceSubmittedState>())
        return QStringLiteral("submitted");
    if (stateAs<POSReturnInvoiceCreatedState>())
        return QStringLiteral("created");
    if (stateAs<POSReturnInvoiceLoadedState>())
        return QStringLiteral("loaded");
    return QStringLiteral("initial");
}

bool POSReturnInvoiceController::hasLines() const
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    return loaded && loaded->cart().isNotEmpty();
}

bool POSReturnInvoiceController::isWhollyReturned() const
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    return loaded && loaded->isWhollyReturned();
}

bool POSReturnInvoiceController::isOnline() const
{
    return m_services.onlineSource && m_services.onlineSource->property("isOnline").toBool();
}

POSCart *POSReturnInvoiceController::cartObject() const
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    return loaded ? &loaded->cart() : nullptr;
}

double POSReturnInvoiceController::outstanding() const
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    return loaded ? loaded->outstandingAmount() : 0;
}

QString POSReturnInvoiceController::currencyTitle() const
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    return loaded ? loaded->profileData().currency.title.value_or(QString()) : QString();
}

QString POSReturnInvoiceController::warehouse() const
{
    return m_session ? m_session->profileData().warehouse : QString();
}

bool POSReturnInvoiceController::allowRateEdit() const
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    return loaded && loaded->profileData().allowItemRateEditOnReturnInvoice.value_or(false);
}

void POSReturnInvoiceController::setState(POSReturnInvoiceStatePtr state)
{
    const POSReturnInvoiceStatePtr previous = std::exchange(m_state, std::move(state));
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    const auto previousLoaded = std::dynamic_pointer_cast<POSReturnInvoiceLoadedState>(previous);
    if (loaded && (!previousLoaded || &previousLoaded->cart() != &loaded->cart()))
        makeViewModels();
    else if (loaded)
        makeAmountFields();
    emit stateChanged();
    emit linesChanged();
}

void POSReturnInvoiceController::setValidated(bool validated)
{
    if (m_isValidated == validated)
        return;
    m_isValidated = validated;
    emit isValidatedChanged();
}

void POSReturnInvoiceController::setSendNotice(const QString &notice)
{
    if (m_sendNotice == notice)
        return;
    m_sendNotice = notice;
    emit sendNoticeChanged();
}

void POSReturnInvoiceController::showToast(const QString &message) const
{
    if (m_services.presenter)
        m_services.presenter->showToast(message);
}

void POSReturnInvoiceController::showError(const QString &title, const QString &details) const
{
    if (!m_services.presenter)
        return;
    auto dialog = m_services.presenter->showErrorDialog(title, details);
    QCoro::connect(std::move(dialog), this, [] {});
}

// ---- View models ------------------------------------------------------------------------------

void POSReturnInvoiceController::makeViewModels()
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    for (QObject *old : std::initializer_list<QObject *>{m_cartTable, m_paymentMethods, m_customerSelector})
        if (old)
            old->deleteLater();
    const auto online = [self = QPointer<const POSReturnInvoiceController>(this)] { return self && self->isOnline(); };
    POSCart *cart = &loaded->cart();
    m_cartTable = new CartTableModel(cart, nullptr, *m_services.presenter, online, true, false, this);
    connect(m_cartTable, &CartTableModel::lineTapped, this, [this](CartLine *line) {
        const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
        if (!loaded)
            return;
        // A return is online only: its lines are not edited offline.
        if (!isOnline()) {
            m_services.policy.showNoInternetConnectionPopup();
            return;
        }
        const auto &lines = loaded->cart().lines();
        const auto found = std::ranges::find_if(lines, [line](const CartLinePtr &candidate) { return candidate.get() == line; });
        if (found == lines.end())
            return;
        setSelectedLine(*found);
        if (WindowOrientation::isPortrait())
            startDetached(editLineInSheet(*found), m_logger);
    });
    connect(m_cartTable, &CartTableModel::lineRemoved, this, [this] { fireValidate(); });
    connect(cart, &POSCart::linesChanged, this, &POSReturnInvoiceController::linesChanged);
    connect(cart, &POSCart::changed, this, &POSReturnInvoiceController::makeAmountFields);
    m_paymentMethods = new POSPaymentMethodsModel(loaded->paymentLines(), &loaded->selection(), currencyTitle(), this);
    connect(m_paymentMethods, &POSPaymentMethodsModel::selected, this, [this, methods = m_paymentMethods] {
        if (methods->data(methods->index(methods->selectedIndex()), POSPaymentMethodsModel::IdRole).toString() == QStringLiteral("Cash"))
            emit cashChosen();
    });
    m_customerHolder->setCustomer(loaded->invoice().customer);
    POSCustomerSelectorState::Options options;
    options.loadCustomerPage = [](int, QString, CustomerFilters) -> QCoro::Task<QList<POSCustomerPtr>> { co_return {}; };
    options.sale = m_customerHolder;
    options.isOnline = online;
    options.requiresOnline = true;
    options.isChangeable = false;
    options.isLandscape = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return !screen || screen->size().width() > screen->size().height();
    };
    m_customerSelector = new POSCustomerSelectorState(std::move(options), *m_services.presenter, this);
    makeAmountFields();
}

void POSReturnInvoiceController::makeAmountFields()
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (m_amountFields)
        m_amountFields->deleteLater();
    m_amountFields = loaded ? new POSAmountFieldsController(loaded->paymentLines(), &loaded->selection(), loaded->outstandingAmount(), this)
                            : nullptr;
    emit amountFieldsChanged();
}

void POSReturnInvoiceController::setSelectedLine(CartLinePtr line)
{
    if (m_selectedLine == line)
        return;
    m_selectedLine = std::move(line);
    if (m_lineEditor)
        m_lineEditor->deleteLater();
    m_lineEditor = nullptr;
    if (m_selectedLine) {
        m_selectedLine->maxReturnQuantity = getMaxReturnedLineQty();
        const QPointer<POSReturnInvoiceController> self(this);
        CartLineDetailsController::Setup setup{
            .session = m_session,
            .appModel = *m_services.appModel,
            .presenter = *m_services.presenter,
            .cartController = nullptr,
            .saveCallback = [self](CartLinePtr saved, std::optional<double>) -> QCoro::Task<> {
                if (self)
                    co_await self->checkQuantity(std::move(saved));
            },
            // Only the portrait sheet checks the connection before it saves.
            .forceOnline = WindowOrientation::isPortrait() && m_session->profileData().forceOnlineMode,
            .isOnline = [self] { return self && self->isOnline(); },
            .totalItemQtyWithoutTableItem = 0,
            .transactionType = POSTransactionType::returns,
            .getUOMs = {},
        };
        m_lineEditor = new CartLineDetailsController(std::move(setup), m_selectedLine, this);
        connect(m_lineEditor, &CartLineDetailsController::closed, this, &POSReturnInvoiceController::closeLineEditor);
    }
    emit selectedLineChanged();
}

void POSReturnInvoiceController::selectLine(int position)
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (!loaded || position < 0 || position >= loaded->cart().lines().size())
        return;
    setSelectedLine(loaded->cart().lines().at(position));
}

void POSReturnInvoiceController::closeLineEditor()
{
    setSelectedLine(nullptr);
}

// ---- Loading ----------------------------------------------------------------------------------

void POSReturnInvoiceController::startInitialize()
{
    startDetached(initialize(), m_logger);
}

QCoro::Task<> POSReturnInvoiceController::initialize()
{
    auto loading = std::make_shared<POSTransactionsInitialState>();
    loading->setLoading(true);
    setSelectedLine(nullptr);
    setValidated(false);
    m_draftInvoiceId.reset();
    setState(loading);
    const QPointer<POSReturnInvoiceController> self(this);
    const LoggerWithTag logger = m_logger;
    std::optional<QString> fault;
    try {
        auto work = load(loading);
        co_await std::move(work);
    } catch (const std::exception &error) {
        fault = QString::fromUtf8(error.what());
    }
    if (!fault || !self)
        co_return;
    loading->setLoading(false);
    logger.error(QStringLiteral("The return could not be loaded: ") + *fault);
    showError(text(QStringLiteral("need_technical_support")), *fault);
}

QCoro::Task<> POSReturnInvoiceController::load(std::shared_ptr<POSTransactionsInitialState> loading)
{
    const QPointer<POSReturnInvoiceController> self(this);
    const UnauthorizedHandler policy = m_services.policy;
    const LoggerWithTag logger = m_logger;
    std::optional<ApiResult<InvoiceDetailsOutputModel>> reply;
    try {
        auto request = m_client.getInvoiceDetails(m_invoiceId);
        reply = co_await std::move(request);
    } catch (const UnauthorizedException &) {
        policy.logout();
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("The invoice could not be read: ") + QString::fromUtf8(error.what()));
    }
    if (!self || m_state != loading)
        co_return;
    loading->setLoading(false);
    if (!reply || !reply->isSuccess || !reply->data) {
        const std::optional<QString> message = reply && reply->error ? reply->error->message : std::nullopt;
        loading->setErrorText(message && !message->isEmpty() ? *message : text(QStringLiteral("server_error")));
        co_return;
    }
    POSDatabaseController store = m_session->dbController();
    const POSSessionPtr session = m_session;
    const std::optional<POSProfileData> profile = co_await session->readProfileData();
    auto items = co_await store.getPOSItemRepository();
    QList<POSItem> localItems;
    for (const InvoiceItemOut &line : reply->data->items) {
        const std::optional<POSItem> item = co_await items->tryGetById(line.id);
        if (!self || m_state != loading)
            co_return;
        if (!item) {
            loading->setErrorText(notFromThisBranch(line.title));
            co_return;
        }
        localItems << *item;
    }
    if (!self || m_state != loading)
        co_return;
    if (!profile) {
        auto missing = std::make_shared<POSTransactionsInitialState>();
        missing->setErrorText(QStringLiteral("POS Profile Settings not found"));
        setState(std::move(missing));
        co_return;
    }
    POSInvoice invoice = reply->data->toDomainModel(localItems, profile->salesTaxes);
    if (const std::optional<QString> refused = validateInvoice(invoice)) {
        loading->setErrorText(*refused);
        co_return;
    }
    auto paymentLines = std::make_shared<POSPaymentLines>(RefundMethods::paymentLines(profile->paymentMethods));
    setState(std::make_shared<POSReturnInvoiceLoadedState>(std::move(invoice), std::make_shared<const POSProfileData>(*profile),
                                                           std::move(paymentLines)));
    initializeListeners();
}

std::optional<QString> POSReturnInvoiceController::validateInvoice(const POSInvoice &invoice)
{
    if (invoice.items.isEmpty())
        return text(QStringLiteral("pos_no_items_to_return"));
    return std::nullopt;
}

// ---- Checking the return with the service -----------------------------------------------------

void POSReturnInvoiceController::initializeListeners()
{
    EventBus &bus = ServiceConfiguration::eventBus();
    bus.cancel(m_validateSubscription);
    m_validateSubscription = bus.listen<ValidateReturnInvoiceTransaction>(
        [guard = QPointer<POSReturnInvoiceController>(this)](const ValidateReturnInvoiceTransaction &) {
            if (guard)
                guard->onValidateReturnInvoiceTransaction();
        });
}

void POSReturnInvoiceController::onValidateReturnInvoiceTransaction()
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (!loaded)
        return;
    setValidated(false);
    loaded->cart().setServerTotals({});
    if (loaded->profileData().validateOnChange)
        startValidate();
}

void POSReturnInvoiceController::fireValidate()
{
    ServiceConfiguration::eventBus().fire(ValidateReturnInvoiceTransaction{});
}

void POSReturnInvoiceController::startValidate()
{
    startDetached(validate(), m_logger);
}

ValidateTransactionInputModel POSReturnInvoiceController::draftRequest(const POSReturnInvoiceLoadedState &state, bool isSubmit,
                                                                      std::optional<QString> localId) const
{
    const POSTransactionManager::DraftSale draft{state.profileData().currency.id.value_or(QString()),
                                                 state.invoice().customer ? state.invoice().customer->id.value_or(QString()) : QString(),
                                                 m_draftInvoiceId,
                                                 true,
                                                 isSubmit,
                                                 m_session->openShift().openShiftId,
                                                 state.paymentLines()->lines()};
    POSTransactionManager::DraftOptions options;
    options.invoiceId = m_invoiceId;
    options.localId = std::move(localId);
    return POSTransactionManager::buildDraftRequest(draft, state.cart(), options);
}

QCoro::Task<> POSReturnInvoiceController::validate()
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (!loaded || stateAs<POSReturnInvoiceCreatedState>() || loaded->isValidating())
        co_return;
    loaded->setValidating(true);
    const auto clear = qScopeGuard([loaded] { loaded->setValidating(false); });
    if (loaded->cart().lines().isEmpty())
        co_return;
    const QPointer<POSReturnInvoiceController> self(this);
    const QList<CartLinePtr> sentLines = loaded->cart().lines();
    auto request = m_services.policy.call(m_transactionManager->sendDraftRequest(draftRequest(*loaded, false, std::nullopt)));
    const std::optional<ApiResult<POSDraftInvoiceOutputModel>> reply = co_await std::move(request);
    if (!self || !reply || m_state != loaded)
        co_return;
    if (!reply->isSuccess || !reply->data) {
        const std::optional<QString> message = reply->error ? reply->error->message : std::nullopt;
        showError(message && !message->isEmpty() ? *message : text(QStringLiteral("error")));
        co_return;
    }
    auto applying = applyDraft(loaded, sentLines, *reply->data);
    co_await std::move(applying);
}

QCoro::Task<> POSReturnInvoiceController::applyDraft(std::shared_ptr<POSReturnInvoiceLoadedState> state, QList<CartLinePtr> sentLines,
                                                    POSDraftInvoiceOutputModel reply)
{
    const QPointer<POSReturnInvoiceController> self(this);
    const POSDraftInvoiceOutputModel draft = reply.asReturn();
    setValidated(true);
    state->cart().setDiscountPercent(draft.additionalDiscountPercent);
    const POSProfileData &profile = state->profileData();
    POSDatabaseController store = m_session->dbController();
    auto items = co_await store.getPOSItemRepository();
    QList<CartLinePtr> lines;
    for (int i = 0; i < draft.items.size(); ++i) {
        const POSItemCartOutputModel &replyLine = draft.items.at(i);
        const std::optional<POSItem> item = co_await items->tryGetById(replyLine.id);
        if (!self)
            co_return;
        if (!item) {
            setValidated(false);
            showError(text(QStringLiteral("item_not_found_format"), {replyLine.id}));
            co_return;
        }
        const int invoiceLine = invoiceLineOf(*state, sentLines, i, replyLine);
        QList<CartLineTax> taxes;
        if (invoiceLine >= 0) {
            taxes = state->invoiceLines().at(invoiceLine)->lineTaxes;
        } else {
            for (const SalesTax &tax : profile.salesTaxes)
                taxes << CartLineTax::fromSalesTax(tax, item->taxes);
        }
        POSItem source = *item;
        source.addons.clear();
        CartLine::Options options;
        options.batchCode = replyLine.batchNumber;
        options.serialNumber = replyLine.serialNumber;
        // The item's units: the stored return counts the stock it puts back in the item's own unit.
        options.uoms = item->uoms;
        CartLinePtr line = CartLine::fromItem(taxes, profile.currency, source, invoiceLine, options);
        line->maxAllowedDiscountPercent = replyLine.maxDiscountPercent;
        line->setSelectedUOM(replyLine.unitOfMeasurement);
        line->setEnteredQuantity(replyLine.quantity);
        line->setPriceRate(replyLine.priceListRate);
        line->setEnteredRate(replyLine.rate);
        line->setEnteredDiscountValue(replyLine.discountAmount);
        line->serialNumber = replyLine.serialNumber;
        line->batchNumber = replyLine.batchNumber;
        line->isUnconfirmed = false;
        line->returnedBefore = invoiceLine >= 0 ? state->invoiceLines().at(invoiceLine)->returnedBefore : 0;
        lines << line;
    }
    POSCart &cart = state->cart();
    // A line changed while the service was asked: this reply is about another return cart.
    if (m_state != state || cart.lines() != sentLines) {
        setValidated(false);
        co_return;
    }
    cart.replaceLines(lines);
    cart.setDiscountPercent(draft.additionalDiscountPercent);
    double taxes = 0;
    for (const POSTaxOutputModel &tax : draft.taxes)
        taxes += tax.amount;
    cart.setServerTotals({draft.netTotal, draft.itemsTotal, draft.grandTotal, taxes});
    m_draftInvoiceId = draft.invoiceId;
    emit linesChanged();
}

// The invoice line a reply line returns: the service answers the lines in the order they were
// sent, so the line sent at its position tells; a line the service added is matched by its item
// and batch. -1 when the invoice has no such line.
int POSReturnInvoiceController::invoiceLineOf(const POSReturnInvoiceLoadedState &state, const QList<CartLinePtr> &sentLines,
                                              int position, const POSItemCartOutputModel &replyLine)
{
    const QList<CartLinePtr> &invoiced = state.invoiceLines();
    const auto sameItem = [&replyLine](const CartLinePtr &line) {
        return line->id == replyLine.id && (!replyLine.batchNumber || line->batchNumber == replyLine.batchNumber);
    };
    if (position < sentLines.size() && sameItem(sentLines.at(position))) {
        const int number = sentLines.at(position)->lineNumber;
        if (number >= 0 && number < invoiced.size())
            return number;
    }
    const auto found = std::ranges::find_if(invoiced, sameItem);
    return found == invoiced.end() ? -1 : int(found - invoiced.begin());
}

double POSReturnInvoiceController::getMaxReturnedLineQty() const
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (!loaded || !m_selectedLine)
        return 0;
    const QList<CartLinePtr> &invoiced = loaded->invoiceLines();
    const int number = m_selectedLine->lineNumber;
    // A line the invoice does not have may only be lowered.
    if (number < 0 || number >= invoiced.size())
        return m_selectedLine->enteredQuantity();
    return invoiced.at(number)->enteredQuantity();
}

QCoro::Task<> POSReturnInvoiceController::checkQuantity(CartLinePtr line)
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (loaded && line && line->enteredQuantity() == 0) {
        const auto position = loaded->cart().lines().indexOf(line);
        if (position >= 0)
            removeItem(static_cast<int>(position));
    }
    fireValidate();
    co_return;
}

QCoro::Task<> POSReturnInvoiceController::editLineInSheet(CartLinePtr line)
{
    const QPointer<POSReturnInvoiceController> self(this);
    const QPointer<CartLineDetailsController> editor = m_lineEditor;
    if (!editor)
        co_return;
    auto sheet = editor->showPortraitSheet(allowRateEdit());
    co_await std::move(sheet);
    if (!self)
        co_return;
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    const qsizetype position = loaded ? loaded->cart().lines().indexOf(line) : -1;
    if (position >= 0 && line->enteredQuantity() <= 0)
        removeItem(static_cast<int>(position));
    if (m_selectedLine == line)
        closeLineEditor();
}

void POSReturnInvoiceController::removeItem(int position)
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (!loaded || position < 0 || position >= loaded->cart().lines().size())
        return;
    if (m_selectedLine == loaded->cart().lines().at(position))
        setSelectedLine(nullptr);
    loaded->cart().removeLineAt(position);
    fireValidate();
}

// ---- Create, submit, restock, print -----------------------------------------------------------

bool POSReturnInvoiceController::validateTransaction(const POSReturnInvoiceLoadedState &state) const
{
    if (!isOnline()) {
        m_services.policy.showNoInternetConnectionPopup();
        return false;
    }
    // Which unit came back is not known, and none of the item's serials can be put back for sale:
    // such a line is returned by items, where its serial is chosen.
    const QList<CartLinePtr> &lines = state.cart().lines();
    const auto unknownSerial = std::ranges::find_if(lines, [](const CartLinePtr &line) {
        return line->isSerialRequired && line->serialNumber.value_or(QString()).isEmpty();
    });
    if (unknownSerial != lines.end()) {
        showError(text(QStringLiteral("invoice_line_without_serial"),
                       {QString::number(unknownSerial - lines.begin() + 1), (*unknownSerial)->title.value_or(QString())}));
        return false;
    }
    const QList<LocalizedObject> &payments = state.paymentLines()->lines();
    if (std::ranges::any_of(payments, [](const LocalizedObject &line) { return line.amount < 0; })) {
        showToast(text(QStringLiteral("invalid_amount")));
        return false;
    }
    const double refund = state.paymentLines()->totalAmount();
    const double limit = round2(state.outstandingAmount());
    if (refund < 0 || (refund > limit && refund > 0)) {
        showToast(text(QStringLiteral("invalid_amount")));
        return false;
    }
    if (const std::optional<QString> method = RefundMethods::notAllowed(payments, state.profileData().paymentMethods)) {
        showToast(text(QStringLiteral("payment_method_not_allowed_in_returns"), {*method}));
        return false;
    }
    return true;
}

QCoro::Task<bool> POSReturnInvoiceController::passesRestrictedGroups(const POSReturnInvoiceLoadedState &state)
{
    const QList<LocalizedObject> &restricted = state.profileData().itemGroupsRestrictedInReturn;
    const bool hasRestricted = std::ranges::any_of(state.cart().lines(), [&restricted](const CartLinePtr &line) {
        return std::ranges::any_of(restricted, [&line](const LocalizedObject &group) { return group.id == line->itemGroup.id; });
    });
    if (!hasRestricted)
        co_return true;
    const QPointer<POSReturnInvoiceController> self(this);
    const bool granted = co_await m_services.appModel->checkTOTPFeature(restrictedReturnFeature);
    if (!granted && self)
        showToast(text(QStringLiteral("Returning item is restricted")));
    co_return granted && self;
}

POSTransaction POSReturnInvoiceController::buildTransaction(const POSReturnInvoiceLoadedState &state, const QString &deviceId) const
{
    const POSProfileData &profile = state.profileData();
    const POSCustomerPtr &customer = state.invoice().customer;
    const double refund = state.paymentLines()->totalAmount();
    POSTransaction record;
    record.transactionType = POSTransactionType::returns;
    record.shiftId = m_session->openShift().openShiftId;
    record.userId = m_services.appModel->userId();
    record.customer = customer ? LocalizedObject(customer->id, customer->title) : LocalizedObject();
    record.deviceId = deviceId;
    record.deviceName = profile.deviceName;
    record.timestamp = QDateTime::currentDateTime();
    record.currency = profile.currency;
    record.grandTotal = state.cart().grandTotal();
    record.changeAmount = asFixed(refund - state.cart().grandTotal()).toDouble();
    for (const LocalizedObject &line : state.paymentLines()->lines())
        record.payments << POSPayment{line, line.amount};
    for (const CartLinePtr &line : state.cart().lines())
        record.items << POSTransactionItem::fromTableItem(*line);
    record.forceOnline = true;
    record.returnedInvoiceId = m_invoiceId;
    record.balanceBefore = 0;
    record.balanceAfter = 0;
    // The invoice's discount on the lines returned, as the request carries it.
    record.grandTotalDiscountPercentage = state.cart().discountPercent();
    record.grandTotalDiscountValue = round2(state.cart().discountValue());
    return record;
}

void POSReturnInvoiceController::startCreate()
{
    startDetached(createTransaction(), m_logger);
}

QCoro::Task<> POSReturnInvoiceController::createTransaction()
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (!loaded || stateAs<POSReturnInvoiceCreatedState>() || loaded->isLoading() || !m_services.sender)
        co_return;
    const QPointer<POSReturnInvoiceController> self(this);
    const bool allowed = co_await passesRestrictedGroups(*loaded);
    if (!allowed || !self || m_state != loaded || !validateTransaction(*loaded))
        co_return;
    loaded->setLoading(true);
    setSendNotice({});
    auto deviceIdTask = m_services.deviceId();
    const QString deviceId = co_await std::move(deviceIdTask);
    if (!self || m_state != loaded) {
        loaded->setLoading(false);
        co_return;
    }
    POSTransaction record = buildTransaction(*loaded, deviceId);
    const LoggerWithTag logger = m_logger;
    POSRecordSender::StoredTransaction stored;
    try {
        auto storing = m_services.sender->storeTransaction(record);
        stored = co_await std::move(storing);
    } catch (const std::exception &error) {
        logger.error(QStringLiteral("The return could not be stored: ") + QString::fromUtf8(error.what()));
    }
    loaded->setLoading(false);
    // A return stored as the screen went is the sync's once its claim goes with this frame.
    if (!stored.saved || !self || m_state != loaded)
        co_return;
    auto created = std::make_shared<POSReturnInvoiceCreatedState>(*loaded, std::move(record));
    created->claim = std::move(stored.claim);
    setState(created);
    auto completing = submitAndComplete();
    co_await std::move(completing);
}

void POSReturnInvoiceController::startSubmit()
{
    startDetached(submitAndComplete(), m_logger);
}

QCoro::Task<bool> POSReturnInvoiceController::submitTransaction()
{
    const auto created = stateAs<POSReturnInvoiceCreatedState>();
    // Once submitted, or while a submit is on its way, nothing is sent again.
    if (!created || stateAs<POSReturnInvoiceSubmittedState>() || created->isLoading() || !m_services.sender)
        co_return false;
    const QPointer<POSReturnInvoiceController> self(this);
    const QString localId = created->transaction.posTransactionId.value_or(QString());
    created->setLoading(true);
    setSendNotice({});
    // Built before anything is awaited, from the return as it was created.
    auto sending = m_services.sender->submitTransaction(created->transaction, draftRequest(*created, true, localId), created->claim, true);
    const SendAnswer<POSDraftInvoiceOutputModel> answer = co_await std::move(sending);
    created->setLoading(false);
    // Gone with its screen, the return is as the sender wrote it down.
    if (!self)
        co_return false;
    if (answer.isTaken())
        co_return true;
    if (answer.isRefused()) {
        reopenRefused(created, answer.reason);
        co_return false;
    }
    // The service holds a return once per local id: a lost answer stays said, and Submit resends it.
    if (mayHaveReachedService(answer, m_services.policy))
        setSendNotice(text(QStringLiteral("return_answer_lost")));
    co_return false;
}

void POSReturnInvoiceController::reopenRefused(const std::shared_ptr<POSReturnInvoiceCreatedState> &created, const QString &reason)
{
    if (m_state != created)
        return;
    setValidated(false);
    setState(std::make_shared<POSReturnInvoiceLoadedState>(*created));
    setSendNotice(text(QStringLiteral("return_refused"), {StringExtensions::isolated(reason)}));
}

QCoro::Task<> POSReturnInvoiceController::submitAndComplete()
{
    const QPointer<POSReturnInvoiceController> self(this);
    auto submission = submitTransaction();
    const bool submitted = co_await std::move(submission);
    if (!submitted || !self)
        co_return;
    finishSubmitted();
    auto printing = printReceipt();
    co_await std::move(printing);
}

void POSReturnInvoiceController::finishSubmitted()
{
    const auto created = stateAs<POSReturnInvoiceCreatedState>();
    if (created && !stateAs<POSReturnInvoiceSubmittedState>())
        setState(std::make_shared<POSReturnInvoiceSubmittedState>(*created));
}

void POSReturnInvoiceController::startPrint()
{
    startDetached(printReceipt(), m_logger);
}

QCoro::Task<> POSReturnInvoiceController::printReceipt()
{
    const auto submitted = stateAs<POSReturnInvoiceSubmittedState>();
    if (!submitted || submitted->isLoading())
        co_return;
    const QPointer<POSReturnInvoiceController> self(this);
    if (submitted->printCount() > 0) {
        const bool granted = co_await m_services.appModel->checkTOTPFeature(reprintFeature);
        if (!self)
            co_return;
        if (!granted) {
            showToast(text(QStringLiteral("already_printed")));
            co_return;
        }
    }
    submitted->setLoading(true);
    bool printed = false;
    std::optional<QString> failure;
    // The screen may close while the print dialog is open: the printer and the state outlive it.
    const std::shared_ptr<POSPrinterController> printer = m_printer;
    const LoggerWithTag logger = m_logger;
    const POSCustomerPtr customer = submitted->invoice().customer;
    try {
        auto printing = printer->printTransactionReceipt(*m_services.appModel, ReceiptCart::fromCart(submitted->cart()), *customer,
                                                         !isOnline(), submitted->profileData().receiptPrintFormat, submitted->transaction);
        printed = co_await std::move(printing);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    submitted->setLoading(false);
    if (failure) {
        logger.error(QStringLiteral("The receipt was not printed: ") + *failure);
        if (self)
            showError(text(QStringLiteral("print_failed")), *failure);
    }
    if (printed)
        submitted->setPrintCount(submitted->printCount() + 1);
}
