#pragma once

#include "configuration/unauthorized_handler.h"
#include "localized_object.h"
#include "pos_v3/database/repositories/pos_customer_repository.h"
#include "pos_v3/managers/pos_customer_manager.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/models/country.h"
#include "pos_v3/models/customer_services.h"
#include "pos_v3/models/pos_area.h"
#include "pos_v3/models/pos_city.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppModel;
class PolicyPresenter;

// The customer side of a sales or returns screen: the lookups the customer form needs, pages of
// the local customer search, the default and the chosen customer with their balance for the sale,
// and customer changes through the customer manager.
class POSCustomerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller makes the customer controller")
    Q_PROPERTY(bool isCreateCustomerEnabled READ isCreateCustomerEnabled NOTIFY listsChanged)
    Q_PROPERTY(QString defaultCountryCode READ defaultCountryCode CONSTANT)

public:
    using Check = std::function<bool()>;

    static inline const QString contractingCompanyGroup = QStringLiteral("Contracting company");

    // `isPortrait` tells the screen's orientation when a page of customers is asked for.
    POSCustomerController(const AppModel &appModel, POSSessionPtr session, QString transactionType, UnauthorizedHandler policy,
                          PolicyPresenter &presenter, Check isOnline, Check isPortrait, QObject *parent = nullptr);

    [[nodiscard]] bool isReturns() const;
    [[nodiscard]] const QList<LocalizedObject> &territories() const { return m_territories; }
    [[nodiscard]] const QList<LocalizedObject> &customerGroups() const { return m_customerGroups; }
    [[nodiscard]] const QList<LocalizedObject> &customerTypes() const { return m_customerTypes; }
    [[nodiscard]] const QList<LocalizedObject> &addressTypes() const { return m_addressTypes; }
    [[nodiscard]] const QList<Country> &countries() const { return m_countries; }
    [[nodiscard]] const QList<POSCity> &cities() const { return m_cities; }
    [[nodiscard]] const QList<POSArea> &areas() const { return m_areas; }

    QCoro::Task<> reload();
    void setDefaultCustomer();
    void setSelectedCustomer(POSCustomerPtr customer);
    // The chosen customer's balance into the loaded state: from the service when online or required,
    // else from the store. A reply for a customer who is no longer the sale's is dropped.
    QCoro::Task<> setCustomerBalance();
    QCoro::Task<double> getCustomerBalance(QString customerId, QString profileId);
    QCoro::Task<> updateCustomerBalanceAfterTransaction();
    QCoro::Task<QList<POSCustomerPtr>> loadCustomerPage(int offset, QString searchText, CustomerFilters filters);

    [[nodiscard]] bool isCreateCustomerEnabled() const;
    [[nodiscard]] QString defaultCountryCode() const;

    // The failure's text, or none when the customer was created and chosen.
    QCoro::Task<std::optional<QString>> createCustomer(POSCustomerPtr customer);
    QCoro::Task<bool> updateCustomer(POSCustomerPtr customer);
    QCoro::Task<std::optional<QString>> createAddress(CustomerAddress address);
    QCoro::Task<bool> updateCustomerAddress(CustomerAddress address);
    QCoro::Task<bool> deleteCustomerAddress(QString customerId, QString addressId);
    QCoro::Task<bool> createCustomerEmail(CustomerEmail email);
    QCoro::Task<bool> deleteCustomerEmail(QString customerId, QString email);
    QCoro::Task<bool> createCustomerPhone(CustomerPhone phone);
    QCoro::Task<bool> deleteCustomerPhone(QString customerId, QString phone);
    // The eight operations the customer details view is handed.
    [[nodiscard]] CustomerServices customerServices();

signals:
    void listsChanged();

private:
    [[nodiscard]] bool isOnlineRequired() const { return m_session->profileData().forceOnlineMode; }
    // False, after the no-connection pop-up, when the service is required and cannot be reached.
    bool mayCallService();
    template<typename T>
    QCoro::Task<bool> edit(QCoro::Task<ApiResult<T>> operation);
    // `edit`, refused with the no-connection pop-up when the service is required and cannot be reached.
    template<typename T>
    QCoro::Task<bool> editOnline(std::function<QCoro::Task<ApiResult<T>>()> operation);

    POSSessionPtr m_session;
    QString m_transactionType;
    PolicyPresenter &m_presenter;
    Check m_isOnline;
    Check m_isPortrait;
    POSCustomerManager m_manager;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("POSCustomerController"));
    QList<LocalizedObject> m_territories;
    QList<LocalizedObject> m_customerGroups;
    QList<LocalizedObject> m_customerTypes;
    QList<LocalizedObject> m_addressTypes;
    QList<Country> m_countries;
    QList<POSCity> m_cities;
    QList<POSArea> m_areas;
};
