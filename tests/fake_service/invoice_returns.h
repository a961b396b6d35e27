#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

// What of each line of an invoice is left to return once returns against it came back. A returned
// line comes off the invoice's lines of its item (of its batch, and of its serial where both name
// one) in the invoice's order, each as far as it has some left, as the return's pricing matches them.
class InvoiceReturns
{
public:
    InvoiceReturns(QString invoiceId, QJsonArray soldLines);

    // Takes a return's lines off what is left; when one of them passes it, nothing of the return is
    // taken and the reason says what is left. A line of an item the invoice did not sell is left to
    // the return's pricing.
    std::optional<QString> takeBack(const QJsonObject &aReturn);

    // The sold lines, each with "returnableQuantity": what of it may still come back.
    [[nodiscard]] QJsonArray lines() const;

private:
    QString m_invoiceId;
    QJsonArray m_sold;
    std::vector<double> m_left;
};
