/*
 * Drives the return of one invoice, from reading it to printing the receipt. The current state
 * object decides what the screen shows and which calls have an effect: an initial state while
 * loading or after a failure, then loaded, created and submitted. Loading reads the invoice from
 * the service, matches its lines with the local item store and builds the loaded state, whose cart
 * feeds the view models. Edits to lines end in a validation event, while pricing and recording are
 * delegated to two helpers that work on this controller. Since the state can change during a wait,
 * asynchronous steps check it again before they go on.
 */
#include "pos_v3/invoices/pos_return_invoice_controller.h"

#include "pos_v3/models/refund_methods.h"
#include "app_model.h"
#include "app_offline_controller.h"
#include "configuration/detached_task.h"
#include "controls/window_orientation.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/app_dialog_service.h"
#include "controls/app_layout_metrics.h"
#include "controls/device_helper.h"
#include "controls/shortcut_key_filter.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/repositories/pos_item_repository.h"
#include "pos_v3/database/repositories/pos_profile_setting_repository.h"
#include "pos_v3/helpers/print_service.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/models/pos_transaction_type.h"
#include "screen_services.h"
#include "unauthorized_exception.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

QString text(const QString &key, const QStringList &values = {})
{
    return POSTexts::text(key, values);
}

// The sentence is fixed English and does not go through the translated texts.
QString notFromThisBranch(const QString &name)
{
    return name + QStringLiteral(" not found!, Probably returning invoice from another branch. Returning invoice from another "
                                 "branch isn't supported yet!");
}

// Null when there is no session manager; the constructor accepts that and then follows no shift.
POSSessionPtr sessionOfRun()
{
    const ScreenServices services = ScreenServices::current();
    POSSessionManager *manager = services.posSessionManager ? services.posSessionManager() : nullptr;
    return manager ? manager->session() : nullptr;
}

// Without a session manager the sender stays null, while the other services are still filled in.
POSReturnInvoiceController::Services servicesOfRun()
{
    const ScreenServices screen = ScreenServices::current();
    POSSessionManager *manager = screen.posSessionManager ? screen.posSessionManager() : nullptr;
    return {
        .appModel = &screen.model(),
        .presenter = screen.presenter,
        .policy = screen.errorPolicy(),
        .onlineSource = &AppOfflineController::instance(),
        .confirm = &AppDialogService::confirm,
        .deviceId = [] { return DeviceHelper::getDeviceId(); },
        .printService = PrintService::forScreens(),
        .sender = manager ? manager->sender() : nullptr,
    };
}

} // namespace

// The invoice id starts out empty here, so setInvoiceId has to be called before startInitialize.
POSReturnInvoiceController::POSReturnInvoiceController(QObject *parent)
    : POSReturnInvoiceController(servicesOfRun(), QString(), makeLogger(QStringLiteral("POSReturnInvoiceScreen")), sessionOfRun(), parent)
{
}

// The application model must be present, because it is dereferenced to build the client.
POSReturnInvoiceController::POSReturnInvoiceController(Services services, QString invoiceId, LoggerWithTag logger,
                                                       POSSessionPtr session, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_invoiceId(std::move(invoiceId)), m_logger(std::move(logger)),
      m_session(std::move(session)), m_client(m_logger, *m_services.appModel),
      m_customerHolder(new POSCustomerTransaction(nullptr, QDateTime::currentDateTime, this))
{
    // The signal is connected by name and the value is read as a property, so the source can be a
    // plain QObject. A renamed signal or property would show up at run time, not when building.
    if (m_services.onlineSource)
        connect(m_services.onlineSource, SIGNAL(isOnlineChanged()), this, SIGNAL(stateChanged()));
    // Only when the create button would take a press: a validated return with lines.
    m_shortcuts.emplace_back(KeyboardShortcut{Qt::Key_C, true, true, false}, [this] {
        if (stage() == QStringLiteral("loaded") && m_isValidated && hasLines())
            startCreate();
    });
    m_shortcutKeys = new ShortcutKeyFilter(m_shortcuts, this);
    m_pricing = new POSReturnPricing(*this);
    m_recording = new POSReturnRecording(*this);
    // Nothing more is returned into a closed shift: the screen goes, whoever closed it.
    if (m_session) {
        connect(m_session.get(), &POSSession::shiftClosed, this, &POSReturnInvoiceController::shiftEnded);
        // For a shift that is already closed the signal is queued, so that it arrives after
        // construction, when handlers can be attached.
        if (m_session->isShiftClosed())
            QMetaObject::invokeMethod(this, &POSReturnInvoiceController::shiftEnded, Qt::QueuedConnection);
    }
}

POSReturnInvoiceController::~POSReturnInvoiceController() = default;

// This just stores the id and announces it; the invoice is read when startInitialize is called.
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

// Later stages are tested first, so a state that also matched an earlier type would still be
// reported as the later one. Loading and load failures both count as "initial".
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

// With no source to ask, the controller counts as offline, which blocks line editing.
bool POSReturnInvoiceController::isOnline() const
{
    return m_services.onlineSource && m_services.onlineSource->property("isOnline").toBool();
}

// The pointer is borrowed from the loaded state, so callers must not delete it, and it is null in
// the other stages.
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

// A profile that does not say whether rates may be edited counts as a refusal.
bool POSReturnInvoiceController::allowRateEdit() const
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    return loaded && loaded->profileData().allowItemRateEditOnReturnInvoice.value_or(false);
}

