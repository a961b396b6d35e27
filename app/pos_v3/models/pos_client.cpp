/*
 * Turns each operation of the point-of-sale service into one HTTP exchange and its answer into a
 * typed ApiResult. A public method builds the address and body, request() adds the current token
 * and the logger, and send or sendWithoutData awaits exchange, parses the text and reads the
 * envelope. ApiResult::ofAnswer then makes the result from the status code and the envelope
 * together. createCustomer walks the same path by itself because it alters the JSON before the
 * envelope is read. The methods change nothing in the client; what they share is the app model's
 * token and the logger.
 */
#include "pos_v3/models/pos_client.h"

#include "api_calls.h"
#include "app_model.h"
#include "date_time_helper.h"

#include <QUrl>

#include <utility>

// All that one exchange needs, held by value: the coroutine that receives it keeps it in its frame
// while the network call is pending, when the caller's own variables may be gone.
struct POSClient::Request
{
    QString operation;
    QByteArray method;
    QString address;
    std::optional<QByteArray> body;
    std::optional<QString> token;
    LoggerWithTag logger;
};

namespace {

const QByteArray kGet = "GET";
const QByteArray kPost = "POST";
const QByteArray kDelete = "DELETE";

// Not a coroutine itself: it hands on the task of the ApiCalls function it picks. It takes
// references, so the caller must keep the arguments alive until the task is done; send,
// sendWithoutData and createCustomer do so by awaiting it at once with parts of a Request in their
// own frame.
QCoro::Task<HttpResponse> exchange(const QString &operation, const QByteArray &method, const QString &address,
                                   const std::optional<QByteArray> &body, const std::optional<QString> &token,
                                   const LoggerWithTag &logger)
{
    // A POST without a body goes out with an empty JSON object, so the service still gets valid
    // JSON.
    if (method == kPost)
        return ApiCalls::post(address, operation, body.value_or(QByteArray("{}")), logger, token);
    if (method == kDelete)
        return ApiCalls::del(address, operation, logger, token);
    // Whatever is neither POST nor DELETE ends here, so a new method needs its own branch above. A
    // body set on such a request, or on a DELETE, is not sent.
    return ApiCalls::get(address, token, operation, logger);
}

// "?key=value&..." of pairs whose values are encoded here.
QString query(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList encoded;
    // Only the value is encoded; the key goes in as it is and must be plain text that is legal in
    // a query. Values have to arrive unencoded, or their percent signs would be encoded a second
    // time.
    for (const auto &[key, value] : pairs)
        encoded << key + QLatin1Char('=') + POSClient::queryValue(value);
    return QLatin1Char('?') + encoded.join(QLatin1Char('&'));
}

QList<std::pair<QString, QString>> withPage(QList<std::pair<QString, QString>> pairs, const std::optional<QString> &page)
{
    // Without a page the parameter is left out altogether rather than sent empty. A page that is
    // set is added even when its text is empty.
    if (page)
        pairs.append({QStringLiteral("page"), *page});
    return pairs;
}

} // namespace

// Encodes everything but letters, digits and "-._~", a slash included, so a value stays one
// segment of the path: "A/1" becomes "A%2F1". The result is pure ASCII, which is why fromLatin1
// loses nothing.
QString POSClient::pathSegment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString POSClient::queryValue(const QString &value)
{
    // Spaces are left out of the encoding and then turned into plus signs. A plus in the value has
    // become %2B by then, so the two stay apart: "a b+c" gives "a+b%2Bc".
    return QString::fromLatin1(QUrl::toPercentEncoding(value, " ").replace(' ', '+'));
}

POSClient::Request POSClient::request(QString operation, QByteArray method, QString address, std::optional<QByteArray> body) const
{
    // Read per call: a new sign-in takes effect at the next operation.
    const QString &token = m_appModel.token();
    // An empty token means nobody is signed in as far as the request goes: it is passed on as no
    // token, not as an empty one. The token is copied, so a sign-in during the exchange leaves
    // this request as it was.
    return {std::move(operation), std::move(method), std::move(address), std::move(body),
            token.isEmpty() ? std::nullopt : std::optional<QString>(token), m_logger};
}

