/*
 * Finds and sets entries inside template values and writes numbers as text. Maps are vectors of
 * pairs searched from the start, which keeps their order.
 */
#include "template_value.h"

#include <QLocale>

#include <algorithm>

TemplateValue::TemplateValue(const std::optional<QString> &text)
{
    if (text)
        m_value = *text;
}

const TemplateValue *TemplateValue::member(const QString &key) const
{
    if (const Map *entries = map()) {
        const auto found = std::ranges::find(*entries, key, &Map::value_type::first);
        return found == entries->cend() ? nullptr : &found->second;
    }
    if (const List *elements = list()) {
        bool isIndex = false;
        // In a list of two, "1" gives the second element, while "2", "-1" and "x" give null.
        const qsizetype index = key.toLongLong(&isIndex);
        if (isIndex && index >= 0 && index < qsizetype(elements->size()))
            return &(*elements)[std::size_t(index)];
    }
    return nullptr;
}

void TemplateValue::setMember(const QString &key, TemplateValue value)
{
    Map *entries = map();
    // A value that is not a map stays unchanged.
    if (!entries)
        return;
    const auto found = std::ranges::find(*entries, key, &Map::value_type::first);
    if (found == entries->end())
        entries->emplace_back(key, std::move(value));
    else
        found->second = std::move(value);
}

QString TemplateValue::numberText(double number)
{
    QString text = QString::number(number, 'f', QLocale::FloatingPointShortest);
    // 2 comes out as "2" and gets its ".0"; the letters n and i keep "nan" and "inf" from getting
    // one.
    if (!text.contains(u'.') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}
