#pragma once

#include "configuration/unauthorized_handler.h"
#include "controls/keyboard_shortcut.h"
#include "event_bus.h"
#include "logger_with_tag.h"
#include "pos_v3/components/cart/cart_line_details_controller.h"
#include "pos_v3/components/cart/cart_table_model.h"
#include "pos_v3/components/pos_amount_fields_controller.h"
#include "pos_v3/components/pos_customer_selector_state.h"
#include "pos_v3/components/pos_payment_methods_model.h"
#include "pos_v3/controllers/pos_screen_services.h"
#include "pos_v3/invoices/pos_return_invoice_state.h"
#include "pos_v3/invoices/pos_return_pricing.h"
#include "pos_v3/invoices/pos_return_recording.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "pos_v3/managers/pos_record_sender.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/managers/pos_transaction_manager.h"
#include "pos_v3/models/pos_client.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class PolicyPresenter;
class ShortcutKeyFilter;

// A return of goods against one posted invoice: loads the invoice as a return cart, lets the
// cashier lower or drop quantities and enter refunds, checks the return with the service, stores
// it (the returned stock back with it), submits it at once and prints the receipt.
class POSReturnInvoiceController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString invoiceId READ invoiceId WRITE setInvoiceId NOTIFY invoiceIdChanged)
    Q_PROPERTY(POSTransactionsInitialState *state READ stateObject NOTIFY stateChanged)
    // "initial", "loaded", "created" or "submitted".
    Q_PROPERTY(QString stage READ stage NOTIFY stateChanged)
    Q_PROPERTY(bool isValidated READ isValidated NOTIFY isValidatedChanged)
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY linesChanged)
    // Every line of the invoice has come back already: the screen says so in place of the cart.
    Q_PROPERTY(bool isWhollyReturned READ isWhollyReturned NOTIFY stateChanged)
    Q_PROPERTY(bool disableBackButton READ disableBackButton NOTIFY selectedLineChanged)
    Q_PROPERTY(double maxReturnLineQty READ getMaxReturnedLineQty NOTIFY selectedLineChanged)
    Q_PROPERTY(CartLineDetailsController *lineEditor READ lineEditor NOTIFY selectedLineChanged)
    Q_PROPERTY(CartTableModel *cartTable READ cartTable NOTIFY stateChanged)
    Q_PROPERTY(POSCart *cart READ cartObject NOTIFY stateChanged)
    Q_PROPERTY(POSPaymentMethodsModel *paymentMethods READ paymentMethods NOTIFY stateChanged)
    Q_PROPERTY(POSAmountFieldsController *amountFields READ amountFields NOTIFY amountFieldsChanged)
    Q_PROPERTY(POSCustomerSelectorState *customerSelector READ customerSelector NOTIFY stateChanged)
    Q_PROPERTY(double outstanding READ outstanding NOTIFY amountFieldsChanged)
    Q_PROPERTY(QString currencyTitle READ currencyTitle NOTIFY stateChanged)
    Q_PROPERTY(QString warehouse READ warehouse CONSTANT)
    Q_PROPERTY(bool allowRateEdit READ allowRateEdit NOTIFY stateChanged)
    Q_PROPERTY(POSSession *session READ sessionObject CONSTANT)
    // The screen whose focused controls carry the return's shortcut keys.
    Q_PROPERTY(QQuickItem *keyArea READ keyArea WRITE setKeyArea NOTIFY keyAreaChanged)
    // What the screen keeps saying about the last send until the cashier sends again or leaves:
    // that its answer was lost, or why the service refused it; empty otherwise.
    Q_PROPERTY(QString sendNotice READ sendNotice NOTIFY sendNoticeChanged)

