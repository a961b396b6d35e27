#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Every date shown to the user is formatted here: in Arabic ("ar_SA") while the app runs in Arabic,
// else in "en_US"; machine-readable forms always in "en_US". Patterns use the common date-pattern
// letters (EEE, d, dd, MMM, yyyy, h, hh, HH, mm, ss, a, 'literal').
class DateTimeHelper
{
public:
    [[nodiscard]] static QString formatDate(const QDateTime &dateTime, const QString &pattern, bool localize = true);
    // "yyyy-MM-dd HH:mm:ss" in UTC, shown as the local "EEE, d MMM yyyy"; throws std::invalid_argument
    // for a text of another form.
    [[nodiscard]] static QString formatDeletionDateUtc(const QString &text);
    // A deletion date, "yyyy-MM-dd HH:mm:ss" in UTC; none for a text of another form.
    [[nodiscard]] static std::optional<QDateTime> parseDeletionDateUtc(const QString &text);
    // An ISO-8601 date or date-time text as "yyyy-MM-dd"; throws std::invalid_argument for other texts.
    [[nodiscard]] static QString convertTimeStampToDate(const QString &text);
    [[nodiscard]] static QString asDate(const QDateTime &dateTime);
    [[nodiscard]] static QDateTime dateTimeToDateOnly(const QDateTime &dateTime);
    [[nodiscard]] static QDateTime dateTimeToZeroSeconds(const QDateTime &dateTime);
    // Whether the calendar day of `second` is the day of `first` or later; the time of day plays no part.
    [[nodiscard]] static bool isAfter(const QDateTime &first, const QDateTime &second);
    [[nodiscard]] static bool isAfterUtc(const QDateTime &first, const QDateTime &second);
    // The long form shown on screens: "EEE, d MMM yyyy", localized.
    [[nodiscard]] static QString asFullDate(const QDateTime &dateTime);
};
