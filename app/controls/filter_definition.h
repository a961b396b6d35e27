#pragma once

#include <QList>
#include <QString>

// The kinds of field of a filter form.
enum class FilterType { Text, Date };

// "FilterType." followed by the kind's name.
[[nodiscard]] QString toString(FilterType type);

// One field of a filter form: its key in the filter values, the label shown and its current text.
struct FilterDefinition
{
    QString id;
    QString title;
    QString value;
    FilterType type = FilterType::Text;

    bool operator==(const FilterDefinition &) const = default;
};
