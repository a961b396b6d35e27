/*
 * Keeps the editable copy of a customer's details and turns it back into a customer when saved.
 * Construction picks the lookups and fills the rows; edits then change the rows, checks update
 * validity flags, and a save runs the checks, drops empty rows and builds the customer. With a
 * customer in the options, phones, e-mails and addresses go to the service one at a time through
 * their own coroutines, while the save sends notes. Those coroutines change the rows and the
 * shared customer object only after the service agrees, so both stay in step. The object must
 * outlive a running coroutine, because its members are used after the wait.
 */
#include "pos_customer_details_state.h"

#include "app_localizations.h"

#include <phonenumbers/phonenumberutil.h>

#include <QRegularExpression>

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The library owns this single shared instance, so callers borrow it by reference and must not
// delete it.
const PhoneNumberUtil &phoneNumbers()
{
    return *PhoneNumberUtil::GetInstance();
}

// A choice counts only if it carries an id or a title; otherwise the first entry of the lookup is
// the default, and an empty lookup gives nothing, which keeps isValidCustomer() false. The result
// is a copy, so it does not depend on the pointer afterwards.
std::optional<LocalizedObject> chosenOrFirst(const LocalizedObject *chosen, const QList<LocalizedObject> &choices)
{
    if (chosen && (chosen->id || chosen->title))
        return *chosen;
    if (choices.isEmpty())
        return std::nullopt;
    return choices.first();
}

// Trimming only decides whether there is text: "  " gives nothing, while " a " is kept with its
// spaces.
std::optional<QString> unlessBlank(const QString &text)
{
    return text.trimmed().isEmpty() ? std::nullopt : std::optional(text);
}

// Expects text that parsePhone() has already accepted with region "ZZ", which is why the parse
// result is not checked again. For example "+442079460958" gives "2079460958".
QString nationalNumber(const QString &international)
{
    PhoneNumber parsed;
    phoneNumbers().Parse(international.toStdString(), "ZZ", &parsed);
    std::string national;
    phoneNumbers().GetNationalSignificantNumber(parsed, &national);
    return QString::fromStdString(national);
}

// Clears the busy flag however the save ends.
struct LoadingGuard
{
    // A reference to the owner's flag, so the owner must live until the guard is destroyed. As a
    // local of a coroutine, the guard stays in place across each wait and resets the flag on
    // co_return or on an exception.
    bool &flag;
    explicit LoadingGuard(bool &flag) : flag(flag) { flag = true; }
    ~LoadingGuard() { flag = false; }
};

} // namespace

POSCustomerDetailsState::POSCustomerDetailsState(Options options) : m_options(std::move(options))
{
    const POSCustomer *shown = m_options.customer.get();
    selectedCustomerGroup = chosenOrFirst(shown ? &shown->customerGroup : nullptr, m_options.customerGroups);
    selectedCustomerType = chosenOrFirst(shown ? &shown->customerType : nullptr, m_options.customerTypes);
    selectedTerritory = chosenOrFirst(shown ? &shown->territory : nullptr, m_options.territories);
    // Phone rows are set up in both modes, since a new customer also starts with a row to type in;
    // the other details exist only for a shown customer.
    setUpPhones();
    if (isDetailMode())
        setUpDetails();
}

void POSCustomerDetailsState::setUpPhones()
{
    if (!isDetailMode()) {
        // The starting row is not pending and has no number yet; its region is the profile's, so
        // national input can be checked at once.
        m_phones.append({QString(), {std::nullopt, std::nullopt, m_options.defaultCountryCode, false}});
        return;
    }
    const POSCustomer &shown = *m_options.customer;
    QStringList stored;
    // The main phone goes in first because row order carries meaning: buildCustomer() writes row 0
    // back as the main phone and the later rows as mobile numbers.
    if (shown.phone)
        stored << *shown.phone;
    for (const POSCustomerPhone &phone : shown.mobileNumbers.value_or(QList<POSCustomerPhone>()))
        stored << phone.phone;
    for (const QString &phone : stored) {
        // A stored number that does not parse is shown as it is, under the profile's country.
        const auto parsed = parsePhone(phone, QStringLiteral("ZZ"));
        const QString national = parsed ? nationalNumber(phone) : phone;
        // The fallback keeps the raw text as the number and is not pending, so isPhoneStored()
        // still treats the row as held by the service and a deletion sends exactly that text.
        m_phones.append({national, parsed.value_or(CustomerPhoneNumber{phone, std::nullopt, m_options.defaultCountryCode, false})});
    }
}

