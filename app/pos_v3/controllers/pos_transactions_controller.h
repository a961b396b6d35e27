#pragma once

#include "configuration/unauthorized_handler.h"
#include "controls/keyboard_shortcut.h"
#include "logger_with_tag.h"
#include "pos_v3/controllers/pos_cart_controller.h"
#include "pos_v3/controllers/pos_customer_controller.h"
#include "pos_v3/controllers/pos_item_controller.h"
#include "pos_v3/controllers/pos_screen_services.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/managers/pos_record_life.h"
#include "pos_v3/managers/pos_record_sender.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/managers/pos_transaction_manager.h"
#include "pos_v3/master_data/pos_cache_client.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/pos_draft_invoice_output_model.h"
#include "pos_v3/models/pos_sync_transaction_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class POSDraftPricing;
class POSSaleCheckout;
class POSSaleLoader;
class POSSaleQuestions;
class POSSaleShortcuts;
class PolicyPresenter;
class QKeyEvent;

// The sales screen's logic, which the screen and its views call: it holds the sale on screen and
// starts and clears sales itself, and hands each concern to its part: loading the profile
// (POSSaleLoader), the questions on leaving and going offline (POSSaleQuestions), the service's
// pricing of the cart (POSDraftPricing), checkout and the recorded sale's life (POSSaleCheckout),
// and the keyboard (POSSaleShortcuts).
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
    using Confirm = POSScreenServices::Confirm;
    using ConfirmWhile = POSScreenServices::ConfirmWhile;
    using DownloadDialog = POSScreenServices::DownloadDialog;
    using DeviceIdSource = POSScreenServices::DeviceIdSource;
    using Services = POSScreenServices;

    static inline const QString discountFeature = QStringLiteral("Kmxsjqy_Pywbl_Andjku_Vit_Imzkhkey");
    static inline const QString &reprintFeature = POSRecordLife::reprintFeature;
    static inline const QString profileNotFound = QStringLiteral("POS Profile not found");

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
    [[nodiscard]] const std::optional<QString> &deviceName() const;
    [[nodiscard]] QString deviceNameOrEmpty() const { return deviceName().value_or(QString()); }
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
    [[nodiscard]] bool isSubmitting() const;
    QCoro::Task<> printReceipt();

    // Keyboard entry.
    bool onPOSKey(const QKeyEvent &event);
    [[nodiscard]] const ShortcutTable &shortcuts() const;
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
    friend class POSDraftPricing;
    friend class POSSaleCheckout;
    friend class POSSaleLoader;
    friend class POSSaleQuestions;
    friend class POSSaleShortcuts;

    void watchCart();
    void watchCustomer();
    void dropForeignContracting();
    void setState(POSTransactionsStatePtr state);
    void setValidated(bool validated);
    void showError(const QString &title, const QString &details = {});

    Services m_services;
    LoggerWithTag m_logger;
    POSSessionPtr m_session;
    QString m_transactionType;
    std::unique_ptr<POSTransactionManager> m_transactionManager;
    QPointer<POSSyncTransactionController> m_syncController;
    POSCustomerController *m_customerController = nullptr;
    POSItemController *m_itemController = nullptr;
    POSCartController *m_cartController = nullptr;
    bool m_isValidated = false;
    bool m_needsReview = false;
    bool m_extrasEnabled = false;
    QMetaObject::Connection m_cartLinesConnection;
    QMetaObject::Connection m_customerConnection;
    // The parts by concern, made last and gone first.
    std::unique_ptr<POSSaleLoader> m_loader;
    std::unique_ptr<POSSaleQuestions> m_questions;
    std::unique_ptr<POSDraftPricing> m_pricing;
    std::unique_ptr<POSSaleCheckout> m_checkout;
    std::unique_ptr<POSSaleShortcuts> m_keys;
};
