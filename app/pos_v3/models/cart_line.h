#pragma once

#include "localized_object.h"
#include "pos_v3/models/cart_line_tax.h"
#include "pos_v3/models/pos_item.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class CartLine;
// Lines have identity: two lines are the same only when they are the same object.
using CartLinePtr = std::shared_ptr<CartLine>;

// One line of a cart: the item it was made from, what the cashier entered for it and every amount
// derived from that, computed afresh on each read.
class CartLine : public QObject, public POSItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lines are made by the cart controller")
    Q_PROPERTY(double enteredQuantity READ enteredQuantity WRITE setEnteredQuantity NOTIFY changed)
    Q_PROPERTY(double enteredDiscountValue READ enteredDiscountValue WRITE setEnteredDiscountValue NOTIFY changed)
    Q_PROPERTY(double enteredRate READ enteredRate WRITE setEnteredRate NOTIFY changed)
    Q_PROPERTY(double priceRate READ priceRate WRITE setPriceRate NOTIFY changed)
    Q_PROPERTY(QString selectedUOM READ selectedUOM WRITE setSelectedUOM NOTIFY changed)
    Q_PROPERTY(double lineNet READ lineNet NOTIFY changed)
    Q_PROPERTY(double lineTaxedTotal READ lineTaxedTotal NOTIFY changed)
    Q_PROPERTY(double lineTotal READ lineTotal NOTIFY changed)
    Q_PROPERTY(double lineDiscountValue READ lineDiscountValue NOTIFY changed)

public:
    // What a line may be given beyond the item, its taxes, currency and number.
    struct Options
    {
        std::optional<QString> batchCode;
        std::optional<QString> expiryDate;
        std::optional<double> maxReturnQuantity;
        std::optional<QString> serialNumber;
        QList<ItemUnitOfMeasurement> uoms;
    };

    // Add-on lines are made from the item's add-on items, without taxes, at quantity 0.
    [[nodiscard]] static CartLinePtr fromItem(QList<CartLineTax> lineTaxes, const LocalizedObject &currency,
                                              const POSItem &item, int lineNumber, Options options = {});
    // As above, with the add-on lines of an existing line as the add-on source.
    [[nodiscard]] static CartLinePtr fromItem(QList<CartLineTax> lineTaxes, const LocalizedObject &currency,
                                              const CartLine &line, int lineNumber, Options options = {});

    explicit CartLine(const POSItem &item);

    [[nodiscard]] double enteredQuantity() const { return m_enteredQuantity; }
    [[nodiscard]] double enteredDiscountValue() const { return m_enteredDiscountValue; }
    [[nodiscard]] double enteredRate() const { return m_enteredRate; }
    [[nodiscard]] double priceRate() const { return m_priceRate; }
    [[nodiscard]] const QString &selectedUOM() const { return m_selectedUOM; }
    void setEnteredQuantity(double quantity);
    void setEnteredDiscountValue(double value);
    void setEnteredRate(double rate);
    void setPriceRate(double rate);
    void setSelectedUOM(const QString &unit);
    // By exactly one, not rounded: a merge of the same item into this line.
    void increaseQuantity() { setEnteredQuantity(m_enteredQuantity + 1); }

    [[nodiscard]] double taxPercent() const;
    [[nodiscard]] double taxesPercentIncluded() const;
    [[nodiscard]] double netRate() const;
    // Per unit: every tax, included or not, applies to the net rate.
    [[nodiscard]] double taxValue() const;
    // Every tax of the line, each in cents.
    [[nodiscard]] double lineTaxValue() const;
    [[nodiscard]] double lineNet() const;
    [[nodiscard]] double lineTaxedTotal() const;
    // What the first `quantity` units of the line come to with their taxes, whatever came back before.
    [[nodiscard]] double taxedTotalOf(double quantity) const;
    [[nodiscard]] double lineTotal() const;
    [[nodiscard]] double lineDiscountValue() const;
    [[nodiscard]] double enteredDiscountPercent() const;
    // Default units in one selected unit; 1 for a unit the line does not list.
    [[nodiscard]] double unitFactor() const;

    // For logs.
    [[nodiscard]] QString toString() const;

    LocalizedObject currency;
    std::optional<double> maxReturnQuantity;
    int lineNumber = 0;
    QList<CartLinePtr> addonLines;
    QList<CartLineTax> lineTaxes;
    std::optional<QString> serialNumber;
    std::optional<QString> batchNumber;
    std::optional<QString> expiryDate;
    QMap<QString, int> lineUOMsWithQty;
    bool isUnconfirmed = true;
    // On a return against an invoice, what of the invoice's line came back before: the line's amounts
    // are those of its units that follow them, so a line returned in parts comes to what it sold for.
    double returnedBefore = 0;

signals:
    void changed();

private:
    static CartLinePtr build(QList<CartLineTax> lineTaxes, const LocalizedObject &currency, const POSItem &item,
                             int lineNumber, Options options, QList<CartLinePtr> addonLines);
    void set(double &field, double value);
    // One tax of the line in cents.
    [[nodiscard]] double lineTaxOf(const CartLineTax &tax) const;
    // What the first `quantity` units of the line come to without taxes, and in one tax, in cents.
    // A line's own amounts are those of its units up to its last less those returned before.
    [[nodiscard]] double netOf(double quantity) const;
    [[nodiscard]] double taxOf(const CartLineTax &tax, double quantity) const;

    double m_enteredQuantity = 1;
    double m_enteredDiscountValue = 0;
    double m_enteredRate = 0;
    double m_priceRate = 0;
    QString m_selectedUOM;
};
