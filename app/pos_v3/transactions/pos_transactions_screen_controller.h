#pragma once

#include "controls/app_bar_back_action.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/transactions/pos_features_buttons_controller.h"
#include "pos_v3/transactions/pos_transactions_screen_parts.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

class POSTransactionsScreenDialogs;
class POSTransactionsScreenKeys;

// The sales and returns screen in either layout: it makes the sales controller for its session and
// type, keeps the screen parts' controllers on the sale in progress, and tells the layouts which
// panel, row and button state the sale calls for.
class POSTransactionsScreenController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set before the screen is built; without one the screen takes the signed-in user's session.
    Q_PROPERTY(POSSession *session READ session WRITE setSession NOTIFY readyChanged)
    Q_PROPERTY(QString transactionType READ transactionType WRITE setTransactionType NOTIFY readyChanged)
    Q_PROPERTY(POSTransactionsController *controller READ controller NOTIFY readyChanged)
    Q_PROPERTY(bool isSales READ isSales NOTIFY readyChanged)
    Q_PROPERTY(QString routeName READ routeName NOTIFY readyChanged)
    Q_PROPERTY(AppBarBackAction *leaveCheck READ leaveCheck NOTIFY readyChanged)
    // Escape's way out, which backs out of checkout or an open line first and asks before dropping lines.
    Q_PROPERTY(AppBarBackAction *keyboardLeaveCheck READ keyboardLeaveCheck NOTIFY readyChanged)
    Q_PROPERTY(POSItemListController *itemList READ itemList NOTIFY readyChanged)
    Q_PROPERTY(POSFeaturesButtonsController *featuresButtons READ featuresButtons NOTIFY readyChanged)
    Q_PROPERTY(bool databaseViewerAllowed READ databaseViewerAllowed CONSTANT)
    // Set by the page: the item whose focused controls the shortcuts cover.
    Q_PROPERTY(QQuickItem *keyArea READ keyArea WRITE setKeyArea NOTIFY keyAreaChanged)
    // Set by the page: a page pushed over it takes the scanner's keys, dialogs over it do not.
    Q_PROPERTY(bool isCurrentPage READ isCurrentPage WRITE setCurrentPage NOTIFY currentPageChanged)

    Q_PROPERTY(StateKind stateKind READ stateKind NOTIFY stateChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool isPaymentLocked READ isPaymentLocked NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateFlagsChanged)
    Q_PROPERTY(bool isValidating READ isValidating NOTIFY stateFlagsChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY stateFlagsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateFlagsChanged)
    Q_PROPERTY(int printCount READ printCount NOTIFY stateFlagsChanged)
    Q_PROPERTY(QString printLabel READ printLabel NOTIFY stateFlagsChanged)
    Q_PROPERTY(DetailsContent detailsContent READ detailsContent NOTIFY detailsContentChanged)
    Q_PROPERTY(ItemDetailsController *itemDetails READ itemDetails NOTIFY detailsContentChanged)

    Q_PROPERTY(bool isOnline READ isOnline NOTIFY saleChanged)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY saleChanged)
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY saleChanged)
    Q_PROPERTY(bool disableBackButton READ disableBackButton NOTIFY saleChanged)
    Q_PROPERTY(bool validateEnabled READ validateEnabled NOTIFY saleChanged)
    Q_PROPERTY(bool checkoutEnabled READ checkoutEnabled NOTIFY saleChanged)
    Q_PROPERTY(bool createEnabled READ createEnabled NOTIFY saleChanged)
    Q_PROPERTY(bool contractingEnabled READ contractingEnabled NOTIFY saleChanged)
    Q_PROPERTY(QString customerName READ customerName NOTIFY saleChanged)
    Q_PROPERTY(QString customerPhone READ customerPhone NOTIFY saleChanged)
    Q_PROPERTY(QString customerGroup READ customerGroup NOTIFY saleChanged)
    Q_PROPERTY(QString itemsPiecesText READ itemsPiecesText NOTIFY saleChanged)
    Q_PROPERTY(bool errorInDiscount READ errorInDiscount NOTIFY saleChanged)
    // What the screen keeps saying about the sale's last send; empty when there is nothing to say.
    Q_PROPERTY(QString sendNotice READ sendNotice NOTIFY sendNoticeChanged)
    Q_PROPERTY(QString contractorTitle READ contractorTitle NOTIFY contractingChanged)
    Q_PROPERTY(QString contractTitle READ contractTitle NOTIFY contractingChanged)
    // One entry per held sale: the customer's name, "/" and the sale's label.
    Q_PROPERTY(QStringList heldTransactions READ heldTransactions NOTIFY saleChanged)
    Q_PROPERTY(int unsyncedCount READ unsyncedCount NOTIFY unsyncedCountChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY profileChanged)
    Q_PROPERTY(QString currency READ currency NOTIFY profileChanged)
    Q_PROPERTY(QString warehouse READ warehouse NOTIFY profileChanged)
    Q_PROPERTY(bool discountAllowed READ discountAllowed NOTIFY profileChanged)
    Q_PROPERTY(bool rateEditable READ rateEditable NOTIFY profileChanged)
    // No operation turns the extras on: the promo-code and draft links stay inactive.
    Q_PROPERTY(bool extrasEnabled READ extrasEnabled NOTIFY extrasChanged)

    Q_PROPERTY(CartTableModel *cartTable READ cartTable NOTIFY saleModelsChanged)
    Q_PROPERTY(POSPricingTable *pricingTable READ pricingTable NOTIFY saleModelsChanged)
    Q_PROPERTY(POSCustomerSelectorState *customerSelector READ customerSelector NOTIFY saleModelsChanged)
    Q_PROPERTY(POSCustomerCreditModel *credit READ credit NOTIFY paymentModelsChanged)
    Q_PROPERTY(POSPaymentMethodsModel *paymentMethods READ paymentMethods NOTIFY paymentModelsChanged)
    Q_PROPERTY(POSAmountFieldsController *amountFields READ amountFields NOTIFY paymentModelsChanged)
    Q_PROPERTY(CartLineDetailsController *lineEditor READ lineEditor NOTIFY lineEditorChanged)
    // On the returns screen, the most of the edited line that may come back, infinite when nothing limits it;
    // 0 on the sales screen or with no line open.
    Q_PROPERTY(double maxReturnLineQty READ maxReturnLineQty NOTIFY lineEditorChanged)

