#pragma once

#include "localized_object.h"

#include <QList>
#include <QObject>

#include <memory>

// One payment method of a shift with the amounts counted for it; id is the payment method id.
// The counted amounts are edited on the shift screens, and the expected ones are read again before
// the close is sent, so they notify.
class POSShiftAmount : public QObject, public LocalizedObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(QString title READ titleText CONSTANT)
    Q_PROPERTY(double openingAmount READ openingAmount WRITE setOpeningAmount NOTIFY openingAmountChanged)
    Q_PROPERTY(double closingAmount READ closingAmount WRITE setClosingAmount NOTIFY closingAmountChanged)
    Q_PROPERTY(double expectedClosingAmount READ expectedClosingAmount NOTIFY expectedClosingAmountChanged)
    Q_PROPERTY(double closingDifference READ closingDifference NOTIFY closingDifferenceChanged)

public:
    POSShiftAmount(std::optional<QString> id, std::optional<QString> title, double expectedClosingAmount = 0,
                   double openingAmount = 0);

    [[nodiscard]] QString idText() const { return id.value_or(QString()); }
    [[nodiscard]] QString titleText() const { return title.value_or(QString()); }
    [[nodiscard]] double openingAmount() const { return m_openingAmount; }
    [[nodiscard]] double closingAmount() const { return m_closingAmount; }
    [[nodiscard]] double expectedClosingAmount() const { return m_expectedClosingAmount; }
    // Positive when less was counted than expected.
    [[nodiscard]] double closingDifference() const { return m_expectedClosingAmount - m_closingAmount; }

    void setOpeningAmount(double amount);
    void setClosingAmount(double amount);
    void setExpectedClosingAmount(double amount);

signals:
    void openingAmountChanged();
    void closingAmountChanged();
    void expectedClosingAmountChanged();
    void closingDifferenceChanged();

private:
    double m_openingAmount = 0;
    double m_closingAmount = 0;
    double m_expectedClosingAmount = 0;
};

using POSShiftAmountList = QList<std::shared_ptr<POSShiftAmount>>;

[[nodiscard]] double expectedTotalClosingAmounts(const POSShiftAmountList &amounts);
[[nodiscard]] double totalClosingAmounts(const POSShiftAmountList &amounts);
