#include "pos_v3/models/master_customer_data_out.h"

#include <stdexcept>

AddressOutputModel AddressOutputModel::fromJson(const JsonReader &json)
{
    // The values fill the struct by position, so their order has to match the declaration of its
    // fields. Most are plain texts, and a swapped pair would still compile.
    return {json.text(QStringLiteral("addressId")),    json.text(QStringLiteral("country")),
            json.text(QStringLiteral("city")),         json.optionalText(QStringLiteral("area")),
            json.text(QStringLiteral("addressType")),  json.text(QStringLiteral("addressTitle")),
            json.text(QStringLiteral("addressLine1")), json.optionalText(QStringLiteral("addressLine2"))};
}

CustomerAddress AddressOutputModel::toDomain(const QString &customerId) const
{
    CustomerAddress address;
    address.addressId = addressId;
    address.customerId = customerId;
    // The service sends only a text for each place, so that text serves as both of the first two
    // arguments. The last one links a city to its country and an area to its city: country "X" and
    // city "Y" give POSCity("Y", "Y", "X").
    address.country = Country(country, country, QString());
    address.city = POSCity(city, city, country);
    // Without an area the field keeps its default instead of getting an area made from nothing.
    if (area)
        address.area = POSArea(*area, *area, city);
    address.addressType = addressType;
    address.addressTitle = addressTitle;
    address.addressLine1 = addressLine1;
    address.addressLine2 = addressLine2;
    return address;
}

CustomerOut CustomerOut::fromJson(const JsonReader &json)
{
    CustomerOut customer;
    customer.id = json.optionalText(QStringLiteral("id"));
    customer.title = json.text(QStringLiteral("title"));
    customer.totalUnpaid = json.number(QStringLiteral("totalUnpaid"));
    customer.creditLimit = json.number(QStringLiteral("creditLimit"));
    customer.customerGroup = json.localized(QStringLiteral("customerGroup"));
    customer.customerType = json.localized(QStringLiteral("customerType"));
    customer.territory = json.localized(QStringLiteral("territory"));
    // The address list is required, though it may be empty.
    customer.customerAddresses = json.list(QStringLiteral("customerAddresses"), AddressOutputModel::fromJson);
    // Phones and e-mails may be missing or null and then become empty lists. That difference is
    // lost from here on: `toJson` writes them as `[]`.
    customer.customerPhones = json.optionalTexts(QStringLiteral("customerPhones")).value_or(QStringList());
    customer.customerEmails = json.optionalTexts(QStringLiteral("customerEmails")).value_or(QStringList());
    customer.profilePictureUrl = json.optionalText(QStringLiteral("profilePictureUrl"));
    customer.email = json.optionalText(QStringLiteral("email"));
    customer.nationalId = json.optionalText(QStringLiteral("nationalId"));
    customer.phone = json.optionalText(QStringLiteral("phone"));
    customer.notes = json.optionalText(QStringLiteral("notes"));
    return customer;
}

POSCustomerPtr CustomerOut::toDomainModel() const
{
    const bool hasLists = !customerPhones.isEmpty() || !customerEmails.isEmpty() || !customerAddresses.isEmpty();
    // The entries built below are tied to the customer by its id, so lists without one are refused
    // before anything is created. A customer with neither id nor lists passes.
    if (!id && hasLists)
        throw std::invalid_argument("A customer without an id cannot own phones, e-mails or addresses");
    // The fallback never reaches an entry: when the id is absent, the check above has made sure
    // that all three lists are empty.
    const QString owner = id.value_or(QString());
    auto customer = std::make_shared<POSCustomer>(id, title, totalUnpaid, creditLimit);
    customer->profilePicturePath = profilePictureUrl;
    customer->phone = phone;
    customer->nationalId = nationalId;
    customer->email = email;
    customer->notes = notes;
    customer->customerGroup = customerGroup;
    customer->customerType = customerType;
    customer->territory = territory;
    // The list is created even when there are no numbers, so the model holds an empty list and not
    // an unset one; the e-mails and addresses below are treated the same way.
    customer->mobileNumbers.emplace();
    for (const QString &number : customerPhones)
        customer->mobileNumbers->append({owner, number});
    customer->emails.emplace();
    for (const QString &address : customerEmails)
        customer->emails->append({owner, address});
    customer->addresses.emplace();
    for (const AddressOutputModel &address : customerAddresses)
        customer->addresses->append(address.toDomain(owner));
    return customer;
}

MasterCustomerDataOut MasterCustomerDataOut::fromJson(const JsonReader &json)
{
    // Filled by position, like the address. A missing or null nextPage stays unset, while numLeft
    // must be written as an integer: 12 passes and 12.0 throws.
    return {json.optionalText(QStringLiteral("nextPage")), json.integer(QStringLiteral("numLeft")),
            json.list(QStringLiteral("customers"), CustomerOut::fromJson)};
}

JsonWriter AddressOutputModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("addressId"), addressId)
        .text(QStringLiteral("country"), country)
        .text(QStringLiteral("city"), city)
        .text(QStringLiteral("area"), area)
        .text(QStringLiteral("addressType"), addressType)
        .text(QStringLiteral("addressTitle"), addressTitle)
        .text(QStringLiteral("addressLine1"), addressLine1)
        .text(QStringLiteral("addressLine2"), addressLine2);
}

JsonWriter CustomerOut::toJson() const
{
    // This sets the order of the keys in the output. It differs from the order of reading, which
    // does no harm because `fromJson` looks keys up by name.
    return JsonWriter()
        .text(QStringLiteral("id"), id)
        .text(QStringLiteral("title"), title)
        .localized(QStringLiteral("customerGroup"), customerGroup)
        .localized(QStringLiteral("customerType"), customerType)
        .localized(QStringLiteral("territory"), territory)
        .list(QStringLiteral("customerAddresses"), customerAddresses)
        .texts(QStringLiteral("customerPhones"), customerPhones)
        .texts(QStringLiteral("customerEmails"), customerEmails)
        .number(QStringLiteral("totalUnpaid"), totalUnpaid)
        .number(QStringLiteral("creditLimit"), creditLimit)
        .text(QStringLiteral("profilePictureUrl"), profilePictureUrl)
        .text(QStringLiteral("email"), email)
        .text(QStringLiteral("nationalId"), nationalId)
        .text(QStringLiteral("phone"), phone)
        .text(QStringLiteral("notes"), notes);
}
