/*
 * Sends customer changes to the service and repeats the accepted ones in the local store. The
 * updates, addresses, emails and phones go through serviceFirst, which awaits the service and then
 * runs a write prepared by the calling method. Adding a customer has its own path, because the
 * store is asked for duplicates before and after the call. The balance query leaves the store out,
 * and the update after a transaction leaves the service out.
 */
#include "pos_customer_manager.h"

#include "configuration/policy_presenter.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/database/pos_customer_rows.h"
#include "pos_v3/database/repositories/pos_customer_repository.h"
#include "pos_v3/models/pos_customer_creation_model.h"

// The client is built from the logger, so m_logger must stay declared before m_client in the
// class.
POSCustomerManager::POSCustomerManager(const AppModel &appModel, POSSessionPtr session, UnauthorizedHandler policy,
                                       PolicyPresenter &presenter)
    : m_session(std::move(session)), m_policy(std::move(policy)), m_presenter(presenter), m_client(m_logger, appModel)
{
}

QCoro::Task<> POSCustomerManager::writeLocally(LoggerWithTag logger, QPointer<PolicyPresenter> presenter,
                                               POSDatabaseController controller, LocalWrite write)
{
    // Opening the repository is inside the try as well, so a database that fails to open is
    // reported like a failed write. The exception ends here, and the caller goes on to report the
    // service's success. The write is held by value in this coroutine, which keeps its captured
    // data alive until the store is done.
    try {
        const auto repository = co_await controller.getCustomerRepository();
        co_await write(*repository);
    } catch (const std::exception &error) {
        // The service has the change already: the user must learn that this device does not.
        logger.error(QStringLiteral("The customer change was not stored locally: ") + QString::fromUtf8(error.what()));
        // The presenter may be gone by now; then the log entry is all that remains.
        if (presenter)
            presenter->showToast(POSTexts::text(QStringLiteral("customer_local_save_failed")));
    }
}

template<typename T>
QCoro::Task<ApiResult<T>> POSCustomerManager::serviceFirst(QCoro::Task<ApiResult<T>> call, bool needsData,
                                                           std::function<LocalWrite(const T *)> localWrite)
{
    // Everything needed after the wait is copied from the members first, since the manager may no
    // longer exist when the answer comes. Code added below the call must use these copies and not
    // the members.
    const UnauthorizedHandler policy = m_policy;
    const LoggerWithTag logger = m_logger;
    const QPointer<PolicyPresenter> presenter = &m_presenter;
    const POSDatabaseController controller = m_session->dbController();
    const std::optional<ApiResult<T>> result = co_await policy.timedCall(std::move(call));
    // No result at all gives the general failure, while a refusal below carries the service's
    // message if there is one. Either way the store stays untouched.
    if (!result)
        co_return ApiResult<T>::failed();
    // With needsData set, a success without data counts as a failure, so the write may rely on a
    // reply that is not null. Without it, the write is given null when the reply is empty.
    if (!result->isSuccess || (needsData && !result->data))
        co_return ApiResult<T>::failure(result->error ? result->error->message : std::nullopt);
    auto write = writeLocally(logger, presenter, controller, localWrite(result->data ? &*result->data : nullptr));
    co_await std::move(write);
    // Success is returned even if the local write failed, because the service holds the change by
    // then.
    co_return ApiResult<T>::success(result->data);
}

QCoro::Task<Either<QString, POSCustomerPtr>> POSCustomerManager::addNewCustomer(POSCustomerPtr customer)
{
    using Result = Either<QString, POSCustomerPtr>;
    // Copied before the first wait for the same reason as in serviceFirst.
    const UnauthorizedHandler policy = m_policy;
    const POSClient client = m_client;
    const LoggerWithTag logger = m_logger;
    const QPointer<PolicyPresenter> presenter = &m_presenter;
    POSDatabaseController controller = m_session->dbController();
    const QString alreadyExists = POSTexts::text(QStringLiteral("customer_already_exist"));
    // A customer without a phone skips the duplicate check and goes straight to the service.
    if (customer->phone) {
        const auto repository = co_await controller.getCustomerRepository();
        if (co_await repository->hasCustomerWithPrimaryPhone(*customer->phone))
            co_return Result::left(alreadyExists);
    }
    auto request = client.createCustomer(POSCustomerCreationModel::fromDomainModel(*customer));
    const auto result = co_await policy.timedCall(std::move(request));
    // A reply without an id is treated as a failure too, as the customer could not be stored under
    // the service's id.
    if (!result || !result->isSuccess || !result->data || !result->data->id) {
        // The message is missing both when there was no result and when the error has no text; the
        // translated server error stands in for it then.
        const std::optional<QString> message = result && result->error ? result->error->message : std::nullopt;
        co_return Result::left(message.value_or(POSTexts::text(QStringLiteral("server_error"))));
    }
    const POSCustomerPtr created = customer->withNewId(*result->data->id);
    const auto repository = co_await controller.getCustomerRepository();
    // The service has the customer by now; only a phone stored meanwhile can still refuse it here.
    if (co_await repository->addNewCustomer(created) == -1)
        co_return Result::left(alreadyExists);
    // Unlike the refusal above, a failure in this write does not change the outcome: the user is
    // told, and the new customer is still returned.
    auto write = writeLocally(logger, presenter, controller,
                              [created](POSCustomerRepository &store) { return store.saveCustomerData(created); });
    co_await std::move(write);
    co_return Result::right(created);
}

