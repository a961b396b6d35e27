/*
 * Gathers a profile's settings, limits and choice lists in one plain struct without behaviour,
 * with defaults that leave the flags off and the numbers at 0.
 */
#pragma once

#include "localized_object.h"
#include "pos_v3/models/pos_customer.h"
#include "pos_v3/models/pos_payment_method.h"
#include "pos_v3/models/sales_tax.h"

#include <QList>
#include <QString>

#include <optional>

// The settings of a point-of-sale profile as the sale uses them.
struct POSProfileData
{
    QString id;
    bool allowGrandTotalDiscount = false;
    double maxGrandTotalDiscountPercentage = 0;
    double maxGrandTotalDiscountAmount = 0;
    bool allowSupervisorToBypassInvoiceGrandTotalDiscount = false;
    bool forceOnlineMode = false;
    bool allowPartialPayment = false;
    bool allowItemRateEditOnSales = false;
    bool allowItemRateEditOnReturnItem = false;
    // Unlike the flags around it, this one can be unset, a third state besides true and false.
    // Test for a value first: the optional converts to true in a condition even when it holds
    // false.
    std::optional<bool> allowItemRateEditOnReturnInvoice;
    // No value and an empty name are different states.
    std::optional<QString> deviceName;
    LocalizedObject currency;
    // Null when the profile has no default customer.
    POSCustomerPtr defaultCustomer;
    QList<LocalizedObject> itemGroupsRestrictedInReturn;
    QString receiptPrintFormat;
    QList<SalesTax> salesTaxes;
    QList<POSPaymentMethod> paymentMethods;
    qint64 updateItemStockIntervalInMinutes = 0;
    double offlineMaximumCustomerCreditLimit = 0;
    QList<LocalizedObject> itemGroups;
    bool hideUnavailableItems = false;
    QList<LocalizedObject> customerGroups;
    QString defaultCountryCode;
    bool validateOnChange = false;
    QString warehouse;
};
