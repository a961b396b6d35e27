#pragma once

#include "pos_v3/controllers/pos_item_controller.h"
#include "pos_v3/models/pos_item.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The candidates that could replace an item, narrowed by a price range.
class POSAlternativesController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The item menu opens the alternatives")
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    POSAlternativesController(QList<POSItem> alternatives, QString currencyTitle, POSItemController &items, QObject *parent = nullptr);

    // Each {title, priceText}.
    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] const QList<POSItem> &shown() const { return m_shown; }

    // Keeps the items priced from `from` to `to`; a bound that is not a number changes nothing.
    Q_INVOKABLE void search(const QString &from, const QString &to);
    // Emptying "to" brings every item back.
    Q_INVOKABLE void toEdited(const QString &to);
    // The row's item takes the place of the selected search result's item.
    Q_INVOKABLE void showInfo(int row);

signals:
    void rowsChanged();
    void closeRequested();

private:
    QList<POSItem> m_all;
    QList<POSItem> m_shown;
    QString m_currencyTitle;
    POSItemController &m_items;
};
