#pragma once

#include "pos_v3/models/cart_line.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The cart of one sale or return: its lines, the cart discount and the totals the service last
// answered; every total is computed afresh on each read, the service's value winning where present.
class POSCart : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A sale makes its own cart")
    Q_PROPERTY(double netTotal READ netTotal NOTIFY changed)
    Q_PROPERTY(double totalTaxes READ totalTaxes NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(double discountValue READ discountValue NOTIFY changed)
    Q_PROPERTY(double grandTotal READ grandTotal NOTIFY changed)
    Q_PROPERTY(double discountPercent READ discountPercent WRITE setDiscountPercent NOTIFY changed)
    Q_PROPERTY(bool isNotEmpty READ isNotEmpty NOTIFY changed)

public:
    explicit POSCart(QList<CartLinePtr> lines = {}, double discountPercent = 0,
                     std::optional<double> discountValue = std::nullopt, QObject *parent = nullptr);

    [[nodiscard]] const QList<CartLinePtr> &lines() const { return m_lines; }
    [[nodiscard]] double discountPercent() const { return m_discountPercent; }
    [[nodiscard]] std::optional<double> cartDiscountValue() const { return m_cartDiscountValue; }
    void setDiscountPercent(double percent);
    // What the cart's lines take off in place of the percent: a return gives back what its invoice
    // took off the lines it returns.
    using DiscountRule = std::function<double(const QList<CartLinePtr> &lines)>;
    void setDiscountRule(DiscountRule rule);

    // The draft-invoice reply's totals; each is set back to none when the cart changes.
    struct ServerTotals
    {
        std::optional<double> netTotal;
        std::optional<double> total;
        std::optional<double> grandTotal;
        std::optional<double> totalTaxes;
    };
    [[nodiscard]] const ServerTotals &serverTotals() const { return m_serverTotals; }
    void setServerTotals(ServerTotals totals);

    // Merges into the last line when it is the same item without serial or batch.
    void addCartLine(const CartLinePtr &line);
    [[nodiscard]] bool shouldAddItemToSameLine(const CartLine &line) const;
    void removeLine(const CartLinePtr &line);
    void removeLineAt(int index);
    void replaceLines(QList<CartLinePtr> lines);
    [[nodiscard]] bool isNotEmpty() const { return !m_lines.isEmpty(); }

    [[nodiscard]] double netTotal() const;
    [[nodiscard]] double totalTaxes() const;
    [[nodiscard]] double total() const;
    // In cents: the rule's amount when there is one, else the entered amount when above 0, else the
    // percent of the total, as the grand total takes it off.
    [[nodiscard]] double discountValue() const;
    // In cents: what the cashier takes.
    [[nodiscard]] double grandTotal() const;
    [[nodiscard]] double cartLinesTotalQty() const;
    [[nodiscard]] int cartLinesCountDistinct() const;

signals:
    // Any line, quantity, rate, discount or total changed.
    void changed();
    // The list of lines itself changed (a line added, removed or replaced).
    void linesChanged();

private:
    void watch(const CartLinePtr &line);
    // Not rounded.
    [[nodiscard]] double enteredDiscount() const;
    [[nodiscard]] double localGrandTotal() const;

    QList<CartLinePtr> m_lines;
    double m_discountPercent = 0;
    std::optional<double> m_cartDiscountValue;
    DiscountRule m_discountRule;
    ServerTotals m_serverTotals;
};
