#include "invoice_returns.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// What binary fractions leave of a quantity taken back whole.
constexpr double kNothing = 1e-9;

QString text(const QJsonObject &line, const char *key)
{
    return line.value(QLatin1String(key)).toString();
}

double quantity(const QJsonObject &line)
{
    return line.value(QStringLiteral("quantity")).toDouble();
}

bool comesFrom(const QJsonObject &returned, const QJsonObject &sold)
{
    const QString batch = text(returned, "batchNumber");
    const QString serial = text(returned, "serialNumber");
    const QString soldSerial = text(sold, "serialNumber");
    return text(sold, "id") == text(returned, "id") && (batch.isEmpty() || text(sold, "batchNumber") == batch)
        && (serial.isEmpty() || soldSerial.isEmpty() || soldSerial == serial);
}

} // namespace

InvoiceReturns::InvoiceReturns(QString invoiceId, QJsonArray soldLines) : m_invoiceId(std::move(invoiceId)), m_sold(std::move(soldLines))
{
    for (const QJsonValue line : std::as_const(m_sold))
        m_left.push_back(quantity(line.toObject()));
}

std::optional<QString> InvoiceReturns::takeBack(const QJsonObject &aReturn)
{
    std::vector<double> left = m_left;
    for (const QJsonValue value : aReturn.value(QStringLiteral("items")).toArray()) {
        const QJsonObject returned = value.toObject();
        double wanted = quantity(returned);
        double available = 0;
        bool sold = false;
        for (size_t i = 0; i < left.size(); ++i) {
            if (!comesFrom(returned, m_sold.at(qsizetype(i)).toObject()))
                continue;
            sold = true;
            available += left[i];
            const double taken = std::min(left[i], wanted);
            left[i] -= taken;
            wanted -= taken;
        }
        if (!sold || wanted <= kNothing)
            continue;
        const QString item = text(returned, "id");
        const QString serial = text(returned, "serialNumber");
        if (available > kNothing)
            return QStringLiteral("Only %1 of item %2 on invoice %3 is left to return").arg(available).arg(item, m_invoiceId);
        if (!serial.isEmpty())
            return QStringLiteral("Serial number %1 of invoice %2 has been returned already").arg(serial, m_invoiceId);
        return QStringLiteral("Item %1 of invoice %2 has been returned already").arg(item, m_invoiceId);
    }
    m_left = std::move(left);
    return std::nullopt;
}

QJsonArray InvoiceReturns::lines() const
{
    QJsonArray lines;
    for (size_t i = 0; i < m_left.size(); ++i) {
        QJsonObject line = m_sold.at(qsizetype(i)).toObject();
        // In millionths: what binary fractions leave of a line returned in parts is nothing.
        line.insert(QStringLiteral("returnableQuantity"), std::round(std::max(0.0, m_left[i]) * 1e6) / 1e6);
        lines.append(line);
    }
    return lines;
}
