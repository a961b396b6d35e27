/*
 * Walks the settings answer as a tree and checks types on the way down. The small helpers read
 * members through JsonFields and drop the values, so a wrong type shows up as an exception and not
 * as a result. optionalRecord and optionalList take a reader for the nested object, which lets
 * readers call each other: appScreen leads to appSection, then appField, then fieldValidation.
 * Nothing here catches, so a failure at any depth ends fromJson.
 */
#include "settings/app_settings_v3_output_model.h"

#include "json_fields.h"

#include <functional>

namespace {

using Reader = std::function<void(const QJsonObject &)>;

// The reader runs only when there is an object, so the rules inside a record, required members
// included, do not apply when the record is absent.
void optionalRecord(const QJsonObject &json, const QString &key, const Reader &read)
{
    if (const auto object = JsonFields::optionalObject(json, key))
        read(*object);
}

// Each item has to be an object, and the list's key serves as its name in the check. An empty list
// passes without a call of the reader.
void optionalList(const QJsonObject &json, const QString &key, const Reader &read)
{
    if (const auto array = JsonFields::optionalArray(json, key)) {
        for (const QJsonValue &item : *array)
            read(JsonFields::object(item, key));
    }
}

// The call is made for its type check alone, hence the cast to void. The same holds for integers
// and booleans below.
void texts(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        (void)JsonFields::optionalString(json, QString::fromLatin1(key));
}

void integers(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        (void)JsonFields::optionalInt(json, QString::fromLatin1(key));
}

void booleans(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        (void)JsonFields::optionalBool(json, QString::fromLatin1(key));
}

void multiLanguageContent(const QJsonObject &json)
{
    texts(json, {"en", "ar"});
}

// Members are checked in the order written, so of several wrong ones the first is reported: a
// wrong "country" hides a wrong "minLength".
void fieldValidation(const QJsonObject &json)
{
    texts(json, {"country"});
    integers(json, {"minLength", "maxLength", "maxSize"});
    texts(json, {"regex"});
    booleans(json, {"mandatory", "hidden", "readonly"});
    // The items are plain texts and not objects, so optionalList does not fit and the loop checks
    // them itself.
    if (const auto mimeTypes = JsonFields::optionalArray(json, QStringLiteral("mimeType"))) {
        for (const QJsonValue &mimeType : *mimeTypes)
            (void)JsonFields::text(mimeType, QStringLiteral("mimeType"));
    }
}

void appField(const QJsonObject &json)
{
    texts(json, {"fieldName", "fieldType", "label"});
    optionalList(json, QStringLiteral("fieldValidations"), fieldValidation);
    // In an icon "mimeType" is a single text, while in fieldValidation the same key holds a list.
    optionalRecord(json, QStringLiteral("icon"), [](const QJsonObject &icon) { texts(icon, {"url", "mimeType"}); });
}

void appSection(const QJsonObject &json)
{
    texts(json, {"sectionName", "sectionType", "sectionLabel"});
    optionalList(json, QStringLiteral("fields"), appField);
}

void appScreen(const QJsonObject &json)
{
    texts(json, {"id", "screenName"});
    optionalList(json, QStringLiteral("sections"), appSection);
}

void countryData(const QJsonObject &json)
{
    texts(json, {"id"});
    optionalRecord(json, QStringLiteral("name"), multiLanguageContent);
    texts(json, {"countryCode"});
    // The key differs by one letter from "fieldValidations" in appField, and the entries have a
    // shape of their own, with one "length" in place of a minimum and a maximum.
    optionalList(json, QStringLiteral("fieldsValidations"), [](const QJsonObject &validation) {
        texts(validation, {"fieldName"});
        integers(validation, {"length"});
        texts(validation, {"regex"});
    });
}

void posShiftSetting(const QJsonObject &json)
{
    (void)JsonFields::requiredString(json, QStringLiteral("company"));
    // Tests whether the flag is there, not what it says: false passes, and only an empty optional
    // throws.
    if (!JsonFields::optionalBool(json, QStringLiteral("enableShifts")))
        throw TypeException(QStringLiteral("AppPosShiftSetting: \"enableShifts\" is missing"));
}

MinimumRequiredVersion readMinimumRequiredVersion(const QJsonObject &json)
{
    MinimumRequiredVersion version;
    version.buildDisplayVersion = JsonFields::optionalString(json, QStringLiteral("buildDisplayVersion"));
    const QJsonValue number = json.value(QStringLiteral("buildNumber"));
    // A missing key reads as undefined; it and an explicit null both leave buildNumber empty.
    if (!number.isUndefined() && !number.isNull()) {
        // There is no conversion from text: 42 is accepted, "42" throws.
        if (!number.isDouble())
            throw TypeException(QStringLiteral("MinimumRequiredVersion: \"buildNumber\" must be a number"));
        version.buildNumber = number.toDouble();
    }
    return version;
}

} // namespace

AppSettingsV3OutputModel AppSettingsV3OutputModel::fromJson(const QJsonValue &json)
{
    const QJsonObject object = JsonFields::object(json, QStringLiteral("AppSettingsV3OutputModel"));
    AppSettingsV3OutputModel settings;
    optionalRecord(object, QStringLiteral("aboutContent"), multiLanguageContent);
    optionalRecord(object, QStringLiteral("termsAndConditionsLink"), multiLanguageContent);
    optionalRecord(object, QStringLiteral("privacyPolicyLink"), multiLanguageContent);
    optionalList(object, QStringLiteral("mediaURLs"), [](const QJsonObject &media) { texts(media, {"facebook", "youtube"}); });
    optionalRecord(object, QStringLiteral("shareLink"), [](const QJsonObject &link) { texts(link, {"android", "ios"}); });
    optionalList(object, QStringLiteral("countries"), countryData);
    texts(object, {"loginMethod"});
    optionalRecord(object, QStringLiteral("paymentSettings"),
                   [](const QJsonObject &payment) { texts(payment, {"prePaidItems", "prePaidDeliveryFees"}); });
    // Without this member the optional in the result stays empty, which differs from a version
    // that is present but has both its fields empty.
    if (const auto version = JsonFields::optionalObject(object, QStringLiteral("minimumRequiredVersion")))
        settings.minimumRequiredVersion = readMinimumRequiredVersion(*version);
    // The checks go on after the version is read, so a wrong type in "screens" still fails the
    // whole answer and the version is lost with it.
    optionalList(object, QStringLiteral("screens"), appScreen);
    texts(object, {"firstDayOfTheWeek"});
    optionalList(object, QStringLiteral("posShiftSettings"), posShiftSetting);
    return settings;
}