public:
    enum class StateKind { InitialState, LoadedState, CheckoutState, CreatedState, SubmittedState };
    Q_ENUM(StateKind)
    // What the landscape details panel shows, the first rule that holds winning.
    enum class DetailsContent { CheckoutPanel, LineEditor, ItemList, ItemDetails };
    Q_ENUM(DetailsContent)

    // The app's services and the signed-in user's session, taken when QML has set the properties.
    explicit POSTransactionsScreenController(QObject *parent = nullptr);
    // Ready at once, for tests and for screens built in C++.
    POSTransactionsScreenController(POSTransactionsController::Services services, POSSessionPtr session, QString transactionType,
                                    QObject *parent = nullptr);
    ~POSTransactionsScreenController() override;

    void classBegin() override {}
    void componentComplete() override;

    [[nodiscard]] POSSession *session() const { return m_session.get(); }
    void setSession(POSSession *session);
    [[nodiscard]] const QString &transactionType() const { return m_transactionType; }
    void setTransactionType(const QString &type);
    [[nodiscard]] POSTransactionsController *controller() const { return m_controller; }
    [[nodiscard]] bool isSales() const;
    [[nodiscard]] QString routeName() const;
    [[nodiscard]] AppBarBackAction *leaveCheck() const { return m_leaveCheck; }
    [[nodiscard]] AppBarBackAction *keyboardLeaveCheck() const { return m_keyboardLeaveCheck; }
    [[nodiscard]] POSItemListController *itemList() const { return m_parts ? m_parts->itemList() : nullptr; }
    [[nodiscard]] POSFeaturesButtonsController *featuresButtons() const { return m_featuresButtons; }
    [[nodiscard]] static bool databaseViewerAllowed();

    [[nodiscard]] StateKind stateKind() const;
    [[nodiscard]] bool isLoaded() const { return stateKind() != StateKind::InitialState; }
    [[nodiscard]] bool isPaymentLocked() const;
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool isValidating() const;
    [[nodiscard]] bool isBusy() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] int printCount() const;
    [[nodiscard]] QString printLabel() const;
    [[nodiscard]] DetailsContent detailsContent() const;
    // The details of the item controller's selected result, while there is one.
    [[nodiscard]] ItemDetailsController *itemDetails() const;

    [[nodiscard]] bool isOnline() const;
    [[nodiscard]] bool hasCustomer() const;
    [[nodiscard]] bool hasLines() const;
    [[nodiscard]] bool disableBackButton() const;
    [[nodiscard]] bool validateEnabled() const;
    [[nodiscard]] bool checkoutEnabled() const;
    [[nodiscard]] bool createEnabled() const;
    [[nodiscard]] bool contractingEnabled() const;
    [[nodiscard]] QString customerName() const;
    [[nodiscard]] QString customerPhone() const;
    [[nodiscard]] QString customerGroup() const;
    [[nodiscard]] QString itemsPiecesText() const;
    [[nodiscard]] bool errorInDiscount() const;
    [[nodiscard]] QString sendNotice() const;
    [[nodiscard]] QString contractorTitle() const;
    [[nodiscard]] QString contractTitle() const;
    [[nodiscard]] QStringList heldTransactions() const;
    [[nodiscard]] int unsyncedCount() const;
    [[nodiscard]] QString deviceName() const;
    [[nodiscard]] QString currency() const;
    [[nodiscard]] QString warehouse() const;
    [[nodiscard]] bool discountAllowed() const;
    [[nodiscard]] bool rateEditable() const;
    [[nodiscard]] bool extrasEnabled() const { return m_controller && m_controller->extrasEnabled(); }

    [[nodiscard]] CartTableModel *cartTable() const { return m_parts ? m_parts->cartTable() : nullptr; }
    [[nodiscard]] POSPricingTable *pricingTable() const { return m_parts ? m_parts->pricingTable() : nullptr; }
    [[nodiscard]] POSCustomerSelectorState *customerSelector() const { return m_parts ? m_parts->customerSelector() : nullptr; }
    [[nodiscard]] POSCustomerCreditModel *credit() const { return m_parts ? m_parts->credit() : nullptr; }
    [[nodiscard]] POSPaymentMethodsModel *paymentMethods() const { return m_parts ? m_parts->paymentMethods() : nullptr; }
    [[nodiscard]] POSAmountFieldsController *amountFields() const { return m_parts ? m_parts->amountFields() : nullptr; }
    [[nodiscard]] CartLineDetailsController *lineEditor() const { return m_parts ? m_parts->lineEditor() : nullptr; }
    [[nodiscard]] double maxReturnLineQty() const;

    // The buttons and links of both layouts; each runs the sales controller's operation.
    Q_INVOKABLE void validate();
    Q_INVOKABLE void startCheckout();
    // Back from checkout to the sale, with nothing selected.
    Q_INVOKABLE void editSale();
    // A new sale after the cashier agrees.
    Q_INVOKABLE void newSale();
    // A new sale from the created and submitted rows and the portrait pull-down: no question
    // unless the service has not taken the sale.
    Q_INVOKABLE void newSaleNow();
    Q_INVOKABLE void createSale();
    Q_INVOKABLE void submitSale();
    Q_INVOKABLE void printSale();
    Q_INVOKABLE void reloadData();
    Q_INVOKABLE void openCloseShift();
    Q_INVOKABLE void openDatabaseViewer();
    Q_INVOKABLE void discountTapped();
    // The promo-code link, which acts only while the extras are on.
    Q_INVOKABLE void promoCodeTapped();
    // The contracting form, sized from the window.
    Q_INVOKABLE void contractingTapped(qreal windowWidth, qreal windowHeight);
    Q_INVOKABLE void paymentMethodSelected();
    Q_INVOKABLE void customerCleared();
    // No customer yet: a tap on the greyed item list or cart says why it is inactive.
    Q_INVOKABLE void explainCustomerRequired();
    Q_INVOKABLE void closeItemDetails();
    // The hold prompt for the held sale at that entry.
    Q_INVOKABLE void pickHeldTransaction(int index);
    Q_INVOKABLE void startLoad();
    // A code read by a scanner: the item with that barcode goes into the cart, once no dialog is open.
    Q_INVOKABLE void scanCode(const QString &code);
    // The keys of a shortcut by its name, shown beside the control it stands for.
    Q_INVOKABLE QString shortcutHint(const QString &name) const;

    [[nodiscard]] bool isCurrentPage() const { return m_isCurrentPage; }
    void setCurrentPage(bool current);
    [[nodiscard]] QQuickItem *keyArea() const { return m_keyArea; }
    void setKeyArea(QQuickItem *area);

