#pragma once

#include "pos_v3/models/cart_line.h"

#include <QList>

// Sums over a list of lines and their add-on lines (one level deep).
namespace CartLinesExtensions {

[[nodiscard]] QList<CartLinePtr> addons(const QList<CartLinePtr> &lines);
// Lines' rounded nets, then their add-on lines' rounded nets.
[[nodiscard]] double netTotal(const QList<CartLinePtr> &lines);
// Not rounded.
[[nodiscard]] double totalTaxes(const QList<CartLinePtr> &lines);
[[nodiscard]] double total(const QList<CartLinePtr> &lines);
// The quantity of one item over its lines and their add-on lines.
[[nodiscard]] double totalItemQty(const QList<CartLinePtr> &lines, const QString &itemId);
// As totalItemQty for the line's item, leaving that very line and its add-ons out.
[[nodiscard]] double totalItemQtyWithoutLine(const QList<CartLinePtr> &lines, const CartLine &line);
[[nodiscard]] double totalQuantity(const QList<CartLinePtr> &lines);
// How many different items the lines hold.
[[nodiscard]] int carLinesDistinct(const QList<CartLinePtr> &lines);

} // namespace CartLinesExtensions
