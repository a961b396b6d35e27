#include "pos_v3/models/master_item_data_out.h"

ItemTaxOut ItemTaxOut::fromJson(const JsonReader &json)
{
    // Filled by position, so id and rate have to stay in the order in which the struct declares
    // them. The rate may be written as 15 or 15.0, since `number` takes both.
    return {json.text(QStringLiteral("id")), json.number(QStringLiteral("rate"))};
}

ItemUOMOut ItemUOMOut::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("id")), json.number(QStringLiteral("conversionFactor"))};
}

ItemDrugInfoOut ItemDrugInfoOut::fromJson(const JsonReader &json)
{
    // Shortens the many optional texts below: a key that is missing or null leaves its field
    // unset, but one of another type still throws.
    const auto text = [&](const char *key) { return json.optionalText(QLatin1String(key)); };
    ItemDrugInfo info;
    info.manufacturingType = text("manufacturingType");
    info.manufacturingCompany = text("manufacturingCompany");
    info.keywords = text("keywords");
    info.warnings = text("warnings");
    info.notes = text("notes");
    // Unlike the texts, the flags, the storage temperature and the ingredient list are required
    // once drug details are sent at all. An empty `drugInfo` object therefore throws here, as
    // fastMovingItem is the first required key.
    info.fastMovingItem = json.flag(QStringLiteral("fastMovingItem"));
    info.refrigeratorClass = json.flag(QStringLiteral("refrigeratorClass"));
    info.shortageItem = json.flag(QStringLiteral("shortageItem"));
    info.genericName = text("genericName");
    info.company1 = text("company1");
    info.country1 = text("country1");
    info.company2 = text("company2");
    info.country2 = text("country2");
    info.drugRegistrationNumber = text("drugRegistrationNumber");
    info.storageTemperature = json.number(QStringLiteral("storageTemperature"));
    info.activeIngredientsCsv = text("activeIngredientsCsv");
    info.contractingClassification = text("contractingClassification");
    info.contractingBlockClassification = text("contractingBlockClassification");
    info.narcoticDrugsClassification = text("narcoticDrugsClassification");
    // This is a list of its own, read apart from activeIngredientsCsv; neither is derived from the
    // other, and they are not compared.
    info.activeIngredients = json.texts(QStringLiteral("activeIngredients"));
    info.arabicName = text("arabicName");
    info.drugRegistrationYear = text("drugRegistrationYear");
    info.shapeType = text("shapeType");
    return {info};
}

ItemOut ItemOut::fromJson(const JsonReader &json)
{
    ItemOut item;
    item.id = json.text(QStringLiteral("id"));
    item.title = json.text(QStringLiteral("title"));
    item.quantity = json.number(QStringLiteral("quantity"));
    item.priceListRate = json.number(QStringLiteral("priceListRate"));
    item.maxAllowedDiscountPercent = json.number(QStringLiteral("maxAllowedDiscountPercent"));
    item.itemGroup = json.localized(QStringLiteral("itemGroup"));
    item.barcodes = json.texts(QStringLiteral("barcodes"));
    // Taxes and units must be present as lists, though they may be empty. Each element is read
    // with a path such as `taxes[0]`, which an error then names.
    item.taxes = json.list(QStringLiteral("taxes"), ItemTaxOut::fromJson);
    item.imageUrl = json.optionalText(QStringLiteral("imageUrl"));
    item.uom = json.text(QStringLiteral("uom"));
    item.hasBatchNumber = json.flag(QStringLiteral("hasBatchNumber"));
    item.hasSerialNumber = json.flag(QStringLiteral("hasSerialNumber"));
    item.maxAllowedQtyPerTransaction = json.number(QStringLiteral("maxAllowedQtyPerTransaction"));
    item.uoms = json.list(QStringLiteral("uoms"), ItemUOMOut::fromJson);
    item.description = json.text(QStringLiteral("description"));
    // An item without drug details, whether the key is missing or null, keeps the field unset.
    // Details that are present but incomplete throw and fail the item.
    if (const auto drugInfo = json.optionalObject(QStringLiteral("drugInfo")))
        item.drugInfo = ItemDrugInfoOut::fromJson(*drugInfo);
    return item;
}

POSItem ItemOut::toDomainModel() const
{
    // Copies by field name because several names change on the way: uom becomes defaultUOM, and
    // hasBatchNumber and hasSerialNumber become isBatchRequired and isSerialRequired.
    POSItem item(id, title);
    item.itemGroup = itemGroup;
    item.priceListRate = priceListRate;
    item.imageUrl = imageUrl;
    item.maxAllowedDiscountPercent = maxAllowedDiscountPercent;
    item.barcodes = barcodes;
    // A tax or unit arrives nested in its item and does not name it, so the item's id is passed
    // along to each conversion.
    for (const ItemTaxOut &tax : taxes)
        item.taxes.append(tax.toDomainModel(id));
    for (const ItemUOMOut &unit : uoms)
        item.uoms.append(unit.toDomainModel(id));
    item.defaultUOM = uom;
    item.maxAllowedQtyPerTransaction = maxAllowedQtyPerTransaction;
    item.quantity = quantity;
    item.isBatchRequired = hasBatchNumber;
    item.isSerialRequired = hasSerialNumber;
    // The local field is assigned only when details were sent, so an item without them keeps
    // POSItem's default.
    if (drugInfo)
        item.drugInfo = drugInfo->toDomainModel();
    item.description = description;
    return item;
}

MasterItemDataOut MasterItemDataOut::fromJson(const JsonReader &json)
{
    // A missing or null nextPage stays unset. The count is read with `integer`, so 40 is accepted
    // and 40.0 is refused.
    return {json.optionalText(QStringLiteral("nextPage")), json.integer(QStringLiteral("numLeft")),
            json.list(QStringLiteral("items"), ItemOut::fromJson)};
}