void POSCustomerDetailsState::setUpDetails()
{
    const POSCustomer &shown = *m_options.customer;
    customerName = shown.title.value_or(QString());
    // Text and stored value start out equal, which marks the row as created; later edits touch
    // only the text.
    if (shown.email)
        m_emails.append({*shown.email, shown.email});
    for (const POSCustomerEmail &email : shown.emails.value_or(QList<POSCustomerEmail>()))
        m_emails.append({email.email, email.email});
    nationalId = shown.nationalId.value_or(QString());
    notes = shown.notes.value_or(QString());
    m_addresses = shown.addresses.value_or(QList<CustomerAddress>());
}

// With region "ZZ", the library's unknown region, only numbers written with "+" and a calling code
// parse. With a real region, national input works too: "020 7946 0958" read in "GB" becomes
// "+442079460958" with dial code "44".
std::optional<CustomerPhoneNumber> POSCustomerDetailsState::parsePhone(const QString &text, const QString &region)
{
    PhoneNumber parsed;
    if (phoneNumbers().Parse(text.toStdString(), region.toStdString(), &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    std::string international;
    phoneNumbers().Format(parsed, PhoneNumberUtil::E164, &international);
    std::string parsedRegion;
    // The region is worked out from the number itself rather than taken from the argument, because
    // one calling code can serve several regions, as "+1" does for the United States and Canada.
    phoneNumbers().GetRegionCodeForNumber(parsed, &parsedRegion);
    return CustomerPhoneNumber{QString::fromStdString(international), QString::number(parsed.country_code()),
                               QString::fromStdString(parsedRegion), false};
}

bool POSCustomerDetailsState::isWellFormedEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$)"));
    return pattern.match(text).hasMatch();
}

std::optional<QString> POSCustomerDetailsState::validateCustomerName(const QString &text)
{
    m_isValidName = !text.isEmpty();
    return m_isValidName ? std::nullopt : std::optional(QStringLiteral("Invalid Name"));
}

std::optional<QString> POSCustomerDetailsState::validateEmail(const QString &text)
{
    m_isValidEmail = !text.isEmpty() && isWellFormedEmail(text);
    return m_isValidEmail ? std::nullopt : std::optional(QStringLiteral("Invalid E-mail"));
}

