/*
 * Formats, parses and trims dates, with no state of its own. Display text passes through
 * formatDate, which picks the locale and rewrites the pattern into Qt's letters before QLocale
 * applies it. The parsing methods differ in how they refuse bad text: some throw, one answers
 * nullopt.
 */
#include "date_time_helper.h"

#include "app_localizations.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <stdexcept>

namespace {

const QString kFullDatePattern = QStringLiteral("EEE, d MMM yyyy");

// Translates the common date-pattern letters into QLocale's format letters.
QString toQtFormat(const QString &pattern)
{
    // Works through runs of equal letters: "EEE, d MMM yyyy" becomes "ddd, d MMM yyyy", as Qt
    // writes weekday names with d.
    QString format;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar letter = pattern[i];
        if (letter == u'\'') {
            // Quoted text, '' included, means the same to QLocale.
            qsizetype end = pattern.indexOf(u'\'', i + 1);
            // A quote that is never closed takes in the rest of the pattern.
            if (end < 0)
                end = pattern.size() - 1;
            // In "d 'of' MMM" the quotes stand at 2 and 5, so mid(2, 4) copies 'of' with both
            // quotes.
            format += pattern.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter)
            ++run;
        i += run;
        switch (letter.unicode()) {
        case u'y':
            // Any run other than two gives the full year, so a single y becomes yyyy.
            format += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'M':
        case u'd':
        case u'H':
        case u'h':
        case u'm':
        case u's':
            // The cap keeps a long run of d from turning into a weekday name, which Qt prints for
            // ddd and dddd.
            format += QString(std::min<qsizetype>(run, letter == u'M' ? 4 : 2), letter);
            break;
        case u'E':
            format += run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
            break;
        case u'a':
            format += QStringLiteral("AP");
            break;
        default:
            // Other letters are quoted so that QLocale prints them as they are; punctuation and
            // blanks pass through.
            format += letter.isLetter() ? QStringLiteral("'%1'").arg(QString(run, letter)) : QString(run, letter);
        }
    }
    return format;
}

const QLocale &englishLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Arabic text separates with its own comma, and runs the date into its time with one: a Latin
// comma or "@" among Arabic words reads as a stray mark.
QString withArabicSeparators(QString pattern)
{
    static const QRegularExpression at(QStringLiteral(R"(\s*('@'|@)\s*)"));
    const QChar comma(0x060C);
    // Runs before the comma replacement so that the commas it inserts are converted too. The
    // blanks around the sign go with it: "MMM '@' h" becomes "MMM", the Arabic comma, a space and
    // "h".
    pattern.replace(at, QStringLiteral(", "));
    return pattern.replace(u',', comma);
}

const QLocale &arabicLocale()
{
    static const QLocale locale(QLocale::Arabic, QLocale::SaudiArabia);
    return locale;
}

} // namespace

QString DateTimeHelper::formatDate(const QDateTime &dateTime, const QString &pattern, bool localize)
{
    // With localize off the result is English in any app language, as machine-readable forms need.
    const bool arabic = localize && AppLocalizations::currentLanguageCode() == QLatin1String("ar");
    if (arabic)
        return arabicLocale().toString(dateTime, toQtFormat(withArabicSeparators(pattern)));
    return englishLocale().toString(dateTime, toQtFormat(pattern));
}

QString DateTimeHelper::formatDeletionDateUtc(const QString &text)
{
    QDateTime utc = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!utc.isValid())
        throw std::invalid_argument(QStringLiteral("Not a deletion date: %1").arg(text).toStdString());
    // The parsed value counts as local time; this relabels it as UTC without moving the clock. At
    // UTC+3, "2024-01-31 22:30:00" is then shown as Thu, 1 Feb 2024.
    utc.setTimeZone(QTimeZone::utc());
    return formatDate(utc.toLocalTime(), kFullDatePattern);
}

std::optional<QDateTime> DateTimeHelper::parseDeletionDateUtc(const QString &text)
{
    QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date.isValid())
        return std::nullopt;
    date.setTimeZone(QTimeZone::utc());
    return date;
}

QString DateTimeHelper::convertTimeStampToDate(const QString &text)
{
    QString iso = text.trimmed();
    // Turns "2024-03-05 10:20:30" into the ISO form with T; a bare date has just 10 characters and
    // is left alone.
    if (iso.size() > 10 && iso[10] == u' ')
        iso[10] = u'T';
    QDateTime dateTime = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        dateTime = QDateTime(QDate::fromString(iso, Qt::ISODate), QTime(0, 0));
    if (!dateTime.isValid())
        throw std::invalid_argument(QStringLiteral("Not a date: %1").arg(text).toStdString());
    // No zone conversion takes place, so the day is the one written in the text, even with an
    // offset.
    return formatDate(dateTime, QStringLiteral("yyyy-MM-dd"), false);
}

QString DateTimeHelper::asDate(const QDateTime &dateTime)
{
    return formatDate(dateTime, QStringLiteral("yyyy-MM-dd"), false);
}

QDateTime DateTimeHelper::dateTimeToDateOnly(const QDateTime &dateTime)
{
    // Keeps the calendar day the value shows in its own zone and labels midnight of it as local
    // time.
    return QDateTime(dateTime.date(), QTime(0, 0), Qt::LocalTime);
}

QDateTime DateTimeHelper::dateTimeToZeroSeconds(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    // Drops seconds and milliseconds: 14:35:48.250 becomes 14:35:00.
    return QDateTime(dateTime.date(), QTime(time.hour(), time.minute()), Qt::LocalTime);
}

bool DateTimeHelper::isAfter(const QDateTime &first, const QDateTime &second)
{
    // Two moments on the same day give true in either order.
    return second.date() >= first.date();
}

bool DateTimeHelper::isAfterUtc(const QDateTime &first, const QDateTime &second)
{
    // The day can differ from the local one: at UTC+3, 01:00 on 2 May belongs to 1 May here.
    return isAfter(first.toUTC(), second.toUTC());
}

QString DateTimeHelper::asFullDate(const QDateTime &dateTime)
{
    return formatDate(dateTime, kFullDatePattern);
}
