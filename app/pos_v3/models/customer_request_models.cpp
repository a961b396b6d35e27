/*
 * Converts customer edits into request bodies and service replies into structs. For an address,
 * fromDomainModel() first checks that the ids the service needs are there and flattens country,
 * city and area to those ids; toJson() then writes the result without further checks. The reply
 * models read and write the same keys, so a key changed in one direction must be changed in the
 * other.
 */
#include "pos_v3/models/customer_request_models.h"

#include <stdexcept>

namespace {

// Only an absent id throws; an empty string passes through. The text in what ends the exception
// message, as in "An address needs a city id".
QString requiredId(const std::optional<QString> &id, const char *what)
{
    if (!id)
        throw std::invalid_argument(std::string("An address needs ") + what);
    return *id;
}

} // namespace

JsonWriter UpdateCustomerIn::toJson() const
{
    return JsonWriter().text(QStringLiteral("customerId"), customerId).text(QStringLiteral("notes"), notes);
}

CustomerAddressInputModel CustomerAddressInputModel::fromDomainModel(const CustomerAddress &address)
{
    // Values are matched to fields by position, and the list is evaluated left to right, so a
    // missing country is reported before a missing city. The area may be absent, or present
    // without an id; both give no area.
    return {address.customerId,
            requiredId(address.country.id, "a country id"),
            requiredId(address.city.id, "a city id"),
            address.area ? address.area->id : std::nullopt,
            address.addressType,
            address.addressTitle,
            address.addressLine1,
            address.addressLine2};
}

JsonWriter CustomerAddressInputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("customerId"), customerId)
        .text(QStringLiteral("country"), country)
        .text(QStringLiteral("city"), city)
        .text(QStringLiteral("area"), area)
        .text(QStringLiteral("addressType"), addressType)
        .text(QStringLiteral("addressTitle"), addressTitle)
        .text(QStringLiteral("addressLine1"), addressLine1)
        .text(QStringLiteral("addressLine2"), addressLine2);
}

UpdateCustomerAddressIn UpdateCustomerAddressIn::fromDomainModel(const CustomerAddress &address)
{
    // The address id is checked first, so an address not yet created fails here before its country
    // and city are looked at.
    return {requiredId(address.addressId, "an address id"), CustomerAddressInputModel::fromDomainModel(address)};
}

JsonWriter UpdateCustomerAddressIn::toJson() const
{
    return JsonWriter().text(QStringLiteral("addressId"), addressId).object(QStringLiteral("address"), address.toJson());
}

JsonWriter CustomerEmailIn::toJson() const
{
    return JsonWriter().text(QStringLiteral("customerId"), customerId).text(QStringLiteral("email"), email);
}

JsonWriter CustomerPhoneIn::toJson() const
{
    return JsonWriter().text(QStringLiteral("customerId"), customerId).text(QStringLiteral("phone"), phone);
}

CustomerAddressOutputModel CustomerAddressOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("customerId")), json.text(QStringLiteral("address")), json.text(QStringLiteral("addressId"))};
}

POSCustomerBalanceOutputModel POSCustomerBalanceOutputModel::fromJson(const JsonReader &json)
{
    return {json.text(QStringLiteral("company")), json.number(QStringLiteral("totalUnpaid")), json.number(QStringLiteral("creditLimit"))};
}

JsonWriter CustomerAddressOutputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("customerId"), customerId)
        .text(QStringLiteral("address"), address)
        .text(QStringLiteral("addressId"), addressId);
}

JsonWriter POSCustomerBalanceOutputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("company"), company)
        .number(QStringLiteral("totalUnpaid"), totalUnpaid)
        .number(QStringLiteral("creditLimit"), creditLimit);
}
