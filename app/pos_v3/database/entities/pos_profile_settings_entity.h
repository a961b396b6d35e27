/*
 * Describes the settings row of a POS profile: discount limits, rate editing rights, offline and
 * stock behaviour, and defaults for the sale, all mapped to columns by name.
 */
#pragma once

#include "pos_v3/database/sql_row.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// The settings of a POS profile.
struct POSProfileSettingsEntity
{
    QString posProfileId;
    bool allowGrandTotalDiscount = false;
    // A percentage, next to a limit given as an amount; both start at 0.0, and nothing in this
    // struct ties them to allowGrandTotalDiscount.
    double maxGrandTotalDiscountPercentage = 0.0;
    double maxGrandTotalDiscountAmount = 0.0;
    bool forceOnlineMode = false;
    bool allowPartialPayment = false;
    bool allowItemRateEditOnSales = false;
    bool allowItemRateEditOnReturnItem = false;
    // Has three states, unlike the bools around it: empty, false and true. Testing the optional
    // itself only shows that a value is present, so an optional holding false passes such a test;
    // read the value.
    std::optional<bool> allowItemRateEditOnReturnInvoice;
    std::optional<QString> deviceName;
    QString currency;
    std::optional<QString> defaultCustomerId;
    QString receiptPrintFormat;
    bool allowSupervisorToBypassInvoiceGrandTotalDiscount = false;
    double offlineMaximumCustomerCreditLimit = 0.0;
    // Counts whole minutes: 5 here is 5 x 60 x 1000 = 300000 for a timer in milliseconds. It is 0
    // until set.
    qint64 updateItemStockIntervalInMinutes = 0;
    bool hideUnavailableItems = false;
    QString defaultCountryCode;
    bool validateOnChange = false;
    QString warehouse;
    std::optional<qint64> dbId;
    std::optional<QString> lastUpdateLocal;
    std::optional<QString> lastUpdateServer;

    static constexpr const char *tableName = "POSProfileSettingsEntity";
    static auto columns()
    {
        // Many members here share the type bool, so a name paired with the wrong one of them still
        // compiles and would move one setting's value into another. Check both halves of a line
        // when editing.
        return std::make_tuple(
            column("posProfileId", &POSProfileSettingsEntity::posProfileId),
            column("allowGrandTotalDiscount", &POSProfileSettingsEntity::allowGrandTotalDiscount),
            column("maxGrandTotalDiscountPercentage", &POSProfileSettingsEntity::maxGrandTotalDiscountPercentage),
            column("maxGrandTotalDiscountAmount", &POSProfileSettingsEntity::maxGrandTotalDiscountAmount),
            column("forceOnlineMode", &POSProfileSettingsEntity::forceOnlineMode),
            column("allowPartialPayment", &POSProfileSettingsEntity::allowPartialPayment),
            column("allowItemRateEditOnSales", &POSProfileSettingsEntity::allowItemRateEditOnSales),
            column("allowItemRateEditOnReturnItem", &POSProfileSettingsEntity::allowItemRateEditOnReturnItem),
            column("allowItemRateEditOnReturnInvoice", &POSProfileSettingsEntity::allowItemRateEditOnReturnInvoice),
            column("deviceName", &POSProfileSettingsEntity::deviceName),
            column("currency", &POSProfileSettingsEntity::currency),
            column("defaultCustomerId", &POSProfileSettingsEntity::defaultCustomerId),
            column("receiptPrintFormat", &POSProfileSettingsEntity::receiptPrintFormat),
            column("allowSupervisorToBypassInvoiceGrandTotalDiscount", &POSProfileSettingsEntity::allowSupervisorToBypassInvoiceGrandTotalDiscount),
            column("offlineMaximumCustomerCreditLimit", &POSProfileSettingsEntity::offlineMaximumCustomerCreditLimit),
            column("updateItemStockIntervalInMinutes", &POSProfileSettingsEntity::updateItemStockIntervalInMinutes),
            column("hideUnavailableItems", &POSProfileSettingsEntity::hideUnavailableItems),
            column("defaultCountryCode", &POSProfileSettingsEntity::defaultCountryCode),
            column("validateOnChange", &POSProfileSettingsEntity::validateOnChange),
            column("warehouse", &POSProfileSettingsEntity::warehouse),
            column("dbId", &POSProfileSettingsEntity::dbId),
            column("lastUpdateLocal", &POSProfileSettingsEntity::lastUpdateLocal),
            column("lastUpdateServer", &POSProfileSettingsEntity::lastUpdateServer));
    }
    // Uses the row number and not posProfileId, so finding a profile's settings takes a condition
    // on posProfileId.
    static QStringList keyColumns() { return {QStringLiteral("dbId")}; }
};
