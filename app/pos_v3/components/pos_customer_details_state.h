#pragma once

#include "localized_object.h"
#include "pos_v3/models/customer_services.h"
#include "pos_v3/models/pos_customer.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One phone row's number as the phone field last parsed it.
struct CustomerPhoneNumber
{
    // "+", the calling code and the national significant number.
    std::optional<QString> phoneNumber;
    std::optional<QString> dialCode;
    std::optional<QString> isoCode;
    // Added or changed and not yet stored at the service.
    bool isPending = false;
};

// The customer form: a new customer sent whole in one save, or an existing one whose notes the save
// sends. Phone and e-mail rows each keep their text with their number or stored flag, so inserting
// or removing a row can never pull the two apart.
class POSCustomerDetailsState
{
public:
    struct PhoneRow
    {
        QString text;
        CustomerPhoneNumber number;
    };
    struct EmailRow
    {
        QString text;
        // The address as the service holds it; none until it is stored.
        std::optional<QString> stored;

        [[nodiscard]] bool isCreated() const { return stored.has_value(); }
    };
    // Creation: answers nothing on success, the failure's text otherwise.
    using SaveCallback = std::function<QCoro::Task<std::optional<QString>>(POSCustomerPtr)>;

    struct Options
    {
        QList<LocalizedObject> customerGroups;
        QList<LocalizedObject> customerTypes;
        QList<LocalizedObject> territories;
        // Upper-case region of new phone rows and of phone checks.
        QString defaultCountryCode;
        // None: creation mode.
        POSCustomerPtr customer;
        std::optional<CustomerServices> customerServices;
        SaveCallback saveCallback;
    };

    // What a save came to: whether the form closes, and a text for a toast.
    struct SaveOutcome
    {
        bool closes = false;
        std::optional<QString> message;
    };

    explicit POSCustomerDetailsState(Options options);

    [[nodiscard]] bool isDetailMode() const { return m_options.customer != nullptr; }
    [[nodiscard]] const POSCustomerPtr &customer() const { return m_options.customer; }
    // The customer operations of detail mode; none in creation mode.
    [[nodiscard]] CustomerServices services() const { return m_options.customerServices.value_or(CustomerServices{}); }

    std::optional<LocalizedObject> selectedCustomerGroup;
    std::optional<LocalizedObject> selectedCustomerType;
    std::optional<LocalizedObject> selectedTerritory;
    QString customerName;
    QString nationalId;
    QString notes;

    [[nodiscard]] const QList<PhoneRow> &phoneRows() const { return m_phones; }
    [[nodiscard]] const QList<EmailRow> &emailRows() const { return m_emails; }
    [[nodiscard]] const QList<CustomerAddress> &addressList() const { return m_addresses; }
    // What the address editor adds to and changes.
    [[nodiscard]] QList<CustomerAddress> &addressList() { return m_addresses; }
    // After the confirmation: the address goes from both lists when the service agrees.
    QCoro::Task<bool> removeAddress(int row);

    // Each answers the message shown under the field, or nothing, and keeps its validity flag.
    std::optional<QString> validateCustomerName(const QString &text);
    std::optional<QString> validateEmail(const QString &text);
    // A number without calling code is read in the row's region, by default the profile's.
    std::optional<QString> validateMobileNumber(const QString &text, bool isFirst, const QString &region = QString());
    // Every field's check, as a save runs them.
    bool validateForm();
    // The save button reacts: every flag holds and a group, a type and a territory are chosen.
    [[nodiscard]] bool isValidCustomer() const;

    // The phone field's entry for a row, its text and its full number: a number that parses
    // replaces the row's, pending.
    void setPhoneText(int row, const QString &text, const QString &phoneNumber);
    [[nodiscard]] bool hasAddNewPhoneEnabled() const;
    void addPhone();
    [[nodiscard]] bool canRemovePhone(int row) const;
    // A phone the service holds for the shown customer: removing it asks first.
    [[nodiscard]] bool isPhoneStored(int row) const;
    // Detail mode sends a stored phone's deletion; the row goes only when the service agrees.
    QCoro::Task<bool> removePhone(int row);
    // Detail mode: the pending row goes to the service.
    QCoro::Task<bool> sendPhone(int row);

    void setEmailText(int row, const QString &text);
    [[nodiscard]] bool hasAddNewEmailEnabled() const;
    void addEmail();
    [[nodiscard]] bool canRemoveEmail(int row) const;
    [[nodiscard]] bool isEmailStored(int row) const;
    QCoro::Task<bool> removeEmail(int row);
    // An e-mail that fails the check answers its message and is not sent.
    QCoro::Task<std::optional<QString>> sendEmail(int row);

    // The customer the form describes, from the rows that hold something.
    [[nodiscard]] POSCustomerPtr buildCustomer() const;
    QCoro::Task<SaveOutcome> save();
    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    // The international form, region and calling code of a number, when it parses.
    [[nodiscard]] static std::optional<CustomerPhoneNumber> parsePhone(const QString &text, const QString &region);
    [[nodiscard]] static bool isWellFormedEmail(const QString &text);

private:
    void setUpPhones();
    void setUpDetails();
    void dropEmptyRows();

    Options m_options;
    QList<PhoneRow> m_phones;
    QList<EmailRow> m_emails;
    QList<CustomerAddress> m_addresses;
    bool m_isValidName = true;
    bool m_isValidPhone = true;
    bool m_isValidEmail = true;
    bool m_isLoading = false;
};
