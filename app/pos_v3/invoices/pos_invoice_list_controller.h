#pragma once

#include "configuration/unauthorized_handler.h"
#include "controls/paging_controller.h"
#include "logger_with_tag.h"
#include "pos_v3/components/generic_filter_screen_state.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/models/pos_client.h"
#include "titled_item.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPromise>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppModel;

enum class CriterionType { Sort, Filter };

// One badge of the applied search: the sort or a filter, with the text it shows.
struct Criterion
{
    CriterionType type = CriterionType::Filter;
    QString value;

    bool operator==(const Criterion &) const = default;
};

// The invoice search: posted invoices of the session's profile, twenty a page by offset, found
// by free text, sort, posting-date range, customer name, mobile and invoice number.
class POSInvoiceListController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PagingController *paging READ paging CONSTANT)
    Q_PROPERTY(QString searchText READ searchText NOTIFY criteriaChanged)
    Q_PROPERTY(QStringList sortTitles READ sortTitles CONSTANT)
    Q_PROPERTY(bool hasNonDefaultSort READ hasNonDefaultSort NOTIFY criteriaChanged)
    Q_PROPERTY(bool hasFilters READ hasFilters NOTIFY criteriaChanged)
    // {isSort, value} per badge, in order.
    Q_PROPERTY(QVariantList appliedCriteria READ appliedCriteriaForView NOTIFY criteriaChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    using Values = GenericFilterScreenState::Values;
    static constexpr int pageSize = 20;

    // The screen's form: the services of the run and the signed-in session.
    explicit POSInvoiceListController(QObject *parent = nullptr);
    POSInvoiceListController(const AppModel &appModel, UnauthorizedHandler policy, LoggerWithTag logger, POSSessionPtr session,
                             QObject *parent = nullptr);
    ~POSInvoiceListController() override;

    [[nodiscard]] PagingController *paging() const { return m_paging; }
    [[nodiscard]] const QString &searchText() const { return m_searchText; }
    [[nodiscard]] QStringList sortTitles() const;
    [[nodiscard]] const QList<TitledItem> &sortOptions() const { return m_sortOptions; }
    [[nodiscard]] const TitledItem &sort() const { return m_sortOptions.at(m_sortIndex); }
    [[nodiscard]] const std::optional<QDateTime> &from() const { return m_from; }
    [[nodiscard]] const std::optional<QDateTime> &to() const { return m_to; }
    [[nodiscard]] const QString &customerName() const { return m_customerName; }
    [[nodiscard]] const QString &customerMobile() const { return m_customerMobile; }
    [[nodiscard]] const QString &invoiceNumber() const { return m_invoiceNumber; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] bool hasNonDefaultSort() const { return m_sortIndex != 0; }
    [[nodiscard]] bool hasFilters() const;
    [[nodiscard]] QList<Criterion> appliedCriteria() const;
    [[nodiscard]] QVariantList appliedCriteriaForView() const;

    // Makes the first-page signal and starts listening to the list's page requests.
    Q_INVOKABLE void initialize();
    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void updateSort(int index);
    void updateFilters(const Values &values);
    [[nodiscard]] ValidationResult validateFilters(const Values &values) const;
    // Starts the list over from the first page, once a first page still on its way has come.
    QCoro::Task<> reload();
    Q_INVOKABLE void startReload();

    // The five filters with the current values, for the filter screen.
    [[nodiscard]] QList<FilterDefinition> filterForm() const;
    Q_INVOKABLE void openFilters(bool inPopup);
    Q_INVOKABLE void openSortChoice();
    // Opens the return screen for a found invoice (a card's fields); the list keeps its content.
    Q_INVOKABLE void startReturn(const QVariantMap &invoice);
    // The close-shift button of the app bar.
    Q_INVOKABLE void openCloseShift();

signals:
    void criteriaChanged();
    void errorChanged();
    // The session's shift was closed: the screen goes.
    void shiftEnded();

private:
    // A page, or the failure text that replaces the list.
    struct PageReply
    {
        std::optional<PagingController::Page> page;
        QString failure;
    };

    QCoro::Task<PagingController::Page> loadPage(int offset);
    QCoro::Task<PageReply> requestPage(int offset);
    void setError(QString error);
    void startDetachedReload();

    LoggerWithTag m_logger;
    POSSessionPtr m_session;
    UnauthorizedHandler m_policy;
    POSClient m_client;
    PagingController *m_paging = new PagingController(0, this);
    QList<TitledItem> m_sortOptions;
    QString m_searchText;
    int m_sortIndex = 0;
    std::optional<QDateTime> m_from;
    std::optional<QDateTime> m_to;
    QString m_customerName;
    QString m_customerMobile;
    QString m_invoiceNumber;
    QString m_error;
    // Completes once the request for offset 0 has ended, however it ended.
    std::shared_ptr<QPromise<void>> m_firstPage;
};