// Carts are compared by address. A new loaded state around the same cart keeps the table, the
// payment methods and the customer selector and renews just the amount fields, while a different
// cart rebuilds them all. The previous state is held until the end, so the old cart is not
// released by this call while the models are being replaced.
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
    // The empty callback means that nothing follows when the dialog closes; the caller does not
    // wait for it.
    QCoro::connect(std::move(dialog), this, [] {});
}

// ---- View models ------------------------------------------------------------------------------

void POSReturnInvoiceController::makeViewModels()
{
    // The state must be loaded when this runs, since it is dereferenced without a check; setState
    // calls it in that case alone.
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    // Deletion is deferred because the view may still be using the old models until it has handled
    // the change signals.
    for (QObject *old : std::initializer_list<QObject *>{m_cartTable, m_paymentMethods, m_customerSelector})
        if (old)
            old->deleteLater();
    // The guarded pointer makes the answer "offline" once the controller is gone.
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
        // The table reports a raw pointer, so the shared pointer that owns the line is looked up
        // in the cart. A line that has left the cart in the meantime is ignored.
        const auto &lines = loaded->cart().lines();
        const auto found = std::ranges::find_if(lines, [line](const CartLinePtr &candidate) { return candidate.get() == line; });
        if (found == lines.end())
            return;
        // Selecting must come first because it creates the editor that the portrait sheet then
        // shows. In landscape the selection alone is enough.
        setSelectedLine(*found);
        if (WindowOrientation::isPortrait())
            startDetached(editLineInSheet(*found), m_logger);
    });
    connect(m_cartTable, &CartTableModel::lineRemoved, this, [this] { fireValidate(); });
    // Changes to the set of lines are passed on to the view, while other cart changes renew the
    // amount fields, which are built around the outstanding amount.
    connect(cart, &POSCart::linesChanged, this, &POSReturnInvoiceController::linesChanged);
    connect(cart, &POSCart::changed, this, &POSReturnInvoiceController::makeAmountFields);
    m_paymentMethods = new POSPaymentMethodsModel(loaded->paymentLines(), &loaded->selection(), currencyTitle(), this);
    // The lambda keeps the model it was connected to, because the member may point to a newer one
    // later. The comparison uses the method's id, not its displayed title.
    connect(m_paymentMethods, &POSPaymentMethodsModel::selected, this, [this, methods = m_paymentMethods] {
        if (methods->data(methods->index(methods->selectedIndex()), POSPaymentMethodsModel::IdRole).toString() == QStringLiteral("Cash"))
            emit cashChosen();
    });
    // The holder is given the invoice's customer before the selector is built on it.
    m_customerHolder->setCustomer(loaded->invoice().customer);
    POSCustomerSelectorState::Options options;
    // The customer of a return is fixed, so the selector is not changeable and its page loader
    // returns an empty list.
    options.loadCustomerPage = [](int, QString, CustomerFilters) -> QCoro::Task<QList<POSCustomerPtr>> { co_return {}; };
    options.sale = m_customerHolder;
    options.isOnline = online;
    options.requiresOnline = true;
    options.isChangeable = false;
    // Evaluated at each call, so it follows a rotation. A missing screen counts as landscape,
    // while a square one, such as 800 by 800, does not.
    options.isLandscape = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return !screen || screen->size().width() > screen->size().height();
    };
    m_customerSelector = new POSCustomerSelectorState(std::move(options), *m_services.presenter, this);
    makeAmountFields();
}

void POSReturnInvoiceController::makeAmountFields()
{
    // The fields are built for one outstanding amount, so they are replaced rather than updated.
    // Outside the loaded state there are none.
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (m_amountFields)
        m_amountFields->deleteLater();
    m_amountFields = loaded ? new POSAmountFieldsController(loaded->paymentLines(), &loaded->selection(), loaded->outstandingAmount(), this)
                            : nullptr;
    emit amountFieldsChanged();
}

