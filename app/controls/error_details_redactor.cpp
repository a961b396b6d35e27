/*
 * Replaces the secret part of two patterns with the mask and keeps the words before it.
 */
#include "controls/error_details_redactor.h"

#include <QRegularExpression>

QString ErrorDetailsRedactor::redact(const QString &text)
{
    static const QRegularExpression bearer(QStringLiteral(R"((\bBearer\s+)[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The lookahead passes over values the first pattern has masked, so "Authorization: Bearer
    // abc" ends as "Authorization: Bearer ***".
    static const QRegularExpression namedSecret(
        QStringLiteral(R"((["']?\b(?:password|passwd|token|access_token|refresh_token|secret|totp|otp|)"
                       R"(x-functions-key|authorization)\b["']?\s*[:=]\s*["']?)(?!Bearer\s)[^\s"',;&}]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(bearer, QStringLiteral("\\1") + QLatin1String(kMask));
    result.replace(namedSecret, QStringLiteral("\\1") + QLatin1String(kMask));
    return result;
}
