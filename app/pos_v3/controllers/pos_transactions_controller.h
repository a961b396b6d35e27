#pragma once

#include "configuration/time_limit.h"
#include "configuration/unauthorized_handler.h"
#include "controls/keyboard_shortcut.h"
#include "event_bus.h"
#include "logger_with_tag.h"
#include "pos_v3/controllers/pos_cart_controller.h"
#include "pos_v3/controllers/pos_customer_controller.h"
#include "pos_v3/controllers/pos_item_controller.h"
#include "pos_v3/controllers/pos_printer_controller.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/managers/pos_record_sender.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/managers/pos_transaction_manager.h"
#include "pos_v3/master_data/pos_cache_client.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/pos_draft_invoice_output_model.h"
#include "pos_v3/models/pos_sync_transaction_controller.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class PolicyPresenter;
class PrintService;
class QKeyEvent;

// The sales screen's logic: loads the profile from the store, starts and clears sales, validates
// the cart with the service as a draft invoice, runs checkout, stores the sale, submits it (or
// leaves it to the background sync when offline), prints the receipt and answers the screen's
// keyboard shortcuts.
class POSTransactionsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales screen makes its controller")
    Q_PROPERTY(bool isValidated READ isValidated NOTIFY isValidatedChanged)
    Q_PROPERTY(bool needsReview READ needsReview WRITE setNeedsReview NOTIFY needsReviewChanged)
    Q_PROPERTY(QString deviceName READ deviceNameOrEmpty NOTIFY deviceNameChanged)

