/*
 * Converts the master data of a point-of-sale profile between JSON and structs, in both
 * directions. Reading starts at the master data object, which passes its lists, its lookups and
 * its cash customer to the readers of their types. Writing takes the same path with the same keys,
 * so every field has one line in a reader and one in a writer. The small records are filled by
 * position, while the large one is filled by field name.
 */
#include "pos_v3/models/pos_master_data_output_model.h"

CityOutputModel CityOutputModel::fromJson(const JsonReader &json)
{
    // Filled by position, so the order here must follow the struct's declaration. The values are
    // all read as text, and two of them swapped would go unnoticed by the compiler.
    return {json.text(QStringLiteral("id")), json.text(QStringLiteral("title")), json.text(QStringLiteral("countryId"))};
}

AreaOutputModel AreaOutputModel::fromJson(const JsonReader &json)
{
    // Same shape as a city, but linked to a city id where the city has a country id.
    return {json.text(QStringLiteral("id")), json.text(QStringLiteral("title")), json.text(QStringLiteral("cityId"))};
}

CountryOutputModel CountryOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("id")), json.text(QStringLiteral("title")), json.text(QStringLiteral("countryCode"))};
}

ActiveIngredientOutputModel ActiveIngredientOutputModel::fromJson(const JsonReader &json)
{
    // The group is a plain text, not an object with an id and a title like the groups among the
    // lookups.
    return {json.text(QStringLiteral("id")), json.text(QStringLiteral("title")), json.text(QStringLiteral("group"))};
}

UOMOutputModel UOMOutputModel::fromJson(const JsonReader &json)
{
    // A unit has no title here, so its id is all there is to name it by.
    return {json.text(QStringLiteral("id")), json.flag(QStringLiteral("mustBeWholeNumber"))};
}

SalesTaxOutputModel SalesTaxOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("id")), json.text(QStringLiteral("title")), json.number(QStringLiteral("rate")),
            json.flag(QStringLiteral("isIncluded"))};
}

POSPaymentMethodOutputModel POSPaymentMethodOutputModel::fromJson(const JsonReader &json)
{
    // The return flag is held per method, so one method can be allowed in returns while another is
    // not.
    return {json.text(QStringLiteral("id")), json.text(QStringLiteral("title")), json.flag(QStringLiteral("allowInReturns"))};
}

POSBatchOutputModel POSBatchOutputModel::fromJson(const JsonReader &json)
{
    // Both dates are optional and stay as the text received: nothing is parsed here, so a
    // malformed date gets through to whoever uses it.
    return {json.text(QStringLiteral("batchId")), json.optionalText(QStringLiteral("productionDate")),
            json.optionalText(QStringLiteral("expiryDate")), json.text(QStringLiteral("itemCode")),
            json.number(QStringLiteral("batchQty"))};
}

POSSerialOutputModel POSSerialOutputModel::fromJson(const JsonReader &json)
{
    // The batch number is optional, so a serial may come without one. The status is kept as
    // received and is not checked against a list of known values.
    return {json.text(QStringLiteral("serialNumber")), json.text(QStringLiteral("itemCode")),
            json.optionalText(QStringLiteral("batchNumber")), json.text(QStringLiteral("status"))};
}

POSLookupsOutputModel POSLookupsOutputModel::fromJson(const JsonReader &json)
{
    // Plain lookups share the localized reader. Cities and areas need their own because each entry
    // also carries the id of its parent.
    return {json.localizedList(QStringLiteral("customerGroups")),
            json.localizedList(QStringLiteral("customerTypes")),
            json.localizedList(QStringLiteral("territories")),
            json.localizedList(QStringLiteral("itemGroups")),
            json.list(QStringLiteral("cities"), CityOutputModel::fromJson),
            json.list(QStringLiteral("areas"), AreaOutputModel::fromJson),
            json.localizedList(QStringLiteral("addressTypes"))};
}

