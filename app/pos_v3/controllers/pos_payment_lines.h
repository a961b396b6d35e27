#pragma once

#include "localized_object.h"

#include <QList>
#include <QObject>

#include <memory>

// The payment lines of a sale: one per payment method of the profile, holding the amount entered
// for it. The sale and its loaded states share one object, so an amount typed anywhere is seen by all.
class POSPaymentLines : public QObject
{
    Q_OBJECT

public:
    explicit POSPaymentLines(QList<LocalizedObject> lines = {}) : m_lines(std::move(lines)) {}

    [[nodiscard]] const QList<LocalizedObject> &lines() const { return m_lines; }
    [[nodiscard]] bool isEmpty() const { return m_lines.isEmpty(); }
    void setLines(QList<LocalizedObject> lines)
    {
        m_lines = std::move(lines);
        emit changed();
    }
    void setAmount(int index, double amount)
    {
        m_lines[index].amount = amount;
        emit changed();
    }
    [[nodiscard]] double totalAmount() const
    {
        double total = 0;
        for (const LocalizedObject &line : m_lines)
            total += line.amount;
        return total;
    }

signals:
    void changed();

private:
    QList<LocalizedObject> m_lines;
};

using POSPaymentLinesPtr = std::shared_ptr<POSPaymentLines>;
