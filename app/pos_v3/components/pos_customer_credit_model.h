#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class POSLoadedStateValues;

// What POSCustomerCredit shows of the sale's customer balance: available credit and credit limit,
// two decimals each, following the balance as it is reloaded.
class POSCustomerCreditModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made over the sale's loaded state")
    Q_PROPERTY(QString availableCreditText READ availableCreditText NOTIFY changed)
    Q_PROPERTY(QString creditLimitText READ creditLimitText NOTIFY changed)

public:
    explicit POSCustomerCreditModel(POSLoadedStateValues *values, QObject *parent = nullptr);

    [[nodiscard]] QString availableCreditText() const;
    [[nodiscard]] QString creditLimitText() const;

signals:
    void changed();

private:
    QPointer<POSLoadedStateValues> m_values;
};
