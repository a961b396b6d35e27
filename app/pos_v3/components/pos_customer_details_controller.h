#pragma once

#include "pos_v3/components/pos_customer_details_state.h"
#include "pos_v3/components/pos_selector_controller.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The customer form's values for its view: the three lookups, the fields, the phone and e-mail
// rows with their messages, and the save that closes the form or answers a toast.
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

public:
    explicit POSCustomerDetailsController(POSCustomerDetailsState::Options options, QObject *parent = nullptr);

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
    // Does nothing while the save is inert or busy.
    Q_INVOKABLE void save();
    QCoro::Task<> saveNow();

signals:
    void formChanged();
    void rowsChanged();
    // The save went through: the form closes.
    void closed();
    void toast(const QString &message);

private:
    QCoro::Task<> removePhoneNow(int row);
    QCoro::Task<> removeEmailNow(int row);
    QCoro::Task<> sendPhoneNow(int row);
    QCoro::Task<> sendEmailNow(int row);
    void showFieldErrors();

    POSCustomerDetailsState m_state;
    POSSelectorController *m_group = new POSSelectorController(this);
    POSSelectorController *m_type = new POSSelectorController(this);
    POSSelectorController *m_territory = new POSSelectorController(this);
    QString m_nameError;
    QStringList m_phoneErrors;
    QStringList m_emailErrors;
};
