#pragma once

#include "pos_v3/controllers/pos_payment_lines.h"
#include "pos_v3/models/as_fixed_str.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cmath>

class POSLoadedStateValues;

// The payment block of checkout: the amount paid with the selected method goes into that
// method's payment line, and the remaining box shows what is still to pay; paying more than the
// total is refused in the field as soon as it is typed.
class POSAmountFieldsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the sale's payment lines")
    Q_PROPERTY(bool isShown READ isShown NOTIFY totalChanged)
    Q_PROPERTY(QString paidText READ paidText WRITE setPaidText NOTIFY paidTextChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY remainingTextChanged)
    Q_PROPERTY(QString paidError READ paidError NOTIFY remainingTextChanged)

public:
    // `selection` holds the index of the selected payment line. Whether a short payment may pass is
    // decided when the sale is created, so the block needs no partial-payment flag.
    POSAmountFieldsController(POSPaymentLinesPtr paymentLines, POSLoadedStateValues *selection, double total,
                              QObject *parent = nullptr);

    [[nodiscard]] bool isShown() const;
    [[nodiscard]] const QString &paidText() const { return m_paidText; }
    [[nodiscard]] const QString &remainingText() const { return m_remainingText; }
    // "paid_above_total" while all payments pass the total; else "invalid_amount" once the field
    // was edited and its text is not an amount above 0.
    [[nodiscard]] QString paidError() const;

    void setPaidText(const QString &text);
    // The amount to pay changed (a discount, a validation reply, a scan during checkout).
    void setTotal(double total);
    // The check of the paid amount, whether edited or not: an error text or empty.
    [[nodiscard]] static QString validatePaid(const QString &text);

signals:
    void paidTextChanged();
    void remainingTextChanged();
    void totalChanged();

private:
    void showSelectedAmount();
    void calculateRemaining();
    [[nodiscard]] double due() const { return round2(std::abs(m_total)); }

    POSPaymentLinesPtr m_paymentLines;
    QPointer<POSLoadedStateValues> m_selection;
    double m_total = 0;
    bool m_edited = false;
    bool m_overpaid = false;
    QString m_paidText;
    QString m_remainingText = QStringLiteral("0.00");
};
