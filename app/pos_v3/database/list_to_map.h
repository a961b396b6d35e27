#pragma once

#include <QHash>
#include <QList>

#include <concepts>
#include <ranges>

// Groups items by a key; each group keeps the items' order.
template<std::ranges::input_range Items, typename KeyOf>
auto listToMap(const Items &items, KeyOf keyOf)
{
    using Item = std::ranges::range_value_t<Items>;
    using Key = std::remove_cvref_t<std::invoke_result_t<KeyOf &, const Item &>>;
    QHash<Key, QList<Item>> groups;
    for (const Item &item : items)
        groups[keyOf(item)].append(item);
    return groups;
}