// Sends a request whose answer holds a record of type T, which read makes from the envelope's
// data. The parameters are taken by value because callers pass temporaries and return the task
// without awaiting it. As the template's body is in this source file, other source files cannot
// instantiate it.
template<typename T>
QCoro::Task<ApiResult<T>> POSClient::send(Request request, QString record, DataReader<T> read)
{
    HttpResponse response =
        co_await exchange(request.operation, request.method, request.address, request.body, request.token, request.logger);
    // A master-data page is large: its text goes as soon as it is read, before its records are made.
    QJsonValue json;
    {
        // exchange leaves response.body empty, so the UTF-8 copy is the last holder of the text
        // here, and it goes at the end of this block. Only the status code of the response is used
        // later.
        const QByteArray text = std::exchange(response.body, QString()).toUtf8();
        response.bodyBytes.clear();
        json = JsonReader::parse(text);
    }
    // The lambda holds read and record by reference, which is enough because it is used while
    // fromJson runs, before this coroutine ends.
    const ApiResponse<T> envelope =
        ApiResponse<T>::fromJson(json, [&](const QJsonValue &data) { return read(JsonReader(data, record)); });
    // The records are made by now, so the parsed tree is released before the result is built from
    // the envelope.
    json = QJsonValue();
    co_return ApiResult<T>::ofAnswer(response.statusCode, envelope, request.logger, request.operation);
}

// For operations whose answer is not read into a record: the caller gets any data as a JSON value.
// The request is taken by value for the same reason as in send.
QCoro::Task<ApiResult<QJsonValue>> POSClient::sendWithoutData(Request request)
{
    const HttpResponse response =
        co_await exchange(request.operation, request.method, request.address, request.body, request.token, request.logger);
    NoDataResponse envelope = NoDataResponse::fromJson(JsonReader::parse(response.body.toUtf8()));
    // Data is optional in this envelope, so it has to be tested before it is dereferenced; an
    // answer without it stays without.
    if (envelope.data)
        envelope.data = JsonReader::plain(*envelope.data);
    co_return ApiResult<QJsonValue>::ofAnswer(response.statusCode, envelope, request.logger, request.operation);
}

QCoro::Task<ApiResult<POSProfileListOutputModel>> POSClient::getProfiles() const
{
    return send<POSProfileListOutputModel>(request(QStringLiteral("getProfiles"), kGet, QStringLiteral("/api/pos/profiles")),
                                           QStringLiteral("POSProfileListOutputModel"), POSProfileListOutputModel::fromJson);
}

QCoro::Task<ApiResult<POSMasterDataOutputModel>> POSClient::getMasterData(QString deviceId, QString posProfileId) const
{
    // The version is chosen per operation: this one sends 7, others send 2 or 3 or none at all.
    // Raising it here leaves the others alone, but POSMasterDataOutputModel has to be able to read
    // the new answer.
    const QString address = QStringLiteral("/api/pos/masterdata")
        + query({{QStringLiteral("apiVersion"), QStringLiteral("7")},
                 {QStringLiteral("deviceId"), deviceId},
                 {QStringLiteral("posProfileId"), posProfileId}});
    return send<POSMasterDataOutputModel>(request(QStringLiteral("getMasterData"), kGet, address),
                                          QStringLiteral("POSMasterDataOutputModel"), POSMasterDataOutputModel::fromJson);
}

// Asks for one page per call and does not follow the pages itself; the caller repeats the call
// with the next page. The item-price and customer downloads below work alike.
QCoro::Task<ApiResult<MasterItemDataOut>> POSClient::getMasterItemData(QString posProfileId, std::optional<QString> page) const
{
    const QString address =
        QStringLiteral("/api/pos/masterdata/items") + query(withPage({{QStringLiteral("posProfileId"), posProfileId}}, page));
    return send<MasterItemDataOut>(request(QStringLiteral("getMasterItemData"), kGet, address),
                                   QStringLiteral("MasterItemDataOut"), MasterItemDataOut::fromJson);
}

QCoro::Task<ApiResult<MasterItemPriceOut>> POSClient::getMasterItemPriceData(QString posProfileId, std::optional<QString> page) const
{
    const QString address =
        QStringLiteral("/api/pos/masterdata/item-prices") + query(withPage({{QStringLiteral("posProfileId"), posProfileId}}, page));
    return send<MasterItemPriceOut>(request(QStringLiteral("getMasterItemPriceData"), kGet, address),
                                    QStringLiteral("MasterItemPriceOut"), MasterItemPriceOut::fromJson);
}

