#pragma once

#include "controls/filter_specification.h"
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
class POSCustomerTransaction;

// The customer picker's search: pages of 20 local customers by offset, the search text and filter
// values of the current showing, the guard of the online-only work, and the three keyboard events
// of the sales screen. The chosen customer lives with the caller.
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
        // Whether the selector shows as a dialog (landscape) or a sheet.
        std::function<bool()> isLandscape;
    };

    POSCustomerSelectorState(Options options, PolicyPresenter &presenter, QObject *parent = nullptr);
    ~POSCustomerSelectorState() override;

    [[nodiscard]] PagingController *pagingController() const { return m_paging; }
    [[nodiscard]] bool hasCustomer() const;
    [[nodiscard]] QString customerTitle() const;
    [[nodiscard]] QString customerPicture() const;
    [[nodiscard]] bool isChangeable() const { return m_options.isChangeable; }
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    [[nodiscard]] const QVariantMap &filterValues() const { return m_filterValues; }

    // The four text filters of the search: code, name, phone and e-mail.
    [[nodiscard]] static QList<FilterSpecification> searchFilters();
    // True when the customer has a phone, a territory title or a national id.
    [[nodiscard]] static bool customerHasDetails(const POSCustomer &customer);
    // One row of the selector: id, title, phone, picture and whether it has details.
    [[nodiscard]] static QVariantMap entry(const POSCustomer &customer);

    // Offline while the service is required: the no-internet pop-up, and false.
    [[nodiscard]] bool passesOnlineGuard() const;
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

signals:
    // A customer was chosen in the search.
    void selected();
    // The chosen customer was cleared from the card.
    void cleared();
    void customerChanged();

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
};
