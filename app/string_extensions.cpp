#include "string_extensions.h"

#include <QRegularExpression>

namespace StringExtensions {

QString linesToSpaces(const QString &text)
{
    return QString(text).replace(u'\n', QStringLiteral("   "));
}

QString getInitials(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.trimmed().split(blanks, Qt::SkipEmptyParts);
    QString initials;
    for (const QString &word : words.first(std::min<qsizetype>(words.size(), 2)))
        initials += word.front();
    return initials;
}

bool containsIgnoreCase(const QString &text, const QString &other)
{
    return text.toLower().contains(other.toLower());
}

} // namespace StringExtensions