QCoro::Task<ApiResult<MasterCustomerDataOut>> POSClient::getMasterCustomerData(QString posProfileId, std::optional<QString> page) const
{
    const QString address =
        QStringLiteral("/api/pos/masterdata/customers") + query(withPage({{QStringLiteral("posProfileId"), posProfileId}}, page));
    return send<MasterCustomerDataOut>(request(QStringLiteral("getMasterCustomerData"), kGet, address),
                                       QStringLiteral("MasterCustomerDataOut"), MasterCustomerDataOut::fromJson);
}

QCoro::Task<ApiResult<POSOpenShiftOutputModel>> POSClient::openShift(POSOpenShiftInputModel input) const
{
    // The first toJson gives the input's JSON, the second the bytes that go out as the body; the
    // other methods that post an input model do the same.
    return send<POSOpenShiftOutputModel>(
        request(QStringLiteral("openShift"), kPost, QStringLiteral("/api/pos/shifts/open"), input.toJson().toJson()),
        QStringLiteral("POSOpenShiftOutputModel"), POSOpenShiftOutputModel::fromJson);
}

QCoro::Task<ApiResult<POSCloseShiftOutputModel>> POSClient::closeShift(QString openShiftId, POSCloseShiftInputModel input) const
{
    // The id stands inside the path, so it is encoded as a segment: "S/7" gives
    // "/api/pos/shifts/S%2F7/close", where a bare slash would name another path.
    const QString address = QStringLiteral("/api/pos/shifts/") + pathSegment(openShiftId) + QStringLiteral("/close");
    return send<POSCloseShiftOutputModel>(request(QStringLiteral("closeShift"), kPost, address, input.toJson().toJson()),
                                          QStringLiteral("POSCloseShiftOutputModel"), POSCloseShiftOutputModel::fromJson);
}

QCoro::Task<ApiResult<QJsonValue>> POSClient::syncTransactions(QList<POSSyncTransactionInputModel> transactions) const
{
    // Here the version travels as a number in the body, not in the address. All transactions go in
    // a single request, and an empty list is sent too, so a caller with nothing to sync should not
    // call.
    const JsonWriter body = JsonWriter()
                                .integer(QStringLiteral("apiVersion"), 2)
                                .flag(QStringLiteral("awaitValidation"), false)
                                .list(QStringLiteral("transactions"), transactions);
    return sendWithoutData(request(QStringLiteral("syncTransactions"), kPost, QStringLiteral("/api/pos/sync"), body.toJson()));
}

QCoro::Task<ApiResult<POSDraftInvoiceOutputModel>> POSClient::createDraftInvoice(ValidateTransactionInputModel input) const
{
    // The version is written straight into the address, which works because it is fixed text; a
    // value that varies has to go through query() to be encoded.
    return send<POSDraftInvoiceOutputModel>(request(QStringLiteral("createDraftInvoice"), kPost,
                                                    QStringLiteral("/api/pos/create-update-validate-draft-invoice?apiVersion=2"),
                                                    input.toJson().toJson()),
                                            QStringLiteral("POSDraftInvoiceOutputModel"), POSDraftInvoiceOutputModel::fromJson);
}

QCoro::Task<ApiResult<SearchInvoicesOut>> POSClient::searchInvoices(SearchInvoicesQuery search) const
{
    // These three are sent with every search. The count is fixed at 20, so a caller moves through
    // the results by the offset alone. Profile P1, offset 20 and the search text "red tea" give
    // "?posProfileId=P1&offset=20&count=20&search=red+tea".
    QList<std::pair<QString, QString>> pairs{{QStringLiteral("posProfileId"), search.posProfileId},
                                             {QStringLiteral("offset"), QString::number(search.offset)},
                                             {QStringLiteral("count"), QStringLiteral("20")}};
    const std::pair<QString, QString> texts[] = {{QStringLiteral("search"), search.search},
                                                 {QStringLiteral("customerName"), search.customerName},
                                                 {QStringLiteral("customerMobile"), search.customerMobile},
                                                 {QStringLiteral("invoiceNumber"), search.invoiceNumber},
                                                 {QStringLiteral("sort"), search.sort}};
    for (const auto &pair : texts) {
        // An empty text means no filter, so its parameter is left out instead of being sent with
        // an empty value.
        if (!pair.second.isEmpty())
            pairs.append(pair);
    }
    // The two dates are independent: either can be sent without the other. startOfDay makes the
    // date-time that asDate is given from the plain date.
    if (search.from)
        pairs.append({QStringLiteral("from"), DateTimeHelper::asDate(search.from->startOfDay())});
    if (search.to)
        pairs.append({QStringLiteral("to"), DateTimeHelper::asDate(search.to->startOfDay())});
    return send<SearchInvoicesOut>(request(QStringLiteral("searchInvoices"), kGet, QStringLiteral("/api/pos/invoices") + query(pairs)),
                                   QStringLiteral("SearchInvoicesOut"), SearchInvoicesOut::fromJson);
}

