#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// Typed texts and codes reach the store's queries checked here, so a bad one is refused with a
// message of ours rather than SQLite's.
namespace SearchInput {

// Far beyond any name, barcode, batch or serial the service issues.
constexpr qsizetype maxLength = 256;

inline void checkLength(const QString &text, const char *what)
{
    if (text.size() > maxLength)
        throw std::invalid_argument(std::string(what) + " is longer than " + std::to_string(maxLength)
                                    + " characters");
}

inline void checkPaging(int pageSize, int offset)
{
    if (pageSize < 0)
        throw std::invalid_argument("A search page size cannot be negative");
    if (offset < 0)
        throw std::invalid_argument("A search offset cannot be negative");
}

// A LIKE pattern that finds the text itself: "%" and "_" typed by the user are not wildcards.
// Statements use it with ESCAPE '\'.
inline QString likeLiteral(QString text)
{
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
}

} // namespace SearchInput
