#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The phone-number field's state: the chosen country (ISO code and dial code), the countries to
// choose from named in the app's language, and the number, checked with libphonenumber once the
// user has typed in the field.
class POSMobileFieldController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString isoCode READ isoCode WRITE setIsoCode NOTIFY countryChanged)
    Q_PROPERTY(QString dialCode READ dialCode WRITE setDialCode NOTIFY countryChanged)
    Q_PROPERTY(QString countryLabel READ countryLabel NOTIFY countryChanged)
    Q_PROPERTY(QString number READ number NOTIFY numberChanged)
    Q_PROPERTY(QString phoneNumber READ phoneNumber NOTIFY numberChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY numberChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY numberChanged)
    Q_PROPERTY(QString countryFilter READ countryFilter WRITE setCountryFilter NOTIFY countriesChanged)
    Q_PROPERTY(QVariantList countries READ countries NOTIFY countriesChanged)

public:
    static constexpr auto kDefaultIsoCode = "SA";
    static constexpr auto kDefaultDialCode = "+966";

    explicit POSMobileFieldController(QObject *parent = nullptr);

    [[nodiscard]] const QString &isoCode() const { return m_isoCode; }
    [[nodiscard]] const QString &dialCode() const { return m_dialCode; }
    // "SA  +966", as the selector shows it.
    [[nodiscard]] QString countryLabel() const;
    [[nodiscard]] const QString &number() const { return m_number; }
    // The number with its country's dial code ("+966501234567"); empty while no number is typed.
    [[nodiscard]] QString phoneNumber() const;
    // An empty number is valid: whether one is needed is the form's call.
    [[nodiscard]] bool isValid() const;
    // The translated complaint about an invalid number, once the user has typed.
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] const QString &countryFilter() const { return m_countryFilter; }
    // {isoCode, dialCode, name, label} of every country whose name, code or dial code holds the filter, by name.
    [[nodiscard]] QVariantList countries() const;

    // An empty code falls back to Saudi Arabia. The dial code follows the country unless one was given.
    void setIsoCode(const QString &isoCode);
    void setDialCode(const QString &dialCode);
    void setCountryFilter(const QString &filter);
    Q_INVOKABLE void selectCountry(const QString &isoCode);
    // Enter in the search box: the first country listed, when the filter leaves any.
    Q_INVOKABLE void selectFirstMatch();
    // The user's typing: from here on the number is checked.
    Q_INVOKABLE void edit(const QString &number);

    // The dial code of a region ("+20" for "EG"); empty for a code libphonenumber does not know.
    [[nodiscard]] static QString dialCodeOf(const QString &isoCode);

signals:
    void countryChanged();
    void numberChanged();
    void countriesChanged();
    // The user changed the number or its country: the full number as it now stands.
    void phoneNumberEdited(const QString &phoneNumber);

private:
    QString m_isoCode = QString::fromLatin1(kDefaultIsoCode);
    QString m_dialCode = QString::fromLatin1(kDefaultDialCode);
    bool m_dialCodeGiven = false;
    QString m_number;
    bool m_interacted = false;
    QString m_countryFilter;
};