signals:
    void readyChanged();
    void currentPageChanged();
    void keyAreaChanged();
    void stateChanged();
    void stateFlagsChanged();
    void detailsContentChanged();
    void saleChanged();
    void sendNoticeChanged();
    void contractingChanged();
    void unsyncedCountChanged();
    void profileChanged();
    void saleModelsChanged();
    void paymentModelsChanged();
    void lineEditorChanged();
    void extrasChanged();
    // The layouts move the focus.
    void itemFocusRequested();
    void cartFocusRequested();
    void amountFocusRequested();
    // Choosing Cash sends the cashier to the amount.
    void cashChosen();
    // The session's shift was closed: the page goes.
    void shiftEnded();

private:
    void build(POSTransactionsController::Services services);
    void watchSale();
    void watchState();
    void run(QCoro::Task<> task);
    [[nodiscard]] static POSTransactionsController::Services appServices();

    POSSessionPtr m_session;
    QString m_transactionType = QStringLiteral("Sales");
    POSTransactionsController *m_controller = nullptr;
    AppBarBackAction *m_leaveCheck = nullptr;
    AppBarBackAction *m_keyboardLeaveCheck = nullptr;
    POSFeaturesButtonsController *m_featuresButtons = nullptr;
    POSTransactionsScreenParts *m_parts = nullptr;
    POSTransactionsScreenKeys *m_keys = nullptr;
    POSTransactionsScreenDialogs *m_dialogs = nullptr;
    QPointer<QObject> m_onlineSource;
    QPointer<QQuickItem> m_keyArea;
    bool m_isCurrentPage = true;
    QMetaObject::Connection m_cartConnection;
    QMetaObject::Connection m_customerConnection;
    QMetaObject::Connection m_checkoutConnection;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_noticeConnection;
    QMetaObject::Connection m_contractingConnection;
    QList<QMetaObject::Connection> m_stateFlagConnections;
};
