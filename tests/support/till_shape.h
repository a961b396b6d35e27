#pragma once

#include <QSize>

#include <ostream>

// A till's window and language, for layout checks run as a table over both.
struct TillShape
{
    QSize size;
    const char *language;
};

inline void PrintTo(const TillShape &till, std::ostream *out)
{
    *out << till.size.width() << 'x' << till.size.height() << ' ' << till.language;
}
