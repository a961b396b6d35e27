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
    return lower.contains(QLatin1String("password")) || lower.contains(QLatin1String("token"))
           || lower.contains(QLatin1String("secret")) || lower == QLatin1String("key");
}

QJsonValue masked(const QJsonValue &value, bool &changed)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (isSecretName(it.key()) && !it.value().isNull()) {
                it.value() = kMask;
                changed = true;
            } else {
                it.value() = masked(it.value(), changed);
            }
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = masked(*it, changed);
        return array;
    }
    return value;
}

} // namespace

QString maskJson(const QString &text)
{
    // Large answers (master-data pages) are parsed only when a secret's name could be in them.
    static const QRegularExpression candidate(QStringLiteral("password|token|secret|\"key\""),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!candidate.match(text).hasMatch())
        return text;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return text;
    bool changed = false;
    const QJsonValue result = masked(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), changed);
    if (!changed)
        return text;
    const QJsonDocument out = result.isArray() ? QJsonDocument(result.toArray()) : QJsonDocument(result.toObject());
    return QString::fromUtf8(out.toJson(QJsonDocument::Compact));
}

} // namespace SecretMasking
