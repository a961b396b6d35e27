/*
 * Names a filter kind; a value other than Date reads as Text.
 */
#include "controls/filter_definition.h"

QString toString(FilterType type)
{
    return type == FilterType::Date ? QStringLiteral("FilterType.Date") : QStringLiteral("FilterType.Text");
}
