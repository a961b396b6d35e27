/*
 * Builds new strings and leaves the arguments unchanged. The functions for mixed reading
 * directions wrap text in invisible Unicode isolate characters, so their results are longer than
 * they look and do not equal the plain text. withValue wraps through isolated, signFirst and
 * percent through leftToRight.
 */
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
    // The minimum keeps first() within the list, and skipping empty parts makes front() valid for
    // each word. "new york city" gives "ny", a single word gives one character.
    for (const QString &word : words.first(std::min<qsizetype>(words.size(), 2)))
        initials += word.front();
    return initials;
}

bool containsIgnoreCase(const QString &text, const QString &other)
{
    return text.toLower().contains(other.toLower());
}

QString isolated(const QString &value)
{
    static const QString isolateStart(QChar(0x2068));
    static const QString isolateEnd(QChar(0x2069));
    return isolateStart + value + isolateEnd;
}

QString withValue(const QString &text, const QString &value)
{
    // Set apart, a Latin name at the start of an Arabic sentence does not turn the whole
    // paragraph left to right.
    QString filled = text;
    // Only the first "%s" is replaced; a text without one comes back as it is, without the value.
    const qsizetype placeHolder = filled.indexOf(QLatin1String("%s"));
    if (placeHolder >= 0)
        filled.replace(placeHolder, 2, isolated(value));
    return filled;
}

namespace {
QString leftToRight(const QString &text)
{
    // U+2066 forces left to right, where U+2068 in isolated takes the direction from the first
    // strong character.
    static const QString leftToRightStart(QChar(0x2066));
    static const QString isolateEnd(QChar(0x2069));
    return leftToRightStart + text + isolateEnd;
}
} // namespace

QString signFirst(const QString &number)
{
    return number.startsWith(u'-') ? leftToRight(number) : number;
}

QString percent(const QString &number)
{
    // The sign is added before wrapping, so it lies inside the isolate with its digits.
    return leftToRight(number + u'%');
}

} // namespace StringExtensions
