#pragma once

#include "api_result.h"
#include "http_response.h"
#include "logger_with_tag.h"
#include "pos_v3/models/customer_request_models.h"
#include "pos_v3/models/invoice_details_output_model.h"
#include "pos_v3/models/master_customer_data_out.h"
#include "pos_v3/models/master_item_data_out.h"
#include "pos_v3/models/pos_customer_creation_model.h"
#include "pos_v3/models/pos_draft_invoice_output_model.h"
#include "pos_v3/models/pos_master_data_output_model.h"
#include "pos_v3/models/pos_payment_entry_master_data.h"
#include "pos_v3/models/pos_shift_input_models.h"
#include "pos_v3/models/pos_shift_output_models.h"
#include "pos_v3/models/pos_stock_item_availability_output_model.h"
#include "pos_v3/models/pos_submit_payment_entry_input_model.h"
#include "pos_v3/models/pos_sync_transaction_input_model.h"
#include "pos_v3/models/search_invoices_out.h"
#include "pos_v3/models/validate_transaction_input_model.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QStringList>

#include <functional>
#include <optional>

class AppModel;

// The point-of-sale service, one operation per endpoint. Every id and text goes into the address
// percent-encoded, so it reaches the service as itself. A 401 throws UnauthorizedException, a
// transport failure ConnectionException or TimeoutException, and an answer that is not JSON or
// whose values have the wrong types FormatException or TypeException, whatever its status:
// callers run the operations under their error policy. Any other status than 200 is a failed result.
class POSClient
{
public:
    POSClient(LoggerWithTag logger, const AppModel &appModel) : m_logger(std::move(logger)), m_appModel(appModel) {}

    [[nodiscard]] QCoro::Task<ApiResult<POSProfileListOutputModel>> getProfiles() const;
    [[nodiscard]] QCoro::Task<ApiResult<POSMasterDataOutputModel>> getMasterData(QString deviceId, QString posProfileId) const;
    [[nodiscard]] QCoro::Task<ApiResult<MasterItemDataOut>> getMasterItemData(QString posProfileId,
                                                                              std::optional<QString> page = std::nullopt) const;
    [[nodiscard]] QCoro::Task<ApiResult<MasterItemPriceOut>> getMasterItemPriceData(QString posProfileId,
                                                                                    std::optional<QString> page = std::nullopt) const;
    [[nodiscard]] QCoro::Task<ApiResult<MasterCustomerDataOut>> getMasterCustomerData(QString posProfileId,
                                                                                      std::optional<QString> page = std::nullopt) const;
    [[nodiscard]] QCoro::Task<ApiResult<POSOpenShiftOutputModel>> openShift(POSOpenShiftInputModel input) const;
    [[nodiscard]] QCoro::Task<ApiResult<POSCloseShiftOutputModel>> closeShift(QString openShiftId, POSCloseShiftInputModel input) const;
    [[nodiscard]] QCoro::Task<ApiResult<QJsonValue>> syncTransactions(QList<POSSyncTransactionInputModel> transactions) const;
    [[nodiscard]] QCoro::Task<ApiResult<POSDraftInvoiceOutputModel>> createDraftInvoice(ValidateTransactionInputModel input) const;
    [[nodiscard]] QCoro::Task<ApiResult<SearchInvoicesOut>> searchInvoices(SearchInvoicesQuery query) const;
    [[nodiscard]] QCoro::Task<ApiResult<InvoiceDetailsOutputModel>> getInvoiceDetails(QString invoiceId) const;
    // `requestedType` is "POSWarehouse" or "OtherWarehouses".
    [[nodiscard]] QCoro::Task<ApiResult<POSStockItemAvailabilityOutputModel>>
    getStockItemsAvailability(QStringList itemIds, QString posProfileId, QString requestedType) const;
    [[nodiscard]] QCoro::Task<ApiResult<POSCustomerBalanceOutputModel>> getCustomerBalance(QString customerId,
                                                                                            QString posProfileId) const;
    // A failure's text is always the answer's error message.
    [[nodiscard]] QCoro::Task<ApiResult<POSCustomerCreationModel>> createCustomer(POSCustomerCreationModel model) const;
    [[nodiscard]] QCoro::Task<ApiResult<QJsonValue>> updateCustomer(UpdateCustomerIn input) const;
    [[nodiscard]] QCoro::Task<ApiResult<CustomerAddressOutputModel>> updateCustomerAddress(UpdateCustomerAddressIn input) const;
    [[nodiscard]] QCoro::Task<ApiResult<CustomerAddressOutputModel>> createCustomerAddress(CustomerAddressInputModel input) const;
    [[nodiscard]] QCoro::Task<ApiResult<QJsonValue>> createCustomerEmail(CustomerEmailIn input) const;
    [[nodiscard]] QCoro::Task<ApiResult<QJsonValue>> createCustomerPhone(CustomerPhoneIn input) const;
    [[nodiscard]] QCoro::Task<ApiResult<QJsonValue>> deleteCustomerAddress(QString customerId, QString addressId) const;
    [[nodiscard]] QCoro::Task<ApiResult<QJsonValue>> deleteCustomerEmail(QString customerId, QString email) const;
    [[nodiscard]] QCoro::Task<ApiResult<QJsonValue>> deleteCustomerPhone(QString customerId, QString phone) const;
    [[nodiscard]] QCoro::Task<ApiResult<POSPaymentEntryMasterDataOutputModel>> getPaymentEntryMasterData(QString posProfileId) const;
    [[nodiscard]] QCoro::Task<ApiResult<POSSubmitPaymentEntryOutputModel>> submitPaymentEntry(POSSubmitPaymentEntryInputModel input) const;

    // A path segment or a query value, percent-encoded: letters, digits and "-._~" stay, a space
    // becomes "+" in a query value and "%20" in a path, everything else "%XX" per UTF-8 byte.
    [[nodiscard]] static QString pathSegment(const QString &value);
    [[nodiscard]] static QString queryValue(const QString &value);

    // Reads an answer's envelope with its data reader: the body must be a JSON object and is read
    // before the status is looked at.
    template<typename T>
    using DataReader = std::function<T(const JsonReader &)>;
    template<typename T>
    [[nodiscard]] static ApiResponse<T> readEnvelope(const HttpResponse &response, const QString &record, DataReader<T> read)
    {
        return ApiResponse<T>::fromJson(JsonReader::parse(response.body.toUtf8()),
                                        [&](const QJsonValue &data) { return read(JsonReader(data, record)); });
    }

private:
    struct Request;

    template<typename T>
    [[nodiscard]] static QCoro::Task<ApiResult<T>> send(Request request, QString record, DataReader<T> read);
    [[nodiscard]] static QCoro::Task<ApiResult<QJsonValue>> sendWithoutData(Request request);
    [[nodiscard]] Request request(QString operation, QByteArray method, QString address,
                                  std::optional<QByteArray> body = std::nullopt) const;

    LoggerWithTag m_logger;
    const AppModel &m_appModel;
};