POSMasterDataOutputModel POSMasterDataOutputModel::fromJson(const JsonReader &json)
{
    // Built empty and then assigned by name, so these lines may stand in any order. The price is
    // that a forgotten field still compiles and silently keeps its initial value.
    POSMasterDataOutputModel data;
    data.allowGrandTotalDiscount = json.flag(QStringLiteral("allowGrandTotalDiscount"));
    data.maxGrandTotalDiscountPercentage = json.number(QStringLiteral("maxGrandTotalDiscountPercentage"));
    data.maxGrandTotalDiscountAmount = json.number(QStringLiteral("maxGrandTotalDiscountAmount"));
    data.allowSupervisorBypassInvoiceGrandTotalDiscount = json.flag(QStringLiteral("allowSupervisorBypassInvoiceGrandTotalDiscount"));
    data.allowPartialPayment = json.flag(QStringLiteral("allowPartialPayment"));
    data.allowItemRateEditOnSales = json.flag(QStringLiteral("allowItemRateEditOnSales"));
    data.allowItemRateEditOnReturnItem = json.flag(QStringLiteral("allowItemRateEditOnReturnItem"));
    data.allowItemRateEditOnReturnInvoice = json.flag(QStringLiteral("allowItemRateEditOnReturnInvoice"));
    data.forceOnlineMode = json.flag(QStringLiteral("forceOnlineMode"));
    data.deviceName = json.optionalText(QStringLiteral("deviceName"));
    data.currency = json.localized(QStringLiteral("currency"));
    data.paymentMethods = json.list(QStringLiteral("paymentMethods"), POSPaymentMethodOutputModel::fromJson);
    // The lookups sit in an object of their own, so their keys are looked up there and not beside
    // the settings.
    data.lookups = POSLookupsOutputModel::fromJson(json.object(QStringLiteral("lookups")));
    data.printFormat = json.optionalText(QStringLiteral("printFormat"));
    // Without a cash customer the field stays empty, which the writer below turns into an explicit
    // null.
    if (const auto customer = json.optionalObject(QStringLiteral("cashCustomer")))
        data.cashCustomer = CustomerOut::fromJson(*customer);
    data.itemGroupsRestrictedInReturn = json.localizedList(QStringLiteral("itemGroupsRestrictedInReturn"));
    // Read as a whole number, unlike the limits around it, which may have fractions.
    data.updateItemStockIntervalInMinutes = json.integer(QStringLiteral("updateItemStockIntervalInMinutes"));
    data.offlineCreditLimit = json.number(QStringLiteral("offlineCreditLimit"));
    data.defaultCountryCode = json.text(QStringLiteral("defaultCountryCode"));
    data.taxes = json.list(QStringLiteral("taxes"), SalesTaxOutputModel::fromJson);
    data.hideUnavailableItems = json.flag(QStringLiteral("hideUnavailableItems"));
    // Batches and serials arrive as flat lists beside the settings, and each entry names its item
    // by code.
    data.batches = json.list(QStringLiteral("batches"), POSBatchOutputModel::fromJson);
    data.serials = json.list(QStringLiteral("serials"), POSSerialOutputModel::fromJson);
    data.warehouse = json.text(QStringLiteral("warehouse"));
    data.validateOnChange = json.flag(QStringLiteral("validateOnChange"));
    data.activeIngredients = json.list(QStringLiteral("activeIngredients"), ActiveIngredientOutputModel::fromJson);
    data.countries = json.list(QStringLiteral("countries"), CountryOutputModel::fromJson);
    data.uoms = json.list(QStringLiteral("uoms"), UOMOutputModel::fromJson);
    return data;
}

JsonWriter CityOutputModel::toJson() const
{
    // Keys are spelled exactly as in the matching reader, and the same holds for the writers that
    // follow. A change to one side alone would break reading back what was written.
    return JsonWriter().text(QStringLiteral("id"), id).text(QStringLiteral("title"), title).text(QStringLiteral("countryId"), countryId);
}

JsonWriter AreaOutputModel::toJson() const
{
    return JsonWriter().text(QStringLiteral("id"), id).text(QStringLiteral("title"), title).text(QStringLiteral("cityId"), cityId);
}

JsonWriter CountryOutputModel::toJson() const
{
    return JsonWriter().text(QStringLiteral("id"), id).text(QStringLiteral("title"), title).text(QStringLiteral("countryCode"), countryCode);
}

JsonWriter ActiveIngredientOutputModel::toJson() const
{
    return JsonWriter().text(QStringLiteral("id"), id).text(QStringLiteral("title"), title).text(QStringLiteral("group"), group);
}

JsonWriter UOMOutputModel::toJson() const
{
    // The flag goes through the flag writer, matching the reader, so it stays a boolean and does
    // not become text.
    return JsonWriter().text(QStringLiteral("id"), id).flag(QStringLiteral("mustBeWholeNumber"), mustBeWholeNumber);
}

JsonWriter SalesTaxOutputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("id"), id)
        .text(QStringLiteral("title"), title)
        .number(QStringLiteral("rate"), rate)
        .flag(QStringLiteral("isIncluded"), isIncluded);
}

