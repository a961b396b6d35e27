#pragma once

#include "pos_v3/components/items/pos_item_list_controller.h"
#include "pos_v3/transactions/pos_transactions_screen_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppDialogService;

// What the portrait sales screen adds to the screen's controller: the short item list, the body
// and bottom row for the sale's state, the sheets it opens (line editor, hold prompt) and the
// notes of the sale.
class POSPortraitWidgetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(POSTransactionsScreenController *screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(POSItemListController *itemList READ itemList NOTIFY screenChanged)
    Q_PROPERTY(Body body READ body NOTIFY changed)
    Q_PROPERTY(ButtonRow buttonRow READ buttonRow NOTIFY changed)
    Q_PROPERTY(QString unexpectedText READ unexpectedText NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    // Made anew whenever the grand total changes: there is no checkout step that would make them.
    Q_PROPERTY(POSAmountFieldsController *amountFields READ amountFields NOTIFY amountFieldsChanged)

public:
    enum class Body { Loading, Failed, Unexpected, Loaded };
    Q_ENUM(Body)
    enum class ButtonRow { None, Building, Created, Submitted };
    Q_ENUM(ButtonRow)

    static inline const QString lineEditorView = QStringLiteral("qrc:/Vendora/pos_v3/components/cart/PortraitCartLineDetailsWidget.qml");
    static inline const QString holdPromptView = QStringLiteral("qrc:/Vendora/controls/ConfirmPopup.qml");
    static inline const QString messageView = QStringLiteral("qrc:/Vendora/pos_v3/transactions/POSMessagePopup.qml");
    static constexpr auto selectAmountDelay = std::chrono::milliseconds(200);

    // Made from QML with the app's dialogs; its screen is set afterwards.
    explicit POSPortraitWidgetState(QObject *parent = nullptr);
    explicit POSPortraitWidgetState(AppDialogService *dialogs, QObject *parent = nullptr);

    [[nodiscard]] POSTransactionsScreenController *screen() const { return m_screen; }
    void setScreen(POSTransactionsScreenController *screen);
    [[nodiscard]] POSItemListController *itemList() const { return m_itemList; }
    [[nodiscard]] POSAmountFieldsController *amountFields() const { return m_amountFields; }
    [[nodiscard]] Body body() const;
    [[nodiscard]] ButtonRow buttonRow() const;
    [[nodiscard]] QString unexpectedText() const;
    [[nodiscard]] QString notes() const;
    void setNotes(const QString &notes);
    // The long press on "new" offers the hold prompt only for a return, an empty cart or no customer.
    [[nodiscard]] bool offersHoldPrompt() const;

    Q_INVOKABLE void holdPrompt();
    // "new" of the created row: out of checkout, then a new sale once the cashier agrees.
    Q_INVOKABLE void startNewSaleAfterCreated();
    Q_INVOKABLE void explainDisabledItems();

    QCoro::Task<> holdPromptNow();
    // The cart controller's selected line in the line editor's sheet; ends when the sheet closes.
    QCoro::Task<> openSelectedLine(bool enableDrag);
    // A card's info button: the item's details in a sheet; the item stays chosen only while it is open.
    QCoro::Task<> openItemDetails(int key);

signals:
    void screenChanged();
    void changed();
    void notesChanged();
    void amountFieldsChanged();
    // Cash was chosen: the amount field takes the focus, and its whole text is selected later.
    void amountFocusRequested();
    void amountSelectAllRequested();

private slots:
    void onLineTapped();

private:
    void watchScreen();
    void watchCartTable();
    [[nodiscard]] POSTransactionsController *controller() const;
    QCoro::Task<bool> addChosenItem(SearchItemResult result);
    void onCashChosen();
    void remakeAmountFields(bool always);
    void run(QCoro::Task<> task);

    QPointer<AppDialogService> m_dialogs;
    QPointer<POSTransactionsScreenController> m_screen;
    POSItemListController *m_itemList = nullptr;
    POSAmountFieldsController *m_amountFields = nullptr;
    double m_amountTotal = 0;
    bool m_itemsListed = false;
    bool m_editorOpen = false;
};
