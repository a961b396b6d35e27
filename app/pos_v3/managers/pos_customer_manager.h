#pragma once

#include "api_result.h"
#include "configuration/unauthorized_handler.h"
#include "either.h"
#include "logger_with_tag.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/models/customer_address.h"
#include "pos_v3/models/customer_request_models.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/pos_customer.h"

#include <QCoroTask>
#include <QJsonValue>

#include <functional>

class AppModel;
class POSCustomerRepository;
class PolicyPresenter;

// Carries out customer changes service first: the store takes a change only after the service
// accepted it, and that local write is awaited; when it fails the user is told and it is logged.
// Failures are returned, never thrown.
class POSCustomerManager
{
public:
    POSCustomerManager(const AppModel &appModel, POSSessionPtr session, UnauthorizedHandler policy, PolicyPresenter &presenter);

    // Refused with the translated "customer_already_exist" before the service is asked when a stored
    // customer has the same phone; the new customer under the service's id on success.
    QCoro::Task<Either<QString, POSCustomerPtr>> addNewCustomer(POSCustomerPtr customer);
    QCoro::Task<ApiResult<QJsonValue>> updateCustomerDetails(POSCustomerPtr customer);
    QCoro::Task<ApiResult<CustomerAddressOutputModel>> createAddress(CustomerAddress address);
    QCoro::Task<ApiResult<CustomerAddressOutputModel>> updateCustomerAddress(CustomerAddress address);
    QCoro::Task<ApiResult<QJsonValue>> deleteCustomerAddress(QString customerId, QString addressId);
    QCoro::Task<ApiResult<QJsonValue>> createCustomerEmail(CustomerEmail email);
    QCoro::Task<ApiResult<QJsonValue>> deleteCustomerEmail(QString customerId, QString email);
    QCoro::Task<ApiResult<QJsonValue>> createCustomerPhone(CustomerPhone phone);
    QCoro::Task<ApiResult<QJsonValue>> deleteCustomerPhone(QString customerId, QString phone);
    // Straight to the client, without the error policy: transport failures reach the caller.
    QCoro::Task<ApiResult<POSCustomerBalanceOutputModel>> getCustomerBalance(QString customerId, QString posProfileId);
    // The store alone: the customer's offline unpaid amount after a sale.
    QCoro::Task<ApiResult<QJsonValue>> updateCustomerAfterTransaction(POSCustomerPtr customer);

private:
    using LocalWrite = std::function<QCoro::Task<>(POSCustomerRepository &)>;

    // The service call under the timed policy, then, on success, the local write.
    template<typename T>
    QCoro::Task<ApiResult<T>> serviceFirst(QCoro::Task<ApiResult<T>> call, bool needsData,
                                           std::function<LocalWrite(const T *)> localWrite);
    // Static, with its own copies: the manager may be gone when a service answer comes.
    static QCoro::Task<> writeLocally(LoggerWithTag logger, QPointer<PolicyPresenter> presenter, POSDatabaseController controller,
                                      LocalWrite write);

    POSSessionPtr m_session;
    UnauthorizedHandler m_policy;
    PolicyPresenter &m_presenter;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("POS Customer Manager"));
    POSClient m_client;
};