ItemPriceOut ItemPriceOut::fromJson(const JsonReader &json)
{
    // Set by name, not by position, because ItemPrice declares its fields in another order than
    // they are read here.
    ItemPrice price;
    price.id = json.text(QStringLiteral("id"));
    price.priceListRate = json.number(QStringLiteral("priceListRate"));
    price.itemCode = json.text(QStringLiteral("itemCode"));
    // Batch and unit are the only parts of a price that may be absent. They stay unset instead of
    // becoming empty texts, so a price without a batch can be told from one with an empty batch.
    price.batchNumber = json.optionalText(QStringLiteral("batchNumber"));
    price.currency = json.text(QStringLiteral("currency"));
    price.uom = json.optionalText(QStringLiteral("uom"));
    price.priceList = json.text(QStringLiteral("priceList"));
    return {price};
}

MasterItemPriceOut MasterItemPriceOut::fromJson(const JsonReader &json)
{
    return {json.optionalText(QStringLiteral("nextPage")), json.integer(QStringLiteral("numLeft")),
            json.list(QStringLiteral("itemPrices"), ItemPriceOut::fromJson)};
}

JsonWriter ItemTaxOut::toJson() const
{
    return JsonWriter().text(QStringLiteral("id"), id).number(QStringLiteral("rate"), rate);
}

JsonWriter ItemUOMOut::toJson() const
{
    return JsonWriter().text(QStringLiteral("id"), id).number(QStringLiteral("conversionFactor"), conversionFactor);
}

JsonWriter ItemDrugInfoOut::toJson() const
{
    // Unset texts are written as null instead of being left out, so the object has the same keys
    // for each item and reads back to the same unset fields.
    return JsonWriter()
        .text(QStringLiteral("manufacturingType"), info.manufacturingType)
        .text(QStringLiteral("manufacturingCompany"), info.manufacturingCompany)
        .text(QStringLiteral("keywords"), info.keywords)
        .text(QStringLiteral("warnings"), info.warnings)
        .text(QStringLiteral("notes"), info.notes)
        .flag(QStringLiteral("fastMovingItem"), info.fastMovingItem)
        .flag(QStringLiteral("refrigeratorClass"), info.refrigeratorClass)
        .flag(QStringLiteral("shortageItem"), info.shortageItem)
        .text(QStringLiteral("genericName"), info.genericName)
        .text(QStringLiteral("company1"), info.company1)
        .text(QStringLiteral("country1"), info.country1)
        .text(QStringLiteral("company2"), info.company2)
        .text(QStringLiteral("country2"), info.country2)
        .text(QStringLiteral("drugRegistrationNumber"), info.drugRegistrationNumber)
        .number(QStringLiteral("storageTemperature"), info.storageTemperature)
        .text(QStringLiteral("activeIngredientsCsv"), info.activeIngredientsCsv)
        .text(QStringLiteral("contractingClassification"), info.contractingClassification)
        .text(QStringLiteral("contractingBlockClassification"), info.contractingBlockClassification)
        .text(QStringLiteral("narcoticDrugsClassification"), info.narcoticDrugsClassification)
        .texts(QStringLiteral("activeIngredients"), info.activeIngredients)
        .text(QStringLiteral("arabicName"), info.arabicName)
        .text(QStringLiteral("drugRegistrationYear"), info.drugRegistrationYear)
        .text(QStringLiteral("shapeType"), info.shapeType);
}

JsonWriter ItemOut::toJson() const
{
    // A named writer is needed because the last member depends on drugInfo. The calls below add to
    // this same object, and the return copies it out.
    JsonWriter json;
    json.text(QStringLiteral("id"), id)
        .text(QStringLiteral("title"), title)
        .number(QStringLiteral("quantity"), quantity)
        .number(QStringLiteral("priceListRate"), priceListRate)
        .number(QStringLiteral("maxAllowedDiscountPercent"), maxAllowedDiscountPercent)
        .localized(QStringLiteral("itemGroup"), itemGroup)
        .texts(QStringLiteral("barcodes"), barcodes)
        .list(QStringLiteral("taxes"), taxes)
        .text(QStringLiteral("imageUrl"), imageUrl)
        .text(QStringLiteral("uom"), uom)
        .flag(QStringLiteral("hasBatchNumber"), hasBatchNumber)
        .flag(QStringLiteral("hasSerialNumber"), hasSerialNumber)
        .number(QStringLiteral("maxAllowedQtyPerTransaction"), maxAllowedQtyPerTransaction)
        .list(QStringLiteral("uoms"), uoms)
        .text(QStringLiteral("description"), description);
    // Both branches add the key, so it is always written. Null reads back as an item without drug
    // details, whereas `{}` would be refused by ItemDrugInfoOut.
    return drugInfo ? json.object(QStringLiteral("drugInfo"), drugInfo->toJson()) : json.null(QStringLiteral("drugInfo"));
}

JsonWriter ItemPriceOut::toJson() const
{
    // A rate of 5 goes out as 5.0, which `number` reads back to the same value; an infinite or NaN
    // rate throws std::invalid_argument.
    return JsonWriter()
        .text(QStringLiteral("id"), price.id)
        .number(QStringLiteral("priceListRate"), price.priceListRate)
        .text(QStringLiteral("itemCode"), price.itemCode)
        .text(QStringLiteral("batchNumber"), price.batchNumber)
        .text(QStringLiteral("currency"), price.currency)
        .text(QStringLiteral("uom"), price.uom)
        .text(QStringLiteral("priceList"), price.priceList);
}
