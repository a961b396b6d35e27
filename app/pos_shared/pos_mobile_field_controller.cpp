/*
 * Keeps a phone field's country, dial code and typed number in step, and lists the countries a
 * search text leaves. The full number, its validity and the error text are worked out from the
 * stored fields on each read, so a setter has only to store a value and emit the signals of what
 * depends on it. A country change therefore signals the number as well. Only picking a country or
 * typing also emits phoneNumberEdited; changes made through the property setters do not.
 */
#include "pos_mobile_field_controller.h"

#include "app_localizations.h"

#include <phonenumbers/phonenumberutil.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <set>

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

const PhoneNumberUtil &phoneNumbers()
{
    return *PhoneNumberUtil::GetInstance();
}

// ICU and QString both hold UTF-16, so the buffer is copied as it is, by its length, before the
// ICU string goes out of scope.
QString countryName(const QString &isoCode, const QString &languageCode)
{
    icu::UnicodeString name;
    icu::Locale(nullptr, isoCode.toLatin1().constData()).getDisplayCountry(icu::Locale(languageCode.toLatin1().constData()), name);
    return QString(reinterpret_cast<const QChar *>(name.getBuffer()), name.length());
}

// The dial code kept left to right inside right-to-left text: "+20", never "20+".
QString isolatedDialCode(const QString &dialCode)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it. These invisible characters belong
    // in labels only: phoneNumber() joins the plain dial code, which has to parse.
    return QStringLiteral("\u2066%1\u2069").arg(dialCode);
}

} // namespace

POSMobileFieldController::POSMobileFieldController(QObject *parent) : QObject(parent)
{
    // Country names and the error text are both translated when read, so a new language makes each
    // of them stale.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this, [this] {
        emit countriesChanged();
        emit numberChanged();
    });
}

QString POSMobileFieldController::countryLabel() const
{
    return m_isoCode + QStringLiteral("  ") + isolatedDialCode(m_dialCode);
}

QString POSMobileFieldController::phoneNumber() const
{
    return m_number.isEmpty() ? QString() : m_dialCode + m_number;
}

bool POSMobileFieldController::isValid() const
{
    if (m_number.trimmed().isEmpty())
        return true;
    PhoneNumber parsed;
    // The region check also compares dial codes: with country "SA" and a given dial code "+20",
    // even a good Egyptian number is invalid.
    const auto error = phoneNumbers().Parse(phoneNumber().toStdString(), m_isoCode.toStdString(), &parsed);
    return error == PhoneNumberUtil::NO_PARSING_ERROR && phoneNumbers().IsValidNumberForRegion(parsed, m_isoCode.toStdString());
}

QString POSMobileFieldController::errorText() const
{
    return m_interacted && !isValid() ? AppLocalizations::text(QStringLiteral("invalid_phone_number")) : QString();
}

QVariantList POSMobileFieldController::countries() const
{
    const QString language = AppLocalizations::currentLanguageCode();
    std::set<std::string> regions;
    phoneNumbers().GetSupportedRegions(&regions);
    QList<QVariantMap> matching;
    for (const std::string &region : regions) {
        const QString isoCode = QString::fromStdString(region);
        const QString dialCode = dialCodeOf(isoCode);
        const QString name = countryName(isoCode, language);
        // An empty filter is contained in every value, so it lists all regions. "21" finds "+212"
        // and "+216" alike, since a match may fall anywhere in the value.
        const bool matches = std::ranges::any_of(QStringList{isoCode, dialCode, name}, [this](const QString &value) {
            return value.contains(m_countryFilter.trimmed(), Qt::CaseInsensitive);
        });
        if (matches) {
            matching.append({{QStringLiteral("isoCode"), isoCode},
                             {QStringLiteral("dialCode"), dialCode},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("label"), name + QStringLiteral("  ") + isolatedDialCode(dialCode)}});
        }
    }
    // The set hands regions over by ISO code; the collator puts them in the order a reader of the
    // app's language expects.
    const QCollator collator{QLocale(language)};
    std::ranges::sort(matching, [&collator](const QVariantMap &first, const QVariantMap &second) {
        return collator.compare(first.value(QStringLiteral("name")).toString(), second.value(QStringLiteral("name")).toString()) < 0;
    });
    QVariantList list;
    for (const QVariantMap &country : matching)
        list.append(country);
    return list;
}

void POSMobileFieldController::setIsoCode(const QString &isoCode)
{
    // Upper case matters because libphonenumber knows its regions by upper-case codes: "eg"
    // becomes "EG" before the lookup.
    const QString code = isoCode.trimmed().isEmpty() ? QString::fromLatin1(kDefaultIsoCode) : isoCode.trimmed().toUpper();
    const QString dialCode = m_dialCodeGiven ? m_dialCode : dialCodeOf(code);
    if (code == m_isoCode && dialCode == m_dialCode)
        return;
    m_isoCode = code;
    // A region without a known dial code still becomes the country, but the previous dial code
    // stays, so the number never loses its prefix.
    if (!dialCode.isEmpty())
        m_dialCode = dialCode;
    emit countryChanged();
    emit numberChanged();
}

void POSMobileFieldController::setDialCode(const QString &dialCode)
{
    // Recorded before the early return below, so giving the code already in use still pins it:
    // after "+966" is given for "SA", setIsoCode("EG") keeps "+966". An empty value lifts the pin
    // and brings back the country's own code.
    m_dialCodeGiven = !dialCode.trimmed().isEmpty();
    const QString code = m_dialCodeGiven ? dialCode.trimmed() : dialCodeOf(m_isoCode);
    if (code == m_dialCode || code.isEmpty())
        return;
    m_dialCode = code;
    emit countryChanged();
    emit numberChanged();
}

void POSMobileFieldController::setCountryFilter(const QString &filter)
{
    if (filter == m_countryFilter)
        return;
    m_countryFilter = filter;
    emit countriesChanged();
}

void POSMobileFieldController::selectCountry(const QString &isoCode)
{
    // A country the user picks brings its own dial code.
    m_dialCodeGiven = false;
    setIsoCode(isoCode);
    // Emitted after the country is set, so the number carries the new dial code.
    emit phoneNumberEdited(phoneNumber());
}

void POSMobileFieldController::selectFirstMatch()
{
    const QVariantList listed = countries();
    if (!listed.isEmpty())
        selectCountry(listed.constFirst().toMap().value(QStringLiteral("isoCode")).toString());
}

void POSMobileFieldController::edit(const QString &number)
{
    // The first call goes through even with unchanged text, because it is what turns the error
    // text on.
    if (number == m_number && m_interacted)
        return;
    m_number = number;
    m_interacted = true;
    emit numberChanged();
    emit phoneNumberEdited(phoneNumber());
}

QString POSMobileFieldController::dialCodeOf(const QString &isoCode)
{
    const int code = phoneNumbers().GetCountryCodeForRegion(isoCode.toStdString());
    return code > 0 ? QStringLiteral("+%1").arg(code) : QString();
}