QCoro::Task<ApiResult<InvoiceDetailsOutputModel>> POSClient::getInvoiceDetails(QString invoiceId) const
{
    // A question mark in the id becomes %3F, so the query starts only at the version that follows.
    const QString address = QStringLiteral("/api/pos/invoice-details/") + pathSegment(invoiceId) + QStringLiteral("?apiVersion=3");
    return send<InvoiceDetailsOutputModel>(request(QStringLiteral("getInvoiceDetails"), kGet, address),
                                           QStringLiteral("InvoiceDetailsOutputModel"), InvoiceDetailsOutputModel::fromJson);
}

QCoro::Task<ApiResult<POSStockItemAvailabilityOutputModel>>
POSClient::getStockItemsAvailability(QStringList itemIds, QString posProfileId, QString requestedType) const
{
    // The ids go in the body, so a long list does not lengthen the address. JSON keys are
    // case-sensitive, so "Items" has to keep its capital.
    const JsonWriter body = JsonWriter()
                                .text(QStringLiteral("posProfileId"), posProfileId)
                                .texts(QStringLiteral("Items"), itemIds)
                                .text(QStringLiteral("requestedType"), requestedType);
    // The path is spelt so by the service.
    return send<POSStockItemAvailabilityOutputModel>(
        request(QStringLiteral("getStockItemsAvailability"), kPost, QStringLiteral("/api/pos/stock-item-availiabilty?apiVersion=2"),
                body.toJson()),
        QStringLiteral("POSStockItemAvailabilityOutputModel"), POSStockItemAvailabilityOutputModel::fromJson);
}

QCoro::Task<ApiResult<POSCustomerBalanceOutputModel>> POSClient::getCustomerBalance(QString customerId, QString posProfileId) const
{
    // The two values need different encodings: a space in the customer id becomes %20 in the path,
    // where a plus would stay a plus, while one in the profile id becomes a plus in the query.
    // This key is spelt with a capital P, unlike the other operations.
    const QString address = QStringLiteral("/api/pos/customers/") + pathSegment(customerId) + QStringLiteral("/balance")
        + query({{QStringLiteral("PosProfileId"), posProfileId}});
    return send<POSCustomerBalanceOutputModel>(request(QStringLiteral("getCustomerBalance"), kGet, address),
                                               QStringLiteral("POSCustomerBalanceOutputModel"), POSCustomerBalanceOutputModel::fromJson);
}

// The model is used again after the await, when getID makes the result from it and the answer's
// data. It is taken by value, so it lives in the coroutine's frame until then.
QCoro::Task<ApiResult<POSCustomerCreationModel>> POSClient::createCustomer(POSCustomerCreationModel model) const
{
    const Request sent = request(QStringLiteral("createCustomer"), kPost, QStringLiteral("/api/pos/create-customer?apiVersion=2"),
                           model.toJson().toJson());
    const HttpResponse response = co_await exchange(sent.operation, sent.method, sent.address, sent.body, sent.token, sent.logger);
    QJsonValue json = JsonReader::parse(response.body.toUtf8());
    // This answer's validation errors are never looked at: a failure's text is its error message.
    if (json.isObject()) {
        // toObject gives a copy, so the changed object has to be put back into json. Removing a
        // key that is absent does nothing, and an answer that is not an object reaches the
        // envelope as it came.
        QJsonObject object = json.toObject();
        object.remove(QStringLiteral("validationErrors"));
        json = object;
    }
    const auto envelope = ApiResponse<POSCustomerCreationModel>::fromJson(json, [&](const QJsonValue &data) {
        return model.getID(JsonReader(data, QStringLiteral("POSCustomerCreationModel")));
    });
    co_return ApiResult<POSCustomerCreationModel>::ofAnswer(response.statusCode, envelope, sent.logger, sent.operation);
}

QCoro::Task<ApiResult<QJsonValue>> POSClient::updateCustomer(UpdateCustomerIn input) const
{
    return sendWithoutData(
        request(QStringLiteral("updateCustomer"), kPost, QStringLiteral("/api/pos/update-customer"), input.toJson().toJson()));
}

