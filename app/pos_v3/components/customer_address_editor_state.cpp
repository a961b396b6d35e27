/*
 * Holds the address being edited, narrows the cities and areas to the current choice, and saves
 * the result. The constructor fills the fields from an existing address or leaves them empty for a
 * new one. The choose methods then replace the selected records and rebuild the lists below them.
 * A save checks that the required fields are filled, builds a CustomerAddress and compares it with
 * the original before it calls the service. After the service succeeds, keep puts the address into
 * both the caller's list and the customer's own.
 */
#include "customer_address_editor_state.h"

#include "app_localizations.h"

namespace {

template<typename T>
std::optional<T> withId(const QList<T> &records, const QString &id)
{
    // Returns a copy of the first match. An unknown id gives none, which is how a lookup field
    // loses its choice.
    for (const T &record : records)
        if (record.id == id)
            return record;
    return std::nullopt;
}

// Clears the busy flag however the save ends.
struct BusyGuard
{
    bool &flag;
    explicit BusyGuard(bool &flag) : flag(flag) { flag = true; }
    ~BusyGuard() { flag = false; }
};

} // namespace

CustomerAddressEditorState::CustomerAddressEditorState(Options options, QList<CustomerAddress> &addressList)
    : m_options(std::move(options)), m_addressList(addressList)
{
    if (!m_options.address)
        return;
    const CustomerAddress &address = *m_options.address;
    addressTitle = address.addressTitle;
    addressLine1 = address.addressLine1;
    addressLine2 = address.addressLine2.value_or(QString());
    // The address stores the type's id while the field works with its title. If no type matches,
    // the title stays empty and the save asks for the required fields until one is chosen.
    for (const LocalizedObject &type : m_options.addressTypes)
        if (type.id == address.addressType)
            addressType = type.title.value_or(QString());
    m_country = address.country;
    m_city = address.city;
    m_area = address.area;
    // The offered lists are filled here directly because chooseCountry and chooseCity would reset
    // the city and area just taken from the address.
    for (const POSCity &city : m_options.cities)
        if (city.countryId == address.country.id)
            m_citiesOffered << city;
    for (const POSArea &area : m_options.areas)
        if (area.cityId == address.city.id)
            m_areasOffered << area;
}

void CustomerAddressEditorState::chooseCountry(const QString &countryId)
{
    // Choosing the same country again must not discard the city and area already selected.
    if (m_country && m_country->id == countryId)
        return;
    m_country = withId(m_options.countries, countryId);
    m_citiesOffered.clear();
    for (const POSCity &city : m_options.cities)
        if (city.countryId == countryId)
            m_citiesOffered << city;
    m_city.reset();
    m_area.reset();
    m_areasOffered.clear();
}

void CustomerAddressEditorState::chooseCity(const QString &cityId)
{
    if (m_city && m_city->id == cityId)
        return;
    // The search covers just the cities offered, so a city of another country cannot be selected.
    m_city = withId(m_citiesOffered, cityId);
    m_areasOffered.clear();
    for (const POSArea &area : m_options.areas)
        if (area.cityId == cityId)
            m_areasOffered << area;
    m_area.reset();
}

void CustomerAddressEditorState::chooseArea(const QString &areaId)
{
    m_area = withId(m_areasOffered, areaId);
}

bool CustomerAddressEditorState::isComplete() const
{
    // The area and the second line are optional. The country and city have to be present because
    // built dereferences both without a check of its own.
    return !addressType.isEmpty() && !addressLine1.isEmpty() && !addressTitle.isEmpty() && m_country && m_city;
}

CustomerAddress CustomerAddressEditorState::built() const
{
    CustomerAddress address;
    address.addressId = m_options.address ? m_options.address->addressId : std::nullopt;
    address.customerId = m_options.customer->id.value_or(QString());
    address.country = *m_country;
    address.city = *m_city;
    address.area = m_area;
    for (const LocalizedObject &type : m_options.addressTypes)
        if (type.title == addressType) {
            address.addressType = type.id.value_or(QString());
            break;
        }
    address.addressTitle = addressTitle;
    address.addressLine1 = addressLine1;
    // An address without a second line shows "" in its field and becomes none again here, so an
    // untouched address still compares equal to the original in save.
    address.addressLine2 = addressLine2.isEmpty() ? std::nullopt : std::optional(addressLine2);
    return address;
}

void CustomerAddressEditorState::keep(const CustomerAddress &address)
{
    auto replace = [&](QList<CustomerAddress> &list) {
        // For an edit, the entries with the original's id are removed before the new one is
        // appended, so the edited address moves to the end: A, B, C with B edited becomes A, C, B.
        // A new address is just appended.
        if (m_options.address)
            list.removeIf([&](const CustomerAddress &kept) { return kept.addressId == m_options.address->addressId; });
        list.append(address);
    };
    replace(m_addressList);
    // The customer's own record follows, so a reopened form shows the address too.
    if (!m_options.customer->addresses)
        m_options.customer->addresses.emplace();
    replace(*m_options.customer->addresses);
}

QCoro::Task<CustomerAddressEditorState::SaveOutcome> CustomerAddressEditorState::save()
{
    if (!isComplete())
        co_return SaveOutcome{false, AppLocalizations::text(QStringLiteral("enter_required_fields"))};
    const CustomerAddress address = built();
    if (m_options.address && address == *m_options.address)
        co_return SaveOutcome{false, AppLocalizations::text(QStringLiteral("no_changes"))};
    // Set after both checks, so a refused save never turns busy. The guard lives in the coroutine
    // and keeps the flag set across the wait for the service.
    BusyGuard busy(m_isBusy);
    if (!m_options.address) {
        auto creating = m_options.services.createAddress(address);
        const std::optional<QString> newId = co_await std::move(creating);
        // Without an id from the service nothing is kept: both lists stay as they were and the
        // editor remains open.
        if (!newId)
            co_return SaveOutcome{};
        // The lists receive the address under the id the service answered with, so a later edit
        // can find and replace it.
        keep(address.withNewId(*newId));
        co_return SaveOutcome{true, std::nullopt};
    }
    auto updating = m_options.services.updateCustomerAddress(address);
    if (!co_await std::move(updating))
        co_return SaveOutcome{};
    keep(address);
    co_return SaveOutcome{true, std::nullopt};
}