public:
    using Message = std::optional<QString>;
    // Asks a yes-or-no question with its confirming and cancelling button texts; true when confirmed.
    using Confirm = std::function<QCoro::Task<bool>(QString title, QString confirmText, QString cancelText)>;
    // As Confirm, for a question that may become moot: destroying `scope` withdraws it, answering false.
    using ConfirmWhile = std::function<QCoro::Task<bool>(QString title, QString confirmText, QString cancelText, const QObject *scope)>;
    using DownloadDialog = std::function<QCoro::Task<>(QString profileId, std::shared_ptr<const POSClient> client,
                                                       std::shared_ptr<POSCacheClient> cache, UnauthorizedHandler policy)>;
    using DeviceIdSource = std::function<QCoro::Task<QString>()>;

    static inline const QString discountFeature = QStringLiteral("Kmxsjqy_Pywbl_Andjku_Vit_Imzkhkey");
    static inline const QString reprintFeature = QStringLiteral("Wndyjek_Gpdalksu_Gyzavovy");
    static inline const QString profileNotFound = QStringLiteral("POS Profile not found");

    // What the controller shows, asks and reaches outside the sale; the screen passes the app's own.
    struct Services
    {
        AppModel *appModel = nullptr;
        PolicyPresenter *presenter = nullptr;
        UnauthorizedHandler policy;
        // Any object with a bool property "isOnline" and its notify signal.
        QObject *onlineSource = nullptr;
        Confirm confirm;
        ConfirmWhile confirmWhile;
        DownloadDialog downloadDialog;
        DeviceIdSource deviceId;
        std::shared_ptr<PrintService> printService;
        // The store's one sender of queued sales (POSSessionManager::ensureSync); it outlives the screen.
        POSSyncTransactionController *sync = nullptr;
        // What stores and sends the sale and writes the service's answer; it outlives the screen.
        POSRecordSender *sender = nullptr;
    };

    POSTransactionsController(Services services, LoggerWithTag logger, POSSessionPtr session, QString transactionType,
                              QObject *parent = nullptr);
    ~POSTransactionsController() override;

    [[nodiscard]] const QString &transactionType() const { return m_transactionType; }
    [[nodiscard]] bool isSales() const;
    [[nodiscard]] AppModel *appModel() const { return m_services.appModel; }
    [[nodiscard]] PolicyPresenter *presenter() const { return m_services.presenter; }
    [[nodiscard]] const UnauthorizedHandler &policy() const { return m_services.policy; }
    [[nodiscard]] bool isReturns() const;
    [[nodiscard]] bool isOnline() const;
    [[nodiscard]] QObject *onlineSource() const { return m_services.onlineSource; }
    [[nodiscard]] POSCustomerTransaction &currentTransaction() const { return *m_session->currentTransaction(); }
    [[nodiscard]] POSCart &posCart() const { return *currentTransaction().cart(); }
    [[nodiscard]] const POSTransactionsStatePtr &state() const { return currentTransaction().state(); }
    [[nodiscard]] const POSSessionPtr &session() const { return m_session; }
    [[nodiscard]] POSCustomerController &customerController() const { return *m_customerController; }
    [[nodiscard]] POSItemController &itemController() const { return *m_itemController; }
    [[nodiscard]] POSCartController &cartController() const { return *m_cartController; }
    [[nodiscard]] POSSyncTransactionController &syncController() const { return *m_syncController; }
    [[nodiscard]] bool isValidated() const { return m_isValidated; }
    [[nodiscard]] bool needsReview() const { return m_needsReview; }
    void setNeedsReview(bool needsReview);
    [[nodiscard]] const std::optional<QString> &deviceName() const { return m_deviceName; }
    [[nodiscard]] QString deviceNameOrEmpty() const { return m_deviceName.value_or(QString()); }
    [[nodiscard]] bool isContractingEnabled() const;
    // While a line or an item is selected, back closes the selection instead of the screen.
    [[nodiscard]] bool disableBackButton() const;

    // The screen's text fields.
    QString searchText;
    QString notes;
    bool autoAddEnabled = false;

    // Loading and clearing.
    QCoro::Task<> loadMasterDataFromCache();
    QCoro::Task<> reloadMasterData();
    // A new sale. With a stored sale whose answer never came while online mode is forced, the
    // cashier is asked first; false when the sale was kept.
    QCoro::Task<bool> startNewTransaction();
    // Every way out of a stored sale whose answer never came under forced online mode asks first;
    // false when the cashier keeps it. Left, it is told that the sync sends it.
    QCoro::Task<bool> mayLeaveSale();
    void clearTransaction();
    QCoro::Task<> clearCurrentTransactionAndReload();
    QCoro::Task<> returnedOnline();
    QCoro::Task<> returnedOffline();
    [[nodiscard]] Message holdTransaction() const;
    // Throws std::out_of_range when no held sale has this id.
    Message switchTransaction(const QString &id);
    // The same for the views: false, with the current sale kept, when no held sale has this id.
    Q_INVOKABLE bool trySwitchTransaction(const QString &id);
    // Every way out of the screen (the back arrow, a jump button, Escape): a sale with lines that is
    // not recorded yet is dropped only once the cashier agrees.
    QCoro::Task<bool> canPopScreen();
    // Escape on the screen: it first backs out of checkout or an open line or item, then leaves as
    // the back arrow does.
    QCoro::Task<bool> canLeaveByKeyboard();
    [[nodiscard]] static Message validateMasterData(const POSProfileData &profile);

    // Draft-invoice validation.
    QCoro::Task<> validate();
    [[nodiscard]] double getMaxDiscount() const;

    // Checkout and submission.
    void startCheckout();
    void cancelCheckout();
    QCoro::Task<> createTransaction();
    // Sends the created sale through the record sender; true once the service took it, or it was
    // queued (offline, or a lost answer without forced online mode). A refusal reopens the sale for
    // correction; a lost answer under forced online mode leaves it created, said on screen.
    QCoro::Task<bool> submitTransaction();
    // Submits the created sale and, once the service took it (or it was queued offline), refreshes
    // the balance and prints; the created state's retry too. A press while one runs, or after the
    // service took this sale, never sends it again.
    QCoro::Task<> submitAndComplete();
    [[nodiscard]] bool isSubmitting() const { return m_isSubmitting; }
    QCoro::Task<> printReceipt();

    // Keyboard entry.
    bool onPOSKey(const QKeyEvent &event);
    [[nodiscard]] const ShortcutTable &shortcuts() const { return m_shortcuts; }
    // The keys of a shortcut by its name ("checkout", "cart", ...), as the keyboard labels them.
    [[nodiscard]] QString shortcutText(const QString &name) const;
    void deleteCartLine();
    void closeCurrentScreen();
    // Alt+D and the panel's discount link.
    void onDiscountTap();
    // The promo-code link: the dialog, for a cart with lines, and only online when online mode is forced.
    void onPromoCodeTap();
    // The draft picker, the promo codes and the alternatives; no operation of the app turns them on.
    [[nodiscard]] bool extrasEnabled() const { return m_extrasEnabled; }
    void setExtrasEnabled(bool enabled);
    QCoro::Task<> addOrReplaceItem(SearchItemResult result);
    void autoAddItemToCart(const QList<SearchItemResult> &page, int offset);

signals:
    void isValidatedChanged();
    void needsReviewChanged();
    void deviceNameChanged();
    // Ctrl+I and Alt+I; the screen moves its focus.
    void itemListFocusRequested();
    void cartTableFocusRequested();
    void amountFocusRequested();
    void screenFocusRequested();
    // The item list goes back to its first page.
    void itemListRefreshRequested();
    // Alt+D with a cart the discount may apply to; the screen shows the discount editor.
    void discountEditorRequested();
    void promoCodeDialogRequested();
    void extrasEnabledChanged();
    void isSubmittingChanged();