QCoro::Task<ApiResult<CustomerAddressOutputModel>> POSClient::updateCustomerAddress(UpdateCustomerAddressIn input) const
{
    return send<CustomerAddressOutputModel>(request(QStringLiteral("updateCustomerAddress"), kPost,
                                                    QStringLiteral("/api/pos/update-customer-address"), input.toJson().toJson()),
                                            QStringLiteral("CustomerAddressOutputModel"), CustomerAddressOutputModel::fromJson);
}

QCoro::Task<ApiResult<CustomerAddressOutputModel>> POSClient::createCustomerAddress(CustomerAddressInputModel input) const
{
    // The operation name passed to ApiCalls and the path are separate texts: this operation is
    // called createCustomerAddress but posts to add-customer-address.
    return send<CustomerAddressOutputModel>(request(QStringLiteral("createCustomerAddress"), kPost,
                                                    QStringLiteral("/api/pos/add-customer-address"), input.toJson().toJson()),
                                            QStringLiteral("CustomerAddressOutputModel"), CustomerAddressOutputModel::fromJson);
}

QCoro::Task<ApiResult<QJsonValue>> POSClient::createCustomerEmail(CustomerEmailIn input) const
{
    return sendWithoutData(request(QStringLiteral("createCustomerEmail"), kPost, QStringLiteral("/api/pos/create-customer-email"),
                                   input.toJson().toJson()));
}

QCoro::Task<ApiResult<QJsonValue>> POSClient::createCustomerPhone(CustomerPhoneIn input) const
{
    return sendWithoutData(request(QStringLiteral("createCustomerPhone"), kPost, QStringLiteral("/api/pos/create-customer-phone"),
                                   input.toJson().toJson()));
}

QCoro::Task<ApiResult<QJsonValue>> POSClient::deleteCustomerAddress(QString customerId, QString addressId) const
{
    // Both ids go in the query because exchange sends no body with a DELETE; the two deletions
    // below follow the same pattern.
    const QString address = QStringLiteral("/api/pos/delete-customer-address")
        + query({{QStringLiteral("customerId"), customerId}, {QStringLiteral("addressId"), addressId}});
    return sendWithoutData(request(QStringLiteral("deleteCustomerAddress"), kDelete, address));
}

QCoro::Task<ApiResult<QJsonValue>> POSClient::deleteCustomerEmail(QString customerId, QString email) const
{
    const QString address = QStringLiteral("/api/pos/delete-customer-email")
        + query({{QStringLiteral("customerId"), customerId}, {QStringLiteral("email"), email}});
    return sendWithoutData(request(QStringLiteral("deleteCustomerEmail"), kDelete, address));
}

QCoro::Task<ApiResult<QJsonValue>> POSClient::deleteCustomerPhone(QString customerId, QString phone) const
{
    // The encoding matters for numbers with a country code: "+1 555" is sent as "%2B1+555", as a
    // bare plus would be read as a space.
    const QString address = QStringLiteral("/api/pos/delete-customer-phone")
        + query({{QStringLiteral("customerId"), customerId}, {QStringLiteral("phone"), phone}});
    return sendWithoutData(request(QStringLiteral("deleteCustomerPhone"), kDelete, address));
}

QCoro::Task<ApiResult<POSPaymentEntryMasterDataOutputModel>> POSClient::getPaymentEntryMasterData(QString posProfileId) const
{
    const QString address = QStringLiteral("/api/pos/payment-entries/master-data") + query({{QStringLiteral("posProfileId"), posProfileId}});
    return send<POSPaymentEntryMasterDataOutputModel>(
        request(QStringLiteral("getPaymentEntryMasterData"), kGet, address), QStringLiteral("POSPaymentEntryMasterDataOutputModel"),
        POSPaymentEntryMasterDataOutputModel::fromJson);
}

QCoro::Task<ApiResult<POSSubmitPaymentEntryOutputModel>> POSClient::submitPaymentEntry(POSSubmitPaymentEntryInputModel input) const
{
    // Posts to the path above that of the master data, which is fetched by GET from
    // "/payment-entries/master-data".
    return send<POSSubmitPaymentEntryOutputModel>(
        request(QStringLiteral("submitPaymentEntry"), kPost, QStringLiteral("/api/pos/payment-entries"), input.toJson().toJson()),
        QStringLiteral("POSSubmitPaymentEntryOutputModel"), POSSubmitPaymentEntryOutputModel::fromJson);
}