// Ties the line editor to the selection: choosing another line replaces the editor, and a null
// line removes it. Choosing the same line again keeps the editor and what was typed in it.
void POSReturnInvoiceController::setSelectedLine(CartLinePtr line)
{
    if (m_selectedLine == line)
        return;
    m_selectedLine = std::move(line);
    // The editor's own closed signal can lead here, so it must not be destroyed before that call
    // has returned.
    if (m_lineEditor)
        m_lineEditor->deleteLater();
    m_lineEditor = nullptr;
    if (m_selectedLine) {
        // The limit is computed from the selected line, so that member must already be set, and it
        // is stored before the editor is created on the line.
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

// Positions outside the cart are ignored, so a late tap on a shortened list does nothing.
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

// Can be called again to start over. Selection, validation flag and draft belong to the former
// invoice, so they are cleared before the new loading state is shown.
QCoro::Task<> POSReturnInvoiceController::initialize()
{
    // This object also serves as the mark of the run: load compares it with the current state and
    // gives up when a newer run has replaced it.
    auto loading = std::make_shared<POSTransactionsInitialState>();
    loading->setLoading(true);
    setSelectedLine(nullptr);
    setValidated(false);
    m_pricing->forgetDraft();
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
    // Failures that load turned into an error text do not arrive here; this part handles
    // exceptions that escaped from it, such as one thrown while the local store was being read.
    if (!fault || !self)
        co_return;
    loading->setLoading(false);
    logger.error(QStringLiteral("The return could not be loaded: ") + *fault);
    showError(text(QStringLiteral("need_technical_support")), *fault);
}

// Replaces the loading state with a loaded one, or leaves an error text for the screen. It returns
// silently when the controller is gone or another state has taken over.
QCoro::Task<> POSReturnInvoiceController::load(std::shared_ptr<POSTransactionsInitialState> loading)
{
    const QPointer<POSReturnInvoiceController> self(this);
    // Copies, because the handlers may run after the controller has been destroyed.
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
    // An exception above leaves the reply empty, so it ends here together with refused replies and
    // replies without data.
    if (!reply || !reply->isSuccess || !reply->data) {
        const std::optional<QString> message = reply && reply->error ? reply->error->message : std::nullopt;
        loading->setErrorText(message && !message->isEmpty() ? *message : text(QStringLiteral("server_error")));
        co_return;
    }
    POSDatabaseController store = m_session->dbController();
    const POSSessionPtr session = m_session;
    // The profile is read first but checked after the items, so an unknown item is reported before
    // a missing profile.
    const std::optional<POSProfileData> profile = co_await session->readProfileData();
    auto items = co_await store.getPOSItemRepository();
    QList<POSItem> localItems;
    for (const InvoiceItemOut &line : reply->data->items) {
        // Each invoice line needs its item in the local store, and a single missing one stops the
        // load with that line's title. The items are collected in the order of the lines.
        const std::optional<POSItem> item = co_await items->tryGetById(line.id);
        // Each lookup may suspend, so the run is checked again before the loading state is
        // touched.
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
    // A fresh initial state is set here instead of marking the loading one, so this failure goes
    // through setState and its change signals.
    if (!profile) {
        auto missing = std::make_shared<POSTransactionsInitialState>();
        missing->setErrorText(QStringLiteral("POS Profile Settings not found"));
        setState(std::move(missing));
        co_return;
    }
    POSInvoice invoice = reply->data->toDomainModel(localItems, profile->salesTaxes);
    // The check runs on the built invoice, before a cart or view models exist for it.
    if (const std::optional<QString> refused = validateInvoice(invoice)) {
        loading->setErrorText(*refused);
        co_return;
    }
    auto paymentLines = std::make_shared<POSPaymentLines>(RefundMethods::paymentLines(profile->paymentMethods));
    // Setting the state also builds the view models, because its cart is new. Pricing starts
    // listening after that, when there is a loaded return to work on.
    setState(std::make_shared<POSReturnInvoiceLoadedState>(std::move(invoice), std::make_shared<const POSProfileData>(*profile),
                                                           std::move(paymentLines)));
    m_pricing->listen();
}

// Gives the reason for a refusal, or nothing when the invoice can be returned.
std::optional<QString> POSReturnInvoiceController::validateInvoice(const POSInvoice &invoice)
{
    if (invoice.items.isEmpty())
        return text(QStringLiteral("pos_no_items_to_return"));
    return std::nullopt;
}

// ---- Checking the return with the service -----------------------------------------------------

void POSReturnInvoiceController::fireValidate()
{
    // Line edits ask for a check through the event bus instead of calling validate themselves;
    // startValidate is the direct way.
    ServiceConfiguration::eventBus().fire(ValidateReturnInvoiceTransaction{});
}

void POSReturnInvoiceController::startValidate()
{
    startDetached(validate(), m_logger);
}

// Not a coroutine itself: it hands back the helper's task, so awaiting it waits for the helper.
// The calls to the recording helper below work the same way.
QCoro::Task<> POSReturnInvoiceController::validate()
{
    return m_pricing->validate();
}

const std::optional<QString> &POSReturnInvoiceController::draftInvoiceId() const
{
    return m_pricing->draftInvoiceId();
}

// ---- Lines ------------------------------------------------------------------------------------

double POSReturnInvoiceController::getMaxReturnedLineQty() const
{
    // The limit comes from the invoice's lines, not from the edited cart, so lowering a quantity
    // does not lower what can be entered later. The line number is used as an index from zero:
    // with three invoice lines, number 2 takes the third line's quantity, while number 3 is out of
    // range and takes the line's own.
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

// Called when the line editor saves. A quantity of exactly zero means that the line is not
// returned, so it leaves the cart.
QCoro::Task<> POSReturnInvoiceController::checkQuantity(CartLinePtr line)
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (loaded && line && line->enteredQuantity() == 0) {
        // The line may already have left the cart; the lookup then gives -1 and nothing is
        // removed.
        const auto position = loaded->cart().lines().indexOf(line);
        if (position >= 0)
            removeItem(static_cast<int>(position));
    }
    fireValidate();
    // Nothing is awaited here; this statement is what makes the function a coroutine and gives the
    // editor a task to wait for.
    co_return;
}

QCoro::Task<> POSReturnInvoiceController::editLineInSheet(CartLinePtr line)
{
    const QPointer<POSReturnInvoiceController> self(this);
    // The editor belongs to the selection and can be deleted while the sheet is open, so it is
    // held by a guarded pointer. The line itself is kept alive by the shared pointer in the
    // parameter.
    const QPointer<CartLineDetailsController> editor = m_lineEditor;
    if (!editor)
        co_return;
    auto sheet = editor->showPortraitSheet(allowRateEdit());
    co_await std::move(sheet);
    if (!self)
        co_return;
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    // The position is looked up after the sheet has closed, because saving may have removed the
    // line or moved it within the cart.
    const qsizetype position = loaded ? loaded->cart().lines().indexOf(line) : -1;
    if (position >= 0 && line->enteredQuantity() <= 0)
        removeItem(static_cast<int>(position));
    // Another line may have been selected in the meantime, and its editor must stay open.
    if (m_selectedLine == line)
        closeLineEditor();
}

void POSReturnInvoiceController::removeItem(int position)
{
    const auto loaded = stateAs<POSReturnInvoiceLoadedState>();
    if (!loaded || position < 0 || position >= loaded->cart().lines().size())
        return;
    // The selection is cleared before the removal, while the position still names this line and
    // before the editor is left with a line outside the cart.
    if (m_selectedLine == loaded->cart().lines().at(position))
        setSelectedLine(nullptr);
    // The remaining lines make a different return, so a new check is requested straight after the
    // removal.
    loaded->cart().removeLineAt(position);
    fireValidate();
}

// ---- Create, submit, print --------------------------------------------------------------------

void POSReturnInvoiceController::startCreate()
{
    // Used by the create shortcut, which checks for a loaded, validated return with lines first;
    // this method makes no such check itself.
    startDetached(createTransaction(), m_logger);
}

QCoro::Task<> POSReturnInvoiceController::createTransaction()
{
    return m_recording->createTransaction();
}

void POSReturnInvoiceController::startSubmit()
{
    // Runs the submit that also completes the return, not submitTransaction, whose result is left
    // to callers that await it.
    startDetached(submitAndComplete(), m_logger);
}

QCoro::Task<bool> POSReturnInvoiceController::submitTransaction()
{
    return m_recording->submitTransaction();
}

QCoro::Task<> POSReturnInvoiceController::submitAndComplete()
{
    return m_recording->submitAndComplete();
}

void POSReturnInvoiceController::startPrint()
{
    // Starts the print without waiting, so the caller is not told here how it ended; awaiting
    // printReceipt is the way to follow it.
    startDetached(printReceipt(), m_logger);
}

QCoro::Task<> POSReturnInvoiceController::printReceipt()
{
    return m_recording->printReceipt();
}
