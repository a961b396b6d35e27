#pragma once

#include "pos_v3/controllers/pos_payment_lines.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class POSLoadedStateValues;

// The cards of POSPaymentMethodSelectorWidget: the payment methods of a sale (or the modes of a
// payment entry) with the one selected, and the sizes of the box that holds them.
class POSPaymentMethodsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made with the payment lines it shows")
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, AmountTextRole, IsSelectedRole, IconRole };

    // `selection` holds the index of the selected line; `currencyTitle` follows the amounts.
    POSPaymentMethodsModel(POSPaymentLinesPtr paymentLines, POSLoadedStateValues *selection, QString currencyTitle,
                           QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int selectedIndex() const;
    // Tapping a card selects it, also again; the selector then runs its on-change action.
    Q_INVOKABLE void select(int index);

    // The card's amount with two decimals, then the currency.
    [[nodiscard]] QString amountText(double amount) const;
    [[nodiscard]] static QString iconFor(const QString &id);
    // Height of the box of cards; doubled in landscape from five methods on.
    Q_INVOKABLE static int boxHeight(int methodCount, bool showAmounts, bool landscape);
    // Columns of the landscape grid for a window of that width.
    Q_INVOKABLE static int columns(qreal screenWidth);
    // Columns actually drawn: at least enough for every method to fit the box's one or two rows.
    Q_INVOKABLE static int landscapeColumns(qreal screenWidth, int methodCount);

signals:
    void selectedIndexChanged();
    void countChanged();
    void selected();

private:
    POSPaymentLinesPtr m_paymentLines;
    QPointer<POSLoadedStateValues> m_selection;
    QString m_currencyTitle;
};
