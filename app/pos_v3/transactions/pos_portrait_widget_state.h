#pragma once

#include "controls/app_bar_back_action.h"
#include "pos_v3/components/items/pos_item_list_controller.h"
#include "pos_v3/transactions/pos_sale_parts.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AppDialogService;
class AppModel;
class CartLine;
class POSTransactionsController;
class PolicyPresenter;

// What the portrait sales screen shows for the sale's state (body, bottom row, which buttons are
// enabled or busy) and what its taps do: every action is an operation of the sales controller or
// of a sheet opened for it.
class POSPortraitWidgetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(POSTransactionsController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(POSSaleParts *parts READ parts NOTIFY controllerChanged)
    Q_PROPERTY(POSItemListController *itemList READ itemList NOTIFY controllerChanged)
    Q_PROPERTY(AppBarBackAction *backAction READ backAction NOTIFY controllerChanged)
    Q_PROPERTY(QObject *onlineSource READ onlineSource NOTIFY controllerChanged)
    Q_PROPERTY(bool isSales READ isSales NOTIFY controllerChanged)
    Q_PROPERTY(bool extrasEnabled READ extrasEnabled CONSTANT)
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(int unsyncedCount READ unsyncedCount NOTIFY changed)
    Q_PROPERTY(Body body READ body NOTIFY changed)
    Q_PROPERTY(ButtonRow buttonRow READ buttonRow NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString unexpectedText READ unexpectedText NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isValidating READ isValidating NOTIFY changed)
    Q_PROPERTY(bool isContentDisabled READ isContentDisabled NOTIFY changed)
    Q_PROPERTY(bool needsCustomer READ needsCustomer NOTIFY changed)
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY changed)
    Q_PROPERTY(bool isCreateEnabled READ isCreateEnabled NOTIFY changed)
    Q_PROPERTY(bool isValidateShown READ isValidateShown NOTIFY changed)
    Q_PROPERTY(bool isValidateEnabled READ isValidateEnabled NOTIFY changed)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(int printCount READ printCount NOTIFY changed)
    Q_PROPERTY(bool isDiscountEnabled READ isDiscountEnabled NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)

public:
    enum class Body { Loading, Failed, Unexpected, Loaded };
    Q_ENUM(Body)
    enum class ButtonRow { None, Building, Created, Submitted };
    Q_ENUM(ButtonRow)

    static inline const QString lineEditorView = QStringLiteral("qrc:/Vendora/pos_v3/components/cart/PortraitCartLineDetailsWidget.qml");
    static inline const QString discountView = QStringLiteral("qrc:/Vendora/pos_v3/components/POSDiscountDetailsWidget.qml");
    static inline const QString holdPromptView = QStringLiteral("qrc:/Vendora/controls/ConfirmPopup.qml");
    static inline const QString messageView = QStringLiteral("qrc:/Vendora/pos_v3/transactions/POSMessagePopup.qml");
    static constexpr auto selectAmountDelay = std::chrono::milliseconds(200);

    struct Setup
    {
        AppModel *appModel = nullptr;
        PolicyPresenter *presenter = nullptr;
        AppDialogService *dialogs = nullptr;
        // Any object with a bool property "isOnline" and its notify signal.
        QObject *onlineSource = nullptr;
        // Opens the local database viewer for a file name; none where it must not open.
        std::function<void(const QString &)> openDatabaseViewer;
    };

    // Made from QML with the services of the run; its controller is set afterwards.
    explicit POSPortraitWidgetState(QObject *parent = nullptr);
    explicit POSPortraitWidgetState(Setup setup, QObject *parent = nullptr);
    ~POSPortraitWidgetState() override;

    [[nodiscard]] POSTransactionsController *controller() const { return m_controller; }
    void setController(POSTransactionsController *controller);
    [[nodiscard]] POSSaleParts *parts() const { return m_parts; }
    [[nodiscard]] POSItemListController *itemList() const { return m_itemList; }
    [[nodiscard]] AppBarBackAction *backAction() const { return m_backAction; }
    [[nodiscard]] QObject *onlineSource() const { return m_setup.onlineSource; }

    [[nodiscard]] bool isSales() const;
    // No operation of the system turns the extras on; the draft and promo-code links stay hidden.
    [[nodiscard]] bool extrasEnabled() const { return false; }
    [[nodiscard]] bool isOnline() const;
    [[nodiscard]] QString statusMessage() const;
    [[nodiscard]] int unsyncedCount() const;
    [[nodiscard]] Body body() const;
    [[nodiscard]] ButtonRow buttonRow() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] QString unexpectedText() const;
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool isValidating() const;
    [[nodiscard]] bool isContentDisabled() const;
    [[nodiscard]] bool needsCustomer() const;
    [[nodiscard]] bool hasLines() const;
    [[nodiscard]] bool isCreateEnabled() const;
    [[nodiscard]] bool isValidateShown() const { return isOnline(); }
    [[nodiscard]] bool isValidateEnabled() const;
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] int printCount() const;
    [[nodiscard]] bool isDiscountEnabled() const;
    [[nodiscard]] QString notes() const;
    void setNotes(const QString &notes);
    // The long press on "new" offers the hold prompt only for a return, an empty cart or no customer.
    [[nodiscard]] bool offersHoldPrompt() const;

    // The building row.
    Q_INVOKABLE void create();
    Q_INVOKABLE void validate();
    Q_INVOKABLE void startNewSale();
    Q_INVOKABLE void holdPrompt();
    // The created row.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void startNewSaleAfterCreated();
    // The submitted row.
    Q_INVOKABLE void print();
    Q_INVOKABLE void startNewSaleAfterSubmitted();
    // The page.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void reloadMasterData();
    Q_INVOKABLE void openDatabaseViewer();
    Q_INVOKABLE void explainDisabledItems();
    Q_INVOKABLE void addDiscount();

    QCoro::Task<> createNow();
    QCoro::Task<> submitNow();
    QCoro::Task<> holdPromptNow();
    QCoro::Task<> addDiscountNow();
    // The cart controller's selected line in the line editor's sheet; ends when the sheet closes.
    QCoro::Task<> openSelectedLine(bool enableDrag);

signals:
    void controllerChanged();
    void changed();
    // The cash payment was chosen: the amount field takes the focus, and its text is selected later.
    void amountFocusRequested();
    void amountSelectAllRequested();

private:
    void watchController();
    void watchSale();
    void watchState();
    [[nodiscard]] std::shared_ptr<class POSMasterDataLoadedState> loaded() const;
    [[nodiscard]] bool forceOnline() const;
    [[nodiscard]] bool blockedOffline() const;
    [[nodiscard]] bool allowRateEdit() const;
    QCoro::Task<bool> addChosenItem(SearchItemResult result);
    void onPaymentMethodChosen(const QString &methodId);
    void run(QCoro::Task<> task);

    Setup m_setup;
    QPointer<POSTransactionsController> m_controller;
    POSSaleParts *m_parts = nullptr;
    POSItemListController *m_itemList = nullptr;
    AppBarBackAction *m_backAction = nullptr;
    bool m_submitting = false;
    bool m_editorOpen = false;
    bool m_itemsListed = false;
    QList<QMetaObject::Connection> m_saleConnections;
    QList<QMetaObject::Connection> m_stateConnections;
};
