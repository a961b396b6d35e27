#pragma once

#include "api_result.h"
#include "localized_object.h"
#include "logger_with_tag.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/models/pos_cart.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/pos_draft_invoice_output_model.h"
#include "pos_v3/models/pos_transaction.h"
#include "pos_v3/models/validate_transaction_input_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>

class AppModel;

// How the sales screens send the cart to the service as a draft invoice. Nothing is caught here:
// transport failures reach the caller.
class POSTransactionManager
{
public:
    // What a draft request may carry beyond the sale itself.
    struct DraftOptions
    {
        bool bypassGrandTotalDiscountValidations = false;
        // The invoice a return is made against; sent only with a return.
        std::optional<QString> invoiceId;
        // The stored sale's local id.
        std::optional<QString> localId;
    };

    // What the cart and the sale's fields give to a draft request.
    struct DraftSale
    {
        QString currencyId;
        QString customerId;
        // The service's draft invoice id of this sale, none before its first validation.
        std::optional<QString> serverInvoiceId;
        bool isReturn = false;
        bool isSubmit = false;
        QString openShiftId;
        QList<LocalizedObject> paymentLines;
    };

    POSTransactionManager(const AppModel &appModel, POSSessionPtr session);

    // The cart is read before the call returns.
    QCoro::Task<ApiResult<POSDraftInvoiceOutputModel>> validateTransaction(const DraftSale &sale, const POSCart &cart,
                                                                           DraftOptions options);

    // A request built earlier, such as a recorded sale's submission, sent as it was built.
    QCoro::Task<ApiResult<POSDraftInvoiceOutputModel>> sendDraftRequest(ValidateTransactionInputModel request);

    // The draft request of a cart, money in two decimals, without the device id and the time that
    // sending adds.
    [[nodiscard]] static ValidateTransactionInputModel buildDraftRequest(const DraftSale &sale, const POSCart &cart,
                                                                         const DraftOptions &options);
    // The cart's lines as a draft request carries them.
    [[nodiscard]] static QList<POSItemCartInputModel> draftItems(const POSCart &cart);
    // A cart line as the service priced it in a draft reply (a return's reply read as positive), from
    // the stored item with `taxes` and `options`; the item's add-ons are not carried.
    [[nodiscard]] static CartLinePtr pricedLine(const POSItemCartOutputModel &reply, POSItem item, QList<CartLineTax> taxes,
                                                const LocalizedObject &currency, int lineNumber, CartLine::Options options);
    // The priced lines, the discount and the totals of a draft reply into the cart, at once.
    static void applyPricedCart(POSCart &cart, const QList<CartLinePtr> &lines, const POSDraftInvoiceOutputModel &draft);
    // Sends a draft request with `client`, adding the device id and the time when it has none.
    static QCoro::Task<ApiResult<POSDraftInvoiceOutputModel>> sendDraft(POSClient client, ValidateTransactionInputModel request);

private:
    POSSessionPtr m_session;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("POSTransactionManager"));
    POSClient m_client;
};
