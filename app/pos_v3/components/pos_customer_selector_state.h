#pragma once

#include "controls/filter_definition.h"
#include "controls/paging_controller.h"
#include "event_bus.h"
#include "pos_v3/database/repositories/pos_customer_repository.h"
#include "pos_v3/models/pos_customer.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class PolicyPresenter;
class POSCustomerController;
class POSCustomerTransaction;

// The customer picker's search: pages of 20 local customers by offset, the search text and filter
// values of the current showing, the guard of the online-only work, the customer form for a new or
// the chosen customer, and the three keyboard events of the sales screen. The chosen customer
// lives with the caller.
class POSCustomerSelectorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales screen makes the customer picker")
    Q_PROPERTY(PagingController *pagingController READ pagingController CONSTANT)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY customerChanged)
    Q_PROPERTY(QString customerTitle READ customerTitle NOTIFY customerChanged)
    Q_PROPERTY(QString customerPicture READ customerPicture NOTIFY customerChanged)
    Q_PROPERTY(bool isChangeable READ isChangeable CONSTANT)
    // The add button: sales screens only; it reacts while the customer controller allows creating.
    Q_PROPERTY(bool hasAddButton READ hasAddButton CONSTANT)
    Q_PROPERTY(bool isCreateCustomerEnabled READ isCreateCustomerEnabled NOTIFY createCustomerEnabledChanged)
    // The details button: in landscape, and on every screen that is not a sale.
    Q_PROPERTY(bool hasDetailsButton READ hasDetailsButton NOTIFY layoutChanged)

public:
    static constexpr int pageSize = 20;

    struct Options
    {
        // The local store's page of customers for an offset, a search text and filter values.
        std::function<QCoro::Task<QList<POSCustomerPtr>>(int, QString, CustomerFilters)> loadCustomerPage;
        // The holder of the chosen customer: the current sale.
        QPointer<POSCustomerTransaction> sale;
        std::function<bool()> isOnline;
        bool requiresOnline = false;
        // A chosen customer can be cleared and replaced from the card.
        bool isChangeable = true;
        // Whether the selector and the customer form show as a dialog (landscape) or a sheet.
        std::function<bool()> isLandscape;
        // Lookups, creation and the customer services of the form; without it there is no form.
        QPointer<POSCustomerController> customerController;
        // A sale, not a return: the add button is offered.
        bool isSales = true;
    };

    POSCustomerSelectorState(Options options, PolicyPresenter &presenter, QObject *parent = nullptr);
    ~POSCustomerSelectorState() override;

    [[nodiscard]] PagingController *pagingController() const { return m_paging; }
    [[nodiscard]] bool hasCustomer() const;
    [[nodiscard]] QString customerTitle() const;
    [[nodiscard]] QString customerPicture() const;
    [[nodiscard]] bool isChangeable() const { return m_options.isChangeable; }
    [[nodiscard]] bool hasAddButton() const { return m_options.isSales; }
    [[nodiscard]] bool isCreateCustomerEnabled() const;
    [[nodiscard]] bool hasDetailsButton() const { return m_options.isLandscape() || !m_options.isSales; }
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    [[nodiscard]] const QVariantMap &filterValues() const { return m_filterValues; }

    // The four text filters of the search: code, name, phone and e-mail.
    [[nodiscard]] static QList<FilterDefinition> searchFilters();
    // True when the customer has a phone, a territory title or a national id.
    [[nodiscard]] static bool customerHasDetails(const POSCustomer &customer);
    // One row of the selector: id, title, phone, picture and whether it has details.
    [[nodiscard]] static QVariantMap entry(const POSCustomer &customer);

    // Offline while the service is required: the no-internet pop-up, and false.
    [[nodiscard]] bool passesOnlineGuard() const;
    // A recorded sale keeps its customer: the cashier is told so.
    [[nodiscard]] bool refusesRecordedSale() const;
    // Empties the search text and every filter value (the keys stay) and starts again at offset 0.
    void resetSearch();
    // The selector's changed filters: kept, and the pages loaded again.
    void applySearch(const QString &text, const QVariantMap &filterValues);
    // The selector's answer: its first customer becomes the chosen one; none changes nothing.
    bool applySelection(const QVariantList &chosen);

    Q_INVOKABLE void showSearchDialog();
    // The card's clear button.
    Q_INVOKABLE void clearCustomer();
    QCoro::Task<> showSearchDialogNow();
    // The customer form for a new customer; the created one becomes the sale's.
    Q_INVOKABLE void addCustomer();
    QCoro::Task<> addCustomerNow();
    // The details button: the chosen customer's form with its own group, type and territory as
    // the only choices; nothing while no customer is chosen.
    Q_INVOKABLE void showChosenCustomerDetails();
    // A search row's information button: that customer's form with the full lookups.
    Q_INVOKABLE void showRowDetails(const QVariant &entry);
    QCoro::Task<> showCustomerDetails(QList<LocalizedObject> customerGroups, QList<LocalizedObject> customerTypes,
                                      POSCustomerPtr customer, QList<LocalizedObject> territories);
    // The window turned: the details button follows.
    Q_INVOKABLE void refreshLayout() { emit layoutChanged(); }

signals:
    // A customer was chosen in the search.
    void selected();
    // The chosen customer was cleared from the card.
    void cleared();
    void customerChanged();
    void createCustomerEnabledChanged();
    void layoutChanged();

private:
    QCoro::Task<PagingController::Page> loadPage(int offset);

    Options m_options;
    PolicyPresenter &m_presenter;
    PagingController *m_paging = new PagingController(0, this);
    QString m_searchText;
    QVariantMap m_filterValues;
    // The customers of the pages shown, by id, so the chosen row gives back its full record.
    QHash<QString, POSCustomerPtr> m_loaded;
    EventBus::ListenerId m_selectListener = 0;
    EventBus::ListenerId m_createListener = 0;
    EventBus::ListenerId m_detailsListener = 0;
};