JsonWriter POSPaymentMethodOutputModel::toJson() const
{
    return JsonWriter().text(QStringLiteral("id"), id).text(QStringLiteral("title"), title).flag(QStringLiteral("allowInReturns"), allowInReturns);
}

JsonWriter POSBatchOutputModel::toJson() const
{
    // The optional dates are handed over as they are held, with no reformatting, so a date keeps
    // the form in which it was received.
    return JsonWriter()
        .text(QStringLiteral("batchId"), batchId)
        .text(QStringLiteral("productionDate"), productionDate)
        .text(QStringLiteral("expiryDate"), expiryDate)
        .text(QStringLiteral("itemCode"), itemCode)
        .number(QStringLiteral("batchQty"), batchQty);
}

JsonWriter POSSerialOutputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("serialNumber"), serialNumber)
        .text(QStringLiteral("itemCode"), itemCode)
        .text(QStringLiteral("batchNumber"), batchNumber)
        .text(QStringLiteral("status"), status);
}

JsonWriter POSLookupsOutputModel::toJson() const
{
    // Each list has to go through the same kind of call as in the reader: localized for the plain
    // lookups, an element writer for cities and areas.
    return JsonWriter()
        .localizedList(QStringLiteral("customerGroups"), customerGroups)
        .localizedList(QStringLiteral("customerTypes"), customerTypes)
        .localizedList(QStringLiteral("territories"), territories)
        .localizedList(QStringLiteral("itemGroups"), itemGroups)
        .list(QStringLiteral("cities"), cities)
        .list(QStringLiteral("areas"), areas)
        .localizedList(QStringLiteral("addressTypes"), addressTypes);
}

JsonWriter POSMasterDataOutputModel::toJson() const
{
    // A named writer is needed because the cash customer takes a branch, which a single chain of
    // calls cannot hold.
    JsonWriter json;
    // These calls change `json` itself, so the result of the chain can be dropped and the writing
    // continued below.
    json.flag(QStringLiteral("allowGrandTotalDiscount"), allowGrandTotalDiscount)
        .number(QStringLiteral("maxGrandTotalDiscountPercentage"), maxGrandTotalDiscountPercentage)
        .number(QStringLiteral("maxGrandTotalDiscountAmount"), maxGrandTotalDiscountAmount)
        .flag(QStringLiteral("allowSupervisorBypassInvoiceGrandTotalDiscount"), allowSupervisorBypassInvoiceGrandTotalDiscount)
        .flag(QStringLiteral("allowPartialPayment"), allowPartialPayment)
        .flag(QStringLiteral("allowItemRateEditOnSales"), allowItemRateEditOnSales)
        .flag(QStringLiteral("allowItemRateEditOnReturnItem"), allowItemRateEditOnReturnItem)
        .flag(QStringLiteral("allowItemRateEditOnReturnInvoice"), allowItemRateEditOnReturnInvoice)
        .flag(QStringLiteral("forceOnlineMode"), forceOnlineMode)
        .text(QStringLiteral("deviceName"), deviceName)
        .localized(QStringLiteral("currency"), currency)
        .list(QStringLiteral("paymentMethods"), paymentMethods)
        .object(QStringLiteral("lookups"), lookups.toJson())
        .text(QStringLiteral("printFormat"), printFormat);
    // The key is written in both cases, with null standing for no customer, so the output has the
    // same set of top-level keys either way.
    if (cashCustomer)
        json.object(QStringLiteral("cashCustomer"), cashCustomer->toJson());
    else
        json.null(QStringLiteral("cashCustomer"));
    // Continues on the same writer, so the result holds the first chain, the cash customer and
    // these fields together. A new setting needs a line here as well as in the reader.
    return json.localizedList(QStringLiteral("itemGroupsRestrictedInReturn"), itemGroupsRestrictedInReturn)
        .integer(QStringLiteral("updateItemStockIntervalInMinutes"), updateItemStockIntervalInMinutes)
        .number(QStringLiteral("offlineCreditLimit"), offlineCreditLimit)
        .text(QStringLiteral("defaultCountryCode"), defaultCountryCode)
        .list(QStringLiteral("taxes"), taxes)
        .flag(QStringLiteral("hideUnavailableItems"), hideUnavailableItems)
        .list(QStringLiteral("batches"), batches)
        .list(QStringLiteral("serials"), serials)
        .text(QStringLiteral("warehouse"), warehouse)
        .flag(QStringLiteral("validateOnChange"), validateOnChange)
        .list(QStringLiteral("activeIngredients"), activeIngredients)
        .list(QStringLiteral("countries"), countries)
        .list(QStringLiteral("uoms"), uoms);
}
