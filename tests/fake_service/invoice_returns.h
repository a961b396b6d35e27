#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

// What of each line of an invoice, and of its discount, is left to return once returns against it
// came back. A returned line comes off the invoice's lines of its item (of its batch, and of its
// serial where both name one) in the invoice's order, each as far as it has some left, as the
// return's pricing matches them. The invoice's discount is shared out over its lines, and each part
// of a line gives back its part of the line's share counted from what of the line came back before:
// the returns of an invoice together give back its whole discount to the cent, and the return that
// completes a line takes what is left of the line's share.
class InvoiceReturns
{
public:
    // The invoice as its details give it: its lines as sold and the percent it took off.
    InvoiceReturns(QString invoiceId, const QJsonObject &invoice);
    // The same, each line come back already as far as its "returnableQuantity" says.
    [[nodiscard]] static InvoiceReturns asServed(QString invoiceId, const QJsonObject &invoice);
    // What of a line of an invoice's details came back already, by its "returnableQuantity".
    [[nodiscard]] static double returnedOf(const QJsonObject &line);

    // Takes a return's lines and its discount off what is left; when a line is not the invoice's or
    // passes what is left of it, or the discount passes what the lines give back, nothing of the
    // return is taken and the reason says why.
    std::optional<QString> takeBack(const QJsonObject &aReturn);
    // A return the service holds already: taken off as far as it goes, unchecked.
    void count(const QJsonObject &held);
    // What of the invoice's discount the return's lines give back.
    [[nodiscard]] double discountOf(const QJsonObject &aReturn) const;

    // The sold lines, each with "returnableQuantity": what of it may still come back.
    [[nodiscard]] QJsonArray lines() const;

private:
    // What a return takes of each sold line, as far as each goes, and why it cannot be taken whole.
    struct Taking
    {
        std::vector<double> taken;
        std::optional<QString> refusal;
    };
    [[nodiscard]] Taking take(const QJsonObject &aReturn) const;
    [[nodiscard]] qint64 discountCentsOf(const std::vector<double> &taken) const;
    void apply(const std::vector<double> &taken, qint64 discountCents);

    QString m_invoiceId;
    QJsonArray m_sold;
    std::vector<double> m_left;
    // Each line's share of the invoice's discount, and what of the discount is left, in cents.
    std::vector<qint64> m_shares;
    qint64 m_discountLeft = 0;
};
