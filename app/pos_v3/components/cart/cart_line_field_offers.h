#pragma once

#include "pos_v3/controllers/pos_cart_controller.h"
#include "pos_v3/database/entities/pos_item_unit_of_measurement_entity.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

// What the line editor's list fields offer as the cashier types: units, batches with their expiry
// and stock, serials and expiry dates, each list kept only while it answers the text typed.
class CartLineFieldOffers : public QObject
{
    Q_OBJECT

public:
    using GetUOMs = std::function<QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>>(QString itemCode)>;

    // Without a cart controller only units are offered; without `getUOMs` no units.
    CartLineFieldOffers(QPointer<POSCartController> cartController, GetUOMs getUOMs, QString itemCode, QObject *parent);

    // Per field, the entries offered last.
    [[nodiscard]] const QVariantMap &offers() const { return m_offers; }
    // The serial and batch chosen so far narrow the batches and serials offered.
    void ask(const QString &field, const QString &typed, const QString &serial, const QString &batch);
    QCoro::Task<QStringList> lookUp(QString field, QString typed, QString serial, QString batch);
    // The entry at index, while the entries shown answer the text as typed.
    [[nodiscard]] std::optional<QString> offered(const QString &field, const QString &typed, int index) const;
    [[nodiscard]] double unitFactor(const QString &unit) const { return m_unitFactors.value(unit, 1); }
    // The batch offered under a label; any other text stands for itself.
    [[nodiscard]] QString batchOf(const QString &label) const { return m_batchLabels.value(label, label); }

signals:
    void offersChanged();

private:
    QPointer<POSCartController> m_cartController;
    GetUOMs m_getUOMs;
    QString m_itemCode;
    QVariantMap m_offers;
    // Per field, the text the latest entries were asked for, and the one those shown answer.
    QMap<QString, QString> m_askedFor;
    QMap<QString, QString> m_offeredFor;
    QMap<QString, double> m_unitFactors;
    QMap<QString, QString> m_batchLabels;
};