std::optional<QString> POSCustomerDetailsState::validateMobileNumber(const QString &text, bool isFirst, const QString &region)
{
    const QString invalid = AppLocalizations::text(QStringLiteral("invalid_phone"));
    if (text.isEmpty()) {
        // An empty first row lowers the validity flag, while an empty later row only gets the
        // message.
        if (isFirst)
            m_isValidPhone = false;
        return invalid;
    }
    PhoneNumber parsed;
    const QString readIn = region.isEmpty() ? m_options.defaultCountryCode : region;
    if (phoneNumbers().Parse(text.toStdString(), readIn.toStdString(), &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return invalid;
    // Parsing accepts text that merely looks like a number; this stricter check compares length
    // and digits with the region's numbering plan.
    m_isValidPhone = phoneNumbers().IsValidNumber(parsed);
    return m_isValidPhone ? std::nullopt : std::optional(invalid);
}

bool POSCustomerDetailsState::validateForm()
{
    // The validators answer nothing on success, hence the negation. In the loops below the check
    // stands left of "&& valid", so it still runs after an earlier failure; swapping the operands
    // would skip the remaining rows.
    bool valid = !validateCustomerName(customerName);
    for (int row = 0; row < m_phones.size(); ++row)
        valid = !validateMobileNumber(m_phones[row].text, row == 0, m_phones[row].number.isoCode.value_or(QString())) && valid;
    for (const EmailRow &email : std::as_const(m_emails))
        valid = !validateEmail(email.text) && valid;
    return valid;
}

// Reads the flags left by the latest checks and runs none itself. They start out true, so a fresh
// form can count as valid before anything is typed; save() therefore runs validateForm() again.
bool POSCustomerDetailsState::isValidCustomer() const
{
    return m_isValidName && m_isValidPhone && m_isValidEmail && selectedCustomerGroup && selectedTerritory && selectedCustomerType;
}

void POSCustomerDetailsState::setPhoneText(int row, const QString &text, const QString &phoneNumber)
{
    PhoneRow &phone = m_phones[row];
    phone.text = text;
    if (auto parsed = parsePhone(phoneNumber, QStringLiteral("ZZ"))) {
        // parsePhone() answers a number that is not pending, so an edited one is marked here;
        // otherwise it would be taken for one the service already holds.
        parsed->isPending = true;
        phone.number = *parsed;
    }
}

// In detail mode a further row is offered only once the last one is stored, so unsent rows do not
// pile up. Creation mode sends everything together and has no such limit.
bool POSCustomerDetailsState::hasAddNewPhoneEnabled() const
{
    return !isDetailMode() || (!m_phones.isEmpty() && !m_phones.last().number.isPending);
}

void POSCustomerDetailsState::addPhone()
{
    m_phones.append({QString(), {std::nullopt, std::nullopt, m_options.defaultCountryCode, true}});
}

// Row 0 cannot be removed, as it is the one saved as the main phone.
bool POSCustomerDetailsState::canRemovePhone(int row) const
{
    return row > 0 && row < m_phones.size();
}

bool POSCustomerDetailsState::isPhoneStored(int row) const
{
    const CustomerPhoneNumber &number = m_phones.at(row).number;
    return isDetailMode() && number.phoneNumber && !number.isPending;
}

QCoro::Task<bool> POSCustomerDetailsState::removePhone(int row)
{
    // A copy, because the row is erased or the list may change during the wait; a reference into
    // it could dangle.
    const CustomerPhoneNumber number = m_phones.at(row).number;
    if (!isPhoneStored(row)) {
        m_phones.removeAt(row);
        co_return true;
    }
    const POSCustomerPtr shown = m_options.customer;
    const QString phone = *number.phoneNumber;
    // Tasks are named before they are awaited: GCC 12 mishandles temporaries inside a co_await expression.
    const QString customerId = shown->id.value_or(QString());
    auto deleting = m_options.customerServices->deleteCustomerPhone(customerId, phone);
    if (!co_await std::move(deleting))
        co_return false;
    if (shown->mobileNumbers)
        shown->mobileNumbers->removeIf([&](const POSCustomerPhone &stored) { return stored.phone == phone; });
    // Matches by number rather than by index, since rows may have moved during the wait. Rows that
    // repeat the same number go together.
    m_phones.removeIf([&](const PhoneRow &stored) { return stored.number.phoneNumber == phone; });
    co_return true;
}

// Needs the customer and the service operations to be set. Answers false without a call when the
// row has no parsed number, and on refusal the row stays pending so that it can be sent again.
QCoro::Task<bool> POSCustomerDetailsState::sendPhone(int row)
{
    const POSCustomerPtr shown = m_options.customer;
    const std::optional<QString> phone = m_phones.at(row).number.phoneNumber;
    if (!phone)
        co_return false;
    const QString customerId = shown->id.value_or(QString());
    const CustomerPhone created{customerId, *phone};
    auto creating = m_options.customerServices->createCustomerPhone(created);
    if (!co_await std::move(creating))
        co_return false;
    for (PhoneRow &stored : m_phones)
        if (stored.number.phoneNumber == phone)
            stored.number.isPending = false;
    if (shown->mobileNumbers)
        shown->mobileNumbers->append({customerId, *phone});
    co_return true;
}

void POSCustomerDetailsState::setEmailText(int row, const QString &text)
{
    m_emails[row].text = text;
}

bool POSCustomerDetailsState::hasAddNewEmailEnabled() const
{
    return !isDetailMode() || m_emails.isEmpty() || m_emails.last().isCreated();
}

void POSCustomerDetailsState::addEmail()
{
    m_emails.append({QString(), std::nullopt});
}

// A stored first e-mail cannot be removed, but a first row that is still a draft can.
bool POSCustomerDetailsState::canRemoveEmail(int row) const
{
    return row >= 0 && row < m_emails.size() && !(row == 0 && m_emails.first().isCreated());
}

bool POSCustomerDetailsState::isEmailStored(int row) const
{
    return isDetailMode() && m_emails.at(row).isCreated();
}

QCoro::Task<bool> POSCustomerDetailsState::removeEmail(int row)
{
    const EmailRow email = m_emails.at(row);
    if (!isEmailStored(row)) {
        m_emails.removeAt(row);
        co_return true;
    }
    const POSCustomerPtr shown = m_options.customer;
    // The service holds the address as it was stored, not as the row has since been edited.
    const QString stored = *email.stored;
    const QString customerId = shown->id.value_or(QString());
    auto deleting = m_options.customerServices->deleteCustomerEmail(customerId, stored);
    if (!co_await std::move(deleting))
        co_return false;
    if (shown->emails)
        shown->emails->removeIf([&](const POSCustomerEmail &kept) { return kept.email == stored; });
    // Looks for the stored value instead of the old index, which may have shifted during the wait;
    // the row's text may differ from it after an edit.
    const auto gone = std::find_if(m_emails.begin(), m_emails.end(), [&](const EmailRow &kept) { return kept.stored == stored; });
    if (gone != m_emails.end())
        m_emails.erase(gone);
    co_return true;
}

QCoro::Task<std::optional<QString>> POSCustomerDetailsState::sendEmail(int row)
{
    const QString email = m_emails.at(row).text;
    // This check also updates the flag that isValidCustomer() reads. A refusal by the service,
    // further down, answers nothing just as success does; the row then simply stays a draft.
    if (auto invalid = validateEmail(email))
        co_return invalid;
    const POSCustomerPtr shown = m_options.customer;
    const QString customerId = shown->id.value_or(QString());
    const CustomerEmail created{customerId, email};
    auto creating = m_options.customerServices->createCustomerEmail(created);
    if (!co_await std::move(creating))
        co_return std::nullopt;
    // Only the first draft with this text becomes created, so a second row with the same text
    // remains unsent. A stored last row is also what lets hasAddNewEmailEnabled() offer another
    // one.
    for (EmailRow &kept : m_emails)
        if (!kept.isCreated() && kept.text == email) {
            kept.stored = email;
            break;
        }
    if (!shown->emails)
        shown->emails.emplace();
    shown->emails->append({customerId, email});
    co_return std::nullopt;
}

QCoro::Task<bool> POSCustomerDetailsState::removeAddress(int row)
{
    const CustomerAddress address = m_addresses.at(row);
    const QString addressId = address.addressId.value_or(QString());
    auto deleting = m_options.customerServices->deleteCustomerAddress(address.customerId, addressId);
    if (!co_await std::move(deleting))
        co_return false;
    // The form's list is separate from the customer's, so the address has to be taken out of both,
    // matched by its id.
    const auto sameAddress = [&](const CustomerAddress &kept) { return kept.addressId == address.addressId; };
    if (m_options.customer->addresses)
        m_options.customer->addresses->removeIf(sameAddress);
    m_addresses.removeIf(sameAddress);
    co_return true;
}

void POSCustomerDetailsState::dropEmptyRows()
{
    // One row is one entry, so a row without text and a row without a number go together.
    m_phones.removeIf([](const PhoneRow &phone) { return phone.text.isEmpty() || !phone.number.phoneNumber; });
    m_emails.removeIf([](const EmailRow &email) { return email.text.isEmpty(); });
}

POSCustomerPtr POSCustomerDetailsState::buildCustomer() const
{
    auto built = std::make_shared<POSCustomer>(isDetailMode() ? m_options.customer->id : std::nullopt, customerName, 0, 0);
    // Row 0 fills the single main field and later rows fill the list: three phone rows give one
    // phone and two mobile numbers. With fewer than two rows the list stays unset rather than
    // empty. E-mails follow the same pattern.
    if (!m_phones.isEmpty() && !m_phones.first().text.isEmpty())
        built->phone = m_phones.first().number.phoneNumber;
    if (m_phones.size() >= 2) {
        built->mobileNumbers.emplace();
        // The name stands in for the customer id until the service gives one.
        for (const PhoneRow &phone : m_phones.sliced(1))
            built->mobileNumbers->append({customerName, phone.number.phoneNumber.value_or(QString())});
    }
    if (!m_emails.isEmpty() && !m_emails.first().text.isEmpty())
        built->email = m_emails.first().text;
    if (m_emails.size() >= 2) {
        built->emails.emplace();
        for (const EmailRow &email : m_emails.sliced(1))
            built->emails->append({customerName, email.text});
    }
    built->nationalId = unlessBlank(nationalId);
    built->notes = unlessBlank(notes);
    built->customerGroup = selectedCustomerGroup.value_or(LocalizedObject());
    built->customerType = selectedCustomerType.value_or(LocalizedObject());
    built->territory = selectedTerritory.value_or(LocalizedObject());
    return built;
}

QCoro::Task<POSCustomerDetailsState::SaveOutcome> POSCustomerDetailsState::save()
{
    // A second save during a running one, or a failed check, answers an outcome that neither
    // closes the form nor carries a message. The busy test comes first so that the guard of the
    // running save keeps sole control of the flag.
    if (m_isLoading || !validateForm())
        co_return SaveOutcome{};
    LoadingGuard loading(m_isLoading);
    // Has to come before buildCustomer(), which relies on positions: dropping an unusable first
    // row moves the next one up to be the main entry.
    dropEmptyRows();
    const POSCustomerPtr built = buildCustomer();
    if (!isDetailMode()) {
        // Creation mode needs a save callback, as calling an empty std::function throws. No
        // failure text gives {true, nothing}; a text gives {false, text}, so the form stays open
        // and shows it.
        auto saving = m_options.saveCallback(built);
        auto failure = co_await std::move(saving);
        co_return SaveOutcome{!failure.has_value(), std::move(failure)};
    }
    const POSCustomerPtr shown = m_options.customer;
    // Only changed notes are sent; blanks carry no notes, so they are not sent either.
    if (!built->notes || built->notes == shown->notes)
        co_return SaveOutcome{true, std::nullopt};
    // The service's refusal keeps the form open; the operation has shown its own message.
    auto updating = m_options.customerServices->updateCustomer(built);
    if (!co_await std::move(updating))
        co_return SaveOutcome{};
    // The shared customer takes over the notes, so another save without changes finds them equal
    // and closes without calling the service.
    shown->notes = notes;
    co_return SaveOutcome{true, std::nullopt};
}