public:
    static inline const QString restrictedReturnFeature = QStringLiteral("Kmxsjqy_Pywbl_Andjku_Vit_Imzkhkey");
    static inline const QString &reprintFeature = POSRecordLife::reprintFeature;

    using Services = POSScreenServices;

    // The screen's form: the services of the run and its session; the invoice id comes as a property.
    explicit POSReturnInvoiceController(QObject *parent = nullptr);
    POSReturnInvoiceController(Services services, QString invoiceId, LoggerWithTag logger, POSSessionPtr session,
                               QObject *parent = nullptr);
    ~POSReturnInvoiceController() override;

    [[nodiscard]] const QString &invoiceId() const { return m_invoiceId; }
    void setInvoiceId(const QString &invoiceId);
    [[nodiscard]] const POSReturnInvoiceStatePtr &state() const { return m_state; }
    [[nodiscard]] POSTransactionsInitialState *stateObject() const { return m_state.get(); }
    template<typename State>
    [[nodiscard]] std::shared_ptr<State> stateAs() const
    {
        return std::dynamic_pointer_cast<State>(m_state);
    }
    [[nodiscard]] QString stage() const;
    [[nodiscard]] bool isValidated() const { return m_isValidated; }
    [[nodiscard]] bool hasLines() const;
    [[nodiscard]] bool isWhollyReturned() const;
    [[nodiscard]] const std::optional<QString> &draftInvoiceId() const;
    [[nodiscard]] const CartLinePtr &selectedLine() const { return m_selectedLine; }
    [[nodiscard]] bool disableBackButton() const { return m_selectedLine != nullptr; }
    [[nodiscard]] bool isOnline() const;
    [[nodiscard]] CartLineDetailsController *lineEditor() const { return m_lineEditor; }
    [[nodiscard]] CartTableModel *cartTable() const { return m_cartTable; }
    [[nodiscard]] POSCart *cartObject() const;
    [[nodiscard]] POSPaymentMethodsModel *paymentMethods() const { return m_paymentMethods; }
    [[nodiscard]] POSAmountFieldsController *amountFields() const { return m_amountFields; }
    [[nodiscard]] POSCustomerSelectorState *customerSelector() const { return m_customerSelector; }
    [[nodiscard]] double outstanding() const;
    [[nodiscard]] QString currencyTitle() const;
    [[nodiscard]] QString warehouse() const;
    [[nodiscard]] bool allowRateEdit() const;
    [[nodiscard]] POSSession *sessionObject() const { return m_session.get(); }
    [[nodiscard]] QQuickItem *keyArea() const { return m_keyArea; }
    void setKeyArea(QQuickItem *area);
    [[nodiscard]] const QString &sendNotice() const { return m_sendNotice; }

    // Loads the invoice; also the portrait pull-to-refresh, which starts the return over.
    QCoro::Task<> initialize();
    // The service's check of the return cart as a draft invoice.
    QCoro::Task<> validate();
    // What is left to return of the selected line's invoice line: what it may be returned up to.
    [[nodiscard]] double getMaxReturnedLineQty() const;
    // The line editor's save: a line set to 0 leaves the cart; the return is checked again.
    QCoro::Task<> checkQuantity(CartLinePtr line);
    Q_INVOKABLE void removeItem(int position);
    Q_INVOKABLE void selectLine(int position);
    Q_INVOKABLE void closeLineEditor();
    // Stores the return, submits it, restocks and prints.
    QCoro::Task<> createTransaction();
    // Sends the stored return; true once the service has it.
    QCoro::Task<bool> submitTransaction();
    // The created state's retry: a submit that succeeds goes on as create does.
    QCoro::Task<> submitAndComplete();
    QCoro::Task<> printReceipt();

    // The buttons and the screen's set-up.
    Q_INVOKABLE void startInitialize();
    Q_INVOKABLE void startValidate();
    Q_INVOKABLE void startCreate();
    Q_INVOKABLE void startSubmit();
    Q_INVOKABLE void startPrint();

signals:
    void invoiceIdChanged();
    void stateChanged();
    void isValidatedChanged();
    void linesChanged();
    void selectedLineChanged();
    void amountFieldsChanged();
    // Cash was chosen as the refund's method: the portrait layout moves to the amount.
    void cashChosen();
    void keyAreaChanged();
    void sendNoticeChanged();
    // The session's shift was closed: the screen goes.
    void shiftEnded();

private:
    friend class POSReturnPricing;
    friend class POSReturnRecording;

    QCoro::Task<> load(std::shared_ptr<POSTransactionsInitialState> loading);
    void setState(POSReturnInvoiceStatePtr state);
    void setValidated(bool validated);
    void setSelectedLine(CartLinePtr line);
    void makeViewModels();
    void makeAmountFields();
    // The portrait editor of a tapped line, in a sheet; a line left at no quantity goes.
    QCoro::Task<> editLineInSheet(CartLinePtr line);
    void fireValidate();
    [[nodiscard]] static std::optional<QString> validateInvoice(const POSInvoice &invoice);
    void setSendNotice(const QString &notice);
    void showToast(const QString &text) const;
    void showError(const QString &title, const QString &details = {}) const;

    Services m_services;
    QString m_invoiceId;
    LoggerWithTag m_logger;
    POSSessionPtr m_session;
    POSClient m_client;
    POSReturnInvoiceStatePtr m_state = std::make_shared<POSTransactionsInitialState>();
    CartLinePtr m_selectedLine;
    bool m_isValidated = false;
    // The customer block's holder of the invoice's customer.
    POSCustomerTransaction *m_customerHolder = nullptr;
    CartLineDetailsController *m_lineEditor = nullptr;
    CartTableModel *m_cartTable = nullptr;
    POSPaymentMethodsModel *m_paymentMethods = nullptr;
    POSAmountFieldsController *m_amountFields = nullptr;
    POSCustomerSelectorState *m_customerSelector = nullptr;
    // Shift+Alt+C creates the return, as it creates a sale on the sales screen.
    ShortcutTable m_shortcuts;
    ShortcutKeyFilter *m_shortcutKeys = nullptr;
    QPointer<QQuickItem> m_keyArea;
    QString m_sendNotice;
    POSReturnPricing *m_pricing = nullptr;
    POSReturnRecording *m_recording = nullptr;
};
