/*
 * Holds the parts of a profile's master data as plain structs, each read from JSON by a static
 * fromJson and written back by toJson. POSMasterDataOutputModel is the root: it holds lists of the
 * smaller models and nests POSLookupsOutputModel for the lookup lists. Taxes, payment methods,
 * batches and serials can also convert themselves to the domain types the sale works with, while
 * the other models declared here offer only the JSON pair.
 */
#pragma once

#include "pos_v3/database/pos_batch.h"
#include "pos_v3/models/json_reader.h"
#include "pos_v3/models/json_writer.h"
#include "pos_v3/models/master_customer_data_out.h"
#include "pos_v3/models/pos_payment_method.h"
#include "pos_v3/models/pos_serial.h"
#include "pos_v3/models/sales_tax.h"

#include <QList>
#include <QString>

#include <optional>

struct CityOutputModel
{
    QString id;
    QString title;
    // Cities refer to their country by id, and areas to their city, so the lists stay flat and a
    // reader has to join them.
    QString countryId;

    [[nodiscard]] static CityOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

struct AreaOutputModel
{
    QString id;
    QString title;
    QString cityId;

    [[nodiscard]] static AreaOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

struct CountryOutputModel
{
    QString id;
    QString title;
    QString countryCode;

    [[nodiscard]] static CountryOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

struct ActiveIngredientOutputModel
{
    QString id;
    QString title;
    QString group;

    [[nodiscard]] static ActiveIngredientOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

struct UOMOutputModel
{
    QString id;
    bool mustBeWholeNumber = false;

    [[nodiscard]] static UOMOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

struct SalesTaxOutputModel
{
    QString id;
    QString title;
    double rate = 0;
    bool isIncluded = false;

    [[nodiscard]] static SalesTaxOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // Fills SalesTax by position. id and title are both QString, so swapping them would still
    // compile and put each text in the wrong place.
    [[nodiscard]] SalesTax toDomainModel() const { return {id, title, rate, isIncluded}; }
};

struct POSPaymentMethodOutputModel
{
    QString id;
    QString title;
    bool allowInReturns = false;

    [[nodiscard]] static POSPaymentMethodOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // Plain strings go into the optional id and title, so the domain object has both set even when
    // a text is empty.
    [[nodiscard]] POSPaymentMethod toDomainModel() const { return {id, title, allowInReturns}; }
};

struct POSBatchOutputModel
{
    QString batchId;
    // The dates stay as text, and no value means the batch carries none, which is not the same as
    // an empty text.
    std::optional<QString> productionDate;
    std::optional<QString> expiryDate;
    QString itemCode;
    double batchQty = 0;

    [[nodiscard]] static POSBatchOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    // The two dates are neighbours of the same type, so only their order here keeps them apart.
    [[nodiscard]] POSBatch toDomain() const { return {batchId, productionDate, expiryDate, itemCode, batchQty}; }
};

struct POSSerialOutputModel
{
    QString serialNumber;
    QString itemCode;
    std::optional<QString> batchNumber;
    QString status;

    [[nodiscard]] static POSSerialOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
    [[nodiscard]] POSSerial toDomainModel() const { return {serialNumber, itemCode, batchNumber, status}; }
};

// The lookup lists of a profile's master data.
struct POSLookupsOutputModel
{
    QList<LocalizedObject> customerGroups;
    QList<LocalizedObject> customerTypes;
    QList<LocalizedObject> territories;
    QList<LocalizedObject> itemGroups;
    QList<CityOutputModel> cities;
    QList<AreaOutputModel> areas;
    QList<LocalizedObject> addressTypes;

    [[nodiscard]] static POSLookupsOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};

// Everything of a profile that does not come in pages.
struct POSMasterDataOutputModel
{
    // Flags and numbers start as false and 0, so a default-constructed object has defined values
    // before anything is filled in.
    bool allowGrandTotalDiscount = false;
    double maxGrandTotalDiscountPercentage = 0;
    double maxGrandTotalDiscountAmount = 0;
    bool allowSupervisorBypassInvoiceGrandTotalDiscount = false;
    bool allowPartialPayment = false;
    bool allowItemRateEditOnSales = false;
    bool allowItemRateEditOnReturnItem = false;
    // A plain bool here, while POSProfileData keeps its setting of this name as an optional.
    bool allowItemRateEditOnReturnInvoice = false;
    bool forceOnlineMode = false;
    std::optional<QString> deviceName;
    LocalizedObject currency;
    QList<POSPaymentMethodOutputModel> paymentMethods;
    POSLookupsOutputModel lookups;
    std::optional<QString> printFormat;
    // Has no value when the profile names no cash customer, so test it before dereferencing.
    std::optional<CustomerOut> cashCustomer;
    QList<LocalizedObject> itemGroupsRestrictedInReturn;
    qint64 updateItemStockIntervalInMinutes = 0;
    double offlineCreditLimit = 0;
    QString defaultCountryCode;
    QList<SalesTaxOutputModel> taxes;
    bool hideUnavailableItems = false;
    QList<POSBatchOutputModel> batches;
    QList<POSSerialOutputModel> serials;
    QString warehouse;
    bool validateOnChange = false;
    QList<ActiveIngredientOutputModel> activeIngredients;
    QList<CountryOutputModel> countries;
    QList<UOMOutputModel> uoms;

    [[nodiscard]] static POSMasterDataOutputModel fromJson(const JsonReader &json);
    [[nodiscard]] JsonWriter toJson() const;
};
