#pragma once

#include "pos_v3/components/customer_address_editor_state.h"
#include "pos_v3/components/pos_customer_details_state.h"
#include "pos_v3/components/pos_selector_controller.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The customer form's values for its view: the three lookups, the fields, the phone and e-mail
// rows with their messages, the addresses with their editor, the question before a stored detail
// is deleted, and the save that closes the form or answers a toast.
class POSCustomerDetailsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The customer picker makes the customer form")
    Q_PROPERTY(POSSelectorController *customerGroup READ customerGroup CONSTANT)
    Q_PROPERTY(POSSelectorController *customerType READ customerType CONSTANT)
    Q_PROPERTY(POSSelectorController *territory READ territory CONSTANT)
    Q_PROPERTY(bool isDetailMode READ isDetailMode CONSTANT)
    Q_PROPERTY(QString customerName READ customerName WRITE setCustomerName NOTIFY formChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY formChanged)
    Q_PROPERTY(QString nationalId READ nationalId WRITE setNationalId NOTIFY formChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY formChanged)
    Q_PROPERTY(bool isValidCustomer READ isValidCustomer NOTIFY formChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY formChanged)
    Q_PROPERTY(QVariantList phoneRows READ phoneRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList emailRows READ emailRows NOTIFY rowsChanged)
    Q_PROPERTY(QStringList addressTitles READ addressTitles NOTIFY rowsChanged)
    Q_PROPERTY(bool hasAddNewPhoneEnabled READ hasAddNewPhoneEnabled NOTIFY rowsChanged)
    Q_PROPERTY(bool hasAddNewEmailEnabled READ hasAddNewEmailEnabled NOTIFY rowsChanged)
    // Addresses are added to a customer the service already has.
    Q_PROPERTY(bool isAddAddressDisabled READ isAddAddressDisabled CONSTANT)

public:
    // The lookups of the address editor.
    struct AddressLookups
    {
        QList<LocalizedObject> addressTypes;
        QList<Country> countries;
        QList<POSCity> cities;
        QList<POSArea> areas;
    };

    explicit POSCustomerDetailsController(POSCustomerDetailsState::Options options, AddressLookups addressLookups = {},
                                          QObject *parent = nullptr);

    // Shows the form (a dialog framed for the point of sale in landscape, else a bottom sheet) and
    // completes when it is closed and no service call of it is still running.
    static QCoro::Task<> showCustomerDetails(POSCustomerDetailsState::Options options, AddressLookups addressLookups,
                                             bool landscape);

    [[nodiscard]] POSSelectorController *customerGroup() const { return m_group; }
    [[nodiscard]] POSSelectorController *customerType() const { return m_type; }
    [[nodiscard]] POSSelectorController *territory() const { return m_territory; }
    [[nodiscard]] bool isDetailMode() const { return m_state.isDetailMode(); }
    [[nodiscard]] QString customerName() const { return m_state.customerName; }
    [[nodiscard]] const QString &nameError() const { return m_nameError; }
    [[nodiscard]] QString nationalId() const { return m_state.nationalId; }
    [[nodiscard]] QString notes() const { return m_state.notes; }
    [[nodiscard]] bool isValidCustomer() const { return m_state.isValidCustomer(); }
    [[nodiscard]] bool isLoading() const { return m_state.isLoading(); }
    // {text, isoCode, dialCode, isPending, canRemove, error} of each phone row.
    [[nodiscard]] QVariantList phoneRows() const;
    // {text, isCreated, canRemove, error} of each e-mail row.
    [[nodiscard]] QVariantList emailRows() const;
    [[nodiscard]] QStringList addressTitles() const;
    [[nodiscard]] bool hasAddNewPhoneEnabled() const { return m_state.hasAddNewPhoneEnabled(); }
    [[nodiscard]] bool hasAddNewEmailEnabled() const { return m_state.hasAddNewEmailEnabled(); }
    [[nodiscard]] bool isAddAddressDisabled() const { return !m_state.isDetailMode(); }
    // No service call of the form is running.
    [[nodiscard]] bool isIdle() const { return m_running == 0; }
    [[nodiscard]] POSCustomerDetailsState &state() { return m_state; }

    // The name is checked as it is typed.
    void setCustomerName(const QString &name);
    void setNationalId(const QString &nationalId);
    void setNotes(const QString &notes);
    Q_INVOKABLE void setPhone(int row, const QString &text, const QString &phoneNumber);
    Q_INVOKABLE void addPhone();
    Q_INVOKABLE void removePhone(int row);
    // Detail mode: the pending row goes to the service.
    Q_INVOKABLE void sendPhone(int row);
    // The e-mail is checked as it is typed.
    Q_INVOKABLE void setEmail(int row, const QString &text);
    Q_INVOKABLE void addEmail();
    Q_INVOKABLE void removeEmail(int row);
    // Detail mode: an e-mail that fails the check is not sent; its message is a toast.
    Q_INVOKABLE void sendEmail(int row);
    // Opens the editor for a new address, or for the address of that row.
    Q_INVOKABLE void addAddress();
    Q_INVOKABLE void editAddress(int row);
    // After the confirmation; the question closes whatever the service answers.
    Q_INVOKABLE void removeAddress(int row);
    // Does nothing while the save is inert or busy.
    Q_INVOKABLE void save();
    QCoro::Task<> saveNow();

signals:
    void formChanged();
    void rowsChanged();
    // The save went through: the form closes.
    void closed();
    void toast(const QString &message);
    void idle();

private:
    // Runs a call of the form; the form outlives it.
    void run(QCoro::Task<> task);
    // Removes at once, or after the question when the service holds the detail.
    void remove(bool stored, std::function<QCoro::Task<bool>()> removal, bool closesOnFailure);
    QCoro::Task<bool> removePhoneNow(int row);
    QCoro::Task<bool> removeEmailNow(int row);
    QCoro::Task<bool> removeAddressNow(int row);
    QCoro::Task<> sendPhoneNow(int row);
    QCoro::Task<> sendEmailNow(int row);
    QCoro::Task<> openAddressEditor(std::optional<CustomerAddress> address);
    void showFieldErrors();

    POSCustomerDetailsState m_state;
    POSSelectorController *m_group = new POSSelectorController(this);
    POSSelectorController *m_type = new POSSelectorController(this);
    POSSelectorController *m_territory = new POSSelectorController(this);
    QString m_nameError;
    QStringList m_phoneErrors;
    QStringList m_emailErrors;
    AddressLookups m_addressLookups;
    // The address editor shows as the form does.
    bool m_isLandscape = true;
    int m_running = 0;
};
