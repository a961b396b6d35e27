#pragma once

#include <QString>

// One condition of the item search: a column of the item view and the text typed for it.
struct Filter
{
    QString column;
    QString value;
};
