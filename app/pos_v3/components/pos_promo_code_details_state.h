#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PolicyPresenter;
class POSCustomerTransaction;

// The promo-code dialog: the code as typed, "apply" with its fixed promotion discount, and "clear".
// The code stays on the sale in memory: it changes no total and is neither sent nor stored.
class POSPromoCodeDetailsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller opens the dialog")
    Q_PROPERTY(QString code MEMBER m_code NOTIFY codeChanged)

public:
    static constexpr double promoDiscount = 10.0;

    // Starts from the sale's code.
    POSPromoCodeDetailsState(POSCustomerTransaction &sale, PolicyPresenter &presenter, QObject *parent = nullptr);

    [[nodiscard]] const QString &code() const { return m_code; }
    // An empty field is refused with a toast; blanks count as a code.
    Q_INVOKABLE void apply();
    Q_INVOKABLE void clear();

signals:
    void codeChanged();
    void closeRequested();

private:
    POSCustomerTransaction &m_sale;
    PolicyPresenter &m_presenter;
    QString m_code;
};