private slots:
    void onOnlineChanged();

private:
    QCoro::Task<> askToClearTransaction(QString questionKey);
    // A sale in progress: lines not yet recorded, which going offline offers to clear and leaving drops.
    [[nodiscard]] bool hasSaleToClear() const;
    // False when the cashier keeps the sale in progress rather than leave it.
    QCoro::Task<bool> mayDropSaleInProgress();
    void withdrawOfflineQuestion();
    void initializeListeners();
    void initializeShortcuts();
    void watchCart();
    void watchCustomer();
    void dropForeignContracting();
    void setState(POSTransactionsStatePtr state);
    void setValidated(bool validated);
    void setInitialSelections();
    QCoro::Task<bool> loadProfile(const std::shared_ptr<POSTransactionsInitialState> &loading);
    void onValidateTransaction();
    // What the service said of the cart no longer holds, and a reply still on its way is not applied.
    void dropValidation();
    bool validateConnection(const POSMasterDataLoadedState &state);
    bool validateCustomer();
    QCoro::Task<bool> validateTransaction(std::shared_ptr<POSMasterDataLoadedState> state);
    QCoro::Task<Message> validateDiscount(const POSMasterDataLoadedState &state);
    [[nodiscard]] ValidateTransactionInputModel draftRequest(const POSCustomerTransaction &sale, const POSMasterDataLoadedState &state,
                                                             bool isSubmit, std::optional<QString> localId) const;
    // Whether a validation reply still stands for the sale and cart it was asked for.
    using StillCurrent = std::function<bool()>;
    QCoro::Task<> applyDraft(POSDraftInvoiceOutputModel draft, StillCurrent isCurrent);
    QCoro::Task<std::optional<QList<CartLinePtr>>> rebuildLines(const POSDraftInvoiceOutputModel &draft, StillCurrent isCurrent);
    QCoro::Task<> finishSubmitted();
    // The service refused the sale: nothing was sold, and the cart is editable again with the reason said.
    void reopenRefused(const std::shared_ptr<POSTransactionCreatedState> &created, const QString &reason);
    // The created sale whose answer never came under forced online mode; none otherwise.
    [[nodiscard]] std::shared_ptr<POSTransactionCreatedState> unsentSale() const;
    QCoro::Task<bool> isDelivered(QString localId);
    // A created sale the service has not taken is left: the cashier hears that the sync sends it.
    QCoro::Task<> noteLeavingUnsentSale();
    // A cart like one of a sale stored under forced online mode whose answer never came: asks before
    // it becomes a second sale. The store remembers those sales across visits and restarts.
    QCoro::Task<bool> mayRecordSameCartAgain();
    // The checks, then the sale stored locally and the created state; false when a check refused.
    QCoro::Task<bool> storeTransaction(std::shared_ptr<POSMasterDataLoadedState> loaded);
    POSTransaction buildTransaction(const POSMasterDataLoadedState &state, const QString &deviceId, double balanceBefore);
    void showError(const QString &title, const QString &details = {});
    void setSubmitting(bool submitting);

    Services m_services;
    LoggerWithTag m_logger;
    POSSessionPtr m_session;
    QString m_transactionType;
    std::shared_ptr<POSClient> m_posClient;
    std::shared_ptr<POSCacheClient> m_cacheClient;
    std::shared_ptr<POSPrinterController> m_printerController;
    std::unique_ptr<POSTransactionManager> m_transactionManager;
    QPointer<POSSyncTransactionController> m_syncController;
    POSCustomerController *m_customerController = nullptr;
    POSItemController *m_itemController = nullptr;
    POSCartController *m_cartController = nullptr;
    ShortcutTable m_shortcuts;
    QHash<QString, KeyboardShortcut> m_shortcutNames;
    std::optional<QString> m_deviceName;
    bool m_isValidated = false;
    bool m_needsReview = false;
    // Each validation request takes the next number; a reply to an older one is dropped.
    quint64 m_validationSequence = 0;
    // A reply came while the line editor was open: the cart is validated again when it closes.
    bool m_revalidateAfterEditor = false;
    bool m_isSubmitting = false;
    bool m_extrasEnabled = false;
    // While the going-offline question is open; destroying it withdraws the question.
    QPointer<QObject> m_offlineQuestion;
    // The local id of the last sale the service took (or the sync queued).
    std::optional<QString> m_submittedId;
    QMetaObject::Connection m_cartLinesConnection;
    QMetaObject::Connection m_customerConnection;
    EventBus::ListenerId m_validateSubscription = 0;
};
