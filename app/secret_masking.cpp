/*
 * Replaces sensitive values in a text with a fixed mask, either secrets alone or secrets and
 * personal data. Both public functions first run a cheap pattern over the text and return it
 * untouched when nothing matches. Otherwise JSON objects and arrays are walked value by value,
 * while other text is searched for bearer tokens and name-value pairs. The same name rules decide
 * in both cases.
 */
#include "secret_masking.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace SecretMasking {

namespace {

const QString kMask = QStringLiteral("***");

bool isSecretName(const QString &name)
{
    const QString lower = name.toLower();
    static const QStringList parts = {QStringLiteral("password"), QStringLiteral("passwd"), QStringLiteral("token"),
                                      QStringLiteral("secret"), QStringLiteral("authorization")};
    static const QStringList whole = {QStringLiteral("key"), QStringLiteral("otp"), QStringLiteral("totp"),
                                      QStringLiteral("x-functions-key")};
    // Long words count anywhere in a name, so "accessToken" is secret. Short ones must be the
    // whole name, otherwise "keyboard" would be masked because of "key".
    return whole.contains(lower)
           || std::any_of(parts.begin(), parts.end(), [&](const QString &part) { return lower.contains(part); });
}

// What a cashier types about a customer or an insured consumer: names, phones, e-mails, addresses and
// identity numbers. Ids of addresses and other records are kept: they tell nothing about the person.
bool isPersonalName(const QString &name)
{
    const QString lower = name.toLower();
    static const QStringList parts = {QStringLiteral("name"),        QStringLiteral("phone"),      QStringLiteral("mobile"),
                                      QStringLiteral("email"),       QStringLiteral("addressline"), QStringLiteral("nationalid"),
                                      QStringLiteral("idnumber"),    QStringLiteral("cardnumber"), QStringLiteral("policynumber")};
    // "address" must be the whole name, so "addressId" is kept while "addressLine1" is masked
    // through "addressline".
    return lower == QLatin1String("address")
           || std::any_of(parts.begin(), parts.end(), [&](const QString &part) { return lower.contains(part); });
}

// Personal data is only ever masked in addition to secrets.
enum class Scope { Secrets, SecretsAndPersonalData };

bool isMaskedName(const QString &name, Scope scope)
{
    return isSecretName(name) || (scope == Scope::SecretsAndPersonalData && isPersonalName(name));
}

// A one-time-code settings object keeps its interval and flags; only its key inside is secret.
bool isOneTimeCodeSettings(const QString &name, const QJsonValue &value)
{
    // For {"totp":{"key":"abc","interval":30}} the walk goes into the object, masks the key and
    // keeps 30. A "totp" that holds a plain string is masked as a whole.
    return value.isObject() && name.compare(QLatin1String("totp"), Qt::CaseInsensitive) == 0;
}

QString maskFreeText(const QString &text, Scope scope)
{
    // Runs before the pair search, which skips values starting with "Bearer ". Otherwise
    // "Authorization: Bearer abc" would lose the word Bearer and keep the token; this way it
    // becomes "Authorization: Bearer ***".
    static const QRegularExpression bearer(QStringLiteral(R"((\bBearer\s+)[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pair(
        QStringLiteral(R"((["']?)\b([A-Za-z][\w-]*)\1(\s*[:=]\s*["']?)(?!Bearer\s)([^\s"',;&}]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(bearer, QStringLiteral("\\1") + kMask);
    // Replaced from the end so the earlier matches' positions stay valid.
    QList<QRegularExpressionMatch> secrets;
    // In "failed: accessToken=abc" the first match has the name "failed" and its value starts at
    // 8. It is not masked, so the search resumes at 8, finds accessToken and marks the value at
    // 20. Each value lies beyond the previous offset and is not empty, so the loop ends.
    for (qsizetype offset = 0;;) {
        const QRegularExpressionMatch match = pair.match(result, offset);
        if (!match.hasMatch())
            break;
        const bool secret = isMaskedName(match.captured(2), scope);
        if (secret && match.captured(4) != kMask)
            secrets.prepend(match);
        // A value that is no secret may hold a pair itself ("failed: accessToken=...").
        offset = secret ? match.capturedEnd(4) : match.capturedStart(4);
    }
    for (const QRegularExpressionMatch &match : secrets)
        result.replace(match.capturedStart(4), match.capturedLength(4), kMask);
    return result;
}

// Works on copies and returns the result. The flag is only ever set, never cleared, so one change
// at any depth reaches the caller.
QJsonValue masked(const QJsonValue &value, bool &changed, Scope scope)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Null stays null, which keeps a missing value visible in the output. Anything else
            // under a masked name, even a number, array or object, becomes the mask string.
            if (isMaskedName(it.key(), scope) && !it.value().isNull() && !isOneTimeCodeSettings(it.key(), it.value())) {
                it.value() = kMask;
                changed = true;
            } else {
                it.value() = masked(it.value(), changed, scope);
            }
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = masked(*it, changed, scope);
        return array;
    }
    // A string under a harmless name, such as an error message, may still carry a pair or a bearer
    // token.
    if (value.isString()) {
        const QString text = maskFreeText(value.toString(), scope);
        if (text != value.toString()) {
            changed = true;
            return text;
        }
    }
    return value;
}

QString masked(const QString &text, Scope scope, const QRegularExpression &candidate)
{
    // Large answers (master-data pages) are searched further only when a masked value could be in them.
    if (!candidate.match(text).hasMatch())
        return text;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !(document.isObject() || document.isArray()))
        return maskFreeText(text, scope);
    bool changed = false;
    const QJsonValue result =
        masked(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), changed, scope);
    // The original text goes back when nothing was masked, keeping its spacing and key order;
    // writing the document out again would compact it and sort the keys.
    if (!changed)
        return text;
    const QJsonDocument out = result.isArray() ? QJsonDocument(result.toArray()) : QJsonDocument(result.toObject());
    return QString::fromUtf8(out.toJson(QJsonDocument::Compact));
}

// Must find every name that isSecretName accepts, since text without a match is never searched
// further. "otp" also covers "totp". A name added there needs a match here too.
const QString kSecretPattern = QStringLiteral(R"(password|passwd|token|secret|authorization|bearer|otp|functions-key|\bkey\b)");

} // namespace

QString mask(const QString &text)
{
    static const QRegularExpression candidate(kSecretPattern, QRegularExpression::CaseInsensitiveOption);
    return masked(text, Scope::Secrets, candidate);
}

QString maskWithPersonalData(const QString &text)
{
    // The same holds for isPersonalName: its names must all be found by this pattern, where
    // "address" also covers "addressline".
    static const QRegularExpression candidate(
        kSecretPattern + QStringLiteral(R"(|name|phone|mobile|email|address|nationalid|idnumber|cardnumber|policynumber)"),
        QRegularExpression::CaseInsensitiveOption);
    return masked(text, Scope::SecretsAndPersonalData, candidate);
}

} // namespace SecretMasking
