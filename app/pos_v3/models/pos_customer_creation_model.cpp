/*
 * Turns a customer into the body of the creation request, and the answer to it into the same model
 * under its new id.
 */
#include "pos_v3/models/pos_customer_creation_model.h"

#include <stdexcept>

namespace {

// `what` completes the message, as in "A new customer needs a phone". Absence alone is refused: a
// present but empty text passes.
QString required(const std::optional<QString> &value, const char *what)
{
    if (!value)
        throw std::invalid_argument(std::string("A new customer needs ") + what);
    return *value;
}

} // namespace

POSCustomerCreationModel POSCustomerCreationModel::fromDomainModel(const POSCustomer &customer)
{
    POSCustomerCreationModel model;
    model.customerName = required(customer.title, "a name");
    model.customerGroup = required(customer.customerGroup.id, "a group");
    model.customerType = required(customer.customerType.id, "a type");
    model.territory = required(customer.territory.id, "a territory");
    model.mobileNo = required(customer.phone, "a phone");
    model.email = customer.email;
    model.nationalId = customer.nationalId;
    // An absent list counts as an empty one, and the customer id held by each entry is dropped,
    // leaving plain texts.
    for (const POSCustomerPhone &number : customer.mobileNumbers.value_or(QList<POSCustomerPhone>()))
        model.phones << number.phone;
    for (const POSCustomerEmail &address : customer.emails.value_or(QList<POSCustomerEmail>()))
        model.emails << address.email;
    return model;
}

JsonWriter POSCustomerCreationModel::toJson() const
{
    return JsonWriter()
        .text(QStringLiteral("CustomerName"), customerName)
        .text(QStringLiteral("CustomerGroup"), customerGroup)
        .text(QStringLiteral("CustomerType"), customerType)
        .text(QStringLiteral("Territory"), territory)
        .text(QStringLiteral("MobileNo"), mobileNo)
        .text(QStringLiteral("Email"), email)
        .text(QStringLiteral("NationalId"), nationalId)
        .texts(QStringLiteral("phones"), phones)
        .texts(QStringLiteral("emails"), emails);
}

POSCustomerCreationModel POSCustomerCreationModel::getID(const JsonReader &data) const
{
    // Starts from what was sent, so the name, main phone and main email survive while the id is
    // replaced by the answer's, even when that is none.
    POSCustomerCreationModel created = *this;
    created.id = data.optionalText(QStringLiteral("id"));
    created.phones.clear();
    created.emails.clear();
    return created;
}
