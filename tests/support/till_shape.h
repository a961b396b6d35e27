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

// A till shape with the home's feature that opens the screen under test ("sales" or "return_item").
struct FeatureTill
{
    const char *feature;
    TillShape till;
};

inline void PrintTo(const FeatureTill &till, std::ostream *out)
{
    *out << till.feature << ' ';
    PrintTo(till.till, out);
}