QCoro::Task<ApiResult<QJsonValue>> POSCustomerManager::updateCustomerDetails(POSCustomerPtr customer)
{
    // The service is sent only the id and the notes, with empty text for a missing one, while the
    // local write hands over the whole customer.
    auto call = m_client.updateCustomer({customer->id.value_or(QString()), customer->notes.value_or(QString())});
    return serviceFirst<QJsonValue>(std::move(call), false, [customer](const QJsonValue *) -> LocalWrite {
        // The customer is captured by value because the write runs after the service's answer,
        // when this method has long returned. The other changes below do the same.
        return [customer](POSCustomerRepository &store) { return store.updateExistingCustomer(customer); };
    });
}

namespace {

std::function<QCoro::Task<>(POSCustomerRepository &)> saveRekeyed(const CustomerAddress &address, const CustomerAddressOutputModel *reply)
{
    // Reads the reply without a null check, so it may only be used where serviceFirst is told that
    // data is needed. The address is copied under its new id, so the write does not depend on the
    // reply afterwards.
    const CustomerAddress stored = address.withNewId(reply->addressId);
    return [stored](POSCustomerRepository &store) { return store.saveAddresses({stored}); };
}

} // namespace

QCoro::Task<ApiResult<CustomerAddressOutputModel>> POSCustomerManager::createAddress(CustomerAddress address)
{
    auto call = m_client.createCustomerAddress(CustomerAddressInputModel::fromDomainModel(address));
    return serviceFirst<CustomerAddressOutputModel>(std::move(call), true, [address](const CustomerAddressOutputModel *reply) {
        return saveRekeyed(address, reply);
    });
}

QCoro::Task<ApiResult<CustomerAddressOutputModel>> POSCustomerManager::updateCustomerAddress(CustomerAddress address)
{
    auto call = m_client.updateCustomerAddress(UpdateCustomerAddressIn::fromDomainModel(address));
    // The address is saved under the id in the reply, even though it was sent with one of its own.
    return serviceFirst<CustomerAddressOutputModel>(std::move(call), true, [address](const CustomerAddressOutputModel *reply) {
        return saveRekeyed(address, reply);
    });
}

QCoro::Task<ApiResult<QJsonValue>> POSCustomerManager::deleteCustomerAddress(QString customerId, QString addressId)
{
    auto call = m_client.deleteCustomerAddress(customerId, addressId);
    return serviceFirst<QJsonValue>(std::move(call), false, [customerId, addressId](const QJsonValue *) -> LocalWrite {
        return [customerId, addressId](POSCustomerRepository &store) { return store.deleteCustomerAddress(customerId, addressId); };
    });
}

QCoro::Task<ApiResult<QJsonValue>> POSCustomerManager::createCustomerEmail(CustomerEmail email)
{
    auto call = m_client.createCustomerEmail(CustomerEmailIn::fromDomainModel(email));
    return serviceFirst<QJsonValue>(std::move(call), false, [email](const QJsonValue *) -> LocalWrite {
        return [email](POSCustomerRepository &store) {
            // The stored row is made from the customer id and the email text alone.
            return store.saveEmails({POSCustomerRows::fromEmail({email.customerId, email.email})});
        };
    });
}

QCoro::Task<ApiResult<QJsonValue>> POSCustomerManager::deleteCustomerEmail(QString customerId, QString email)
{
    auto call = m_client.deleteCustomerEmail(customerId, email);
    return serviceFirst<QJsonValue>(std::move(call), false, [customerId, email](const QJsonValue *) -> LocalWrite {
        return [customerId, email](POSCustomerRepository &store) { return store.deleteCustomerEmail(customerId, email); };
    });
}

QCoro::Task<ApiResult<QJsonValue>> POSCustomerManager::createCustomerPhone(CustomerPhone phone)
{
    auto call = m_client.createCustomerPhone(CustomerPhoneIn::fromDomainModel(phone));
    return serviceFirst<QJsonValue>(std::move(call), false, [phone](const QJsonValue *) -> LocalWrite {
        return [phone](POSCustomerRepository &store) {
            return store.savePhoneNumbers({POSCustomerRows::fromPhone({phone.customerId, phone.phone})});
        };
    });
}

QCoro::Task<ApiResult<QJsonValue>> POSCustomerManager::deleteCustomerPhone(QString customerId, QString phone)
{
    auto call = m_client.deleteCustomerPhone(customerId, phone);
    return serviceFirst<QJsonValue>(std::move(call), false, [customerId, phone](const QJsonValue *) -> LocalWrite {
        return [customerId, phone](POSCustomerRepository &store) { return store.deleteCustomerPhone(customerId, phone); };
    });
}

QCoro::Task<ApiResult<POSCustomerBalanceOutputModel>> POSCustomerManager::getCustomerBalance(QString customerId,
                                                                                           QString posProfileId)
{
    return m_client.getCustomerBalance(std::move(customerId), std::move(posProfileId));
}

QCoro::Task<ApiResult<QJsonValue>> POSCustomerManager::updateCustomerAfterTransaction(POSCustomerPtr customer)
{
    POSDatabaseController controller = m_session->dbController();
    const auto repository = co_await controller.getCustomerRepository();
    // The customer is written as passed in, so the caller must have set the new amounts on it
    // already.
    co_await repository->updateExistingCustomer(customer);
    co_return ApiResult<QJsonValue>::success();
}
